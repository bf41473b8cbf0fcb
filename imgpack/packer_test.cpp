/*
 * Drives packOpenFiles on streams that are already open, which lets the tests force read and write
 * errors without named files. packWith captures the console in a temporary file, and each test
 * compares that text and the exit code in full. The names it passes serve only for the messages,
 * and the content of the image is not examined.
 */
#include "packer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "test_streams.h"

namespace imgpack {
namespace {

// Split in two because \x takes in every hex digit that follows: in one literal the E of ELF would
// become part of the number.
const std::string kBinary =
    "\x7F"
    "ELF and some code";

struct Packed {
  std::string output;
  int code = 0;
};

// A run on open files: the mapping list's text, the binary's stream and the image's.
Packed packWith(const std::string& mappingText, host::File bin, host::File image) {
  const host::File console(std::tmpfile());
  host::Output output(console.get());
  Packed packed;
  packed.code = packOpenFiles(output, {std::move(bin), "prog.bin"},
                              {test::temporaryFile(mappingText), "mapping.txt"},
                              {std::move(image), "prog.usr"});
  // Read only once the run is over, since contentOf moves the position of the stream.
  packed.output = test::contentOf(console.get());
  return packed;
}

TEST(PackOpenFiles, OutputAndExitCode) {
  std::string tooMany = "in;";
  // One value more than fits: the entry table has (512 - 32) / 4 = 120 words.
  for (int n = 0; n < 121; ++n) tooMany += "$1;";
  // The second row gives out before in, yet the inputs print first; its 42, without a $, is read
  // as decimal and prints as 0000002A.
  const struct {
    std::string mapping;
    std::string output;
    int code;
  } table[] = {
      {"in;$60400010;$60600008;out;$60410010;inout;",
       "\nprocessing 2 Inputs: 60400010 60600008 \nprocessing 1 Outputs: 60410010 "
       "\nprocessing 0 In-/Outputs: \ndone\n",
       0},
      {"out;$1;in;42;",
       "\nprocessing 1 Inputs: 0000002A \nprocessing 1 Outputs: 00000001 "
       "\nprocessing 0 In-/Outputs: \ndone\n",
       0},
      {"", "\nempty mapping file", 1},
      {"in;$6040001G;", "\nparse error at: 6040001G", 1},
      {tooMany, "\ntoo many mapping entries: 121 (maximum is 120)", 1},
  };
  for (const auto& row : table) {
    const Packed packed =
        packWith(row.mapping, test::temporaryFile(kBinary), host::File(std::tmpfile()));
    EXPECT_EQ(packed.output, row.output) << row.mapping;
    EXPECT_EQ(packed.code, row.code) << row.mapping;
  }
}

// The stream yields all of kBinary before it fails, so the section lines are already out and the
// failure takes the place of "done".
TEST(PackOpenFiles, AReadErrorInTheBinaryIsAFailure) {
  const Packed packed =
      packWith("in;$60400010;", test::failingAfter(kBinary), host::File(std::tmpfile()));
  EXPECT_EQ(packed.output,
            "\nprocessing 1 Inputs: 60400010 \nprocessing 0 Outputs: \nprocessing 0 "
            "In-/Outputs: \nfailed to read file prog.bin");
  EXPECT_EQ(packed.code, 1);
}

// "in;" holds no values but is not empty, so the run gets as far as writing the header.
TEST(PackOpenFiles, AFailedWriteOfTheImageIsAFailure) {
  const Packed packed = packWith("in;", test::temporaryFile(kBinary), test::unwritable());
  EXPECT_EQ(packed.output,
            "\nprocessing 0 Inputs: \nprocessing 0 Outputs: \nprocessing 0 In-/Outputs: "
            "\nfailed to write file prog.usr");
  EXPECT_EQ(packed.code, 1);
}

}  // namespace
}  // namespace imgpack
