#include "gdb_remote/packet.h"

#include "gdb_remote/hex.h"

namespace gdb_remote {

namespace {

constexpr char kEscape = '}';

bool reserved(char c) { return c == '$' || c == '#' || c == '}' || c == '*'; }

// A run of `count` characters after the first as the run-length encoding writes it: '*' and the
// count plus 29, which must be printable and neither '#' nor '$' (35 and 36: runs of 6 and 7).
std::string runOf(char c, std::size_t count) {
  std::string result(1, c);
  while (count > 0) {
    std::size_t n = count > 97 ? 97 : count;
    if (n == 6 || n == 7) n = 5;
    if (n == 96) n = 95;  // the count would read as an escape
    if (n < 3) {
      result.append(n, c);
    } else {
      result += '*';
      result += static_cast<char>(n + 29);
    }
    count -= n;
    if (count > 0) {
      // The next piece starts a run of its own.
      result += c;
      --count;
    }
  }
  return result;
}

}  // namespace

std::uint8_t checksumOf(const std::string& payload) {
  unsigned sum = 0;
  for (const char c : payload) sum += static_cast<unsigned char>(c);
  return static_cast<std::uint8_t>(sum & 0xFF);
}

std::string escapeBinary(const std::string& bytes) {
  std::string result;
  result.reserve(bytes.size());
  for (const char c : bytes) {
    if (reserved(c)) {
      result += kEscape;
      result += static_cast<char>(c ^ 0x20);
    } else {
      result += c;
    }
  }
  return result;
}

bool unescapeBinary(const std::string& escaped, std::string* bytes) {
  bytes->clear();
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != kEscape) {
      *bytes += escaped[i];
      continue;
    }
    if (++i == escaped.size()) return false;
    *bytes += static_cast<char>(escaped[i] ^ 0x20);
  }
  return true;
}

std::string framePacket(const std::string& payload, bool runLength) {
  // Only binary data is escaped, by the caller: a text reply holds no reserved character.
  const std::string& escaped = payload;
  std::string body;
  if (runLength) {
    for (std::size_t i = 0; i < escaped.size();) {
      std::size_t j = i + 1;
      // An escaped character is two bytes: a run never starts inside one.
      if (escaped[i] != kEscape)
        while (j < escaped.size() && escaped[j] == escaped[i]) ++j;
      if (escaped[i] == kEscape) {
        body.append(escaped, i, 2);
        i += 2;
        continue;
      }
      body += runOf(escaped[i], j - i - 1);
      i = j;
    }
  } else {
    body = escaped;
  }
  const std::uint8_t sum = checksumOf(body);
  std::string frame = "$" + body + "#";
  frame += hexDigit(sum >> 4);
  frame += hexDigit(sum & 0xF);
  return frame;
}

std::optional<PacketEvent> PacketReader::feed(char byte) {
  switch (state_) {
    case State::idle:
      if (byte == '$') {
        state_ = State::payload;
        payload_.clear();
        overflow_ = false;
        return std::nullopt;
      }
      if (byte == '\x03') return PacketEvent{PacketEvent::Kind::interrupt, {}};
      if (byte == '+') return PacketEvent{PacketEvent::Kind::ack, {}};
      if (byte == '-') return PacketEvent{PacketEvent::Kind::nack, {}};
      return std::nullopt;
    case State::payload:
      if (byte == '#') {
        state_ = State::checksum1;
        return std::nullopt;
      }
      if (payload_.size() >= kMaxPayload) {
        overflow_ = true;
        payload_.clear();
        payload_.shrink_to_fit();
      }
      if (!overflow_) payload_ += byte;
      return std::nullopt;
    case State::checksum1: {
      const int digit = hexValue(byte);
      checksum_ = digit < 0 ? -1 : digit << 4;
      state_ = State::checksum2;
      return std::nullopt;
    }
    case State::checksum2: {
      state_ = State::idle;
      const int digit = hexValue(byte);
      if (overflow_) return PacketEvent{PacketEvent::Kind::tooLong, {}};
      if (checksum_ < 0 || digit < 0 || (checksum_ | digit) != checksumOf(payload_))
        return PacketEvent{PacketEvent::Kind::badChecksum, {}};
      PacketEvent event{PacketEvent::Kind::packet, std::move(payload_)};
      payload_.clear();
      return event;
    }
  }
  return std::nullopt;
}

}  // namespace gdb_remote
