/*
 * Checks programValue alone, without a unit: a table of numbers covers scaling, rounding, bounds
 * and saturation, and a second test covers Booleans.
 */
#include "plant_link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vmmsim {
namespace {

// One row: the variable's size in bytes and sign, the connection's settings, and the outcome.
// `expected` counts only when `ok` is true.
struct ValueCase {
  unsigned size;
  bool isSigned;
  double unitValue;
  double gain;
  double offset;
  bool saturate;
  bool ok;
  std::int64_t expected;
};

// The row with gain 0.5 and offset -7 fixes the order of scaling: 10 * 0.5 - 7 is -2, while adding
// the offset first would give 1.5, rounded to 2. The last row shows that saturation does not
// rescue a NaN.
TEST(ProgramValue, RoundsScalesAndHoldsTheBounds) {
  const ValueCase cases[] = {
      {2, true, 2.5, 1, 0, false, true, 3},  // half away from zero
      {2, true, -2.5, 1, 0, false, true, -3},
      {2, true, 0.0030000000000000001, 1000, 0, false, true, 3},
      {1, false, 255.4, 1, 0, false, true, 255},
      {1, false, 255.5, 1, 0, false, false, 0},
      {1, false, 300, 1, 0, true, true, 255},
      {1, false, -1, 1, 0, true, true, 0},
      {1, true, -128.4, 1, 0, false, true, -128},
      {1, true, -129, 1, 0, false, false, 0},
      {1, true, -1000, 1, 0, true, true, -128},
      {1, true, 1000, 1, 0, true, true, 127},
      {4, true, 10, 0.5, -7, false, true, -2},
      {8, true, 1e300, 1, 0, true, true, INT64_MAX},
      {8, false, 1e300, 1, 0, false, false, 0},
      {2, true, std::nan(""), 1, 0, true, false, 0},
  };
  for (const ValueCase& c : cases) {
    Variable v{"x", Direction::input, c.size, c.isSigned, 0};
    Connection connection;
    connection.gain = c.gain;
    connection.offset = c.offset;
    connection.saturate = c.saturate;
    std::uint64_t value = 0;
    double scaled = 0;
    EXPECT_EQ(programValue(v, c.unitValue, connection, &value, &scaled), c.ok) << c.unitValue;
    if (c.ok) {
      // The expected number is extended by the variable's type, so that -128 in one byte compares
      // in the same 64-bit form that programValue returns.
      EXPECT_EQ(value, extendValue(v.type(), static_cast<std::uint64_t>(c.expected)))
          << c.unitValue;
    }
  }
}

TEST(ProgramValue, ABooleanIsWhetherTheValueIsNotZero) {
  Variable v{"on", Direction::input, 1, false, 0};
  v.isBoolean = true;
  Connection connection;
  // Neither 0 nor 1, so each check proves that the value was written.
  std::uint64_t value = 7;
  double scaled = 0;
  ASSERT_TRUE(programValue(v, 0.25, connection, &value, &scaled));
  EXPECT_EQ(value, 1u);
  ASSERT_TRUE(programValue(v, 0, connection, &value, &scaled));
  EXPECT_EQ(value, 0u);
}

}  // namespace
}  // namespace vmmsim
