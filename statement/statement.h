#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "statement/direction.h"

namespace statement {

// Where a part of a statement stands in the original, untrimmed source line.
struct TextSpan {
  std::size_t offset = 0;
  std::size_t length = 0;

  bool operator==(const TextSpan& other) const {
    return offset == other.offset && length == other.length;
  }
};

// A line that matched the full statement pattern, its parts as written.
struct MapStatement {
  std::string typeWord;
  TextSpan typeSpan;
  std::string name;
  TextSpan nameSpan;
  std::string directionWord;
  TextSpan directionSpan;
  Direction direction = Direction::undefined;
  std::string index;  // the hexadecimal digits behind "0x"
  TextSpan indexSpan;
  std::string subindexText;
  TextSpan subindexSpan;
  std::int32_t subindex = 0;  // saturated at 2147483647
  int widthBits = 0;          // 8, 16, 32 or 64; 0 for an undefined type word
  std::int64_t lineNumber = 0;
};

enum class FaultKind {
  wrongSyntax,
  undefinedType,
  undefinedDirection,
  indexNotFourDigits,
  subindexOutOfRange,
};

// One fault of a line and the part it concerns (the whole trimmed line for wrong syntax), in
// the original line.
struct StatementFault {
  FaultKind kind;
  TextSpan span;
};

struct ParsedStatement {
  // The line matched the full pattern: it goes to the build copy behind "//", whatever faults
  // it has, and its direction, when defined, counts it.
  bool isStatement = false;
  MapStatement statement;              // its parts when isStatement; always its line number
  std::vector<StatementFault> faults;  // in the order they are reported
};

// The largest subindex a statement may have.
inline constexpr std::int32_t kMaxSubindex = 254;

// Parses one candidate line, already trimmed, of which leading bytes were trimmed in front, and
// finds every fault the line has on its own; the per-direction limit is the accumulator's.
ParsedStatement parseMapStatement(std::string_view trimmedLine, std::size_t leading,
                                  std::int64_t lineNumber);

// The subindex text's decimal value; empty gives 0, values beyond 32 bits give 2147483647.
std::int32_t subindexValueOf(std::string_view subindexText);

}  // namespace statement
