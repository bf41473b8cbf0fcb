#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagnostic.h"
#include "object_dictionary.h"
#include "source_lexer.h"
#include "statement/statement.h"
#include "statement/statement_scan.h"
#include "statement_record.h"

namespace mapcheck {

// The dictionary a run checks against, with the name its notes point into.
struct DictionaryRef {
  const od::ObjectDictionary* dictionary =
      nullptr;  // none without --eds, or when it was unreadable
  std::string file;
  // Collects every object a statement maps (index << 8 | subindex), so that the description's
  // faults in the others can be told apart.
  std::unordered_set<std::uint32_t>* mapped = nullptr;
};

// Checks the lines of one source, in order, as one program: the limits, the names and the
// objects count within it. Keeps a small record per statement, nothing of the lines themselves.
class SourceChecker {
 public:
  SourceChecker(std::string file, DictionaryRef dictionary);

  // One line as the scan gives it. Statement records are kept only when records is given.
  void checkLine(const statement::ScannedLine& line, Diagnostics* diagnostics,
                 std::vector<StatementRecord>* records);

 private:
  // The limit, duplicate names and objects, and the dictionary: what depends on the statements
  // before. Returns the object the statement resolved to.
  std::optional<ResolvedObject> checkMapping(const statement::ScannedLine& line,
                                             Diagnostics* found);

  struct Place {
    std::int64_t line;
    std::int64_t column;
    int direction;
  };

  std::string file_;
  DictionaryRef dictionary_;
  SourceLexer lexer_;
  std::array<std::unordered_map<std::string, Place>, 3> names_;
  std::unordered_map<std::uint32_t, Place> objects_;
};

// Reads the source line by line, as bindscan numbers them, and checks every line. False when a
// read failed; what was read up to there is checked. drain, when given, is called after each line
// that added diagnostics, so that they can be printed and dropped as the lines go by.
bool checkSource(std::istream& in, const std::string& file, const DictionaryRef& dictionary,
                 Diagnostics* diagnostics, std::vector<StatementRecord>* records,
                 const std::function<void()>& drain = {});

}  // namespace mapcheck
