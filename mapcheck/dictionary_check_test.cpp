/*
 * Runs checkAgainstDictionary on made-up statements against one small device description. The
 * statement's parts sit at fixed columns, so that an expected text such as "od-width-mismatch@5 "
 * tells both the finding and the part it points to. The second test looks at messages, notes and
 * the resolved object.
 */
#include "dictionary_check.h"

#include <gtest/gtest.h>

namespace mapcheck {
namespace {

// The number behind each section is the line on which it starts in the description. A key added to
// one section shifts all later numbers. Section names are in hex, so [2600sub10] is subindex 16.
const char kEds[] =
    "[6040]\nParameterName=Controlword\nDataType=0x0006\nAccessType=rww\nPDOMapping=1\n"    // 1
    "[6041]\nParameterName=Statusword\nDataType=0x0006\nAccessType=ro\nPDOMapping=1\n"      // 6
    "[6071]\nParameterName=Target torque\nDataType=0x0003\nAccessType=rww\nPDOMapping=1\n"  // 11
    "[1008]\nParameterName=Device name\nDataType=0x0009\nAccessType=const\n"                // 16
    "[2600]\nParameterName=Table\nObjectType=0x9\n"                                         // 20
    "[2600sub0]\nParameterName=Count\nDataType=0x0005\nAccessType=ro\n"                     // 23
    "[2600sub10]\nParameterName=Gain\nDataType=0x0008\nAccessType=rw\nPDOMapping=1\n"       // 27
    "[2700]\nParameterName=Flag\nDataType=0x0001\nAccessType=wo\nPDOMapping=1\n";           // 32

// What one check leaves behind; resolved stays empty when the object or subindex is not found.
struct Checked {
  Diagnostics diagnostics;
  std::optional<ResolvedObject> resolved;
};

// The dictionary is read on the first call and shared by the later ones.
Checked check(std::string_view type, int width, bool reads, bool writes, std::uint16_t index,
              std::uint8_t subindex, std::string_view subindexText = "0") {
  static Diagnostics edsFindings;
  static const od::ObjectDictionary dictionary =
      od::readObjectDictionary(kEds, "d.eds", &edsFindings);
  // The description must be free of findings, or the tests would meet its faults instead of the
  // statement's.
  EXPECT_TRUE(edsFindings.empty());
  MappedObject mapped;
  mapped.file = "p.cpp";
  mapped.line = 7;
  // Four distinct columns, for type, direction, index and subindex, so that a finding at the wrong
  // part shows.
  mapped.typeColumn = 5;
  mapped.directionColumn = 20;
  mapped.indexColumn = 28;
  mapped.subindexColumn = 33;
  mapped.typeWord = type;
  mapped.widthBits = width;
  mapped.reads = reads;
  mapped.writes = writes;
  mapped.index = index;
  mapped.subindex = subindex;
  mapped.subindexText = subindexText;
  Checked result;
  checkAgainstDictionary(mapped, dictionary, "d.eds", &result.diagnostics, &result.resolved);
  return result;
}

// Gives each finding as code, "@" and column with a blank behind it, in the order reported; no
// findings give an empty text.
std::string codes(const Checked& checked) {
  std::string text;
  for (const Diagnostic& d : checked.diagnostics) {
    text += d.code + "@" + std::to_string(d.location.column) + " ";
  }
  return text;
}

TEST(DictionaryCheck, EachMismatchAtItsPart) {
  // The statement that fits; the next five each change one thing and expect one finding.
  EXPECT_EQ(codes(check("U16", 16, true, false, 0x6040, 0)), "");
  EXPECT_EQ(codes(check("U32", 32, true, false, 0x6040, 0)), "od-width-mismatch@5 ");
  EXPECT_EQ(codes(check("U16", 16, false, true, 0x6041, 0)), "od-access-mismatch@20 ");
  EXPECT_EQ(codes(check("U16", 16, true, true, 0x6041, 0)), "od-access-mismatch@20 ");
  // 0x6071 is a signed 16-bit object of the right width, so the sign alone is at fault.
  EXPECT_EQ(codes(check("U16", 16, true, false, 0x6071, 0)), "od-kind-mismatch@5 ");
  EXPECT_EQ(codes(check("S16", 16, true, false, 0x6040, 0)), "od-kind-mismatch@5 ");
  // A string object without a PDOMapping key gives two findings, and their order is part of the
  // expectation.
  EXPECT_EQ(codes(check("U32", 32, true, false, 0x1008, 0)),
            "od-unmappable-type@5 od-not-pdo-mappable@28 ");
  // The object is a 32-bit floating-point number: the width agrees, the kind does not.
  EXPECT_EQ(codes(check("U32", 32, false, true, 0x2600, 16)), "od-kind-mismatch@5 ");
  // The boolean object is write-only, so reading it gives a second finding; no width is reported
  // for U08.
  EXPECT_EQ(codes(check("U08", 8, true, false, 0x2700, 0)),
            "od-kind-mismatch@5 od-access-mismatch@20 ");
  // An undefined type word has width 0 and here no direction either, and nothing is reported for
  // it.
  EXPECT_EQ(codes(check("X", 0, false, false, 0x6041, 0)), "");
  EXPECT_EQ(codes(check("U16", 16, true, false, 0x6042, 0)), "od-unknown-object@28 ");
}

TEST(DictionaryCheck, NotesAtTheSectionAndForADecimalSubindex) {
  const Checked width = check("U32", 32, true, false, 0x6040, 0);
  ASSERT_EQ(width.diagnostics.size(), 1u);
  const Diagnostic& d = width.diagnostics[0];
  EXPECT_EQ(d.message,
            "'U32' is 32 bits wide, but object 0x6040 subindex 0 is 0x0006 UNSIGNED16, 16 bits");
  // The hint comes first, then the note at the entry's section.
  ASSERT_EQ(d.notes.size(), 2u);
  EXPECT_EQ(d.notes[0].message, "map it as U16 or S16");
  EXPECT_EQ(d.notes[1].location.file, "d.eds");
  EXPECT_EQ(d.notes[1].location.line, 1);
  EXPECT_EQ(d.notes[1].message, "'Controlword': DataType 0x0006 UNSIGNED16, AccessType rww");
  // A misfit does not keep the object from being resolved, and the width is the description's 16,
  // not the statement's 32.
  ASSERT_TRUE(width.resolved);
  EXPECT_EQ(width.resolved->widthBits, 16);

  // The object has subindexes 0 and 16. Decimal 10 is neither, but its digits read as hex give 16,
  // hence the second note.
  const Checked decimal = check("U32", 32, true, false, 0x2600, 10, "10");
  ASSERT_EQ(decimal.diagnostics.size(), 1u);
  EXPECT_EQ(decimal.diagnostics[0].code, "od-unknown-subindex");
  ASSERT_EQ(decimal.diagnostics[0].notes.size(), 2u);
  EXPECT_EQ(decimal.diagnostics[0].notes[0].message, "'Table', a RECORD with subindexes 0, 16");
  EXPECT_EQ(decimal.diagnostics[0].notes[1].message, "the subindex is decimal; did you mean :16?");
  EXPECT_EQ(decimal.diagnostics[0].notes[1].location.column, 33);
  // Where the hex reading does not exist either, there is no such note.
  EXPECT_EQ(check("U32", 32, true, false, 0x2600, 99, "99").diagnostics[0].notes.size(), 1u);
}

}  // namespace
}  // namespace mapcheck
