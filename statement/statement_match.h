#pragma once

#include <string_view>

#include "statement/statement_linear_match.h"

namespace statement {

// The patterns, as regular expressions in Perl syntax.
extern const char* const kCoarsePattern;
extern const char* const kStatementPattern;

// Matches the whole trimmed line against the full statement pattern with Perl's backtracking
// rules and, on a match, gives the seven groups as ranges of the line. Short lines go to the
// regular expression engine; the rest, and any line the engine gives up on, to the linear
// routine, which splits them the same way. Every line gets its answer, however long.
bool matchStatement(std::string_view line, StatementSpans* spans);

// True when the trimmed line is a candidate for a map statement: the coarse pattern.
bool isCandidateLine(std::string_view trimmedLine);

}  // namespace statement
