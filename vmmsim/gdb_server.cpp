/*
 * Serves one gdb client over the remote protocol while the run loop drives the cycles, and lets
 * that client go back in time. runCycle is the loop's way in: it records the cycle's start, then
 * alternates between resuming the machine and serving packets until the cycle ends. serve decodes
 * packets, and answering them calls back into the register, memory, point and monitor methods.
 * Going back restores a snapshot and runs forward again, so cycle_ can lie behind frontier_, the
 * loop's own cycle, until the run catches up.
 */
#include "gdb_server.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <utility>

#include "gdb_remote/hex.h"
#include "value.h"
#include "variable_name.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// The entry function's return address (see machine.cpp): a breakpoint there is a stop at the
// cycle's end, which comes as the next cycle's start.
constexpr std::uint32_t kReturnAddress = 0x30000000;
// r0 to r12, sp, lr, pc and xPSR. readRegister indexes Fault::registers with numbers below this,
// so it must not exceed that array's 17 entries.
constexpr unsigned kRegisters = 17;
// After the exit reply, how long the server waits for the client to go.
constexpr std::chrono::milliseconds kGoodbyeWait{10000};
// How many stimulus rows and cycles' checks are kept for monitor inputs and expect: the latest.
constexpr std::size_t kKeptStimulusRows = std::size_t{1} << 20;
constexpr std::size_t kKeptCheckedCycles = std::size_t{1} << 16;

// A register without a regnum takes the number after the one before it, so r1 to pc become 1 to
// 15. The order must stay that of Fault::registers.
const char* const kTargetDescription =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE target SYSTEM \"gdb-target.dtd\">\n"
    "<target version=\"1.0\">\n"
    "<architecture>arm</architecture>\n"
    "<feature name=\"org.gnu.gdb.arm.m-profile\">\n"
    "<reg name=\"r0\" bitsize=\"32\" regnum=\"0\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r1\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r2\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r3\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r4\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r5\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r6\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r7\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r8\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r9\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r10\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r11\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"r12\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"sp\" bitsize=\"32\" type=\"data_ptr\" group=\"general\"/>\n"
    "<reg name=\"lr\" bitsize=\"32\" type=\"uint32\" group=\"general\"/>\n"
    "<reg name=\"pc\" bitsize=\"32\" type=\"code_ptr\" group=\"general\"/>\n"
    "<reg name=\"xpsr\" bitsize=\"32\" regnum=\"16\" type=\"uint32\" group=\"general\"/>\n"
    "</feature>\n"
    "</target>\n";

// Nineteen digits at most: even 9999999999999999999 fits in 64 bits, so the sum cannot overflow.
// On failure *cycle is left as it was.
bool parseCycle(const std::string& text, std::uint64_t* cycle) {
  if (text.empty() || text.size() > 19) return false;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  *cycle = value;
  return true;
}

std::string twoDigits(int value) {
  std::string digits;
  digits += gdb_remote::hexDigit(static_cast<unsigned>(value) >> 4);
  digits += gdb_remote::hexDigit(static_cast<unsigned>(value));
  return digits;
}

}  // namespace

// history_ takes its size from settings_, since the parameter has been moved from by then. The
// order of mapped_ set here is the layout of the bytes that recordStart saves and putVariables
// writes back.
GdbServer::GdbServer(GdbSettings settings, const Variables& variables,
                     std::function<void(const std::string&)> say)
    : settings_(std::move(settings)),
      variables_(variables),
      say_(std::move(say)),
      history_(settings_.historyBytes) {
  // What the loop writes before a cycle, so that a cycle without a snapshot of its own is run
  // again with the inputs it had.
  for (const Variable& v : variables_)
    if (v.direction != Direction::watched) mapped_.emplace_back(v.address, v.size);
}

GdbServer::~GdbServer() = default;

bool GdbServer::listen(std::string* error) {
  std::string reason;
  if (listener_.listen(settings_.address, &reason)) return true;
  *error = msg::gdbCannotListen(settings_.address.host, settings_.address.port, reason);
  return false;
}

// The port is told before the wait, since the client needs it to connect. On failure the reason is
// left in failure_.
bool GdbServer::accept() {
  say_(msg::gdbWaiting(settings_.address.host, listener_.port()));
  std::string reason;
  if (!listener_.accept(&client_, &reason)) {
    failure_ = msg::gdbCannotAccept(reason);
    return false;
  }
  // One client only: nobody else can connect once it is in.
  listener_.close();
  return true;
}

