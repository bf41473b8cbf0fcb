/*
 * Runs a program's cycles on a Machine and carries the variables between its memory and one host
 * buffer per span. create() sizes the spans, start() loads them from memory and applies the
 * starting values, and run() then repeats: observers set values, spans are written, the program
 * runs, spans are read back, observers see the snapshot. start() has to come before run(): until
 * then the latched inputs are zero and would overwrite In.
 */
#include "cycle_loop.h"

#include <algorithm>
#include <array>

#include "variable_name.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// The memory of one structure, read in one piece after each cycle.
struct Span {
  // Half-open: end is the first address past the span, so end - begin is its size and an unused
  // span, 0 to 0, is empty.
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::vector<unsigned char> bytes;  // as the last cycle left them, with what observers set
  bool dirty = false;                // set since the last cycle: written back before the next
  std::string name;                  // for messages
};

// The span of a member of In, Out or InOut; a watched variable has a span of its own after them.
std::size_t spanOf(Direction direction) {
  switch (direction) {
    case Direction::input:
      return 0;
    case Direction::output:
      return 1;
    case Direction::inOut:
    case Direction::watched:
      break;
  }
  return 2;
}

}  // namespace

struct CycleLoop::State : CycleInputs {
  State(const Variables& known, std::string program)
      : variables(known), programName(std::move(program)), snapshot(known, places) {}

  // A new input goes to latchedInputs and not to the span's bytes, so the snapshot shows it only
  // once a cycle has run and been read back. Other variables change in the span's bytes directly.
  void set(std::size_t variable, std::uint64_t value) override {
    const Variable& v = variables[variable];
    const std::size_t which = spanIndex[variable];
    Span& span = spans[which];
    const std::size_t offset = v.address - span.begin;
    if (which == 0) {
      // The controller writes In before every cycle: the value stays until it is set again.
      storeValue(v.type(), value, &latchedInputs[offset]);
    } else {
      storeValue(v.type(), value, &span.bytes[offset]);
      span.dirty = true;
    }
  }

  bool writeBack(std::string* error) {
    if (!latchedInputs.empty() &&
        !machine->write(spans[0].begin, latchedInputs.data(), latchedInputs.size()))
      return failAt(spans[0], error);
    for (std::size_t which = 1; which < spans.size(); ++which) {
      Span& span = spans[which];
      // A dirty span is written whole: the neighbours of the variable that was set get back the
      // bytes last read, which leaves them unchanged.
      if (!span.dirty) continue;
      span.dirty = false;
      if (!machine->write(span.begin, span.bytes.data(), span.bytes.size()))
        return failAt(span, error);
    }
    return true;
  }

  bool readBack(std::string* error) {
    for (Span& span : spans) {
      if (!span.bytes.empty() && !machine->read(span.begin, span.bytes.data(), span.bytes.size()))
        return failAt(span, error);
    }
    return true;
  }

  bool failAt(const Span& span, std::string* error) const {
    *error = msg::memoryAccessFailed(programName, span.name, span.begin);
    return false;
  }

  const Variables& variables;
  std::string programName;
  std::unique_ptr<Machine> machine;
  std::vector<Span> spans = std::vector<Span>(3);
  std::vector<std::size_t> spanIndex;  // of each variable
  std::vector<unsigned char> latchedInputs;
  // Pointers into the spans' buffers, so those must not be resized once create() has filled this
  // list; readBack() overwrites them in place.
  std::vector<const unsigned char*> places;  // of each variable in its span's bytes
  std::vector<CycleObserver*> observers;
  CycleRunner* runner = nullptr;
  CycleSnapshot snapshot;
};

CycleLoop::CycleLoop(std::unique_ptr<State> state) : state_(std::move(state)) {}
CycleLoop::~CycleLoop() = default;

