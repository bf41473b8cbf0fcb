#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mapcheck {

// What a line of C++ starts in, as far as comments and literals reach across lines.
enum class LineContext { code, blockComment, lineComment, stringLiteral, rawString };

// A light lexer that follows, line by line, where block comments, line comments continued by a
// backslash, string and character literals and raw string literals begin and end. It does not
// follow the preprocessor: what an #if 0 leaves out is code to it. It does know the header name of
// an #include, and a "/" or "*" that a backslash joins to the next line's "*" or "/".
class SourceLexer {
 public:
  // The context in which the next line starts.
  LineContext context() const { return context_; }
  // Where the comment or literal that the next line starts in was opened.
  std::int64_t openedLine() const { return openedLine_; }
  std::int64_t openedColumn() const { return openedColumn_; }

  // Follows one line as the compiler sees it. firstColumn is the 1-based column its first byte
  // has in the line of the file, so that openings are placed where the user sees them.
  void feed(std::string_view text, std::int64_t lineNumber, std::int64_t firstColumn);

 private:
  void open(LineContext context, std::int64_t lineNumber, std::int64_t column);
  std::size_t scanCode(std::string_view text, std::size_t at, std::int64_t lineNumber,
                       std::int64_t firstColumn);
  std::size_t joinSplitSlash(std::string_view text, std::int64_t firstColumn);

  LineContext context_ = LineContext::code;
  char quote_ = '"';
  std::string rawEnd_;  // ")delimiter\""
  std::int64_t openedLine_ = 0;
  std::int64_t openedColumn_ = 0;
  bool lineStarts_ = true;  // the next line begins a line of its own, not one continued
  // A "/" in code right before the backslash that ends its line, and where it stands.
  bool splitSlash_ = false;
  std::int64_t slashLine_ = 0;
  std::int64_t slashColumn_ = 0;
  // A "*" in a block comment right before the backslash that ends its line.
  bool splitStar_ = false;
};

}  // namespace mapcheck
