/*
 * Maps instruction counts from addresses to source lines, functions and branches. Results are
 * gathered in a vector parallel to code.files, because ranges and functions refer to files by
 * index; only at the end are files without code dropped and the rest sorted by name.
 */
#include "coverage_report.h"

#include <algorithm>
#include <tuple>

namespace vmmsim {

namespace {

// The range that holds the address; nullptr when none does.
const CodeRange* rangeAt(const UserCode& code, std::uint32_t address) {
  // Finds the first range that begins after the address, so the one before it is the only
  // candidate. The ranges must be sorted by begin and not overlap. With 0x06-0x0a followed by
  // 0x0a-0x0e, address 0x08 lands in the former.
  const auto after =
      std::upper_bound(code.ranges.begin(), code.ranges.end(), address,
                       [](std::uint32_t a, const CodeRange& range) { return a < range.begin; });
  if (after == code.ranges.begin()) return nullptr;
  const CodeRange& range = *std::prev(after);
  // The address may lie in a gap after that range.
  return address < range.end ? &range : nullptr;
}

std::uint64_t countAt(const CoverageCounts& counts, std::uint32_t address) {
  const auto found = counts.instructions.find(address);
  return found == counts.instructions.end() ? 0 : found->second;
}

}  // namespace

CoverageReport coverageReport(const UserCode& code, const CoverageCounts& counts) {
  std::vector<FileCoverage> files(code.files.size());
  for (std::size_t i = 0; i < files.size(); ++i) files[i].name = code.files[i];
  for (const auto& [address, count] : counts.instructions) {
    const CodeRange* range = rangeAt(code, address);
    if (range == nullptr) continue;
    // The lookup creates the line at zero, so code that never ran is still listed.
    std::uint64_t& line = files[range->file].lines[range->line];
    line = std::max(line, count);
  }
  for (const CodeFunction& function : code.functions)
    files[function.file].functions.push_back(
        FileCoverage::Function{function.name, function.line, countAt(counts, function.address)});
  for (const CoverageCounts::Branch& branch : counts.branches) {
    const CodeRange* range = rangeAt(code, branch.address);
    if (range == nullptr) continue;
    FileCoverage& file = files[range->file];
    // Numbers follow the order of counts.branches, which is by address, and start again at 0 for
    // each line.
    unsigned block = 0;
    for (const FileCoverage::Branch& known : file.branches)
      if (known.line == range->line) ++block;
    FileCoverage::Branch added{range->line, block, std::nullopt, std::nullopt};
    // Keeps "never ran" (no values) apart from "ran, but never went this way" (a zero).
    if (countAt(counts, branch.address) > 0) {
      added.taken = branch.taken;
      added.notTaken = branch.notTaken;
    }
    file.branches.push_back(added);
  }
  CoverageReport report;
  for (FileCoverage& file : files) {
    if (file.lines.empty() && file.functions.empty()) continue;
    // Stable, so functions on the same line stay in the order of code.functions.
    std::stable_sort(file.functions.begin(), file.functions.end(),
                     [](const FileCoverage::Function& a, const FileCoverage::Function& b) {
                       return a.line < b.line;
                     });
    std::stable_sort(file.branches.begin(), file.branches.end(),
                     [](const FileCoverage::Branch& a, const FileCoverage::Branch& b) {
                       return std::tie(a.line, a.block) < std::tie(b.line, b.block);
                     });
    report.files.push_back(std::move(file));
  }
  std::sort(report.files.begin(), report.files.end(),
            [](const FileCoverage& a, const FileCoverage& b) { return a.name < b.name; });
  return report;
}

}  // namespace vmmsim
