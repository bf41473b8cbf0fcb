#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace gdb_remote {

// The longest payload accepted from a client, and announced to it as PacketSize: a longer packet
// is dropped as it arrives, so that no client can make the server hold more.
inline constexpr std::size_t kMaxPayload = 16384;

// The modulo-256 sum of the payload's bytes, as a packet's trailer carries it.
std::uint8_t checksumOf(const std::string& payload);

// A reply as sent: "$", the payload (binary data in it escaped by the caller), runs of a repeated
// character shortened when `runLength`, "#" and the checksum.
std::string framePacket(const std::string& payload, bool runLength);

// Binary data (the X packet's, qXfer replies') with the bytes the protocol reserves escaped.
std::string escapeBinary(const std::string& bytes);
// The data back; false when it ends in a lone escape.
bool unescapeBinary(const std::string& escaped, std::string* bytes);

// What the client's bytes amount to, one event at a time.
struct PacketEvent {
  enum class Kind {
    packet,       // a whole packet with the right checksum: `payload` holds it as sent
    interrupt,    // Ctrl-C (0x03) between packets
    ack,          // '+'
    nack,         // '-': the last reply is to be sent again
    badChecksum,  // a packet whose checksum does not match: the client sends it again
    tooLong,      // a packet past kMaxPayload, dropped
  };
  Kind kind = Kind::packet;
  std::string payload;
};

// Cuts the client's byte stream into events. Bytes outside a packet other than the ones above are
// ignored, as the protocol says.
class PacketReader {
 public:
  std::optional<PacketEvent> feed(char byte);

 private:
  enum class State { idle, payload, checksum1, checksum2 };
  State state_ = State::idle;
  std::string payload_;
  bool overflow_ = false;
  int checksum_ = 0;
};

}  // namespace gdb_remote
