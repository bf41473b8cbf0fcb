// mapcheck on a device description and a source, given as one input: the description, a line
// "%%", then the source (no such line: the whole input is the source, checked without one).
// Besides crashes and hangs it holds that every diagnostic and note points at a line that exists,
// and that every line where bindscan's parser finds a fault, or past a direction's limit, has an
// error. Inputs up to 4 KiB also run through the whole program, in one of its three formats.
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "object_dictionary.h"
#include "run.h"
#include "source_check.h"
#include "statement/direction.h"
#include "statement/line_reader.h"
#include "statement/line_trim.h"
#include "statement/statement.h"
#include "statement/statement_match.h"

namespace {

const Scratch& scratch() {
  static const Scratch directory("mapcheck-fuzz", {}, {});
  return directory;
}

// At most as many lines as a description can have: LF, CR LF and a lone CR each end one (also in
// UTF-16, whose line ends hold the same bytes).
std::int64_t descriptionLines(const std::string& eds) {
  std::int64_t lines = 1;
  for (const char c : eds) lines += c == '\n' || c == '\r';
  return lines;
}

void requireInside(const mapcheck::Location& location, const std::vector<std::size_t>& lengths,
                   std::int64_t edsLines) {
  if (location.file == "d.eds") {
    require(location.line >= 1 && location.line <= edsLines,
            "a diagnostic in the description points at one of its lines");
    return;
  }
  require(location.file == "p.cpp", "a diagnostic names one of the two files");
  require(location.line >= 1 && location.line <= static_cast<std::int64_t>(lengths.size()),
          "a diagnostic in the source points at one of its lines");
  const std::size_t length = lengths[static_cast<std::size_t>(location.line - 1)];
  require(location.column >= 1 && location.column <= static_cast<std::int64_t>(length) + 1,
          "a diagnostic's column lies in its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t separator = input.find("\n%%\n");
  const bool hasEds = separator != std::string::npos;
  const std::string eds = hasEds ? input.substr(0, separator) : std::string();
  const std::string source = hasEds ? input.substr(separator + 4) : input;

  mapcheck::Diagnostics diagnostics;
  const od::ObjectDictionary dictionary = od::readObjectDictionary(eds, "d.eds", &diagnostics);
  std::istringstream in(source);
  const mapcheck::DictionaryRef reference{hasEds ? &dictionary : nullptr, "d.eds"};
  mapcheck::SourceFailure failure;
  require(
      mapcheck::checkSource(in, "p.cpp", reference, nullptr, mapcheck::collectInto(&diagnostics),
                            mapcheck::kMaxSourceLine, &failure),
      "a string stream reads without error");

  // The source's lines, and where the statement parser or the limit finds a fault.
  std::vector<std::size_t> lengths;
  std::set<std::int64_t> faulty;
  std::array<std::int64_t, 3> counts{};
  std::istringstream again(source);
  statement::LineReader reader(again);
  std::string_view line;
  while (reader.next(&line) == statement::LineRead::line) {
    lengths.push_back(line.size());
    const auto number = static_cast<std::int64_t>(lengths.size());
    std::size_t leading = 0;
    const std::string_view trimmed = statement::trimLine(line, &leading);
    if (!statement::isCandidateLine(trimmed)) continue;
    const statement::ParsedStatement parsed =
        statement::parseMapStatement(trimmed, leading, number);
    if (!parsed.faults.empty()) faulty.insert(number);
    const statement::Direction direction = parsed.statement.direction;
    if (parsed.isStatement && direction != statement::Direction::undefined &&
        ++counts[statement::directionSlot(direction)] > statement::kLimitPerDirection) {
      faulty.insert(number);
    }
  }

  const std::int64_t edsLines = descriptionLines(eds);
  for (const auto& [index, faults] : dictionary.faults) {
    for (const od::ObjectFault& fault : faults) {
      requireInside(fault.diagnostic.location, lengths, edsLines);
    }
  }
  std::set<std::int64_t> errorLines;
  for (const mapcheck::Diagnostic& diagnostic : diagnostics) {
    requireInside(diagnostic.location, lengths, edsLines);
    for (const mapcheck::Note& note : diagnostic.notes) {
      requireInside(note.location, lengths, edsLines);
    }
    if (diagnostic.severity == mapcheck::Severity::error && diagnostic.location.file == "p.cpp") {
      errorLines.insert(diagnostic.location.line);
    }
  }
  for (const std::int64_t number : faulty) {
    require(errorLines.count(number) == 1, "every line bindscan finds faulty has an error");
  }

  // The whole program on the same two files; writing and reading them back costs more than the
  // checks, so only for inputs of up to 4 KiB, which are most of what mutation makes.
  if (size > 4096) return 0;
  const std::string edsPath = scratch().path("d.eds");
  const std::string sourcePath = scratch().path("p.cpp");
  writeWholeFile(edsPath, eds);
  writeWholeFile(sourcePath, source);
  static const char* const kFormats[] = {"gcc", "msvc", "json"};
  std::vector<std::string> arguments = {"--format", kFormats[size % 3], sourcePath};
  if (hasEds) arguments.insert(arguments.begin(), {"--eds", edsPath});
  host::Output out(stdout);  // silenced
  const int code = mapcheck::runMapcheck(arguments, out);
  require(code == 0 || code == 1, "readable files end the run with 0 or 1");
  return 0;
}