bool GdbServer::sendPacket(const std::string& payload) {
  // Kept as framed, so that serve can send the same bytes again when the client reports a bad
  // checksum.
  lastReply_ = gdb_remote::framePacket(payload, true);
  return client_.send(lastReply_);
}

// Answers packets until the client lets the machine run, leaves or is lost, and returns which.
// received_ outlives the call: bytes that came behind a resuming packet are kept for the next one.
GdbServer::Served GdbServer::serve() {
  for (;;) {
    std::size_t used = 0;
    // Bytes are fed one at a time and most complete nothing. reader_ keeps its state between
    // calls, so a packet may be split over two receives.
    while (used < received_.size()) {
      const std::optional<gdb_remote::PacketEvent> event = reader_.feed(received_[used++]);
      if (!event) continue;
      using Kind = gdb_remote::PacketEvent::Kind;
      switch (event->kind) {
        case Kind::ack:
        case Kind::interrupt:  // already stopped
          continue;
        case Kind::nack:
          if (!client_.send(lastReply_)) return Served::lost;
          continue;
        case Kind::badChecksum:
          if (!client_.send("-")) return Served::lost;
          continue;
        case Kind::tooLong:
          // Sent again it would be as long: refused instead.
          if (!client_.send("+") || !sendPacket("E01")) return Served::lost;
          continue;
        case Kind::packet:
          break;
      }
      if (!client_.send("+")) return Served::lost;
      const gdb_remote::Answer answer = gdb_remote::answer(event->payload, *this);
      // monitor cycle N: its final reply comes at that cycle's start.
      const bool deferred = runToCycle_.has_value();
      // When the reply is deferred, the last one is held back: of two replies the first goes out
      // now, and runCycle sends the closing "OK" once the wanted cycle starts.
      for (std::size_t i = 0; i + (deferred ? 1 : 0) < answer.replies.size(); ++i)
        if (!sendPacket(answer.replies[i])) return Served::lost;
      switch (answer.action) {
        case gdb_remote::Answer::Action::reply:
          if (deferred) {
            received_.erase(0, used);
            return Served::resumed;
          }
          continue;
        case gdb_remote::Answer::Action::resume:
          received_.erase(0, used);
          if (answer.resume == gdb_remote::Resume::step) {
            mode_ = Mode::stepping;
          } else if (answer.resume == gdb_remote::Resume::proceed) {
            mode_ = Mode::continuing;
          } else {
            // Steps backwards run again from a cycle's start, while the client waits.
            const std::string reply =
                answer.resume == gdb_remote::Resume::reverseStep ? stepBack() : continueBack();
            // A refusal starts with E and is no stop, so the reply of the last stop stays.
            if (reply[0] != 'E') stopReply_ = reply;
            if (!sendPacket(reply)) return Served::lost;
            continue;
          }
          return Served::resumed;
        case gdb_remote::Answer::Action::kill:
          // vKill expects an answer, while the plain k has none.
          if (event->payload.rfind("vKill", 0) == 0) sendPacket("OK");
          received_.clear();
          return Served::killed;
        case gdb_remote::Answer::Action::detach:
          sendPacket("OK");
          received_.clear();
          return Served::detached;
      }
    }
    received_.clear();
    if (!client_.receive(&received_, std::chrono::milliseconds(-1))) return Served::lost;
  }
}

// The reply is kept in stopReply_ as well, for a client that asks again why the machine stopped.
GdbServer::Served GdbServer::stopAndServe(const std::string& reply) {
  stopReply_ = reply;
  if (!sendPacket(reply)) return Served::lost;
  return serve();
}

// Called through control_.interrupted while the machine runs, so it must not wait. A lost
// connection counts as an interrupt too: the machine stops instead of running on with nobody to
// serve.
bool GdbServer::pollInterrupt() {
  std::string bytes;
  if (!client_.receive(&bytes, std::chrono::milliseconds(0))) {
    client_.close();
    return true;
  }
  for (const char c : bytes) {
    const std::optional<gdb_remote::PacketEvent> event = reader_.feed(c);
    if (event && event->kind == gdb_remote::PacketEvent::Kind::interrupt) return true;
  }
  return false;
}

