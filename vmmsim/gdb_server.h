#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "cycle_observer.h"
#include "gdb_remote/connection.h"
#include "gdb_remote/packet.h"
#include "gdb_remote/stub.h"
#include "machine.h"
#include "variable.h"

namespace vmmsim {

// When the server stops the target for its client.
struct GdbSettings {
  gdb_remote::ListenAddress address;
  std::uint64_t firstCycle = 0;  // stops at its start
  bool onFault = false;          // runs without stopping; serves the client at a fault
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

  LoopAction runCycle(std::uint64_t cycle, Machine& machine, CycleOutcome* outcome) override;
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
  std::string stopReply() override { return stopReply_; }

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
  std::uint64_t cycle_ = 0;
  std::set<std::uint64_t> breakCycles_;
  std::optional<std::uint64_t> runToCycle_;  // monitor cycle N, answered on reaching it
  std::optional<Fault> fault_;               // the target stopped at it
  bool faultAnnounced_ = false;
  std::string stopReply_ = "S05";
  std::string failure_;
};

}  // namespace vmmsim
