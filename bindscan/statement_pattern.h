#pragma once

#include <string>

// The seven groups of a map statement, as the full statement pattern splits a line.
struct StatementGroups {
  std::string keyword;
  std::string type;
  std::string name;
  std::string as;
  std::string direction;
  std::string index;
  std::string subindex;
};

// Matches the whole line against the full statement pattern with Perl's backtracking rules and,
// on a match, fills the groups. Every line gets its answer, however long.
bool matchStatement(const std::string& line, StatementGroups* groups);

// The patterns, as regular expressions in Perl syntax.
extern const char* const kCoarsePattern;
extern const char* const kStatementPattern;

// True when the trimmed line is a candidate for a map statement.
bool isCandidateLine(const std::string& line);