// The two digits after T are a signal number in hex: 05 for a trap, 02 for an interrupt. A
// watchpoint adds "watch" for a write or "rwatch" for a read, with the address that was touched.
std::string GdbServer::stopReplyOf(DebugStop why) const {
  switch (why) {
    case DebugStop::watchpoint:
      return std::string("T05") + (control_.watchWrite ? "watch" : "rwatch") + ":" +
             gdb_remote::hexOfNumber(control_.watchAddress) + ";thread:1;";
    case DebugStop::interrupt:
      return "T02thread:1;";
    case DebugStop::none:
    case DebugStop::breakpoint:
    case DebugStop::target:
      break;
  }
  return "T05thread:1;";
}

// Saves the memory and the mapped variables before the cycle begins. goTo relies on that moment:
// it restores the memory and then calls beginCycle, just as runCycle does.
void GdbServer::recordStart(std::uint64_t cycle, Machine& machine) {
  if (!recording_) return;
  try {
    variableBuffer_.clear();
    bool ok = machine.saveMemory(&memoryBuffer_);
    // The values are packed without gaps: sizes 2 and 1 go to offsets 0 and 2. The pointer is
    // taken after the resize, which may move the buffer.
    for (const auto& [address, size] : mapped_) {
      const std::size_t at = variableBuffer_.size();
      variableBuffer_.resize(at + size);
      ok = ok && machine.read(address, variableBuffer_.data() + at, size);
    }
    // Without this cycle no later one could be gone back to: the history ends here.
    recording_ = ok && history_.record(cycle, memoryBuffer_, variableBuffer_);
  } catch (const std::bad_alloc&) {
    recording_ = false;
  }
}

// Writes back the inputs the cycle had. A cycle with nothing recorded is a failure unless there
// are no variables to restore.
bool GdbServer::putVariables(std::uint64_t cycle) {
  const unsigned char* bytes = history_.variables(cycle);
  if (bytes == nullptr) return mapped_.empty();
  for (const auto& [address, size] : mapped_) {
    if (!machine_->write(address, bytes, size)) return false;
    bytes += size;
  }
  return true;
}

// Puts the machine before instruction "at" of the cycle by restoring the nearest snapshot and
// running forward. For cycle 7, instruction 12, with a snapshot at 5, it runs cycles 5 and 6
// whole, begins 7 and runs 12 instructions. It is refused until debugging is enabled, as in a
// post-mortem session, and for cycles past the frontier.
bool GdbServer::goTo(std::uint64_t cycle, std::uint64_t at) {
  Machine& machine = *machine_;
  const std::optional<std::uint64_t> from = history_.nearest(cycle);
  if (!debugging_ || !from || cycle > frontier_ || !machine.restoreMemory(*history_.memory(*from)))
    return false;
  // The run again is the client's wait: nothing to interrupt.
  std::function<bool()> interrupted = std::move(control_.interrupted);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  control_.interrupted = nullptr;
  // Still set on return: lastHit and runCycle choose their own value before they resume.
  control_.ignorePoints = true;
  control_.stopAt.reset();
  bool ok = true;
  for (std::uint64_t c = *from;; ++c) {
    // The restored memory already holds the first cycle's inputs, and the later cycles need theirs
    // written again.
    if (c > *from) ok = putVariables(c);
    machine.beginCycle();
    if (!ok || c == cycle) break;
    bool stopped = false;
    // A cycle on the way has to run to its return. A fault or a stop there ends the attempt.
    ok = machine.resume(&stopped).returned && !stopped;
  }
  // If the cycle ends before it reaches that count, stopped stays false and the move fails.
  if (ok && at > 0) {
    control_.stopAt = at;
    bool stopped = false;
    machine.resume(&stopped);
    ok = stopped;
  }
  control_.stopAt.reset();
  control_.interrupted = std::move(interrupted);
  cycle_ = cycle;
  // From here the registers come from the machine again. runCycle also reads the empty fault_ as a
  // sign that the client went back.
  fault_.reset();
  return ok;
}

// Counts the instructions of a cycle by running it to its return. The machine is left at that end,
// so the caller has to move it again.
std::optional<std::uint64_t> GdbServer::cycleLength(std::uint64_t cycle) {
  if (!goTo(cycle, 0)) return std::nullopt;
  control_.ignorePoints = true;
  bool stopped = false;
  if (!machine_->resume(&stopped).returned || stopped) return std::nullopt;
  return machine_->executed();
}

