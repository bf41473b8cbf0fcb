#include "source_copy.h"

#include <vector>

namespace sourcecopy {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The white space that bindscan trims from both ends of a line (the "C" locale's).
bool isTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string_view trimmed(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && isTrimmed(line[first])) ++first;
  std::size_t last = line.size();
  while (last > first && isTrimmed(line[last - 1])) --last;
  return line.substr(first, last - first);
}

// The indentation to put back: blanks and tabs as they are. A CR, VT or FF is not put back (the
// compiler ends a line at a lone CR, which would shift every line number behind it); a blank
// stands in for it, so that the columns behind it still count as an editor counts them.
std::string indentation(std::string_view sourceLine) {
  std::string prefix;
  for (char c : sourceLine) {
    if (!isTrimmed(c)) break;
    prefix += c == '\t' ? '\t' : ' ';
  }
  return prefix;
}

// Whether the copy's line is the source line as bindscan writes it: trimmed, or as a statement
// behind "//". A host that writes CR LF leaves the CR at the end of the copy's line.
bool comesFrom(std::string_view copyLine, std::string_view sourceLine) {
  if (!copyLine.empty() && copyLine.back() == '\r') copyLine.remove_suffix(1);
  const std::string_view text = trimmed(sourceLine);
  if (copyLine == text) return true;
  return copyLine.size() == text.size() + 2 && copyLine.substr(0, 2) == "//" &&
         copyLine.substr(2) == text;
}

}  // namespace

std::string lineDirective(std::string_view sourceName) {
  std::string directive = "#line 1 \"";
  for (char c : sourceName) {
    if (c == '\\' || c == '"') directive += '\\';
    directive += c;
  }
  directive += "\"\n";
  return directive;
}

std::string buildSourceText(std::string_view buildCopy, std::string_view source,
                            std::string_view sourceName) {
  std::string text;
  // The compiler skips a byte order mark only at the very start of a file: it stays in front of
  // the directive. The source's first line begins with it as well, so it is no indentation.
  if (buildCopy.substr(0, byteOrderMark.size()) == byteOrderMark) {
    text += byteOrderMark;
    buildCopy.remove_prefix(byteOrderMark.size());
    if (source.substr(0, byteOrderMark.size()) == byteOrderMark) {
      source.remove_prefix(byteOrderMark.size());
    }
  }
  text += lineDirective(sourceName);
  const std::vector<std::string_view> copyLines = splitLines(buildCopy);
  const std::vector<std::string_view> sourceLines = splitLines(source);
  for (std::size_t i = 0; i < copyLines.size(); ++i) {
    const std::string_view line = copyLines[i];
    if (i < sourceLines.size() && !line.empty() && comesFrom(line, sourceLines[i])) {
      text += indentation(sourceLines[i]);
    }
    text += line;
    if (i + 1 < copyLines.size() || buildCopy.back() == '\n') text += '\n';
  }
  return text;
}

}  // namespace sourcecopy
