#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cycle_observer.h"
#include "scenario_file.h"

namespace vmmsim {

// A value that an expectation did not find.
struct Mismatch {
  std::uint32_t line = 0;  // of the cell in the expectations file
  std::uint32_t column = 0;
  std::uint64_t cycle = 0;
  std::string variable;  // as the file names it
  std::string value;     // as the trace shows it
  std::string expected;  // the cell as written
};

// A value as a mismatch with the expected cell shows it.
std::string expectedValueText(const Variable& variable, std::uint64_t value,
                              const std::string& expected);

// A cell checked at a cycle's end, held or not, for a debugger to show.
struct CheckedCell {
  std::uint64_t cycle = 0;
  std::uint32_t line = 0;  // of the cell
  std::string variable;    // as the file names it
  std::string expected;    // the cell as written
  std::string value;       // as the trace shows it
  bool held = false;
};

// Checks the values after the cycle of each row of the expectations, reading the rows as the run
// comes to them, and hands each mismatch on as it is found.
class ExpectationCheck : public CycleObserver {
 public:
  using MismatchSink = std::function<void(const Mismatch&)>;
  ExpectationCheck(ScenarioReader& reader, MismatchSink sink)
      : reader_(reader), sink_(std::move(sink)) {}

  // Reads the first row.
  bool start(std::string* error) { return reader_.next(&pending_, error); }
  // Every cell as it is checked, held or not; none without it.
  void showChecks(std::function<void(const CheckedCell&)> sink) { checked_ = std::move(sink); }
  // The next row to check, nullptr after the last; valid until the next cycle's end.
  const ScenarioRow* pending() const { return pending_; }

  LoopAction afterCycle(const CycleSnapshot& snapshot) override;
  std::string failure() const override { return failure_; }

  std::uint64_t held() const { return held_; }
  std::uint64_t failed() const { return failed_; }

 private:
  ScenarioReader& reader_;
  MismatchSink sink_;
  std::function<void(const CheckedCell&)> checked_;
  const ScenarioRow* pending_ = nullptr;
  std::string failure_;
  std::uint64_t held_ = 0;
  std::uint64_t failed_ = 0;
};

}  // namespace vmmsim