// The machine runs forward only, so the last hit is found by running the cycle from its start and
// keeping the latest stop. False means that the cycle could not be reached; true with an empty hit
// means that nothing was hit.
bool GdbServer::lastHit(std::uint64_t cycle, std::optional<std::uint64_t> limit,
                        std::optional<Hit>* hit) {
  hit->reset();
  if (!goTo(cycle, 0)) return false;
  // Nothing comes before the cycle's first instruction.
  if (limit == std::uint64_t{0}) return true;
  std::function<bool()> interrupted = std::move(control_.interrupted);
  control_.interrupted = nullptr;
  // A resume never stops before its first instruction: a breakpoint on the entry is seen here.
  std::uint32_t pc = 0;
  if (machine_->readRegister(15, &pc) && control_.breakpoints.count(pc & ~1u) != 0)
    *hit = Hit{0, DebugStop::breakpoint, 0, false};
  control_.ignorePoints = false;
  // Without a limit the run goes on to the cycle's end.
  control_.stopAt = limit;
  for (;;) {
    bool stopped = false;
    machine_->resume(&stopped);
    // Stops at points are passed one after another, each replacing the hit before it, until the
    // cycle ends or the limit is reached.
    if (!stopped || control_.stopped == DebugStop::target) break;
    *hit = Hit{machine_->executed(), control_.stopped, control_.watchAddress, control_.watchWrite};
  }
  control_.stopAt.reset();
  control_.interrupted = std::move(interrupted);
  return true;
}

// After 37 instructions of a cycle it goes to 36. At a cycle's start it goes to the last
// instruction of the previous one: if that ran 120, to 119. At the oldest recorded cycle it tells
// the client that the history begins here.
std::string GdbServer::stepBack() {
  if (!reversible()) return "E01";
  const std::uint64_t at = machine_->executed();
  if (at > 0) return goTo(cycle_, at - 1) ? "T05thread:1;" : "E01";
  if (history_.empty() || cycle_ <= history_.first()) return "T05replaylog:begin;";
  // A cycle's start comes right after the previous cycle's return.
  const std::uint64_t previous = cycle_ - 1;
  const std::optional<std::uint64_t> length = cycleLength(previous);
  if (!length || *length == 0 || !goTo(previous, *length - 1)) return "E01";
  return "T05thread:1;";
}

// Searches the cycles from the present one back to the oldest recorded, running each forward with
// lastHit, then moves to the hit found. In the present cycle the search ends where the machine
// stands now.
std::string GdbServer::continueBack() {
  if (!reversible() || history_.empty()) return "E01";
  const std::uint64_t here = cycle_;
  const std::uint64_t at = machine_->executed();
  // The decrement is in the test, so the body sees here down to first() inclusive: 3, 2, 1, 0 for
  // a history from 0. A plain countdown of an unsigned number would never end there.
  for (std::uint64_t cycle = here + 1; cycle-- > history_.first();) {
    std::optional<Hit> hit;
    if (!lastHit(cycle, cycle == here ? std::optional<std::uint64_t>(at) : std::nullopt, &hit))
      return "E01";
    if (!hit) continue;
    if (!goTo(cycle, hit->at)) return "E01";
    // Searching and moving ran the machine since the hit, so its watch details are put back for
    // the reply.
    control_.watchAddress = hit->watchAddress;
    control_.watchWrite = hit->watchWrite;
    return stopReplyOf(hit->why);
  }
  // No point was hit: the machine is left at the oldest cycle's start.
  return goTo(history_.first(), 0) ? "T05replaylog:begin;" : "E01";
}

