#pragma once

#include <cstddef>
#include <cstdlib>
#include <istream>
#include <memory>
#include <string_view>

namespace statement {

// What a read of the next line gave.
enum class LineRead {
  line,         // a line; the last one when the reader reports a read error
  end,          // no line is left
  outOfMemory,  // the line does not fit into memory; nothing more is read
};

// Reads a text stream line by line the way the generator counts lines: the end of the file is met
// only by a read that runs into it, so a file that ends with a newline yields one more, empty line,
// and an empty file yields one empty line. A read error ends the reading after the line it broke.
//
// The line is read straight into one buffer of the reader's, which grows by reallocation: a long
// line is neither copied each time the buffer grows (the C library moves large blocks by remapping
// where it can) nor held twice.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // Reads the next line, without its newline, into line; it stays valid until the next call.
  LineRead next(std::string_view* line);
  bool hadReadError() const { return readError_; }

 private:
  bool grow();

  struct Free {
    void operator()(char* block) const { std::free(block); }
  };

  std::istream& in_;
  std::unique_ptr<char, Free> buffer_;
  std::size_t capacity_ = 0;
  bool readError_ = false;
  bool outOfMemory_ = false;
};

}  // namespace statement
