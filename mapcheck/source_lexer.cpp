#include "source_lexer.h"

#include <algorithm>

#include "text/blank.h"

namespace mapcheck {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isIdentifierByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool isRawPrefix(std::string_view word) {
  return word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
}

// A raw string's delimiter: at most 16 bytes, none of them a blank, a parenthesis, a backslash
// or a control byte.
bool isDelimiterByte(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte != 0x7F && c != '(' && c != ')' && c != '\\';
}

constexpr std::size_t kMaxDelimiter = 16;

// The end of the header name in <> of an #include, #include_next or #import that begins the
// line, or 0. Inside it a quote or "/*" is just a character of the name.
std::size_t headerNameEnd(std::string_view text) {
  std::size_t at = 0;
  if (at >= text.size() || text[at] != '#') return 0;
  ++at;
  at = text::skipBlanks(text, at);
  std::size_t word = at;
  while (at < text.size() && isIdentifierByte(text[at])) ++at;
  const std::string_view directive = text.substr(word, at - word);
  if (directive != "include" && directive != "include_next" && directive != "import") return 0;
  at = text::skipBlanks(text, at);
  if (at >= text.size() || text[at] != '<') return 0;
  const std::size_t close = text.find('>', at + 1);
  return close == std::string_view::npos ? text.size() : close + 1;
}

}  // namespace

void SourceLexer::open(LineContext context, std::int64_t lineNumber, std::int64_t column) {
  context_ = context;
  openedLine_ = lineNumber;
  openedColumn_ = std::max<std::int64_t>(column, 1);
}

// Reads code from the position up to the next comment or literal, or to the end of the line;
// returns where to go on.
std::size_t SourceLexer::scanCode(std::string_view text, std::size_t at, std::int64_t lineNumber,
                                  std::int64_t firstColumn) {
  const std::size_t size = text.size();
  while (at < size) {
    const char c = text[at];
    const char next = at + 1 < size ? text[at + 1] : '\0';
    const std::int64_t column = firstColumn + static_cast<std::int64_t>(at);
    if (c == '/' && next == '/') {
      open(LineContext::lineComment, lineNumber, column);
      return size;
    }
    if (c == '/' && next == '*') {
      open(LineContext::blockComment, lineNumber, column);
      return at + 2;
    }
    if (c == '/' && next == '\\' && at + 2 == size) {
      splitSlash_ = true;
      slashLine_ = lineNumber;
      slashColumn_ = column;
      return size;
    }
    if (c == '"' || c == '\'') {
      open(LineContext::stringLiteral, lineNumber, column);
      quote_ = c;
      return at + 1;
    }
    if (isDigit(c) || (c == '.' && isDigit(next))) {
      // A number, in which a quote is a digit separator and no character literal.
      ++at;
      while (at < size) {
        const char d = text[at];
        if (isIdentifierByte(d) || d == '.') {
          ++at;
        } else if (d == '\'' && at + 1 < size && isIdentifierByte(text[at + 1])) {
          at += 2;
        } else if ((d == '+' || d == '-') && (text[at - 1] == 'e' || text[at - 1] == 'E' ||
                                              text[at - 1] == 'p' || text[at - 1] == 'P')) {
          ++at;
        } else {
          break;
        }
      }
      continue;
    }
    if (isIdentifierByte(c)) {
      const std::size_t begin = at;
      while (at < size && isIdentifierByte(text[at])) ++at;
      if (at < size && text[at] == '"' && isRawPrefix(text.substr(begin, at - begin))) {
        std::size_t open = at + 1;
        while (open < size && open - at - 1 <= kMaxDelimiter && isDelimiterByte(text[open])) {
          ++open;
        }
        if (open < size && text[open] == '(' && open - at - 1 <= kMaxDelimiter) {
          rawEnd_ = ")" + std::string(text.substr(at + 1, open - at - 1)) + "\"";
          this->open(LineContext::rawString, lineNumber,
                     firstColumn + static_cast<std::int64_t>(begin));
          return open + 1;
        }
      }
      continue;
    }
    ++at;
  }
  return at;
}

// A "/" that ended the line before, joined by the backslash to this line's first byte, opens a
// comment when that byte is "*" or "/". Returns where to go on.
std::size_t SourceLexer::joinSplitSlash(std::string_view text, std::int64_t firstColumn) {
  splitSlash_ = false;
  // The line was trimmed; a blank in front keeps the two apart.
  if (firstColumn != 1 || text.empty()) return 0;
  if (text[0] == '*') {
    open(LineContext::blockComment, slashLine_, slashColumn_);
    return 1;
  }
  if (text[0] == '/') {
    open(LineContext::lineComment, slashLine_, slashColumn_);
    return text.size();
  }
  return 0;
}

void SourceLexer::feed(std::string_view text, std::int64_t lineNumber, std::int64_t firstColumn) {
  std::size_t at = 0;
  const std::size_t size = text.size();
  if (splitStar_) {
    splitStar_ = false;
    if (firstColumn == 1 && !text.empty() && text[0] == '/') {
      context_ = LineContext::code;
      at = 1;
    }
  } else if (splitSlash_) {
    at = joinSplitSlash(text, firstColumn);
  } else if (context_ == LineContext::code && lineStarts_) {
    at = headerNameEnd(text);
  }
  while (at < size) {
    switch (context_) {
      case LineContext::code:
        at = scanCode(text, at, lineNumber, firstColumn);
        break;
      case LineContext::blockComment: {
        const std::size_t end = text.find("*/", at);
        if (end == std::string_view::npos) {
          // A "*" that a backslash joins to a "/" at the start of the next line ends it there.
          splitStar_ = size >= at + 2 && text[size - 2] == '*' && text[size - 1] == '\\';
          return;
        }
        context_ = LineContext::code;
        at = end + 2;
        break;
      }
      case LineContext::lineComment:
        at = size;
        break;
      case LineContext::stringLiteral:
        while (at < size && text[at] != quote_) at += text[at] == '\\' ? 2u : 1u;
        if (at < size) {
          context_ = LineContext::code;
          ++at;
        }
        break;
      case LineContext::rawString: {
        const std::size_t end = text.find(rawEnd_, at);
        if (end == std::string_view::npos) return;
        context_ = LineContext::code;
        at = end + rawEnd_.size();
        break;
      }
    }
  }
  // A backslash at the end joins the next line to this one, except inside a raw string; a line
  // comment or a literal that is not continued ends with its line.
  const bool continued = size > 0 && text[size - 1] == '\\';
  lineStarts_ = !continued;
  if (!continued &&
      (context_ == LineContext::lineComment || context_ == LineContext::stringLiteral)) {
    context_ = LineContext::code;
  }
}

}  // namespace mapcheck
