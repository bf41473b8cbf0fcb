// A whole imginfo run on one image, with and without a mapping list, as text and as JSON (which
// must not fail on any byte), in a scratch directory of its own. The input is the mapping list's
// text, then a backslash and another byte, then the image. Checks that the run ends with 0 or 1 and
// only reads: both files stay as they were, and nothing is created.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "examination.h"
#include "fuzz_support.h"

namespace {

struct Scratch {
  std::string root;
  std::string image;
  std::string mapping;
};

const Scratch& scratch() {
  static const Scratch files = [] {
    Scratch made;
    made.root = makeScratchDirectory("imginfo-fuzz");
    made.image = made.root + "/prog.usr";
    made.mapping = made.root + "/mapping.txt";
    return made;
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardOutput();
  scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& s = scratch();
  FuzzedDataProvider provider(data, size);
  const std::string mapping = provider.ConsumeRandomLengthString();
  const std::string image = provider.ConsumeRemainingBytesAsString();
  writeWholeFile(s.image, image);
  writeWholeFile(s.mapping, mapping);

  for (const auto format : {imginfo::ListingFormat::text, imginfo::ListingFormat::json}) {
    for (const std::string* mappingFile : {static_cast<const std::string*>(nullptr), &s.mapping}) {
      imginfo::CommandLine commandLine;
      commandLine.format = format;
      commandLine.image = s.image;
      if (mappingFile != nullptr) commandLine.mapping = *mappingFile;
      const int code = examineImage(commandLine);
      require(code == 0 || code == 1, "the exit code is 0 or 1");
      require(readWholeFile(s.image) == image && readWholeFile(s.mapping) == mapping,
              "the image and the mapping list are left as they were");
      require(directoryEntries(s.root) == std::vector<std::string>{"mapping.txt", "prog.usr"},
              "nothing is created");
    }
  }
  return 0;
}
