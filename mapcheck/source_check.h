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
#include "io_result.h"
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

  // What only the whole source tells: statements without an include of the generated header.
  void finish(Diagnostics* diagnostics);

 private:
  void checkTypeWordNames(const statement::MapStatement& statement, std::size_t slot,
                          Diagnostics* found);
  void noteInclude(std::string_view trimmed);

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
  // Per structure: where each type word is first used as a type, and where one names a member.
  std::array<std::unordered_map<std::string, Place>, 3> typesUsed_;
  std::array<std::unordered_map<std::string, Place>, 3> typeWordNames_;
  std::optional<Location> firstStatement_;
  bool includesMapping_ = false;  // an #include names mapping.h, or a quoted one may bring it
};

// Why the reading of a source broke off, so that it could not be checked to its end.
struct SourceFailure {
  host::IoResult read = host::IoResult::readFailed;  // readFailed or outOfMemory
  std::int64_t lineTooLong = 0;  // the line longer than the limit; 0 when a read failed
};

// Takes the findings of each line as the lines go by, and those of the whole source at its end,
// so that none has to be kept.
using FindingsSink = std::function<void(Diagnostics* found)>;

// A sink that keeps every finding in the list.
FindingsSink collectInto(Diagnostics* all);

// A source line longer than this ends the reading: no real source comes near it, and a file
// without line ends (a device) would otherwise fill the memory.
constexpr std::size_t kMaxSourceLine = 16u * 1024 * 1024;

// Reads the source line by line, as bindscan numbers them, checks every line and hands the
// findings to the sink. What was read up to a failure is checked. False when the reading broke
// off, and why.
bool checkSource(std::istream& in, const std::string& file, const DictionaryRef& dictionary,
                 std::vector<StatementRecord>* records, const FindingsSink& found,
                 std::size_t maxLine, SourceFailure* failure);

}  // namespace mapcheck
