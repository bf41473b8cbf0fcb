/*
 * Builds a small image that matches its program, then damages it one way per case and compares the
 * exact message. Cases with two faults pin down the order of the checks in matchImage, since only
 * the first failure is reported. The expected texts are written out in full, so rewording a
 * message means changing them here too.
 */
#include "image_match.h"

#include <gtest/gtest.h>

#include "image_layout.h"
#include "word_codec.h"

namespace vmmsim {
namespace {

// A program with one input of 2 bytes and one output of 4, and its image.
struct Fixture {
  ElfProgram program;
  Variables variables;
  std::vector<unsigned char> image;

  Fixture() {
    program.binary = {0x80, 0xb4, 1, 2, 3, 4, 5, 6, 7, 8};
    Variable in;
    in.name = "speed";
    in.size = 2;
    Variable out;
    out.name = "torque";
    out.direction = Direction::output;
    out.size = 4;
    variables = {in, out};
    image.assign(image_format::kImageHeaderSize, 0);
    std::copy(std::begin(image_format::kMagic), std::end(image_format::kMagic), image.begin());
    image_format::storeWord(&image[image_format::kVersionWordOffset], 256);
    image_format::storeWord(&image[image_format::kHeaderSizeOffset], 512);
    // One input and one output; the in-/output count stays 0 from the fill above.
    image_format::storeWord(&image[image_format::kCountsOffset], 1);
    image_format::storeWord(&image[image_format::kCountsOffset + 4], 1);
    image_format::storeWord(&image[image_format::kEntryTableOffset],
                            image_format::entryValue(0x6040, 0, 16));
    image_format::storeWord(&image[image_format::kEntryTableOffset + 4],
                            image_format::entryValue(0x2401, 3, 32));
    image.insert(image.end(), program.binary.begin(), program.binary.end());
  }

  // Empty when the image matches, otherwise the message. A match also updates the fixture's
  // variables, which the first test reads afterwards.
  std::string error() {
    std::string text;
    return matchImage(image, program, "p.elf", &variables, &text) ? "" : text;
  }
};

TEST(ImageMatchTest, AMatchingImageGivesEachVariableItsObject) {
  Fixture f;
  f.image[image_format::kVmmVersionOffset] = 7;  // the stamp is not compared
  EXPECT_EQ(f.error(), "");
  EXPECT_EQ(f.variables[0].index, 0x6040);
  EXPECT_EQ(f.variables[1].index, 0x2401);
  EXPECT_EQ(f.variables[1].subindex, 3);
}

TEST(ImageMatchTest, TheFirstDifferenceIsNamed) {
  struct Case {
    const char* name;
    void (*change)(Fixture*);
    const char* error;
  };
  // Byte 512 + 9 is the last of the binary's 10 bytes, hence 0x9 in the first message. The width
  // case overwrites the low byte of entry 1, turning 32 into 16.
  const Case cases[] = {
      {"a binary byte", [](Fixture* f) { f->image[512 + 9] ^= 1; },
       "the image's program binary differs from p.elf at byte 0x9"},
      {"a count and a byte: the count comes first",
       [](Fixture* f) {
         f->image[image_format::kCountsOffset + 8] = 1;
         // The third entry is filled in so that the header is sound by itself; otherwise its width
         // of 0 would be reported before the count is compared with the program.
         image_format::storeWord(&f->image[image_format::kEntryTableOffset + 8],
                                 image_format::entryValue(0x2402, 1, 8));
         f->image[513] ^= 1;
       },
       "the image's in-/output count is 1, but InOut in p.elf has 0 members"},
      {"a width", [](Fixture* f) { f->image[image_format::kEntryTableOffset + 4] = 16; },
       "the image's entry 1 has width 16, but Out.torque in p.elf is 4 bytes"},
      {"a longer binary", [](Fixture* f) { f->image.push_back(0); },
       "the image's program binary is 11 bytes, p.elf's loadable bytes are 10"},
      {"the magic", [](Fixture* f) { f->image[3] = 'Y'; },
       "the file is not a packed image: its magic is not \"KRPX\""},
      // The header's own problems, as imginfo words them, before any comparison with the ELF.
      {"the header size",
       [](Fixture* f) {
         image_format::storeWord(&f->image[image_format::kHeaderSizeOffset], 0xFFFFFFFFu);
         // This second fault, in the binary, must stay unreported because the header is judged
         // first.
         f->image[513] ^= 1;
       },
       "header size is 4294967295, not 512"},
      {"a reserved byte", [](Fixture* f) { f->image[image_format::kReservedOffset + 7] = 1; },
       "reserved bytes are not zero: 1 of 8, the first at offset 31"},
      {"a fill byte, with a count that claims it",
       [](Fixture* f) {
         // The count claims a third entry whose four bytes are zero, so its width of 0 is reported
         // ahead of the fill byte.
         f->image[511] = 0x80;
         f->image[image_format::kCountsOffset + 8] = 1;
       },
       "entry 2 has width 0, not 8, 16, 32 or 64"},
      {"a fill byte", [](Fixture* f) { f->image[511] = 0x80; },
       "fill bytes are not zero: 1 of 472, the first at offset 511"},
      {"subindex 255",
       [](Fixture* f) {
         image_format::storeWord(&f->image[image_format::kEntryTableOffset],
                                 image_format::entryValue(0x6040, 255, 16));
       },
       "entry 0 has subindex 255"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps one change from leaking into the next.
    Fixture f;
    c.change(&f);
    EXPECT_EQ(f.error(), c.error) << c.name;
  }
}

}  // namespace
}  // namespace vmmsim
