/*
 * Checks that entries survive packing and unpacking in SubEntries, including absent and empty
 * values, and that replacing one entry many times leaves its neighbour intact. Both tests build
 * entries with full and compare them field by field through expectSame.
 */
#include "sub_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace od {
namespace {

DictionaryEntry full(const std::string& name) {
  DictionaryEntry entry;
  entry.parameterName = name;
  entry.dataType = 0x0007;
  entry.access = Access::readWriteWrite;
  entry.accessText = "RWW";
  entry.pdoMapping = true;
  entry.pdoMappingGiven = true;
  // Past 65535, so a line number cut to 16 bits would show up in the comparison.
  entry.sectionLine = 70000;
  entry.defaultValue = "$NODEID+0x180";
  entry.defaultValueLine = 70005;
  return entry;
}

void expectSame(const DictionaryEntry& a, const DictionaryEntry& b) {
  EXPECT_EQ(a.parameterName, b.parameterName);
  EXPECT_EQ(a.dataType, b.dataType);
  EXPECT_EQ(a.access, b.access);
  EXPECT_EQ(a.accessText, b.accessText);
  EXPECT_EQ(a.pdoMapping, b.pdoMapping);
  EXPECT_EQ(a.pdoMappingGiven, b.pdoMappingGiven);
  EXPECT_EQ(a.pdoMappingBad, b.pdoMappingBad);
  EXPECT_EQ(a.sectionLine, b.sectionLine);
  EXPECT_EQ(a.defaultValue, b.defaultValue);
  EXPECT_EQ(a.defaultValueLine, b.defaultValueLine);
}

TEST(SubEntries, EveryFieldComesBackAsItWasSet) {
  DictionaryEntry bare;  // nothing given: no DataType, AccessType or DefaultValue
  bare.sectionLine = 3;
  // The access text stays while the access itself is absent, and 0xFFFF shows that the largest
  // data type is an ordinary value, not a mark for none.
  DictionaryEntry bad = full("");
  bad.pdoMapping = false;
  bad.pdoMappingBad = true;
  bad.defaultValue = "";  // given, and empty
  bad.access = std::nullopt;
  bad.dataType = 0xFFFF;
  SubEntries subs;
  // Set out of order on purpose, as subindexes must still come back rising.
  subs.set(254, full("Last"));
  subs.set(0, bare);
  subs.set(7, bad);
  EXPECT_EQ(subs.subindexes(), (std::vector<std::uint8_t>{0, 7, 254}));
  expectSame(*subs.find(254), full("Last"));
  expectSame(*subs.find(0), bare);
  expectSame(*subs.find(7), bad);
  EXPECT_EQ(subs.find(1), std::nullopt);
  EXPECT_EQ(subs.sectionLine(254), 70000);
  EXPECT_EQ(subs.sectionLine(8), std::nullopt);
}

// A section given again replaces the entry; the texts it leaves behind do not pile up.
TEST(SubEntries, AReplacedEntryLeavesNoTextBehind) {
  SubEntries subs;
  subs.set(1, full("kept"));
  for (int round = 0; round < 10000; ++round) {
    // Entry 1 holds 20 bytes of text and entry 2 holds 1016, so from the second round on the waste
    // passes half and each set rebuilds the string.
    subs.set(2, full(std::string(1000, static_cast<char>('a' + round % 26))));
  }
  EXPECT_EQ(subs.size(), 2u);
  expectSame(*subs.find(1), full("kept"));
  expectSame(*subs.find(2), full(std::string(1000, static_cast<char>('a' + 9999 % 26))));
}

}  // namespace
}  // namespace od
