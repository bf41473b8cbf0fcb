/*
 * Runs compareWithMapping on heads built in memory and compares the sentences of the problems it
 * appends. The heads carry counts and entries but no magic, since the comparison does not ask for
 * it.
 */
#include "mapping_match.h"

#include <gtest/gtest.h>

#include "image_head_fixture.h"
#include "image_layout.h"

namespace imginfo {
namespace {

using namespace image_format;

// A whole header holding the entries of the three sections, one after the other.
std::vector<std::string> problemsOf(const ImageHead& head, const std::string& list) {
  od::Diagnostics findings;
  compareWithMapping(head, list, &findings);
  return fixture::sentencesOf(findings);
}

// Needs at least three sections, in the order inputs, outputs, in-/outputs; an empty one still
// gets its count of 0.
ImageHead headOf(const std::vector<std::vector<std::uint32_t>>& sections) {
  ImageHead head;
  head.bytes.assign(kImageHeaderSize, 0);
  head.fileSize = kImageHeaderSize;
  std::size_t slot = 0;
  auto put = [&head](std::size_t offset, std::uint32_t value) {
    for (std::size_t byte = 0; byte < 4; ++byte) {
      // Lowest byte first, as the header stores its words: 0x102 becomes 02 01 00 00.
      head.bytes[offset + byte] = static_cast<unsigned char>(value >> (8 * byte));
    }
  };
  for (std::size_t section = 0; section < 3; ++section) {
    put(kCountsOffset + 4 * section, static_cast<std::uint32_t>(sections[section].size()));
    // The slot runs on across the sections, so the entries lie without gaps: with {1, 2}, {}, {3,
    // 4, 5} the value 3 lands in slot 2.
    for (const std::uint32_t value : sections[section]) put(kEntryTableOffset + 4 * slot++, value);
  }
  return head;
}

TEST(CompareWithMapping, NamesTheFirstDifferenceOfEachSection) {
  const ImageHead head = headOf({{1, 2}, {}, {3, 4, 5}});
  struct Case {
    std::string list;
    std::vector<std::string> problems;
  };
  // A section may be named twice in a list, and its parts are joined. Where $3;$9;$8 meets 3, 4,
  // 5, the 9 in slot 3 is reported and the 8 after it is not.
  const std::vector<Case> cases = {
      {"in;$1;$2;out;inout;$3;$4;$5;", {}},
      {"inout;$3;$4;$5;in;$1;out;in;$2;", {}},
      {"in;$1;$2;out;$6;inout;$3;$4;$5;", {"Outputs: count 0 in the image, 1 in the mapping list"}},
      {"in;$2;$1;out;inout;$3;$9;$8;",
       {"entry 0 is 00000001 in the image, 00000002 in the mapping list",
        "entry 3 is 00000004 in the image, 00000009 in the mapping list"}},
      {"in;$1;out;inout;$3;$4;$5;$6;",
       {"Inputs: count 2 in the image, 1 in the mapping list",
        "In-/Outputs: count 3 in the image, 4 in the mapping list"}},
      {"in;$1;$2;out;inout;$3;$4;$5;bad;", {"mapping list parse error at: bad"}},
      {"", {"mapping list is empty"}},
  };
  for (const Case& c : cases) EXPECT_EQ(problemsOf(head, c.list), c.problems) << c.list;
}

TEST(CompareWithMapping, AListImgpackWouldRefuseIsNotCompared) {
  const ImageHead head = headOf({{1}, {}, {}});
  std::string list = "in;";
  for (int n = 0; n < 121; ++n) list += "$1;";
  EXPECT_EQ(problemsOf(head, list),
            std::vector<std::string>{"mapping list holds 121 entries, more than the 120 the "
                                     "header holds"});
  // An entry takes the three characters "$1;", so this drops exactly one of the 121.
  list.resize(list.size() - 3);  // 120 are compared
  EXPECT_EQ(problemsOf(head, list),
            std::vector<std::string>{"Inputs: count 1 in the image, 120 in the mapping list"});
}

}  // namespace
}  // namespace imginfo
