/*
 * Gathers what a fault report shows below its message. faultDetails copies the registers, has
 * unwindAt rebuild the calls, names the innermost frames, and then by the fault's kind measures
 * the recursion or looks for the object nearest the access. The details are filled step by step,
 * so when memory runs out those already stored are still returned.
 */
#include "fault_details.h"

#include <map>
#include <memory>
#include <new>

#include "call_stack.h"
#include "recursion.h"
#include "symbol_name.h"

namespace vmmsim {

namespace {

// Names are demangled in a child process each: once per function.
class FunctionNames {
 public:
  explicit FunctionNames(const ElfProgram& program) : program_(program) {}

  // The cache is keyed by the function's start, so two addresses in one function share one
  // demangling. An address outside the known functions gives an empty name.
  std::string at(std::uint32_t address) {
    const FunctionSymbol* function = program_.functionAt(address);
    if (function == nullptr) return std::string();
    auto found = names_.find(function->address);
    if (found == names_.end())
      found = names_.emplace(function->address, readableName(function->name)).first;
    return found->second;
  }

 private:
  const ElfProgram& program_;
  std::map<std::uint32_t, std::string> names_;
};

FrameReport frameReport(const CallFrame& frame, FunctionNames& names, const DebugInfo& debugInfo) {
  return FrameReport{frame.address, names.at(frame.address), debugInfo.lineAt(frame.address)};
}

// Kinds whose pc is where a jump went, not the instruction that jumped. reportFault tests for the
// same kinds, and the two must agree.
bool jumped(FaultKind kind) {
  return kind == FaultKind::branchWithoutThumb || kind == FaultKind::fetchOutside ||
         kind == FaultKind::returnPageJump || kind == FaultKind::exceptionReturn;
}

// Innermost frame first. The result is empty when the registers are not known or the call stack
// cannot be opened.
std::vector<CallFrame> unwindAt(const Fault& fault, const ElfProgram& program) {
  std::vector<CallFrame> frames;
  std::unique_ptr<CallStack> callStack;
  if (!fault.registersKnown || !CallStack::open(program, &callStack)) return frames;
  FrameRegisters registers;
  for (std::size_t i = 0; i < registers.values.size(); ++i) {
    registers.values[i] = fault.registers[i];
    registers.known[i] = true;
  }
  const StackMemory stack{fault.stackBase, &fault.stack};
  // Every frame pushes at least its return address: a bound that only a broken stack reaches.
  const std::size_t limit = fault.stack.size() / 4 + 2;
  if (jumped(fault.kind) && !fault.branch) {
    // Where it jumped to is no code to unwind: the calls go on from the return address.
    frames.push_back(CallFrame{fault.pc, false});
    // The return address follows the call, so two bytes less lies inside the call instruction: LR
    // 0x205 gives 0x204, then 0x202. The test for less than 2 keeps the subtraction from wrapping
    // round.
    const std::uint32_t returnAddress = fault.registers[kRegisterLr] & ~1u;
    if (returnAddress < 2 || program.functionAt(returnAddress - 2) == nullptr) return frames;
    std::vector<CallFrame> callers = callStack->unwind(returnAddress - 2, registers, stack, limit);
    // This caller was found through LR, not through the stack.
    if (!callers.empty()) callers.front().byLinkRegister = true;
    frames.insert(frames.end(), callers.begin(), callers.end());
    return frames;
  }
  return callStack->unwind(fault.branch.value_or(fault.pc), registers, stack, limit);
}

}  // namespace

FaultDetails faultDetails(const Fault& fault, const ElfProgram& program,
                          const DebugInfo& debugInfo) {
  FaultDetails details;
  details.registersKnown = fault.registersKnown;
  details.registers = fault.registers;
  try {
    FunctionNames names(program);
    const std::vector<CallFrame> frames = unwindAt(fault, program);
    for (std::size_t i = 0; i < frames.size() && i < kShownFrames; ++i)
      details.frames.push_back(frameReport(frames[i], names, debugInfo));
    // Where a jump went is no function's code, whatever lies there.
    if (jumped(fault.kind) && !fault.branch && !details.frames.empty())
      details.frames.front() = FrameReport{fault.pc, std::string(), std::nullopt};
    // Of 20 frames, 16 are shown and 4 counted.
    details.moreFrames = frames.size() - details.frames.size();

    if (fault.kind == FaultKind::stackOverflow && !frames.empty()) {
      StackDepth depth;
      depth.calls = frames.size();
      std::vector<std::uint32_t> functions;
      for (const CallFrame& frame : frames) {
        const FunctionSymbol* function = program.functionAt(frame.address);
        // Calls from different places in one function must compare equal to count as recursion, so
        // the function's start stands for the frame. An address in no known function stands for
        // itself.
        functions.push_back(function ? function->address : frame.address);
      }
      if (const std::optional<Recursion> recursion = deepestRecursion(functions)) {
        depth.recursive = names.at(recursion->function);
        depth.recursionDepth = recursion->depth;
        depth.endlessRecursion = recursion->fillsStack;
        // functions and frames share their indexes and run outwards, so the entry after the
        // outermost call is its caller.
        for (std::size_t i = recursion->outermost + 1;
             i < frames.size() && depth.callers.size() < kShownCallers; ++i)
          depth.callers.push_back(frameReport(frames[i], names, debugInfo));
      }
      details.stackDepth = depth;
    }

    if (fault.kind == FaultKind::readOutside || fault.kind == FaultKind::writeOutside) {
      details.address = fault.address;
      details.nearObject = nearestObject(readDataObjects(program), fault.address);
      if (details.nearObject)
        details.nearObject->object.name = readableName(details.nearObject->object.name);
    }
  } catch (const std::bad_alloc&) {
    // The one line says the fault; the details are what fitted.
  }
  return details;
}

}  // namespace vmmsim
