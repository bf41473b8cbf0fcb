/*
 * Checks packets in both directions. For replies, framePacket's output goes through expanded(), a
 * small decoder written here, and must come back as the payload it was made from. For the client's
 * bytes, eventsOf() feeds a PacketReader one byte at a time and the tests compare the events that
 * come out. The escaping of binary data is checked by a round trip of its own, since framePacket
 * leaves it to the caller.
 */
#include "gdb_remote/packet.h"

#include <gtest/gtest.h>

#include <vector>

namespace gdb_remote {
namespace {

// Each call starts a new reader, so no state carries over from one case to the next.
std::vector<PacketEvent> eventsOf(const std::string& bytes) {
  PacketReader reader;
  std::vector<PacketEvent> events;
  for (const char c : bytes)
    if (auto event = reader.feed(c)) events.push_back(*event);
  return events;
}

// What the client's side makes of a frame: the run-length encoding expanded, the checksum checked.
std::string expanded(const std::string& frame) {
  EXPECT_EQ(frame.front(), '$');
  const std::size_t hash = frame.rfind('#');
  // The checksum covers the body as sent, with its runs still shortened, so it is checked before
  // they are expanded.
  const std::string body = frame.substr(1, hash - 1);
  EXPECT_EQ(frame.substr(hash + 1), [&] {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", checksumOf(body));
    return std::string(digits);
  }());
  std::string result;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '*') {
      // The byte after '*' less 29 is how many more copies of the last character follow: a space
      // (32) adds three.
      result.append(static_cast<std::size_t>(body[i + 1] - 29), result.back());
      ++i;
    } else {
      result += body[i];
    }
  }
  return result;
}

TEST(PacketTest, ChecksumIsTheSumModulo256) {
  EXPECT_EQ(checksumOf(""), 0);
  EXPECT_EQ(checksumOf("OK"), 0x9a);
  // Three times 255 is 765, or 0x2fd, of which the low byte stays.
  EXPECT_EQ(checksumOf(std::string(3, '\xff')), 0xfd);
  EXPECT_EQ(framePacket("OK", false), "$OK#9a");
}

TEST(PacketTest, RunLengthRepliesExpandToThePayload) {
  // Runs of every length around the counts that may not be written ('#', '$') and the longest.
  for (std::size_t n = 1; n < 300; ++n) {
    const std::string payload = "a" + std::string(n, '0') + "b";
    const std::string frame = framePacket(payload, true);
    EXPECT_EQ(expanded(frame), payload) << n;
    const std::string body = frame.substr(1, frame.rfind('#') - 1);
    EXPECT_EQ(body.find_first_of("#$"), std::string::npos) << n;
    // Runs of up to three zeros are written out in full, so the smallest n save nothing.
    if (n > 8) {
      EXPECT_LT(body.size(), payload.size()) << n;
    }
  }
}

TEST(PacketTest, EscapesTheReservedBytesOfBinaryData) {
  // The length is given because the data holds a zero byte, which would end a plain literal.
  const std::string bytes("a$b#c}d*e\0\x7d\xff", 12);
  const std::string escaped = escapeBinary(bytes);
  // '}' is left out of the search: it stands in the escaped text as the escape itself.
  EXPECT_EQ(escaped.find_first_of("$#*"), std::string::npos);
  std::string back;
  ASSERT_TRUE(unescapeBinary(escaped, &back));
  EXPECT_EQ(back, bytes);
  EXPECT_FALSE(unescapeBinary("ab}", &back));
}

TEST(PacketTest, ReaderCutsTheStreamIntoEvents) {
  using Kind = PacketEvent::Kind;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Kind> kinds;
    std::string firstPayload;
  };
  const Case cases[] = {
      {"a packet", "$g#67", {Kind::packet}, "g"},
      {"acks and a packet", "+$?#3f-", {Kind::ack, Kind::packet, Kind::nack}, "?"},
      {"interrupt between packets", "\x03$c#63", {Kind::interrupt, Kind::packet}, ""},
      {"0x03 inside a packet is data",
       framePacket("X0,1:\x03", false),
       {Kind::packet},
       "X0,1:\x03"},
      {"wrong checksum", "$g#00$g#67", {Kind::badChecksum, Kind::packet}, ""},
      {"checksum not hex", "$g#zz", {Kind::badChecksum}, ""},
      {"upper-case checksum", "$OK#9A", {Kind::packet}, "OK"},
      {"noise before a packet", "xyz$g#67", {Kind::packet}, "g"},
      {"empty packet", "$#00", {Kind::packet}, ""},
  };
  for (const Case& c : cases) {
    const std::vector<PacketEvent> events = eventsOf(c.bytes);
    ASSERT_EQ(events.size(), c.kinds.size()) << c.name;
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].kind, c.kinds[i]) << c.name;
    // An empty firstPayload means that only the kinds are compared.
    if (!c.firstPayload.empty()) {
      for (const PacketEvent& e : events)
        if (e.kind == Kind::packet) {
          EXPECT_EQ(e.payload, c.firstPayload) << c.name;
          break;
        }
    }
  }
}

TEST(PacketTest, PacketPastTheBoundIsDroppedAndTheNextOneRead) {
  const std::string big(kMaxPayload + 1, 'a');
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", checksumOf(big));
  // The checksum is right, so the length alone is at fault. The reader still follows the long
  // packet to its '#' and two digits, which is how it finds the start of the next one.
  const std::vector<PacketEvent> events = eventsOf("$" + big + "#" + digits + "$g#67");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, PacketEvent::Kind::tooLong);
  EXPECT_EQ(events[1].kind, PacketEvent::Kind::packet);
  EXPECT_EQ(events[1].payload, "g");
  // The longest one allowed arrives whole.
  const std::string longest(kMaxPayload, 'b');
  std::snprintf(digits, sizeof digits, "%02x", checksumOf(longest));
  const std::vector<PacketEvent> kept = eventsOf("$" + longest + "#" + digits);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].payload, longest);
}

}  // namespace
}  // namespace gdb_remote