// With proceed, *outcome holds how the loop's cycle ended. With stop, failure_ holds the reason.
LoopAction GdbServer::runCycle(std::uint64_t cycle, Machine& machine, CycleOutcome* outcome) {
  machine_ = &machine;
  cycle_ = cycle;
  frontier_ = cycle;
  fault_.reset();
  // Must come before anything runs in the cycle. With onFault no history is kept.
  if (!settings_.onFault) recordStart(cycle, machine);
  bool firstStop = false;
  if (!debugging_) {
    const bool stopHere =
        mode_ == Mode::untilFirstStop && !settings_.onFault && cycle >= settings_.firstCycle;
    if (!stopHere) {
      *outcome = machine.runCycle();
      // A returned cycle, a fault nobody asked to look at, or a session already over goes straight
      // back to the loop.
      if (outcome->returned || !settings_.onFault || mode_ != Mode::untilFirstStop)
        return LoopAction::proceed;
      // Post-mortem: the machine as the fault left it, the registers as the faulting
      // instruction began.
      fault_ = outcome->fault;
      // The fault is announced before the wait for a client, which can be long.
      if (announce_) announce_(CycleFault{cycle, outcome->fault});
      faultAnnounced_ = true;
      if (!accept()) return LoopAction::stop;
      stopReply_ = "T0bthread:1;";
      mode_ = Mode::continuing;
      const Served served = serve();
      fault_.reset();
      // A lost client ends the run with a failure. After the other endings the loop goes on with
      // the fault already in *outcome.
      if (served == Served::lost) {
        failure_ = msg::gdbDisconnected(cycle);
        return LoopAction::stop;
      }
      if (served == Served::killed) client_.close();
      if (served == Served::detached) client_.close();
      mode_ = Mode::ended;
      return LoopAction::proceed;
    }
    if (!accept()) return LoopAction::stop;
    std::string error;
    // Enabled once the client is in, so the cycles before the first stop run through
    // machine.runCycle without it.
    if (!machine.enableDebugging(&control_, &error)) {
      failure_ = error;
      return LoopAction::stop;
    }
    control_.interrupted = [this] { return pollInterrupt(); };
    debugging_ = true;
    firstStop = true;
  }
  machine.beginCycle();

  // What came of serving the client: on, or the run's end.
  const auto ended = [&](Served served) {
    switch (served) {
      case Served::resumed:
        return false;
      // Detaching lets the program run on: in this mode stops at a cycle's start are skipped and
      // points ignored.
      case Served::detached:
        mode_ = Mode::detached;
        client_.close();
        return false;
      case Served::killed:
        failure_ = msg::gdbKilled(cycle);
        client_.close();
        break;
      case Served::lost:
        failure_ = msg::gdbDisconnected(cycle);
        client_.close();
        break;
    }
    mode_ = Mode::ended;
    return true;
  };

  // The stops at a cycle's start: the first, monitor cycle N, a step past the return.
  const auto atStart = [&](bool first) {
    if (mode_ == Mode::detached) return Served::resumed;
    if (first) {
      // Set but not sent: gdb asks for the reason itself after it connects.
      stopReply_ = "S05";
      return serve();
    }
    if (runToCycle_ && *runToCycle_ == cycle_) {
      runToCycle_.reset();
      stopReply_ = "T05thread:1;";
      // This "OK" is the reply that serve held back when the client gave monitor cycle N.
      return sendPacket("OK") ? serve() : Served::lost;
    }
    // Cycle breakpoints passed on the way to the cycle of monitor cycle N do not stop the run.
    if (!runToCycle_ && (mode_ == Mode::stepping || breakCycles_.count(cycle_) != 0))
      return stopAndServe("T05thread:1;");
    return Served::resumed;
  };
  if (ended(atStart(firstStop))) return LoopAction::stop;

  for (;;) {
    const bool freeRun = mode_ == Mode::detached || runToCycle_.has_value();
    // Set again before each resume, because moving back leaves its own value behind.
    control_.ignorePoints = freeRun;
    control_.stopAt.reset();
    // After 41 instructions a step stops at 42. The count belongs to the cycle, so it is read anew
    // each time.
    if (mode_ == Mode::stepping && !freeRun) control_.stopAt = machine.executed() + 1;
    bool stopped = false;
    const CycleOutcome result = machine.resume(&stopped);
    if (stopped) {
      // The client may go back during this stop, so the next resume can start in an earlier cycle.
      if (ended(stopAndServe(stopReplyOf(control_.stopped)))) return LoopAction::stop;
      continue;
    }
    if (result.returned) {
      // A step past the return, or a breakpoint on it, stops at the next cycle's start.
      if (mode_ == Mode::continuing && control_.breakpoints.count(kReturnAddress) != 0)
        mode_ = Mode::stepping;
      // The loop gets a result for its own cycle only. The end of a cycle run again is not handed
      // out, and the next one is begun below.
      if (cycle_ == frontier_) {
        *outcome = result;
        return LoopAction::proceed;
      }
      // A cycle gone back to ended: the observers saw the next one too, which starts with the
      // inputs it had then.
      if (!putVariables(cycle_ + 1)) {
        failure_ = msg::kGdbCannotGoBack;
        return LoopAction::stop;
      }
      ++cycle_;
      machine.beginCycle();
      if (ended(atStart(false))) return LoopAction::stop;
      continue;
    }
    *outcome = result;
    // After a detach there is nobody to show the fault to, so the loop gets it at once.
    if (mode_ == Mode::detached) return LoopAction::proceed;
    fault_ = result.fault;
    const Served served = stopAndServe("T0bthread:1;");
    // A step backwards leaves the fault: the cycle goes on from where it went.
    const bool wentBack = !fault_.has_value();
    fault_.reset();
    if (ended(served)) return LoopAction::stop;
    if (wentBack) continue;
    // Nothing runs past a fault: the run ends with it.
    mode_ = Mode::ended;
    return LoopAction::proceed;
  }
}

