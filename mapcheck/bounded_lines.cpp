#include "bounded_lines.h"

namespace mapcheck {

namespace {
constexpr std::size_t kChunk = 65536;
}  // namespace

BoundedLines::BoundedLines(std::streambuf* source, std::size_t maxLine)
    : source_(source), maxLine_(maxLine), buffer_(kChunk) {}

BoundedLines::int_type BoundedLines::underflow() {
  if (tooLong_) return traits_type::eof();
  const std::streamsize got = source_->sgetn(buffer_.data(), static_cast<std::streamsize>(kChunk));
  if (got <= 0) return traits_type::eof();
  std::size_t size = static_cast<std::size_t>(got);
  for (std::size_t at = 0; at < size; ++at) {
    if (buffer_[at] == '\n') {
      run_ = 0;
    } else if (++run_ > maxLine_) {
      // The reader gets one byte past the limit, so that the line it holds is too long too.
      size = at + 1;
      tooLong_ = true;
      break;
    }
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + size);
  return traits_type::to_int_type(buffer_[0]);
}

}  // namespace mapcheck
