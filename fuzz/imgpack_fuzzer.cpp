// A whole imgpack run on one mapping list, in a scratch directory of its own. Checks that the run
// ends with 0 or 1, leaves its inputs as they were, creates nothing but the packed image, leaves
// the image empty on failure, and that a complete image holds the list's values as read and
// agrees with its list in imginfo's comparison.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "image_head.h"
#include "mapping_list_reader.h"
#include "mapping_match.h"
#include "packer.h"

namespace {

constexpr std::size_t kHeaderSize = 512;

struct Scratch {
  std::string root;
  std::string binary;
  std::string mapping;
  std::string image;
  std::string binaryContent;
};

const Scratch& scratch() {
  static const Scratch files = [] {
    Scratch made;
    made.root = makeScratchDirectory("imgpack-fuzz");
    made.binary = made.root + "/prog.bin";
    made.mapping = made.root + "/mapping.txt";
    made.image = made.root + "/prog.usr";
    // Two full chunks and a short one, with every byte value.
    for (std::size_t i = 0; i < 1100; ++i) made.binaryContent += static_cast<char>(i * 7 % 256);
    writeWholeFile(made.binary, made.binaryContent);
    return made;
  }();
  return files;
}

std::uint32_t wordAt(const std::string& image, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(image[offset + i])) << (8 * i);
  }
  return value;
}

void checkImage(const std::string& image, const std::string& text, const std::string& binary) {
  require(image.size() == kHeaderSize + binary.size(), "the image is the header and the binary");
  require(image.compare(0, 4, "KRPX") == 0 && wordAt(image, 4) == 256 && wordAt(image, 8) == 512,
          "the image begins with the magic, the version word and the header size");
  require(image.compare(kHeaderSize, std::string::npos, binary) == 0,
          "the binary follows the header unchanged");

  SectionLists lists;
  std::string badToken;
  const std::string_view read(text.data(), std::min(text.size(), kMappingTextSize));
  require(readMappingList(read, &lists, &badToken), "a complete run had a readable list");
  std::size_t slot = 0;
  for (std::size_t section = 0; section < lists.size(); ++section) {
    require(wordAt(image, 12 + 4 * section) == lists[section].size(), "the counts are the lists'");
    for (const std::uint32_t value : lists[section]) {
      require(32 + 4 * slot + 4 <= kHeaderSize, "the entries fit the header");
      require(wordAt(image, 32 + 4 * slot) == value, "the entries are the lists' values in order");
      ++slot;
    }
  }
  for (std::size_t offset = 32 + 4 * slot; offset < kHeaderSize; ++offset) {
    require(image[offset] == 0, "the rest of the header is zero");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardOutput();
  scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& s = scratch();
  const std::string text(reinterpret_cast<const char*>(data), size);
  removeFile(s.image);
  writeWholeFile(s.mapping, text);

  const int code = packImage(s.binary, s.mapping, s.image);

  require(code == 0 || code == 1, "the exit code is 0 or 1");
  require(readWholeFile(s.mapping) == text, "the mapping list is left as it was");
  require(readWholeFile(s.binary) == s.binaryContent, "the binary is left as it was");
  require(directoryEntries(s.root) ==
              std::vector<std::string>{"mapping.txt", "prog.bin", "prog.usr"},
          "nothing but the image is created");
  const std::string image = readWholeFile(s.image);
  if (code == 0) {
    checkImage(image, text, s.binaryContent);
    ImageHead head;
    std::string readBack;
    require(readImageHead(s.image, &head) == ImageRead::ok &&
                readMappingFile(s.mapping, &readBack) == MappingRead::ok,
            "imginfo reads the image and its list");
    require(compareWithMapping(head, readBack).empty(), "imginfo finds the image true to its list");
  } else {
    require(image.empty(), "a failed run leaves the image empty");
  }
  return 0;
}