// changed_ tells that the client wrote a register or a traced variable, and it must not carry over
// into the next cycle.
LoopAction GdbServer::afterCycle(const CycleSnapshot&) {
  // The trace has seen the mark by now.
  changed_ = false;
  return LoopAction::proceed;
}

// Rows are appended as the feed hands them on, and stimulusLine's search needs them in order of
// cycle. Beyond 1048576 rows the oldest goes, and stimulusDropped_ remembers that some are gone.
void GdbServer::showStimulus(StimulusFeed& feed, std::string file) {
  stimulusFile_ = std::move(file);
  feed.showRows([this](const ScenarioRow& row) {
    if (stimulusRows_.size() == kKeptStimulusRows) {
      stimulusRows_.pop_front();
      stimulusDropped_ = true;
    }
    stimulusRows_.push_back(StimulusRow{row.cycle, row.line});
  });
}

void GdbServer::showExpectations(ExpectationCheck& check, std::string file) {
  expectations_ = &check;
  expectationsFile_ = std::move(file);
  check.showChecks([this](const CheckedCell& cell) {
    // A row's cells arrive one by one under the same cycle: the first makes the entry and gives it
    // its line, the others join it.
    auto [at, added] = checks_.try_emplace(cell.cycle);
    if (added) at->second.line = cell.line;
    at->second.cells.push_back(cell);
    if (checks_.size() > kKeptCheckedCycles) {
      // The map is ordered, so its first entry is the oldest cycle. Keeping its number lets
      // expectationLines tell a dropped check from a cycle that had none.
      checksDroppedUpTo_ = checks_.begin()->first;
      checks_.erase(checks_.begin());
    }
  });
}

// With rows at cycles 0, 10 and 20, cycle 15 finds the row at 20 as the first later one and steps
// back to 10.
std::string GdbServer::stimulusLine() const {
  if (stimulusFile_.empty()) return std::string();
  // The last row at or before the cycle.
  auto after = std::upper_bound(
      stimulusRows_.begin(), stimulusRows_.end(), cycle_,
      [](std::uint64_t cycle, const StimulusRow& row) { return cycle < row.cycle; });
  if (after == stimulusRows_.begin())
    return stimulusDropped_ ? msg::kGdbStimulusNotKept : msg::kGdbNoStimulusRow;
  --after;
  return msg::gdbStimulusRow(stimulusFile_, after->line, after->cycle, cycle_);
}

// Two sources: at the frontier the pending row is set against the values in memory now, while for
// a cycle gone back to the recorded checks are shown, as their values were then.
std::string GdbServer::expectationLines() const {
  if (expectations_ == nullptr) return msg::kGdbNoExpectFile;
  std::string lines;
  if (cycle_ == frontier_) {
    // The loop's cycle: checked at its end, against what the variables hold then.
    const ScenarioRow* row = expectations_->pending();
    if (row == nullptr || row->cycle != cycle_ || machine_ == nullptr)
      return msg::gdbNoExpectations(cycle_);
    lines = msg::gdbExpectations(cycle_, expectationsFile_, row->line);
    for (const ScenarioCell& cell : row->cells) {
      const Variable& v = variables_[cell.variable];
      // Room for a 64-bit value: a variable's size must not exceed 8.
      unsigned char bytes[8] = {};
      const std::string value = machine_->read(v.address, bytes, v.size)
                                    ? expectedValueText(v, loadValue(v.type(), bytes), cell.text)
                                    : std::string("?");
      lines += msg::gdbExpectation(columnName(variables_, cell.variable), cell.text, value,
                                   msg::GdbCheck::notYet);
    }
    return lines;
  }
  const auto found = checks_.find(cycle_);
  if (found == checks_.end())
    return checksDroppedUpTo_ && cycle_ <= *checksDroppedUpTo_ ? msg::gdbChecksNotKept(cycle_)
                                                               : msg::gdbNoExpectations(cycle_);
  lines = msg::gdbExpectations(cycle_, expectationsFile_, found->second.line);
  for (const CheckedCell& cell : found->second.cells)
    lines += msg::gdbExpectation(cell.variable, cell.expected, cell.value,
                                 cell.held ? msg::GdbCheck::held : msg::GdbCheck::failed);
  return lines;
}

