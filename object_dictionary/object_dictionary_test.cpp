/*
 * Reads small EDS texts through readObjectDictionary and checks what comes out in three places:
 * the entries lookup gives, the findings put in diagnostics, and the faults and left-out counts
 * stored in the dictionary itself. Two helpers turn findings and faults into short text, so that
 * one comparison covers line, column, code and order. Expected line numbers count from 1 through
 * the joined string literals, so a line added to an input shifts those after it. The first test
 * covers parseEdsNumber alone.
 */
#include "object_dictionary.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "eds_text.h"

namespace od {
namespace {

struct Read {
  ObjectDictionary dictionary;
  Diagnostics diagnostics;
};

Read read(const std::string& text) {
  Read result;
  result.dictionary = readObjectDictionary(text, "d.eds", &result.diagnostics);
  return result;
}

// An empty result means no findings, yet objects may still have faults: those are kept in
// dictionary.faults, which this does not look at.
std::string summary(const Diagnostics& diagnostics) {
  std::string text;
  for (const Diagnostic& d : diagnostics) {
    text += std::to_string(d.location.line) + ":" + std::to_string(d.location.column) + " " +
            d.code + "\n";
  }
  return text;
}

TEST(EdsNumber, HexDecimalAndOctalAsTheFormatWritesThem) {
  std::uint32_t value = 0;
  // All four spellings give 26: 0x1A is 16 + 10, and the leading zero makes 032 octal, 3 * 8 + 2.
  EXPECT_TRUE(parseEdsNumber("0x1A", &value));
  EXPECT_EQ(value, 26u);
  EXPECT_TRUE(parseEdsNumber("0X1a", &value));
  EXPECT_EQ(value, 26u);
  EXPECT_TRUE(parseEdsNumber("26", &value));
  EXPECT_EQ(value, 26u);
  EXPECT_TRUE(parseEdsNumber("032", &value));
  EXPECT_EQ(value, 26u);
  EXPECT_TRUE(parseEdsNumber("0", &value));
  EXPECT_EQ(value, 0u);
  EXPECT_TRUE(parseEdsNumber("0xFFFFFFFF", &value));
  // 08 fails because 8 is no octal digit, 1a for want of 0x, and 0x100000000 is one past the
  // largest 32-bit value.
  for (const char* bad : {"", "0x", "08", "1a", "-1", "$NODEID+0x180", "0x100000000", " 1"}) {
    EXPECT_FALSE(parseEdsNumber(bad, &value)) << bad;
  }
}

// The input mixes a byte order mark, CRLF line ends, a comment behind a value, keys in odd case
// and a header with 0x; none of these may cause a finding.
TEST(ObjectDictionary, ReadsRealWorldFilesTolerantly) {
  const Read r = read(
      "\xEF\xBB\xBF; a comment\r\n"
      "[FileInfo]\r\n"
      "FileName=drive.eds\r\n"
      "\r\n"
      "[0x6040]\r\n"
      "parametername = Controlword ; behind the value\r\n"
      "OBJECTTYPE=0x7\r\n"
      "DataType=0x0006\r\n"
      "AccessType=RWW\r\n"
      "DefaultValue=$NODEID+0x180\r\n"
      "PDOMapping=1\r\n"
      "[6041]\r\n"
      "ParameterName=Statusword\r\n"
      "DataType=6\r\n"
      "AccessType=Const\r\n");
  EXPECT_EQ(summary(r.diagnostics), "");
  const LookupResult control = r.dictionary.lookup(0x6040, 0);
  ASSERT_EQ(control.outcome, LookupOutcome::found);
  EXPECT_EQ(control.entry.parameterName, "Controlword");
  EXPECT_EQ(control.entry.dataType, 0x0006);
  EXPECT_EQ(control.entry.access, Access::readWriteWrite);
  EXPECT_EQ(control.entry.accessText, "RWW");
  EXPECT_TRUE(control.entry.pdoMapping);
  EXPECT_EQ(control.entry.sectionLine, 5);
  EXPECT_EQ(control.entry.defaultValue, "$NODEID+0x180");
  EXPECT_EQ(control.entry.defaultValueLine, 10);
  const LookupResult status = r.dictionary.lookup(0x6041, 0);
  EXPECT_EQ(status.entry.access, Access::constant);
  // [6041] has no PDOMapping key, so false is only the default here; pdoMappingGiven shows that
  // the key was absent.
  EXPECT_FALSE(status.entry.pdoMapping);
  EXPECT_FALSE(status.entry.pdoMappingGiven);
  EXPECT_EQ(r.dictionary.lookup(0x6041, 1).outcome, LookupOutcome::noSubindex);
  EXPECT_EQ(r.dictionary.lookup(0x6042, 0).outcome, LookupOutcome::noObject);
}

// [2401sub3] stands before [2401]: sections are joined by index, whatever their order in the text.
TEST(ObjectDictionary, SubindexSectionsAndTheCompactForm) {
  const Read r = read(
      "[2401sub3]\nParameterName=Third\nDataType=0x0007\nAccessType=rw\nPDOMapping=1\n"
      "[2401]\nParameterName=Outputs\nObjectType=0x9\nSubNumber=2\n"
      "[2401SUB0]\nParameterName=Highest\nDataType=0x0005\nAccessType=ro\n"
      "[1600]\nParameterName=Mapping\nObjectType=8\nCompactSubObj=3\nDataType=0x0007\n"
      "AccessType=rw\n"
      "[1600Name]\nNrOfEntries=1\n2=Second entry\n");
  EXPECT_EQ(summary(r.diagnostics), "");
  EXPECT_EQ(r.dictionary.lookup(0x2401, 3).entry.parameterName, "Third");
  EXPECT_EQ(r.dictionary.lookup(0x2401, 3).entry.sectionLine, 1);
  EXPECT_EQ(r.dictionary.lookup(0x2401, 0).entry.parameterName, "Highest");
  // SubNumber=2 creates no entries; subindex 1 has no section of its own, so it is not found.
  EXPECT_EQ(r.dictionary.lookup(0x2401, 1).outcome, LookupOutcome::noSubindex);
  const LookupResult count = r.dictionary.lookup(0x1600, 0);
  EXPECT_EQ(count.entry.dataType, 0x0005);
  EXPECT_EQ(count.entry.access, Access::readOnly);
  EXPECT_EQ(r.dictionary.lookup(0x1600, 2).entry.parameterName, "Second entry");
  EXPECT_EQ(r.dictionary.lookup(0x1600, 3).entry.dataType, 0x0007);
  EXPECT_EQ(r.dictionary.lookup(0x1600, 3).entry.sectionLine, 14);
  EXPECT_EQ(r.dictionary.lookup(0x1600, 4).outcome, LookupOutcome::noSubindex);
}

// The faults kept with each object, as "index[:subindex] line:column code".
std::string faultSummary(const ObjectDictionary& dictionary) {
  // Indexes print in decimal: 0x2000 is 8192, 0x6040 is 24640 and 0x6041 is 24641. The std::map
  // puts them in rising order.
  std::string text;
  for (const auto& [index, faults] : dictionary.faults) {
    for (const ObjectFault& fault : faults) {
      text += std::to_string(index) +
              (fault.subindex ? ":" + std::to_string(*fault.subindex) : std::string()) + " " +
              std::to_string(fault.diagnostic.location.line) + ":" +
              std::to_string(fault.diagnostic.location.column) + " " + fault.diagnostic.code + "\n";
    }
  }
  return text;
}

TEST(ObjectDictionary, FaultsStayWithTheObjectTheyTouch) {
  const Read r = read(
      "Key=before any section\n"          // 1
      "[6040]\n"                          // 2: no DataType
      "AccessType=rw\n"                   // 3
      "the rest of the value\n"           // 4: continues it
      "[6041]\n"                          // 5
      "ObjectType=0x3\n"                  // 6
      "DataType=0x10000\n"                // 7
      "AccessType=rx\n"                   // 8
      "PDOMapping=2\n"                    // 9
      "[10000]\n"                         // 10
      "[6041]\n"                          // 11: a repeat; this one counts
      "DataType=0x0006\nAccessType=ro\n"  // 12, 13
      "x\x01y\n"                          // 14: a fifth fault of 0x6041, not kept
      "[6042\n"                           // 15
      "DataType=0x0007\n"                 // 16: of no section
      "[2000sub2]\n\ngarbage\n");         // 17, 18, 19
  // The header 10000 does not fit a 16-bit index. The unclosed [6042 opens no section, and the key
  // below it adds no finding of its own.
  EXPECT_EQ(summary(r.diagnostics),
            "1:1 eds-syntax\n4:1 eds-continuation-line\n10:1 eds-bad-value\n"
            "11:1 eds-duplicate-section\n15:1 eds-syntax\n");
  EXPECT_EQ(faultSummary(r.dictionary),
            "8192:2 19:1 eds-syntax\n8192:2 17:1 eds-missing-key\n8192:2 17:1 eds-missing-key\n"
            "24640 2:1 eds-missing-key\n24641 6:12 eds-bad-value\n"
            "24641 7:10 eds-bad-value\n24641 8:12 eds-bad-value\n24641 9:12 eds-bad-value\n");
  EXPECT_EQ(r.dictionary.findingsLeftOut,
            (std::map<std::string, std::size_t, std::less<>>{{"eds-syntax", 1}}));
  EXPECT_EQ(r.diagnostics[1].severity, Severity::warning);
  EXPECT_EQ(r.diagnostics[3].severity, Severity::warning);
  ASSERT_EQ(r.diagnostics[3].notes.size(), 1u);
  // The note leads back to the section that the repeat overrides.
  EXPECT_EQ(r.diagnostics[3].notes[0].location.line, 5);
  EXPECT_EQ(r.dictionary.lookup(0x6041, 0).entry.access, Access::readOnly);
  EXPECT_EQ(r.dictionary.lookup(0x6040, 0).entry.dataType, std::nullopt);
  EXPECT_EQ(r.dictionary.lookup(0x6040, 0).entry.access, Access::readWrite);
  // Faults with a subindex touch that subindex alone, so 0x2000 gives none for 1. Those of 0x6041
  // have no subindex and count for whichever one is asked, 7 included.
  EXPECT_EQ(r.dictionary.faultsOf(0x2000, 2).size(), 3u);
  EXPECT_EQ(r.dictionary.faultsOf(0x2000, 1).size(), 0u);
  EXPECT_EQ(r.dictionary.faultsOf(0x6041, 7).size(), 4u);
}

// Past kFaultsKept faults in all, each further object keeps its first fault, and counts the rest.
TEST(ObjectDictionary, ManyFaultyObjectsKeepTheirFirstFaultEach) {
  std::string text;
  // Each object has two faults, so the first 16384 fill kFaultsKept (32768) and 1000 more follow.
  // Indexes start at 0x1000, so this count must not pass 0xF000 or they no longer fit 16 bits; now
  // the last is 0x53E7.
  const unsigned objects = kFaultsKept / 2 + 1000;
  for (unsigned index = 0; index < objects; ++index) {
    char section[16];
    std::snprintf(section, sizeof section, "[%X]\n", 0x1000 + index);
    text += std::string(section) + "DataType=0x0007\nAccessType=x\nPDOMapping=9\n";
  }
  const Read r = read(text);
  std::size_t kept = 0;
  for (const auto& [index, faults] : r.dictionary.faults) kept += faults.size();
  EXPECT_EQ(kept, kFaultsKept + 1000);
  EXPECT_EQ(r.dictionary.faultsOf(0x1000, 0).size(), 2u);
  EXPECT_EQ(r.dictionary.faultsOf(static_cast<std::uint16_t>(0x1000 + objects - 1), 0).size(), 1u);
  // Each of the 1000 late objects loses its second fault, the PDOMapping one.
  EXPECT_EQ(r.dictionary.findingsLeftOut.at("eds-bad-value"), 1000u);
}

TEST(ObjectDictionary, APlainReadingOfAFaultIsKept) {
  // Subindex 255 is reserved, but 0 to 254 plainly exist.
  const Read r = read("[1003]\nObjectType=0x8\nCompactSubObj=255\nDataType=7\nAccessType=ro\n");
  ASSERT_EQ(r.dictionary.faults.at(0x1003).size(), 1u);
  EXPECT_EQ(r.dictionary.faults.at(0x1003)[0].diagnostic.message,
            "[1003]: CompactSubObj '255' is not a number from 0 to 254; read as 254");
  EXPECT_EQ(r.dictionary.lookup(0x1003, 254).outcome, LookupOutcome::found);
  EXPECT_EQ(r.dictionary.lookup(0x1003, 255).outcome, LookupOutcome::noSubindex);
}

TEST(ObjectDictionary, FindingsAreCappedPerCode) {
  std::string text;
  // The first [x] is no duplicate, so 1000 rounds give 999 duplicates and 1000 syntax findings.
  // With 20 of each code kept, 979 and 980 are left out.
  for (int line = 0; line < 1000; ++line) text += "[x]\n\x01\n";
  const Read r = read(text);
  EXPECT_EQ(r.diagnostics.size(), 2 * kFindingsPerCode);
  EXPECT_EQ(r.dictionary.findingsLeftOut, (std::map<std::string, std::size_t, std::less<>>{
                                              {"eds-duplicate-section", 999 - kFindingsPerCode},
                                              {"eds-syntax", 1000 - kFindingsPerCode}}));
}

// An empty value counts as missing; it is a warning only where it changes what a statement gets.
TEST(ObjectDictionary, AnEmptyValueCountsAsMissingWarnedWhereItMatters) {
  const Read r = read(
      "[FileInfo]\nLastEDS=\n[6040]\nParameterName=\nDataType=0x0006\nAccessType=rw\n"
      "DefaultValue= ; none\nHighLimit=\n[6041]\nDataType=0x0006\nAccessType=\nPDOMapping=\n"
      "[6042]\nObjectType=\nSubNumber=\nCompactSubObj=\n");
  EXPECT_EQ(summary(r.diagnostics),
            "11:1 eds-empty-value\n12:1 eds-empty-value\n14:1 eds-empty-value\n"
            "15:1 eds-empty-value\n16:1 eds-empty-value\n");
  EXPECT_EQ(r.diagnostics[0].severity, Severity::warning);
  const LookupResult control = r.dictionary.lookup(0x6040, 0);
  EXPECT_EQ(control.entry.defaultValue, std::nullopt);
  EXPECT_EQ(control.entry.defaultValueLine, 0);
  EXPECT_EQ(r.dictionary.faults.at(0x6041).at(0).diagnostic.message, "[6041] has no AccessType");
}

// Of a key given twice the later counts; keys the dictionary does not read are not kept.
TEST(ObjectDictionary, TheLastOfAKeyCountsAndOtherKeysArePassedOver) {
  std::string text = "[6040]\nDataType=0x0005\nAccessType=ro\n";
  for (int key = 0; key < 1000; ++key) text += "Key" + std::to_string(key) + "=1\n";
  // DATATYPE overrides DataType, as key names ignore case. In the name section 1 and 0x1 are the
  // same subindex, so b wins, and 300 is past 8 bits and is dropped without a finding.
  text += "DATATYPE=0x0006\nparametername=Control\n[6040Name]\n1=a\n0x1=b\n300=c\n";
  const Read r = read(text);
  EXPECT_EQ(summary(r.diagnostics), "");
  const LookupResult control = r.dictionary.lookup(0x6040, 0);
  EXPECT_EQ(control.entry.dataType, 0x0006);
  EXPECT_EQ(control.entry.parameterName, "Control");
  EXPECT_EQ(r.dictionary.objects.at(0x6040).compactNames,
            (std::map<std::uint8_t, std::string>{{1, "b"}}));
}

}  // namespace
}  // namespace od
