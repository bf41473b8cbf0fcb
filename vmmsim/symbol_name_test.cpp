#include "symbol_name.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

// f<A, B<A, A>, B<B<A, A>, B<A, A> >, ...>(A): each level is B of the level before, twice, by
// back-reference, so the demangled name doubles with each.
std::string nested(int levels) {
  const auto reference = [](int candidate) {
    if (candidate == 0) return std::string("S_");
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string number;
    for (int n = candidate - 1;; n /= 36) {
      number.insert(number.begin(), digits[n % 36]);
      if (n < 36) break;
    }
    return "S" + number + "_";
  };
  // The candidates: 0 f, 1 A, 2 B, 3 B<A, A>, then one per level.
  std::string name = "_Z1fI1A1BIS0_S0_E";
  for (int level = 0; level < levels; ++level)
    name += "S1_I" + reference(3 + level) + reference(3 + level) + "E";
  return name + "EvT_";
}

TEST(SymbolNameTest, NamesAreDemangledWithinTheBound) {
  EXPECT_EQ(readableName("_ZN12_GLOBAL__N_17storeAtEmm"),
            "(anonymous namespace)::storeAt(unsigned long, unsigned long)");
  EXPECT_EQ(readableName(nested(1)), "void f<A, B<A, A>, B<B<A, A>, B<A, A> > >(A)");
  // Not C++, or not a name the demangler reads: as the symbol table holds it.
  EXPECT_EQ(readableName("userMain"), "userMain");
  EXPECT_EQ(readableName("_Zfoo"), "_Zfoo");
  EXPECT_EQ(readableName(""), "");
}

TEST(SymbolNameTest, ANameThatExplodesStaysMangled) {
  DemangleBound bound;
  bound.maxLength = 4096;
  bound.milliseconds = 200;
  // About 6 KB demangled: past the length.
  EXPECT_EQ(readableName(nested(8), bound), nested(8));
  // Gigabytes demangled, for minutes: past the time, which the length alone would not stop.
  bound.maxLength = std::size_t{1} << 40;
  EXPECT_EQ(readableName(nested(28), bound), nested(28));
}

}  // namespace
}  // namespace vmmsim
