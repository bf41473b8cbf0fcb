/*
 * Compares a packed image with the ELF program in stages: magic and length, the header's own
 * soundness, member counts, entry widths, then the program binary. Each stage relies on the ones
 * before it, so the order matters, and the first failure writes its message and returns false.
 * Indexes and subindexes are stored while the entries are compared, so a later failure leaves the
 * variables before it already changed.
 */
#include "image_match.h"

#include <algorithm>

#include "image_header_reader.h"
#include "image_layout.h"
#include "image_problem.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// Indexed by section number and also by a variable's direction cast to int, so Direction must
// count input, output, inOut from 0.
constexpr const char* kStructures[3] = {"In", "Out", "InOut"};
constexpr const char* kCountNames[3] = {"input", "output", "in-/output"};

std::size_t membersOf(const Variables& variables, Direction direction) {
  return static_cast<std::size_t>(
      std::count_if(variables.begin(), variables.end(),
                    [direction](const Variable& v) { return v.direction == direction; }));
}

}  // namespace

bool matchImage(const std::vector<unsigned char>& image, const ElfProgram& program,
                const std::string& programName, Variables* variables, std::string* error) {
  namespace format = image_format;
  format::ImageHead head;
  // The minimum keeps the copy inside a file shorter than the header; the real length goes into
  // fileSize.
  head.bytes.assign(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                       image.size(), format::kImageHeaderSize)));
  head.fileSize = image.size();
  if (image.size() < sizeof format::kMagic || !format::holdsMagic(head)) {
    *error = msg::kImageMagic;
    return false;
  }
  if (image.size() < format::kImageHeaderSize) {
    *error = msg::kImageTruncated;
    return false;
  }
  // A header that imginfo finds fault with is not one imgpack wrote.
  const std::vector<format::ImageProblem> problems = format::findImageProblems(head);
  if (!problems.empty()) {
    *error = problems.front().sentence;
    return false;
  }
  constexpr Direction kDirections[3] = {Direction::input, Direction::output, Direction::inOut};
  for (std::size_t section = 0; section < format::kSectionCount; ++section) {
    // The dereference relies on the size check above, which guarantees a whole header.
    const std::uint64_t count = *format::wordAt(head, format::kCountsOffset + 4 * section);
    const std::size_t members = membersOf(*variables, kDirections[section]);
    if (count != members) {
      *error = msg::countDiffers(kCountNames[section], count, kStructures[section], members,
                                 programName);
      return false;
    }
  }
  const std::vector<format::MappingEntry> entries = format::readEntries(head);
  // The loop below indexes the variables by entry number, so both lists must have the same length.
  if (entries.size() != variables->size()) {
    *error = msg::kImageTruncated;
    return false;
  }
  // Entry i describes variable i, which requires the variables in entry order. A 2-byte member
  // needs width 16.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Variable& variable = (*variables)[i];
    const std::uint32_t value = entries[i].value;
    if (format::entryWidth(value) != 8 * variable.size) {
      *error = msg::widthDiffers(
          entries[i].slot, format::entryWidth(value),
          std::string(kStructures[static_cast<int>(variable.direction)]) + "." + variable.name,
          variable.size, programName);
      return false;
    }
    variable.index = static_cast<std::uint16_t>(format::entryIndex(value));
    variable.subindex = static_cast<std::uint8_t>(format::entrySubindex(value));
  }
  const std::size_t binarySize = image.size() - format::kImageHeaderSize;
  const auto binary = image.begin() + static_cast<std::ptrdiff_t>(format::kImageHeaderSize);
  // Only the shared length is compared first, so a differing byte is reported before a differing
  // length.
  const std::size_t common = std::min(binarySize, program.binary.size());
  const auto difference =
      std::mismatch(binary, binary + static_cast<std::ptrdiff_t>(common), program.binary.begin());
  if (difference.first != binary + static_cast<std::ptrdiff_t>(common)) {
    *error = msg::binaryDiffers(programName, static_cast<std::size_t>(difference.first - binary));
    return false;
  }
  if (binarySize != program.binary.size()) {
    *error = msg::binaryLength(programName, binarySize, program.binary.size());
    return false;
  }
  return true;
}

}  // namespace vmmsim
