/*
 * Reads a mapping list and sorts its numbers into sections. readMappingFile opens the file and
 * leaves the reading to readMappingText; readMappingList then splits such text at semicolons. A
 * keyword token selects the current section, and any other token must be a number that
 * parseMappingNumber accepts, which is appended to that section. So "in;1;2;out;$10" gives section
 * 0 the values 1 and 2, and section 1 the value 16.
 */
#include "mapping_list_reader.h"

#include "image_layout.h"
#include "open_file.h"
#include "text/hex_digit.h"

namespace image_format {

namespace {

constexpr char kDelimiter = ';';
constexpr int kNoSection = -1;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The match is exact: " in" or "IN" is no keyword and goes on to be tried as a number.
int sectionOf(std::string_view token) {
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    if (token == kSectionKeywords[section]) return static_cast<int>(section);
  }
  return kNoSection;
}

}  // namespace

bool readMappingText(std::FILE* file, std::string* text) {
  text->assign(kMappingTextSize, '\0');
  // Cut to the bytes that arrived, at most kMappingTextSize. A short count can mean the end of the
  // file or an error, so ferror decides.
  text->resize(std::fread(text->data(), 1, kMappingTextSize, file));
  return !std::ferror(file);
}

bool readMappingFile(const std::string& name, std::string* text, host::IoResult* error) {
  host::File file;
  if (!host::openFile(name, host::FileMode::readText, &file)) {
    *error = host::IoResult::openFailed;
    return false;
  }
  if (!readMappingText(file.get(), text)) {
    *error = host::IoResult::readFailed;
    return false;
  }
  return true;
}

// Takes an optional '$' for base 16, then white space, a sign, a "0x" in base 16 only, and the
// digits. A negative number wraps modulo 2^32: "$-0x10" has magnitude 16 and gives 0xFFFFFFF0. On
// false, *value is untouched.
bool parseMappingNumber(std::string_view token, std::uint32_t* value) {
  unsigned base = 10;
  if (!token.empty() && token.front() == '$') {
    base = 16;
    token.remove_prefix(1);
  }
  std::size_t at = 0;
  while (at < token.size() && isSpace(token[at])) ++at;
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
    negative = token[at] == '-';
    ++at;
  }
  // A "0x" without a digit after it leaves "x" over, so skipping it first changes no verdict.
  if (base == 16 && at + 1 < token.size() && token[at] == '0' &&
      (token[at + 1] == 'x' || token[at + 1] == 'X')) {
    at += 2;
  }
  const std::optional<std::uint64_t> magnitude =
      text::digitsValue(token.substr(at), base, UINT32_MAX);
  if (!magnitude) return false;
  const auto result = static_cast<std::uint32_t>(*magnitude);
  *value = negative ? static_cast<std::uint32_t>(0u - result) : result;
  return true;
}

bool readMappingList(std::string_view text, SectionLists* lists, std::string* badToken) {
  // The list ends at the first NUL; without one, find gives npos and the whole text stays.
  text = text.substr(0, text.find('\0'));
  int current = kNoSection;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(kDelimiter, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view token = text.substr(start, end - start);
    start = end + 1;
    // Lets ";;" and a trailing ';' pass, and guarantees that token.front() below has a character
    // to read.
    if (token.empty()) continue;

    const int section = sectionOf(token);
    if (section != kNoSection) {
      // A keyword may come again: later numbers are appended to what its section already holds.
      current = section;
      continue;
    }
    std::uint32_t value = 0;
    // A number before the first keyword has no section and is refused like a malformed one. Values
    // stored before the bad token stay in *lists.
    if (current == kNoSection || !parseMappingNumber(token, &value)) {
      *badToken = std::string(token.front() == '$' ? token.substr(1) : token);
      return false;
    }
    (*lists)[static_cast<std::size_t>(current)].push_back(value);
  }
  return true;
}

}  // namespace image_format
