#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string_view>

#include "statement/direction_count.h"
#include "statement/line_reader.h"
#include "statement/statement.h"

namespace statement {

// One source line as the scan gives it.
struct ScannedLine {
  std::int64_t number = 0;
  std::string_view text;     // as read, untrimmed; valid until the next line is read
  std::string_view trimmed;  // a part of text
  std::size_t leading = 0;   // the bytes trimmed in front
  bool candidate = false;    // the coarse pattern matched: parsed holds the parser's verdict
  ParsedStatement parsed;
  // The statement's number within its direction, this one included; 0 when it is not counted
  // (no statement, or an undefined direction).
  std::int64_t directionCount = 0;

  bool isStatement() const { return candidate && parsed.isStatement; }
  bool isPastLimit() const { return statement::isPastLimit(directionCount); }
};

// Walks a source's lines as the generator numbers them: trims each, parses the candidates and
// counts every statement of a defined direction, a faulty one too, in its direction.
class StatementScan {
 public:
  explicit StatementScan(std::istream& source) : reader_(source) {}

  // Reads the next line into line; its views stay valid until the next call. The line that a
  // read error broke is given, and hadReadError tells so.
  LineRead next(ScannedLine* line);
  bool hadReadError() const { return reader_.hadReadError(); }

 private:
  LineReader reader_;
  std::int64_t lineNumber_ = 0;
  DirectionCounts counts_;
};

}  // namespace statement
