#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary_diagnostic.h"
#include "text_lines.h"

namespace od {

// The INI-like text of a device description, with the line of every section and key, so that a
// finding can point into the file. Nothing of CANopen is known at this level.
struct EdsKey {
  std::string name;  // in lower case: key names are compared without case
  // Trimmed, without a trailing ";" comment; never empty. A value that runs past the part of its
  // line that is kept is its first kShownValueBytes and its length (msg::cutValue), so that it
  // reads as no number or word.
  std::string value;
  std::int64_t line = 0;
  std::int64_t valueColumn = 0;
};

// Of a line, at most this many bytes are kept: a longer one is cut, its length told.
inline constexpr std::size_t kKeptLineBytes = 1024;
// Of a value that was cut, this many bytes are shown.
inline constexpr std::size_t kShownValueBytes = 256;

// What the reader's receiver does with a key, by its name.
enum class KeyUse {
  unused,      // not handed on; an empty value is nothing to report
  used,        // handed on; an empty value counts as missing, which is what leaving it out says
  meaningful,  // handed on; an empty value changes what the key gives: a warning
};

// Receives the text as it is read: each section header, each key of the current section, and
// each finding at its line (a line that cannot be read belongs to the section it stands in).
class EdsTextSink {
 public:
  virtual ~EdsTextSink() = default;
  virtual void section(std::string_view name, std::int64_t line) = 0;  // the name trimmed
  // Whether a key of the current section is used, by its name in lower case; only used keys
  // are built and handed to key().
  virtual KeyUse keyUse(std::string_view lowerName) = 0;
  virtual void key(EdsKey key) = 0;
  virtual void finding(Diagnostic finding) = 0;
  // Whether a finding of the code would be kept; one that would not is only counted, so that
  // its message need not be built.
  virtual bool keeps(const char* code, Severity severity) = 0;
};

// Splits the description into sections and keys as its bytes arrive, so that the text itself is
// never kept. Takes every line end and the common encodings (see TextLines); takes ";" and "#"
// lines for comments (the latter with a note, once) and a ";" comment behind a value. A line of
// neither kind right after a key continues its value: a warning, and the value ends where its
// line does. Every other line it cannot read is an error at its line. Of a line, only the first
// kKeptLineBytes are read.
class EdsTextReader {
 public:
  EdsTextReader(const std::string& fileName, EdsTextSink* sink);
  void feed(std::string_view bytes);
  void finish();

 private:
  void line(std::string_view text, std::int64_t number, std::uint64_t length);
  template <typename Message>
  void fault(std::int64_t line, std::int64_t column, const char* code, Severity severity,
             const Message& message);

  const std::string& fileName_;
  EdsTextSink* sink_;
  TextLines lines_;
  bool inSection_ = false;
  std::string sectionName_;
  // The key the next line may continue, and whether a continuation was reported for it.
  bool afterKey_ = false;
  bool continued_ = false;
  std::string lastKey_;
  std::int64_t lastKeyLine_ = 0;
  bool hashNoted_ = false;
};

// A number as the format writes it: "0x" hexadecimal, a leading 0 octal, else decimal. False for
// anything else, and for values past 32 bits.
bool parseEdsNumber(std::string_view text, std::uint32_t* value);

}  // namespace od
