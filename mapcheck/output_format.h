#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "diagnostic.h"
#include "statement_record.h"

namespace mapcheck {

enum class OutputFormat { gcc, msvc, json };

// The lines of one diagnostic and its notes in the gcc or msvc form, each ended by a newline.
std::string formatText(const Diagnostic& diagnostic, OutputFormat format);

// The one JSON document of a run: every diagnostic, every statement with its resolved object,
// and the counts. Diagnostics are written as they come, so that none has to be kept; the
// statements, a small record each, at the end. Bytes that are not UTF-8 are escaped, so writing
// cannot fail.
class JsonDocument {
 public:
  explicit JsonDocument(std::ostream& out);
  void addDiagnostic(const Diagnostic& diagnostic);
  void finish(const std::vector<StatementRecord>& statements);

 private:
  void writeElement(const std::string& element, bool first);

  std::ostream& out_;
  std::size_t diagnostics_ = 0;
  std::size_t errors_ = 0;
  std::size_t warnings_ = 0;
};

// The whole document at once.
std::string formatJson(const Diagnostics& diagnostics,
                       const std::vector<StatementRecord>& statements);

}  // namespace mapcheck
