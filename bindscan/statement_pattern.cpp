#include "statement_pattern.h"

#include <boost/regex.hpp>
#include <stdexcept>

const char* const kCoarsePattern = "^[[:s:]]*(Map|map).*$";
const char* const kStatementPattern =
    "^[[:s:]]*(Map|map)[[:s:]]+(.*)[[:s:]]+(.*)[[:s:]]+(As|as)[[:s:]]+(.*)[[:s:]]+0x([0-9a-fA-F]*):("
    "[0-9]*)$";

namespace {

const boost::regex& statementRegex() {
  static const boost::regex pattern(kStatementPattern);
  return pattern;
}

}  // namespace

bool isCandidateLine(const std::string& line) {
  static const boost::regex pattern(kCoarsePattern);
  try {
    return boost::regex_match(line, pattern);
  } catch (const std::runtime_error&) {
    return false;
  }
}

MatchResult matchStatement(const std::string& line, StatementGroups* groups) {
  boost::smatch match;
  try {
    if (!boost::regex_match(line, match, statementRegex())) return MatchResult::notMatched;
  } catch (const std::runtime_error&) {
    return MatchResult::tooComplex;
  }
  groups->keyword = match[1].str();
  groups->type = match[2].str();
  groups->name = match[3].str();
  groups->as = match[4].str();
  groups->direction = match[5].str();
  groups->index = match[6].str();
  groups->subindex = match[7].str();
  return MatchResult::matched;
}
