#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

namespace mapcheck {

// Passes a stream's bytes on until a line grows longer than the limit; there it ends, as if the
// file ended, and tells so. A reader of lines then never holds more than the limit.
class BoundedLines : public std::streambuf {
 public:
  BoundedLines(std::streambuf* source, std::size_t maxLine);

  bool lineTooLong() const { return tooLong_; }

 protected:
  int_type underflow() override;

 private:
  std::streambuf* source_;
  std::size_t maxLine_;
  std::size_t run_ = 0;  // bytes since the last newline
  bool tooLong_ = false;
  std::vector<char> buffer_;
};

}  // namespace mapcheck