// Tells a client still connected the exit code as two hex digits, 3 becoming "W03", then answers
// it until it leaves or falls silent.
void GdbServer::finish(int exitCode) {
  if (!client_.open()) return;
  if (!sendPacket("W" + twoDigits(exitCode & 0xFF))) return;
  // The client may still ask: it learns that the run is over, until it goes.
  stopReply_ = "W" + twoDigits(exitCode & 0xFF);
  for (;;) {
    std::string bytes;
    // Taken anew in each round, so the ten seconds limit one silence and not the whole farewell.
    const auto before = std::chrono::steady_clock::now();
    if (!client_.receive(&bytes, kGoodbyeWait) || bytes.empty() ||
        std::chrono::steady_clock::now() - before >= kGoodbyeWait)
      break;
    bool gone = false;
    for (const char c : bytes) {
      const std::optional<gdb_remote::PacketEvent> event = reader_.feed(c);
      if (!event || event->kind != gdb_remote::PacketEvent::Kind::packet) continue;
      client_.send("+");
      const std::string& p = event->payload;
      if (p == "?") {
        sendPacket(stopReply_);
      } else if (p == "k" || p.rfind("vKill", 0) == 0 || p == "D") {
        if (p != "k") sendPacket("OK");
        gone = true;
      } else if (p.rfind("qSupported", 0) == 0 || p[0] == 'q' || p[0] == 'H') {
        // In the protocol an empty reply means that the request is not supported.
        sendPacket("");
      } else {
        sendPacket("E01");
      }
    }
    if (gone) break;
  }
  client_.close();
}

std::string GdbServer::targetDescription() { return kTargetDescription; }

unsigned GdbServer::registerCount() { return kRegisters; }

bool GdbServer::readRegister(unsigned number, std::uint32_t* value) {
  if (number >= kRegisters || machine_ == nullptr) return false;
  // At a fault the client sees the registers as the faulting instruction began, not as the machine
  // holds them now.
  if (fault_ && fault_->registersKnown) {
    *value = fault_->registers[number];
    return true;
  }
  return machine_->readRegister(number, value);
}

bool GdbServer::writeRegister(unsigned number, std::uint32_t value) {
  if (number >= kRegisters || machine_ == nullptr) return false;
  // Where the program takes a register's value is not known: the cycle is marked as changed.
  changed_ = true;
  // Both copies are written, or reading the register back during a fault would still give the old
  // value.
  if (fault_) fault_->registers[number] = value;
  return machine_->writeRegister(number, value);
}

bool GdbServer::readMemory(std::uint64_t address, std::size_t length, std::string* bytes) {
  // The range may end exactly at 4 GiB: address 0xFFFFFFF0 with length 16 passes.
  if (machine_ == nullptr || address > UINT32_MAX || address + length > std::uint64_t{1} << 32)
    return false;
  bytes->assign(length, '\0');
  const auto at = static_cast<std::uint32_t>(address);
  // The whole range is tried first, and the slow way byte by byte serves only when that fails.
  if (length == 0 || machine_->read(at, bytes->data(), length)) return true;
  // What can be read up to the first byte that cannot, as the protocol allows.
  std::size_t got = 0;
  while (got < length && machine_->read(at + static_cast<std::uint32_t>(got), &(*bytes)[got], 1))
    ++got;
  bytes->resize(got);
  return got > 0;
}

// Marks the cycle as changed when the write touches a traced variable, those being the first
// settings_.traced ones. Two ranges overlap when each starts before the other ends: one byte at
// 0x2101 touches a variable of 2 bytes at 0x2100.
bool GdbServer::writeMemory(std::uint64_t address, const std::string& bytes) {
  if (machine_ == nullptr || address + bytes.size() > std::uint64_t{1} << 32) return false;
  for (std::size_t i = 0; i < settings_.traced && i < variables_.size() && !bytes.empty(); ++i) {
    const Variable& v = variables_[i];
    if (address < std::uint64_t{v.address} + v.size && v.address < address + bytes.size())
      changed_ = true;
  }
  return machine_->write(static_cast<std::uint32_t>(address), bytes.data(), bytes.size());
}

