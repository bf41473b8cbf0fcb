/*
 * Tests the judging of mappings from its parts up to the whole: width against data type, access
 * against direction, then complete mappings against a small dictionary read from text. The
 * complete cases are compared as a short string of misfit names, which checks kinds and order
 * together.
 */
#include "mapping_fit.h"

#include <gtest/gtest.h>

namespace od {
namespace {

// Zero width wins over any comparison: UNSIGNED24 on 32 bits is unmappable, not different.
TEST(WidthFit, TheDataTypesWidthAloneCounts) {
  EXPECT_EQ(widthFit(0x0006, 16), WidthFit::fits);     // UNSIGNED16
  EXPECT_EQ(widthFit(0x0003, 16), WidthFit::fits);     // INTEGER16: the sign is no matter of width
  EXPECT_EQ(widthFit(0x0001, 8), WidthFit::fits);      // BOOLEAN travels as a byte
  EXPECT_EQ(widthFit(0x0008, 32), WidthFit::fits);     // REAL32
  EXPECT_EQ(widthFit(0x001B, 64), WidthFit::fits);     // UNSIGNED64
  EXPECT_EQ(widthFit(0x0006, 32), WidthFit::differs);  // a U32 on the controlword
  EXPECT_EQ(widthFit(0x0007, 8), WidthFit::differs);
  EXPECT_EQ(widthFit(0x0009, 32), WidthFit::unmappable);  // VISIBLE_STRING
  EXPECT_EQ(widthFit(0x0016, 32), WidthFit::unmappable);  // UNSIGNED24
  EXPECT_EQ(widthFit(0x0040, 32), WidthFit::unmappable);  // a type the table does not know
}

TEST(AccessFits, InputsReadOutputsWriteInOutputsDoBoth) {
  struct Case {
    Access access;
    // The expected answers for reading, for writing and for both at once; the last is true only
    // where the first two are.
    bool input, output, inout;
  };
  const Case cases[] = {
      {Access::readOnly, true, false, false},     {Access::writeOnly, false, true, false},
      {Access::readWrite, true, true, true},      {Access::readWriteRead, true, true, true},
      {Access::readWriteWrite, true, true, true}, {Access::constant, true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(accessFits(c.access, true, false), c.input);
    EXPECT_EQ(accessFits(c.access, false, true), c.output);
    EXPECT_EQ(accessFits(c.access, true, true), c.inout);
  }
}

// The kinds a mapping gets, in order, as "kind/kind".
std::string misfits(const ObjectDictionary& dictionary, const Mapping& mapping) {
  // Indexed by the value of MisfitKind, so a kind added or moved there needs the same change here.
  static const char* const kNames[] = {"fault",  "object",   "subindex", "unmappable", "width",
                                       "signed", "unsigned", "integer",  "access",     "pdo"};
  std::string text;
  for (const Misfit& misfit : fitMapping(dictionary, mapping).misfits) {
    if (!text.empty()) text += "/";
    text += kNames[static_cast<int>(misfit.kind)];
  }
  return text;
}

TEST(FitMapping, EachPartOfTheMappingAgainstTheDictionary) {
  Diagnostics findings;
  const ObjectDictionary dictionary = readObjectDictionary(
      "[6040]\nDataType=0x0006\nAccessType=rww\nPDOMapping=1\n"
      "[6041]\nDataType=0x0006\nAccessType=ro\n"
      "[1008]\nDataType=0x0009\nAccessType=const\nPDOMapping=1\n"
      "[2400]\nObjectType=0x9\n"
      "[2400sub1]\nDataType=0x0008\nAccessType=rw\nPDOMapping=1\n"
      "[2400sub2]\nDataType=0x0003\nAccessType=rw\nPDOMapping=x\n",
      "d.eds", &findings);
  // A mapping lists index, subindex, width, signedness, reads and writes. 0x6041 is read-only and
  // has no PDOMapping, so writing it gives "access/pdo". 0x2400:2 is an INTEGER16 mapped as
  // unsigned whose PDOMapping is unreadable: that gives "fault/unsigned" and no "pdo" on top.
  const struct {
    Mapping mapping;
    const char* misfits;
  } cases[] = {
      {{0x6040, 0, 16, false, true, false}, ""},
      {{0x6040, 0, 16, std::nullopt, true, true}, ""},
      {{0x6040, 0, 32, false, true, false}, "width"},
      {{0x6040, 0, 16, true, true, false}, "signed"},
      {{0x6040, 0, 0, true, true, false}, ""},  // an invalid width is judged elsewhere
      {{0x6041, 0, 16, false, false, true}, "access/pdo"},
      {{0x1008, 0, 32, false, true, false}, "unmappable"},
      {{0x2400, 1, 32, false, true, false}, "integer"},
      {{0x2400, 1, 32, std::nullopt, true, false}, ""},  // an image entry has no kind
      {{0x2400, 2, 16, false, true, false}, "fault/unsigned"},
      {{0x2400, 3, 16, false, true, false}, "subindex"},
      {{0x6042, 0, 16, false, true, false}, "object"},
  };
  for (const auto& c : cases) {
    // int{} is needed because a std::uint8_t would be streamed as a character; std::hex shows the
    // index as the dictionary writes it.
    EXPECT_EQ(misfits(dictionary, c.mapping), c.misfits)
        << std::hex << c.mapping.index << ":" << int{c.mapping.subindex};
  }
  // Repeats one case to look inside the misfit, which the string of names cannot show. The fault
  // is a bare pointer obtained through the dictionary, which stays alive to the end of the test.
  const MappingFit faulty = fitMapping(dictionary, {0x2400, 2, 16, false, true, false});
  // ASSERT and not EXPECT, so that a null pointer ends the test before the next line follows it.
  ASSERT_NE(faulty.misfits[0].fault, nullptr);
  EXPECT_EQ(faulty.misfits[0].fault->diagnostic.location.line, 21);
  EXPECT_EQ(faulty.misfits[0].severity, Severity::error);
}

}  // namespace
}  // namespace od
