#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "diagnostic.h"
#include "statement_record.h"

namespace mapcheck {

enum class OutputFormat { gcc, msvc, json };

// Findings of one code in one file that were counted, not shown.
struct LeftOut {
  std::string file;
  std::string code;
  std::size_t count = 0;
};

// "FILE: note: N more [CODE] findings not shown" in the gcc or msvc form.
std::string formatLeftOut(const LeftOut& leftOut, OutputFormat format);

// The lines of one diagnostic and its notes in the gcc or msvc form, each ended by a newline.
std::string formatText(const Diagnostic& diagnostic, OutputFormat format);

// The one JSON document of a run, in pieces for the caller to print as they come: every
// diagnostic, every statement with its resolved object, and the counts. Diagnostics are written as
// they come, so that none has to be kept; the statements, a small record each, at the end. Bytes
// that are not UTF-8 are escaped, so that no piece can fail.
class JsonDocument {
 public:
  // The document's opening.
  std::string begin() const;
  std::string diagnostic(const Diagnostic& diagnostic);
  // The rest of the document. The findings left out are listed only when there are some.
  std::string end(const std::vector<StatementRecord>& statements,
                  const std::vector<LeftOut>& notShown = {}) const;

 private:
  std::size_t diagnostics_ = 0;
  std::size_t errors_ = 0;
  std::size_t warnings_ = 0;
};

// The whole document at once.
std::string formatJson(const Diagnostics& diagnostics,
                       const std::vector<StatementRecord>& statements);

}  // namespace mapcheck
