/*
 * Turns the bytes of a description into section, key and finding events for a sink. feed() passes
 * the bytes to the line splitter, which calls line() for each line; line() tests for control
 * bytes, then comments, section headers, continuations and keys, in that order. The current
 * section and the last key are remembered between lines, because they decide how a line without a
 * key is taken. The sink is asked through keyUse() before a key is built, and through keeps()
 * before a message is.
 */
#include "eds_text.h"

#include "eds_messages.h"
#include "text/blank.h"
#include "text/escape.h"
#include "text/hex_digit.h"
#include "text/lower_case.h"

namespace od {

namespace {

// The first byte that has no place in a text file, or npos.
std::size_t controlByte(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // refuse UTF-8 text.
    const unsigned char byte = static_cast<unsigned char>(line[at]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return at;
  }
  return std::string_view::npos;
}

// "#" comments are no part of the format, but many INI readers take them.
bool isCommentOrEmpty(std::string_view trimmed) {
  return trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#';
}

// The first bytes of text, at most limit, without a character cut in two.
std::string_view utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // While the first byte left out continues a character, that character's first bytes go too.
  std::size_t end = limit;
  // A UTF-8 character has at most three continuation bytes, so three steps back are enough. For
  // "n" followed by two-byte characters and a limit of 256, byte 256 is a continuation byte, so
  // the cut moves to 255.
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
       ++back)
    --end;
  return text.substr(0, end);
}

}  // namespace

// The file name is held by reference and the sink by pointer, so both must outlive the reader. The
// line callback captures this, so a copied or moved reader would still call into the old one.
EdsTextReader::EdsTextReader(const std::string& fileName, EdsTextSink* sink)
    : fileName_(fileName),
      sink_(sink),
      lines_([this](std::string_view text, std::int64_t number,
                    std::uint64_t length) { line(text, number, length); },
             kKeptLineBytes) {}

void EdsTextReader::feed(std::string_view bytes) { lines_.feed(bytes); }

void EdsTextReader::finish() { lines_.finish(); }

// message() builds the text, only for a finding that is kept.
template <typename Message>
void EdsTextReader::fault(std::int64_t line, std::int64_t column, const char* code,
                          Severity severity, const Message& message) {
  // keeps() counts a finding it turns down, so it must be asked exactly once for each.
  if (!sink_->keeps(code, severity)) return;
  sink_->finding({{fileName_, line, column}, severity, code, message(), {}});
}

