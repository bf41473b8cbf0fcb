#include "eds_text.h"

#include <cctype>

#include "eds_messages.h"
#include "text_escape.h"

namespace od {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text, std::size_t* leading = nullptr) {
  std::size_t begin = 0;
  while (begin < text.size() && isBlank(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && isBlank(text[end - 1])) --end;
  if (leading) *leading = begin;
  return text.substr(begin, end - begin);
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The first byte that has no place in a text file, or npos.
std::size_t controlByte(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(line[at]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return at;
  }
  return std::string_view::npos;
}

bool isCommentOrEmpty(std::string_view trimmed) { return trimmed.empty() || trimmed[0] == ';'; }

}  // namespace

const EdsKey* EdsSection::find(std::string_view lowerName) const {
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    if (key->name == lowerName) return &*key;
  }
  return nullptr;
}

std::vector<EdsSection> readEdsText(std::string_view content, const std::string& fileName,
                                    Diagnostics* diagnostics) {
  std::vector<EdsSection> sections;
  auto fault = [&](std::int64_t line, std::int64_t column, std::string message) {
    diagnostics->push_back(
        {{fileName, line, column}, Severity::error, code::kEdsSyntax, std::move(message), {}});
  };

  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t offset = 0;
  // The byte order mark is no part of the first line: columns count from behind it.
  if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) offset = kByteOrderMark.size();

  std::int64_t lineNumber = 0;
  while (offset < content.size() || (offset == content.size() && lineNumber == 0)) {
    std::size_t end = content.find('\n', offset);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(offset, end - offset);
    offset = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (const std::size_t bad = controlByte(line); bad != std::string_view::npos) {
      fault(lineNumber, static_cast<std::int64_t>(bad) + 1,
            msg::edsControlByte(escapeBytes(line.substr(bad, 1))));
      continue;
    }
    std::size_t leading = 0;
    const std::string_view trimmed = trimBlanks(line, &leading);
    if (isCommentOrEmpty(trimmed)) continue;

    if (trimmed[0] == '[') {
      const std::size_t close = trimmed.find(']');
      if (close == std::string_view::npos ||
          !isCommentOrEmpty(trimBlanks(trimmed.substr(close + 1)))) {
        fault(lineNumber, static_cast<std::int64_t>(leading) + 1, msg::kEdsBadSectionHeader);
        continue;
      }
      EdsSection section;
      section.name = std::string(trimBlanks(trimmed.substr(1, close - 1)));
      section.line = lineNumber;
      sections.push_back(std::move(section));
      continue;
    }

    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || trimBlanks(trimmed.substr(0, equals)).empty()) {
      fault(lineNumber, static_cast<std::int64_t>(leading) + 1, msg::kEdsNotAKeyLine);
      continue;
    }
    if (sections.empty()) {
      fault(lineNumber, static_cast<std::int64_t>(leading) + 1, msg::kEdsKeyOutsideSection);
      continue;
    }
    std::string_view rawValue = trimmed.substr(equals + 1);
    if (const std::size_t comment = rawValue.find(';'); comment != std::string_view::npos) {
      rawValue = rawValue.substr(0, comment);
    }
    std::size_t valueLeading = 0;
    const std::string_view value = trimBlanks(rawValue, &valueLeading);
    const std::string_view keyName = trimBlanks(trimmed.substr(0, equals));
    if (value.empty()) {
      diagnostics->push_back({{fileName, lineNumber, static_cast<std::int64_t>(leading) + 1},
                              Severity::warning,
                              code::kEdsEmptyValue,
                              msg::edsEmptyValue(sections.back().name, std::string(keyName)),
                              {}});
      continue;
    }
    EdsKey key;
    key.name = lowerCase(keyName);
    key.value = std::string(value);
    key.line = lineNumber;
    key.valueColumn = static_cast<std::int64_t>(leading + equals + 1 + valueLeading) + 1;
    sections.back().keys.push_back(std::move(key));
  }
  return sections;
}

bool parseEdsNumber(std::string_view text, std::uint32_t* value) {
  if (text.empty()) return false;
  unsigned base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    base = 8;
    text.remove_prefix(1);
  }
  std::uint64_t result = 0;
  for (const char c : text) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    if (digit >= base) return false;
    result = result * base + digit;
    if (result > 0xFFFFFFFFu) return false;
  }
  *value = static_cast<std::uint32_t>(result);
  return true;
}

}  // namespace od
