#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mapcheck {

// What is wrong with a candidate line that is no map statement at all: the byte offset of the
// offending part in the trimmed line, the message and a hint.
struct SyntaxFinding {
  std::size_t offset = 0;
  std::string message;
  std::string hint;
};

// Tells which part of "map TYPE NAME as DIRECTION 0xINDEX:SUBINDEX" is missing or malformed.
// Only called for lines that the statement pattern rejects.
SyntaxFinding diagnoseWrongSyntax(std::string_view trimmedLine);

// Hints for the faults of a statement that the pattern accepts.
std::string undefinedTypeHint(std::string_view typeText, std::string_view nameText);
std::string undefinedDirectionHint(std::string_view directionText);
std::string indexLengthHint(std::string_view indexText);
std::string subindexRangeHint(std::string_view subindexText);

}  // namespace mapcheck
