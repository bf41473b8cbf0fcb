#pragma once

#include <string>
#include <vector>

#include "diagnostic.h"
#include "statement_record.h"

namespace mapcheck {

enum class OutputFormat { gcc, msvc, json };

// The lines of one diagnostic and its notes in the gcc or msvc form, each ended by a newline.
std::string formatText(const Diagnostic& diagnostic, OutputFormat format);

// The one JSON document of a run: every diagnostic, every statement with its resolved object,
// and the counts. Bytes that are not UTF-8 are escaped, so writing it cannot fail.
std::string formatJson(const Diagnostics& diagnostics,
                       const std::vector<StatementRecord>& statements);

}  // namespace mapcheck
