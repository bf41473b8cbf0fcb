/*
 * Turns a coverage report into lcov text in one pass over its files, appending one record per file
 * to a single string. Within a record the functions come first, then the branches, then the lines,
 * each group closed by its found and hit totals.
 */
#include "lcov_writer.h"

#include "text/escape.h"

namespace vmmsim {

namespace {

// Keeps "never ran" apart from "ran, but not this way": an absent count gives "-", a count of zero
// gives "0".
std::string countText(const std::optional<std::uint64_t>& count) {
  return count ? std::to_string(*count) : std::string("-");
}

}  // namespace

std::string lcovTracefile(const CoverageReport& report) {
  std::string text;
  // Names escaped so that none can break a record.
  for (const FileCoverage& file : report.files) {
    text += "TN:\nSF:" + text::escapeControls(file.name) + "\n";
    // Shared by the three groups, so it must go back to zero before the branches and again before
    // the lines.
    std::size_t hit = 0;
    for (const FileCoverage::Function& function : file.functions)
      text +=
          "FN:" + std::to_string(function.line) + "," + text::escapeControls(function.name) + "\n";
    for (const FileCoverage::Function& function : file.functions) {
      text += "FNDA:" + std::to_string(function.count) + "," + text::escapeControls(function.name) +
              "\n";
      if (function.count > 0) ++hit;
    }
    text += "FNF:" + std::to_string(file.functions.size()) + "\nFNH:" + std::to_string(hit) + "\n";
    hit = 0;
    for (const FileCoverage::Branch& branch : file.branches) {
      const std::string where = std::to_string(branch.line) + "," + std::to_string(branch.block);
      text += "BRDA:" + where + ",0," + countText(branch.taken) + "\n";
      text += "BRDA:" + where + ",1," + countText(branch.notTaken) + "\n";
      // An absent count adds nothing to the hits, though the branch still adds two to BRF.
      if (branch.taken.value_or(0) > 0) ++hit;
      if (branch.notTaken.value_or(0) > 0) ++hit;
    }
    text +=
        "BRF:" + std::to_string(2 * file.branches.size()) + "\nBRH:" + std::to_string(hit) + "\n";
    hit = 0;
    for (const auto& [line, count] : file.lines) {
      text += "DA:" + std::to_string(line) + "," + std::to_string(count) + "\n";
      if (count > 0) ++hit;
    }
    text += "LF:" + std::to_string(file.lines.size()) + "\nLH:" + std::to_string(hit) +
            "\nend_of_record\n";
  }
  return text;
}

}  // namespace vmmsim
