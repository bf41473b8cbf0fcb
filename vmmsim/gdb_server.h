#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cycle_history.h"
#include "cycle_observer.h"
#include "expectation_check.h"
#include "gdb_remote/connection.h"
#include "gdb_remote/packet.h"
#include "gdb_remote/stub.h"
#include "machine.h"
#include "stimulus_feed.h"
#include "variable.h"

namespace vmmsim {

// When the server stops the target for its client.
struct GdbSettings {
  gdb_remote::ListenAddress address;
  std::uint64_t firstCycle = 0;  // stops at its start
  bool onFault = false;          // runs without stopping; serves the client at a fault
  std::size_t historyBytes = std::size_t{64} << 20;  // the cycles' starts kept for going back
  std::size_t traced = 0;                            // the first variables, which the trace shows
};

// The debugger's server: runs the cycles in the loop's place, stopping them for its one client.
// Cycles before the first stop run as without it, on a machine without its hooks.
class GdbServer : public CycleRunner, private gdb_remote::Target {
 public:
  // `say` prints a whole line on the run's messages at once.
  GdbServer(GdbSettings settings, const Variables& variables,
            std::function<void(const std::string&)> say);
  ~GdbServer() override;

  // Listens, before the run; false with the message.
  bool listen(std::string* error);
  // The fault line, printed before the server waits at a fault, so that the user sees why.
  void announceFaultWith(std::function<void(const CycleFault&)> announce) {
    announce_ = std::move(announce);
  }
  bool faultAnnounced() const { return faultAnnounced_; }

  // What monitor inputs, outputs and expect show of the scenario files, named as messages name
  // them.
  void showStimulus(StimulusFeed& feed, std::string file);
  void showExpectations(ExpectationCheck& check, std::string file);
  // Whether the client wrote a traced variable, or a register, in the cycle the loop is at (or in
  // one gone back to since): the trace marks the cycle.
  bool changedByClient() const { return changed_; }

  LoopAction runCycle(std::uint64_t cycle, Machine& machine, CycleOutcome* outcome) override;
  LoopAction afterCycle(const CycleSnapshot& snapshot) override;
  std::string failure() const override { return failure_; }
  // The run's end with vmmsim's exit code, told to a client still there.
  void finish(int exitCode);

 private:
  enum class Mode { untilFirstStop, stepping, continuing, detached, ended };
  enum class Served { resumed, killed, detached, lost };

  bool accept();
  Served serve();
  Served stopAndServe(const std::string& reply);
  bool sendPacket(const std::string& payload);
  bool pollInterrupt();
  std::string stopReplyOf(DebugStop why) const;

  // Going back: the cycles' starts, and runs again from them without the observers.
  void recordStart(std::uint64_t cycle, Machine& machine);
  bool putVariables(std::uint64_t cycle);
  bool goTo(std::uint64_t cycle, std::uint64_t at);
  std::optional<std::uint64_t> cycleLength(std::uint64_t cycle);
  // The point hit last in the cycle before instruction `limit` (its end without).
  struct Hit {
    std::uint64_t at = 0;
    DebugStop why = DebugStop::none;
    std::uint32_t watchAddress = 0;
    bool watchWrite = false;
  };
  bool lastHit(std::uint64_t cycle, std::optional<std::uint64_t> limit, std::optional<Hit>* hit);
  std::string stepBack();
  std::string continueBack();

  // gdb_remote::Target
  std::string targetDescription() override;
  unsigned registerCount() override;
  bool readRegister(unsigned number, std::uint32_t* value) override;
  bool writeRegister(unsigned number, std::uint32_t value) override;
  bool readMemory(std::uint64_t address, std::size_t length, std::string* bytes) override;
  bool writeMemory(std::uint64_t address, const std::string& bytes) override;
  bool insertPoint(gdb_remote::PointKind kind, std::uint64_t address,
                   std::uint64_t length) override;
  bool removePoint(gdb_remote::PointKind kind, std::uint64_t address,
                   std::uint64_t length) override;
  bool monitor(const std::string& command, std::string* output) override;
  std::string stimulusLine() const;
  std::string expectationLines() const;
  std::string stopReply() override { return stopReply_; }
  bool reversible() override { return !settings_.onFault; }

  GdbSettings settings_;
  const Variables& variables_;
  std::function<void(const std::string&)> say_;
  std::function<void(const CycleFault&)> announce_;
  gdb_remote::Listener listener_;
  gdb_remote::Connection client_;
  gdb_remote::PacketReader reader_;
  std::string received_;   // bytes not yet fed to the reader
  std::string lastReply_;  // sent again on a '-'
  DebugControl control_;
  Machine* machine_ = nullptr;
  bool debugging_ = false;
  Mode mode_ = Mode::untilFirstStop;
  std::uint64_t cycle_ = 0;     // the target's
  std::uint64_t frontier_ = 0;  // the loop's: the cycles before it the observers have seen
  CycleHistory history_;
  bool recording_ = true;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> mapped_;  // address and size
  std::vector<unsigned char> memoryBuffer_;
  std::vector<unsigned char> variableBuffer_;
  std::set<std::uint64_t> breakCycles_;
  std::optional<std::uint64_t> runToCycle_;  // monitor cycle N, answered on reaching it
  std::optional<Fault> fault_;               // the target stopped at it
  bool faultAnnounced_ = false;
  std::string stopReply_ = "S05";
  std::string failure_;
  bool changed_ = false;
  // The scenario as the loop went through it, for the cycles gone back to.
  struct StimulusRow {
    std::uint64_t cycle = 0;
    std::uint32_t line = 0;
  };
  std::string stimulusFile_;
  std::deque<StimulusRow> stimulusRows_;  // the latest, in rising cycles
  bool stimulusDropped_ = false;
  const ExpectationCheck* expectations_ = nullptr;
  std::string expectationsFile_;
  struct Checks {
    std::uint32_t line = 0;
    std::vector<CheckedCell> cells;
  };
  std::map<std::uint64_t, Checks> checks_;  // the latest
  std::optional<std::uint64_t> checksDroppedUpTo_;
};

}  // namespace vmmsim
