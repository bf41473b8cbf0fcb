#include "fault_report.h"

#include <algorithm>

#include "symbol_name.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// The lines, in the file of the fault's line, of the loop that ran out of the budget, when they are
// more than one.
std::optional<std::pair<int, int>> loopLines(const Fault& fault, const DebugInfo& debugInfo,
                                             const std::string& file) {
  int first = 0;
  int last = 0;
  for (const auto& range : fault.loop) {
    for (std::uint32_t address = range.first; address < range.second; address += 2) {
      if (!debugInfo.isUserCode(address)) continue;
      const std::optional<SourceLine> line = debugInfo.lineAt(address);
      if (!line || line->line <= 0 || line->file != file) continue;
      first = first == 0 ? line->line : std::min(first, line->line);
      last = std::max(last, line->line);
    }
  }
  if (first == last) return std::nullopt;
  return std::make_pair(first, last);
}

}  // namespace

FaultReport reportFault(const Fault& fault, std::uint64_t cycle, const ElfProgram& program,
                        const DebugInfo& debugInfo, const std::string& programName) {
  FaultReport report;
  // After a jump to a bad address the instruction there is none of the program's: the place is
  // the branch's when it is known, else the caller's.
  const bool jumped =
      fault.kind == FaultKind::branchWithoutThumb || fault.kind == FaultKind::fetchOutside ||
      fault.kind == FaultKind::returnPageJump || fault.kind == FaultKind::exceptionReturn;
  const std::uint32_t pc = fault.branch.value_or(fault.pc);
  std::string where = msg::faultAt(pc);
  if (!jumped || fault.branch) {
    if (const FunctionSymbol* function = program.functionAt(pc))
      report.function = readableName(function->name);
    if (!report.function.empty()) where += msg::faultIn(report.function);
    if (debugInfo.isUserCode(pc)) report.line = debugInfo.lineAt(pc);
  }
  if (!report.line) {
    // Library code, or no code at all: the user's code that called it, from the return address
    // (the call instruction ends just before it).
    const std::uint32_t returnAddress = fault.lr & ~1u;
    if (returnAddress >= 2 && returnAddress < program.memoryEnd) {
      if (debugInfo.isUserCode(returnAddress - 2))
        report.line = debugInfo.lineAt(returnAddress - 2);
      if (const FunctionSymbol* caller = program.functionAt(returnAddress - 2))
        report.caller = readableName(caller->name);
      report.callerAddress = returnAddress;
      where += msg::calledFrom(report.caller, returnAddress);
    }
  }
  const std::string location =
      report.line ? report.line->file + ":" + std::to_string(report.line->line) : programName;
  report.message = msg::faultMessage(location, cycle, fault, where);
  report.details = faultDetails(fault, program, debugInfo);
  if (report.line) report.details.loopLines = loopLines(fault, debugInfo, report.line->file);
  return report;
}

}  // namespace vmmsim
