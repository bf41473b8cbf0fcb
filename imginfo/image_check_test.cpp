/*
 * Checks checkImage on headers built in memory: a table of single changes to a sound header, each
 * with the exact sentences expected, then the case where a wrong magic suppresses the other
 * checks. Whole lists are compared, so a missing, additional or misplaced finding fails a case.
 */
#include "image_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image_head_fixture.h"
#include "image_layout.h"
#include "image_messages.h"
#include "imginfo/messages.h"

namespace imginfo {
namespace {

using namespace image_format;
namespace words = image_format::message;

using fixture::put;
using fixture::soundHead;

TEST(CheckImage, EachFaultOfTheHeaderInTheOrderOfTheFile) {
  struct Case {
    const char* what;
    std::function<void(ImageHead&)> change;
    std::vector<std::string> problems;
  };
  // Counts past the table claim every slot: the empty ones have width 0.
  std::vector<std::string> pastTable = {words::tooManyCounts(201)};
  // The counts are 1 input and 200 outputs, 201 together. Slot 0 still holds the sound entry, so
  // the expected width problems begin at slot 1.
  for (std::size_t slot = 1; slot < kMaxMappingEntries; ++slot) {
    pastTable.push_back(words::wrongWidth(slot, 0));
  }
  // With one entry in use the fill begins 4 bytes behind the table's start. A non-zero problem
  // names how many bytes are set, the size of the area and the first offset: bytes 100 and 511
  // give 2 and 100.
  const std::vector<Case> table = {
      {"sound", [](ImageHead&) {}, {}},
      {"not a regular file",
       [](ImageHead& h) { h.fileSize.reset(); },
       {std::string(words::kNotRegularFile)}},
      {"short", [](ImageHead& h) { h.fileSize = 300; }, {words::shortFile(300)}},
      {"header size",
       [](ImageHead& h) { put(h, kHeaderSizeOffset, 256); },
       {words::wrongHeaderSize(256)}},
      {"counts past the table", [](ImageHead& h) { put(h, kCountsOffset + 4, 200); }, pastTable},
      {"reserved",
       [](ImageHead& h) { h.bytes[kReservedOffset + 3] = 1; },
       {words::nonZeroReserved(1, kReservedSize, kReservedOffset + 3)}},
      {"width and subindex 255",
       [](ImageHead& h) { put(h, kEntryTableOffset, entryValue(0x6040, 255, 17)); },
       {words::wrongWidth(0, 17), words::subindex255(0)}},
      {"fill",
       [](ImageHead& h) { h.bytes[100] = 7, h.bytes[511] = 1; },
       {words::nonZeroFill(2, kImageHeaderSize - kEntryTableOffset - 4, 100)}},
      {"two at once, in file order",
       [](ImageHead& h) {
         // The fill is changed before the header size, yet expected behind it: the order comes
         // from the file, not from the changes.
         h.bytes[200] = 1;
         put(h, kHeaderSizeOffset, 0);
       },
       {words::wrongHeaderSize(0),
        words::nonZeroFill(1, kImageHeaderSize - kEntryTableOffset - 4, 200)}},
  };
  for (const Case& c : table) {
    // A fresh head for each case, so that no change carries over.
    ImageHead head = soundHead();
    c.change(head);
    od::Diagnostics findings;
    checkImage(head, &findings);
    EXPECT_EQ(fixture::sentencesOf(findings), c.problems) << c.what;
    for (const od::Diagnostic& finding : findings) {
      EXPECT_EQ(finding.severity, od::Severity::error) << c.what;
    }
  }
}

TEST(CheckImage, AWrongMagicIsTheOneProblem) {
  ImageHead head = soundHead();
  head.bytes[1] = 'x';
  // A second fault, which would be reported if the magic were right.
  put(head, kHeaderSizeOffset, 7);
  od::Diagnostics findings;
  checkImage(head, &findings);
  // ASSERT, because the lines below index the first finding.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].message, words::notAnImage(" 4B 78 50 58", "KxPX"));
  EXPECT_EQ(findings[0].code, code::kNotAnImage);
}

}  // namespace
}  // namespace imginfo