bool GdbServer::insertPoint(gdb_remote::PointKind kind, std::uint64_t address,
                            std::uint64_t length) {
  if (address > UINT32_MAX) return false;
  const auto at = static_cast<std::uint32_t>(address);
  if (kind == gdb_remote::PointKind::software || kind == gdb_remote::PointKind::hardware) {
    // Both kinds are just an address to compare with, so the program's memory stays unchanged.
    // Setting the same one twice keeps a single entry.
    control_.breakpoints.insert(at & ~1u);
    return true;
  }
  if (length == 0 || length > UINT32_MAX) return false;
  DebugControl::Watchpoint w;
  w.address = at;
  w.length = static_cast<std::uint32_t>(length);
  // An access watchpoint is neither plain read nor plain write, so both flags become true.
  w.write = kind != gdb_remote::PointKind::read;
  w.read = kind != gdb_remote::PointKind::write;
  control_.watchpoints.push_back(w);
  return true;
}

bool GdbServer::removePoint(gdb_remote::PointKind kind, std::uint64_t address,
                            std::uint64_t length) {
  const auto at = static_cast<std::uint32_t>(address);
  if (kind == gdb_remote::PointKind::software || kind == gdb_remote::PointKind::hardware)
    return control_.breakpoints.erase(at & ~1u) == 1;
  const bool write = kind != gdb_remote::PointKind::read;
  const bool read = kind != gdb_remote::PointKind::write;
  for (auto i = control_.watchpoints.begin(); i != control_.watchpoints.end(); ++i) {
    // Address, length and both directions have to match. One entry is removed per call, and the
    // return follows at once because the erase invalidates the iterator.
    if (i->address == at && i->length == length && i->write == write && i->read == read) {
      control_.watchpoints.erase(i);
      return true;
    }
  }
  return false;
}

// "break-cycle 12" splits at the first space into verb and argument. Without a space the whole
// command is the verb and the argument is empty.
bool GdbServer::monitor(const std::string& command, std::string* output) {
  const std::size_t space = command.find(' ');
  const std::string verb = command.substr(0, space);
  const std::string argument =
      space == std::string::npos ? std::string() : command.substr(space + 1);
  std::uint64_t n = 0;
  if (verb == "cycle" && argument.empty()) {
    *output = msg::gdbCurrentCycle(cycle_);
    return true;
  }
  if (verb == "cycle" || verb == "break-cycle") {
    if (!parseCycle(argument, &n)) {
      *output = std::string(msg::kGdbUnknownMonitor) + "\n";
      return false;
    }
    if (verb == "break-cycle") {
      breakCycles_.insert(n);
      *output = msg::gdbBreakCycle(n);
      return true;
    }
    // The present cycle counts as well: the client is taken back to its start. runToCycle_ stays
    // unset here, so serve replies at once.
    if (n <= frontier_) {
      // A cycle the observers saw: run again to its start, without them.
      if (!goTo(n, 0)) {
        *output = std::string(msg::kGdbCannotGoBack) + "\n";
        return false;
      }
      stopReply_ = "T05thread:1;";
      return true;
    }
    // serve sees this on return, holds back the last reply and lets the machine run until that
    // cycle starts.
    runToCycle_ = n;
    return true;
  }
  if (verb == "expect" && argument.empty()) {
    *output = expectationLines();
    return true;
  }
  if ((verb == "inputs" || verb == "outputs") && argument.empty() && machine_ != nullptr) {
    *output = stimulusLine();
    for (std::size_t i = 0; i < variables_.size(); ++i) {
      const Variable& v = variables_[i];
      const bool input = v.direction == Direction::input || v.direction == Direction::inOut;
      // An inOut variable appears in both lists, a watched one in neither because of the test
      // below.
      const bool shown = verb == "inputs" ? input : v.direction != Direction::input;
      if (!shown || v.direction == Direction::watched) continue;
      unsigned char bytes[8] = {};
      // A variable that cannot be read is left out, and the others are still shown.
      if (!machine_->read(v.address, bytes, v.size)) continue;
      *output += msg::gdbVariableValue(columnName(variables_, i),
                                       decimalText(v.type(), loadValue(v.type(), bytes)));
    }
    return true;
  }
  *output = std::string(msg::kGdbUnknownMonitor) + "\n";
  return false;
}

}  // namespace vmmsim
