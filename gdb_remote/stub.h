#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gdb_remote {

// Breakpoints and watchpoints by the Z packet's type.
enum class PointKind { software = 0, hardware = 1, write = 2, read = 3, access = 4 };

// What the server serves from: registers as the target description numbers them, memory, and
// the points. Each call that can fail returns false, which the client gets as an error reply.
class Target {
 public:
  virtual ~Target() = default;
  virtual std::string targetDescription() = 0;  // the XML of target.xml
  virtual unsigned registerCount() = 0;
  virtual bool readRegister(unsigned number, std::uint32_t* value) = 0;
  virtual bool writeRegister(unsigned number, std::uint32_t value) = 0;
  virtual bool readMemory(std::uint64_t address, std::size_t length, std::string* bytes) = 0;
  virtual bool writeMemory(std::uint64_t address, const std::string& bytes) = 0;
  virtual bool insertPoint(PointKind kind, std::uint64_t address, std::uint64_t length) = 0;
  virtual bool removePoint(PointKind kind, std::uint64_t address, std::uint64_t length) = 0;
  // The text of a monitor command, or false with the text of its error.
  virtual bool monitor(const std::string& command, std::string* output) = 0;
  virtual std::string stopReply() = 0;  // why the target is stopped, as '?' is answered
  // Serves bs and bc, so qSupported offers them.
  virtual bool reversible() { return false; }
};

// How the client wants the target to go on.
enum class Resume { proceed, step, reverseProceed, reverseStep };

// The server's answer to one packet: replies to send, or an action for the server's owner, who
// sends the stop reply once the target stops again.
struct Answer {
  enum class Action { reply, resume, kill, detach };
  Action action = Action::reply;
  std::vector<std::string> replies;  // payloads, in order
  Resume resume = Resume::proceed;
};

// The largest reply to m and qXfer, which bounds what one request makes the server read.
inline constexpr std::size_t kMaxRead = 4096;

// Answers one packet's payload. Anything it does not know gets the empty reply, which tells the
// client so; a malformed packet gets an error reply.
Answer answer(const std::string& payload, Target& target);

}  // namespace gdb_remote
