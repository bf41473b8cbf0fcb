#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace od {

// Cuts a text file into lines as its bytes arrive, as editors count them: LF, CR LF and a lone
// CR each end a line (so CR CR LF ends two). A UTF-8 byte order mark is dropped. A UTF-16 file,
// known by its byte order mark or by the zero bytes of its first two characters, is turned into
// UTF-8 on the way (a unit that is no character becomes U+FFFD). Ctrl-Z bytes that only line
// ends and blanks follow end the file, as old DOS editors left them; elsewhere a Ctrl-Z is a byte
// of its line. Only the line being cut is kept, and of it at most `keptLength` bytes, so that an
// endless line costs no memory.
class TextLines {
 public:
  // Called with each line, without its end, its 1-based number and its whole length, which is
  // more than the line's size where the line was cut.
  using LineHandler =
      std::function<void(std::string_view line, std::int64_t number, std::uint64_t length)>;

  explicit TextLines(LineHandler handler,
                     std::size_t keptLength = std::numeric_limits<std::size_t>::max());
  void feed(std::string_view bytes);
  // The last line, also when the text ends without a line end.
  void finish();

 private:
  enum class Encoding { unknown, utf8, utf16le, utf16be };

  void decide(bool atEnd);
  void decodeUtf16(std::string_view bytes);
  void text(std::string_view utf8);
  void plainText(std::string_view utf8);
  void endLine();

  LineHandler handler_;
  Encoding encoding_ = Encoding::unknown;
  std::string start_;  // the first bytes, until the encoding is known
  std::string odd_;    // a UTF-16 byte whose partner has not arrived yet
  unsigned highSurrogate_ = 0;
  std::string decoded_;
  std::string heldTail_;  // a Ctrl-Z and what followed it, while only line ends and blanks did
  std::size_t keptLength_;
  std::string line_;
  std::uint64_t lineLength_ = 0;
  std::int64_t number_ = 1;
  bool afterCarriageReturn_ = false;
};

}  // namespace od