void EdsTextReader::line(std::string_view text, std::int64_t number, std::uint64_t length) {
  // Cleared up front, so that a blank line, comment, header or unreadable line ends a
  // continuation; just the key and continuation branches set it again.
  const bool afterKey = afterKey_;
  afterKey_ = false;
  if (const std::size_t bad = controlByte(text); bad != std::string_view::npos) {
    fault(number, static_cast<std::int64_t>(bad) + 1, code::kEdsSyntax, Severity::error,
          [&] { return msg::edsControlByte(text::escapeBytes(text.substr(bad, 1))); });
    return;
  }
  const std::size_t leading = text::skipBlanks(text, 0);
  const std::string_view trimmed = text::trimBlanks(text);
  if (isCommentOrEmpty(trimmed)) {
    if (!trimmed.empty() && trimmed[0] == '#' && !hashNoted_) {
      hashNoted_ = true;
      fault(number, static_cast<std::int64_t>(leading) + 1, code::kEdsHashComment, Severity::note,
            [] { return std::string(msg::kEdsHashComment); });
    }
    return;
  }

  if (trimmed[0] == '[') {
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos ||
        !isCommentOrEmpty(text::trimBlanks(trimmed.substr(close + 1)))) {
      // The keys that follow belong to no section that can be read.
      sectionName_.clear();
      inSection_ = true;
      // The sink hears of the nameless section before the fault; otherwise the error and the
      // following keys would be booked to the section above.
      sink_->section(sectionName_, number);
      fault(number, static_cast<std::int64_t>(leading) + 1, code::kEdsSyntax, Severity::error,
            [] { return std::string(msg::kEdsBadSectionHeader); });
      return;
    }
    inSection_ = true;
    sectionName_ = std::string(text::trimBlanks(trimmed.substr(1, close - 1)));
    sink_->section(sectionName_, number);
    return;
  }

  const std::size_t equals = trimmed.find('=');
  // A line such as "=5" has no key name and is treated like a line without "=".
  if (equals == std::string_view::npos || text::trimBlanks(trimmed.substr(0, equals)).empty()) {
    if (afterKey) {
      // A value with a raw line break: it ends where its first line does.
      afterKey_ = true;
      if (!continued_) {
        continued_ = true;
        fault(number, static_cast<std::int64_t>(leading) + 1, code::kEdsContinuationLine,
              Severity::warning,
              [&] { return msg::edsContinuationLine(sectionName_, lastKey_, lastKeyLine_); });
      }
      return;
    }
    fault(number, static_cast<std::int64_t>(leading) + 1, code::kEdsSyntax, Severity::error,
          [] { return std::string(msg::kEdsNotAKeyLine); });
    return;
  }
  if (!inSection_) {
    fault(number, static_cast<std::int64_t>(leading) + 1, code::kEdsSyntax, Severity::error,
          [] { return std::string(msg::kEdsKeyOutsideSection); });
    return;
  }
  std::string_view rawValue = trimmed.substr(equals + 1);
  // The first ";" ends the value wherever it stands, so a value cannot contain one.
  const std::size_t comment = rawValue.find(';');
  if (comment != std::string_view::npos) rawValue = rawValue.substr(0, comment);
  const std::size_t valueLeading = text::skipBlanks(rawValue, 0);
  const std::string_view value = text::trimBlanks(rawValue);
  const std::string_view keyName = text::trimBlanks(trimmed.substr(0, equals));
  afterKey_ = true;
  continued_ = false;
  // Noted before the sink is asked, so that lines behind an unused or empty key count as
  // continuations too. The spelling of the file is kept for messages.
  lastKey_ = std::string(keyName);
  lastKeyLine_ = number;
  std::string lowerName = text::lowerCase(keyName);
  const KeyUse use = sink_->keyUse(lowerName);
  if (value.empty()) {
    if (use == KeyUse::meaningful) {
      fault(number, static_cast<std::int64_t>(leading) + 1, code::kEdsEmptyValue, Severity::warning,
            [&] { return msg::edsEmptyValue(sectionName_, lastKey_); });
    }
    return;
  }
  if (use == KeyUse::unused) return;
  EdsKey key;
  key.name = std::move(lowerName);
  // An offset from the start of the untrimmed line. In "  ParameterName = Speed" it is 2 + 14 + 1
  // + 1 = 18, reported as column 19.
  const std::size_t valueStart = leading + equals + 1 + valueLeading;
  // A ";" in the kept part means the value ended there, so the lost rest was comment and the value
  // is whole.
  if (length > text.size() && comment == std::string_view::npos) {
    // The value runs on past the part of its line that was kept.
    key.value = msg::cutValue(utf8Prefix(value, kShownValueBytes), length - valueStart);
  } else {
    key.value = std::string(value);
  }
  key.line = number;
  key.valueColumn = static_cast<std::int64_t>(valueStart) + 1;
  sink_->key(std::move(key));
}

bool parseEdsNumber(std::string_view text, std::uint32_t* value) {
  if (text.empty()) return false;
  unsigned base = 10;
  // "0x" alone fails the size test, goes on as octal and is refused for its "x". A lone "0" stays
  // decimal, "010" gives 8 and "08" fails.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    base = 8;
    text.remove_prefix(1);
  }
  const std::optional<std::uint64_t> result = text::digitsValue(text, base, 0xFFFFFFFFu);
  // The caller's value stays untouched on failure.
  if (!result) return false;
  *value = static_cast<std::uint32_t>(*result);
  return true;
}

}  // namespace od
