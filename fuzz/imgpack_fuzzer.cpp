// A whole imgpack run on one mapping list, in a scratch directory of its own. Checks that the run
// ends with 0 or 1, leaves its inputs as they were, creates nothing but the packed image, leaves
// the image empty on failure, and that a complete image holds the list's values as read and
// agrees with its list as the format library's header reader reads it back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "image_header_reader.h"
#include "image_layout.h"
#include "mapping_list_reader.h"
#include "packer.h"
#include "word_codec.h"

namespace {

// The binary starts at this offset in a packed image.
constexpr std::size_t kHeaderSize = 512;

// Two full chunks and a short one, with every byte value.
const std::string& binaryContent() {
  // As 7 and 256 share no factor, the sequence 0, 7, 14 and so on passes through all 256 byte
  // values before it repeats.
  static const std::string content = [] {
    std::string bytes;
    for (std::size_t i = 0; i < 1100; ++i) bytes += static_cast<char>(i * 7 % 256);
    return bytes;
  }();
  return content;
}

// The binary is written once and serves every input, so a run that changed it would spoil the
// later ones.
const Scratch& scratch() {
  static const Scratch directory("imgpack-fuzz", {}, {{"prog.bin", binaryContent()}});
  return directory;
}

// The caller must keep offset + 4 within the image; nothing is checked here.
std::uint32_t wordAt(const std::string& image, std::size_t offset) {
  return image_format::loadWord(reinterpret_cast<const unsigned char*>(image.data()) + offset);
}

// Works out the expected header from the list's text and compares the image with it: the counts
// from offset 12, the entries from offset 32, then zeros up to the binary.
void checkImage(const std::string& image, const std::string& text, const std::string& binary) {
  // The size comes first, because the reads at fixed header offsets below depend on it.
  require(image.size() == kHeaderSize + binary.size(), "the image is the header and the binary");
  require(image.compare(0, 4, "KRPX") == 0 && wordAt(image, 4) == 256 && wordAt(image, 8) == 512,
          "the image begins with the magic, the version word and the header size");
  require(image.compare(kHeaderSize, std::string::npos, binary) == 0,
          "the binary follows the header unchanged");

  image_format::SectionLists lists;
  std::string badToken;
  // A longer text is cut at kMappingTextSize before it is parsed, so values beyond the limit are
  // not expected in the image.
  const std::string_view read(text.data(), std::min(text.size(), image_format::kMappingTextSize));
  require(image_format::readMappingList(read, &lists, &badToken),
          "a complete run had a readable list");
  // Runs on across the sections, whose entries stand one after another. With two values in the
  // first section, the second section's first entry is slot 2, at offset 40.
  std::size_t slot = 0;
  for (std::size_t section = 0; section < lists.size(); ++section) {
    require(wordAt(image, 12 + 4 * section) == lists[section].size(), "the counts are the lists'");
    for (const std::uint32_t value : lists[section]) {
      // Checked before the read: slot 119 ends exactly at 512, so 120 entries fit.
      require(32 + 4 * slot + 4 <= kHeaderSize, "the entries fit the header");
      require(wordAt(image, 32 + 4 * slot) == value, "the entries are the lists' values in order");
      ++slot;
    }
  }
  // Begins right behind the last entry, at offset 44 after three entries.
  for (std::size_t offset = 32 + 4 * slot; offset < kHeaderSize; ++offset) {
    require(image[offset] == 0, "the rest of the header is zero");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& s = scratch();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string binaryPath = s.path("prog.bin");
  const std::string mappingPath = s.path("mapping.txt");
  const std::string imagePath = s.path("prog.usr");
  // Without this, the image of the previous input could be taken for the result of this run.
  removeFile(imagePath);
  writeWholeFile(mappingPath, text);

  host::Output output(stdout);
  const int code = imgpack::packImage(output, binaryPath, mappingPath, imagePath);

  require(code == 0 || code == 1, "the exit code is 0 or 1");
  require(readWholeFile(mappingPath) == text, "the mapping list is left as it was");
  require(readWholeFile(binaryPath) == binaryContent(), "the binary is left as it was");
  // The exact comparison also demands that prog.usr exists, even when the run failed.
  require(
      directoryEntries(s.root()) == std::vector<std::string>{"mapping.txt", "prog.bin", "prog.usr"},
      "nothing but the image is created");
  const std::string image = readWholeFile(imagePath);
  if (code == 0) {
    checkImage(image, text, binaryContent());
    // The image is now read a second time through the format library, which finds the counts by
    // its own constants and not by the offsets written out in checkImage.
    image_format::ImageHead head;
    std::string readBack;
    host::IoResult error = host::IoResult::ok;
    require(image_format::readImageHead(imagePath, &head, &error) &&
                image_format::readMappingFile(mappingPath, &readBack, &error),
            "the header reader reads the image and its list");
    image_format::SectionLists lists;
    std::string badToken;
    require(image_format::readMappingList(readBack, &lists, &badToken),
            "the list that was packed reads back");
    image_format::SectionLists entries;
    // readEntries gives one sequence for all sections, so the values are sorted back into their
    // sections; their order within a section is kept, as the comparison below needs.
    for (const image_format::MappingEntry& entry : image_format::readEntries(head)) {
      entries[entry.section].push_back(entry.value);
    }
    for (std::size_t section = 0; section < image_format::kSectionCount; ++section) {
      require(entries[section] == lists[section] &&
                  image_format::wordAt(
                      head, image_format::kCountsOffset + image_format::kWordSize * section) ==
                      lists[section].size(),
              "the header reader finds the image true to its list");
    }
  } else {
    // readWholeFile gives an empty string for an absent file too, but the directory check above
    // has already shown that the image exists.
    require(image.empty(), "a failed run leaves the image empty");
  }
  return 0;
}
