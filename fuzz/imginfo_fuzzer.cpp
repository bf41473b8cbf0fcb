// A whole imginfo run on one image, with and without a mapping list, as text and as JSON (which
// must not fail on any byte), in a scratch directory of its own. The input is the mapping list's
// text, then a backslash and another byte, then the image.
// Checks that the run ends with 0 or 1 and only reads: both files stay as they were, and nothing
// is created.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "examination.h"
#include "fuzz_support.h"

namespace {

const Scratch& scratch() {
  static const Scratch directory("imginfo-fuzz", {}, {});
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& s = scratch();
  FuzzedDataProvider provider(data, size);
  const std::string mapping = provider.ConsumeRandomLengthString();
  const std::string image = provider.ConsumeRemainingBytesAsString();
  const std::string imagePath = s.path("prog.usr");
  const std::string mappingPath = s.path("mapping.txt");
  writeWholeFile(imagePath, image);
  writeWholeFile(mappingPath, mapping);

  for (const auto format : {imginfo::ListingFormat::text, imginfo::ListingFormat::json}) {
    for (const std::string* mappingFile :
         {static_cast<const std::string*>(nullptr), &mappingPath}) {
      imginfo::CommandLine commandLine;
      commandLine.format = format;
      commandLine.image = imagePath;
      if (mappingFile != nullptr) commandLine.mapping = *mappingFile;
      host::Output out(stdout);
      const int code = imginfo::examineImage(commandLine, out);
      require(code == 0 || code == 1, "the exit code is 0 or 1");
      require(readWholeFile(imagePath) == image && readWholeFile(mappingPath) == mapping,
              "the image and the mapping list are left as they were");
      require(directoryEntries(s.root()) == std::vector<std::string>{"mapping.txt", "prog.usr"},
              "nothing is created");
    }
  }
  return 0;
}
