#include "statement/line_reader.h"

#include <limits>

namespace statement {

namespace {
constexpr std::size_t kFirstCapacity = 4096;
}  // namespace

bool LineReader::grow() {
  const std::size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
  if (capacity < capacity_ ||
      capacity > static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max())) {
    return false;
  }
  // realloc, not new: it reports failure by its result, and it can move a large block without
  // copying it.
  char* const buffer = static_cast<char*>(std::realloc(buffer_.get(), capacity));
  if (buffer == nullptr) return false;
  buffer_.release();
  buffer_.reset(buffer);
  capacity_ = capacity;
  return true;
}

LineRead LineReader::next(std::string_view* line) {
  if (readError_ || outOfMemory_ || in_.eof()) return LineRead::end;
  std::size_t length = 0;
  for (;;) {
    // getline needs room for one byte and its terminating zero.
    if (capacity_ - length < 2 && !grow()) {
      outOfMemory_ = true;
      return LineRead::outOfMemory;
    }
    const std::size_t room = capacity_ - length;
    in_.getline(buffer_.get() + length, static_cast<std::streamsize>(room));
    const auto got = static_cast<std::size_t>(in_.gcount());
    // The room filled up before the newline, the end of the file or a failure: the line goes on.
    if (in_.rdstate() == std::ios::failbit && got == room - 1) {
      length += got;
      in_.clear();
      continue;
    }
    // gcount counts the newline when one ended the line; it is not kept.
    length += in_.good() ? got - 1 : got;
    break;
  }
  // A stream that failed without reaching the end (a directory, an I/O error) would never reach
  // it: end here instead of reading on.
  if (in_.bad() || (in_.fail() && !in_.eof())) readError_ = true;
  *line = std::string_view(buffer_.get(), length);
  return LineRead::line;
}

}  // namespace statement