bool CycleLoop::create(const ElfProgram& program, const std::string& programName,
                       const Variables& variables, std::uint32_t stackSize, std::uint64_t budget,
                       std::unique_ptr<CycleLoop>* loop, std::string* error) {
  auto state = std::make_unique<State>(variables, programName);
  if (!Machine::create(program, stackSize, budget, &state->machine, error)) {
    *error = msg::fileError(programName, *error);
    return false;
  }
  std::array<bool, 3> used = {};
  for (const Variable& v : variables) {
    // In 64 bits, so that an address near the top cannot wrap into the buffers.
    if (std::uint64_t{v.address} + v.size > program.memoryEnd) {
      *error = msg::fileError(programName, msg::variableOutsideMemory(qualifiedName(v), v.address));
      return false;
    }
    if (v.direction == Direction::watched) {
      state->spanIndex.push_back(state->spans.size());
      state->spans.push_back(Span{v.address, v.address + v.size, {}, false, v.name});
      continue;
    }
    const std::size_t which = spanOf(v.direction);
    state->spanIndex.push_back(which);
    Span& span = state->spans[which];
    // The first member sets the range outright, because min with the default begin of 0 would
    // stretch the span down to address 0. Members of 4 bytes at 0x40 and 0x48 give 0x40 to 0x4C,
    // gap included.
    const bool first = !used[which];
    used[which] = true;
    span.begin = first ? v.address : std::min(span.begin, v.address);
    span.end = first ? v.address + v.size : std::max(span.end, v.address + v.size);
    span.name = directionName(v.direction);
  }
  for (Span& span : state->spans) span.bytes.assign(span.end - span.begin, 0);
  state->latchedInputs.assign(state->spans[0].bytes.size(), 0);
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Span& span = state->spans[state->spanIndex[i]];
    state->places.push_back(span.bytes.data() + (variables[i].address - span.begin));
  }
  loop->reset(new CycleLoop(std::move(state)));
  return true;
}

bool CycleLoop::start(const std::vector<std::uint64_t>& values, std::string* error) {
  State& state = *state_;
  if (!state.readBack(error)) return false;
  // Copied from memory so that bytes of In between its members keep the image's contents when the
  // whole span is written before each cycle.
  state.latchedInputs = state.spans[0].bytes;
  for (std::size_t i = 0; i < state.variables.size(); ++i) {
    const Direction direction = state.variables[i].direction;
    if (direction != Direction::output && direction != Direction::watched) state.set(i, values[i]);
  }
  return true;
}

void CycleLoop::observe(CycleObserver* observer) { state_->observers.push_back(observer); }

void CycleLoop::runCyclesWith(CycleRunner* runner) {
  state_->runner = runner;
  observe(runner);
}

bool CycleLoop::run(std::uint64_t cycles, RunEnd* end, std::string* error) {
  State& state = *state_;
  *end = RunEnd();
  bool ok = true;
  for (std::uint64_t cycle = 0; cycle < cycles && end->stoppedBy == nullptr; ++cycle) {
    for (CycleObserver* observer : state.observers) {
      if (observer->beforeCycle(cycle, state) == LoopAction::stop) {
        end->stoppedBy = observer;
        break;
      }
    }
    // Stopped before the cycle: nothing set for it reaches the program, and it is not counted.
    if (end->stoppedBy != nullptr) break;
    if (!state.writeBack(error)) {
      ok = false;
      break;
    }
    CycleOutcome outcome;
    if (state.runner == nullptr) {
      outcome = state.machine->runCycle();
    } else if (state.runner->runCycle(cycle, *state.machine, &outcome) == LoopAction::stop) {
      end->stoppedBy = state.runner;
      break;
    }
    // A fault is a result of the run and not an error: run() still returns true, and the faulting
    // cycle gets no snapshot and no count.
    if (!outcome.returned) {
      end->fault = CycleFault{cycle, outcome.fault};
      break;
    }
    end->instructions.add(cycle, outcome.instructions);
    if (!state.readBack(error)) {
      ok = false;
      break;
    }
    state.snapshot.cycle = cycle;
    state.snapshot.instructions = outcome.instructions;
    // A stop here hides the cycle from later observers, but the cycle stays counted: stopping
    // after cycle 1 leaves a count of 2.
    for (CycleObserver* observer : state.observers) {
      if (observer->afterCycle(state.snapshot) == LoopAction::stop) {
        end->stoppedBy = observer;
        break;
      }
    }
  }
  // Reached on every way out of the loop, so observers hear of the end even after a failed memory
  // access, when neither fault nor stoppedBy is set.
  for (CycleObserver* observer : state.observers) observer->endRun(*end);
  return ok;
}

std::uint32_t CycleLoop::stackUse() { return state_->machine->stackUse(); }

void CycleLoop::countCoverage(CoverageCounter* counter) { state_->machine->countCoverage(counter); }

}  // namespace vmmsim
