#pragma once

#include <istream>
#include <string>

namespace bindscan {

// Reads a text stream line by line the way the generator counts lines: the end of the file is met
// only by a read that runs into it, so a file that ends with a newline yields one more, empty line,
// and an empty file yields one empty line. A read error ends the reading after the line it broke.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // Reads the next line without its newline; false when there is none left.
  bool next(std::string& line);
  bool hadReadError() const { return readError_; }

 private:
  std::istream& in_;
  bool readError_ = false;
};

}  // namespace bindscan
