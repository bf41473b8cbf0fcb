/*
 * Drives answer() with packet payloads and checks the replies or the action, with no framing or
 * connection involved. FakeTarget stands behind it with plain fields, which the tests read to see
 * what a packet changed and set to change what is offered. only() unwraps the usual case of a
 * single reply, while resumes and monitor commands are examined as whole Answers. Within a test
 * the packets share one target, so their order matters.
 */
#include "gdb_remote/stub.h"

#include <gtest/gtest.h>

#include <map>

#include "gdb_remote/hex.h"
#include "gdb_remote/packet.h"

namespace gdb_remote {
namespace {

// Two registers and 16 bytes of memory at 0x100.
class FakeTarget : public Target {
 public:
  std::string targetDescription() override { return xml; }
  unsigned registerCount() override { return 2; }
  // The number needs no check here: answer() refuses one at or past registerCount() before it
  // calls.
  bool readRegister(unsigned number, std::uint32_t* value) override {
    *value = registers[number];
    return true;
  }
  bool writeRegister(unsigned number, std::uint32_t value) override {
    registers[number] = value;
    return true;
  }
  bool readMemory(std::uint64_t address, std::size_t length, std::string* bytes) override {
    // The range ends before 0x110, so two bytes at 0x10f are refused.
    if (address < 0x100 || address + length > 0x110) return false;
    *bytes = memory.substr(address - 0x100, length);
    return true;
  }
  bool writeMemory(std::uint64_t address, const std::string& bytes) override {
    if (address < 0x100 || address + bytes.size() > 0x110) return false;
    memory.replace(address - 0x100, bytes.size(), bytes);
    return true;
  }
  bool insertPoint(PointKind kind, std::uint64_t address, std::uint64_t) override {
    points[address] = kind;
    return true;
  }
  bool removePoint(PointKind, std::uint64_t address, std::uint64_t) override {
    // Succeeds only when a point was set at the address, so removing it twice fails the second
    // time.
    return points.erase(address) == 1;
  }
  bool monitor(const std::string& command, std::string* output) override {
    *output = "said " + command + "\n";
    return command != "bad";
  }
  std::string stopReply() override { return "S05"; }
  bool reversible() override { return canReverse; }

  // Longer than kMaxRead, so it takes more than one piece, and with '$' and '}' near the end, so a
  // piece has to be escaped.
  std::string xml = "<target>" + std::string(5000, 'x') + "$}</target>";
  // Four different bytes show the byte order in a reply.
  std::uint32_t registers[2] = {0x12345678, 0};
  std::string memory = std::string(16, '\0');
  std::map<std::uint64_t, PointKind> points;
  bool canReverse = false;
};

// The text of an answer that must be exactly one reply. Without any it returns an empty string, so
// the test goes on after the failed check.
std::string only(const Answer& a) {
  EXPECT_EQ(a.action, Answer::Action::reply);
  EXPECT_EQ(a.replies.size(), 1u);
  return a.replies.empty() ? std::string() : a.replies[0];
}

TEST(StubTest, MalformedPacketsGetAnErrorReply) {
  // Among these are a missing comma or length, data that does not match its length, a lone escape,
  // a register value too short, a point type past 4 and an address of 17 digits, which does not
  // fit 64 bits.
  const char* const malformed[] = {
      "m",
      "m100",
      "m100,",
      "mxyz,4",
      "m100,4,",
      "M100,2:0",
      "M100,2:zz00",
      "M100,1:0000",
      "X100,2:a",
      "X100,1:}",
      "p",
      "pzz",
      "P0",
      "P0=12",
      "P0=zzzzzzzz",
      "G00",
      "Z9,100,2",
      "Z0",
      "Z0,100",
      "z0,,2",
      "c100",
      "vCont;x",
      "qRcmd,6",
      "qXfer:features:read:target.xml",
      "qXfer:features:read:target.xml:zz,10",
      "m10000000000000000,1",
  };
  FakeTarget target;
  for (const char* packet : malformed) {
    const std::string reply = only(answer(packet, target));
    // Only the letter is compared, so the error numbers are not fixed by this test.
    EXPECT_EQ(reply.substr(0, 1), "E") << packet << " got " << reply;
  }
}

TEST(StubTest, UnknownPacketsGetTheEmptyReply) {
  FakeTarget target;
  // "bx" and "QStartNoAckMode" start with a letter that answer() knows and are turned down by what
  // follows it.
  for (const char* packet : {"", "qUnknown", "vMustReplyEmpty", "y", "bx", "QStartNoAckMode"})
    EXPECT_EQ(only(answer(packet, target)), "") << packet;
}

TEST(StubTest, RegistersAndMemory) {
  FakeTarget target;
  // 0x12345678 goes out lowest byte first, as 78563412.
  EXPECT_EQ(only(answer("g", target)), "7856341200000000");
  EXPECT_EQ(only(answer("P1=01000000", target)), "OK");
  EXPECT_EQ(target.registers[1], 1u);
  EXPECT_EQ(only(answer("p1", target)), "01000000");
  // There are two registers, so 2 is the first number past them.
  EXPECT_EQ(only(answer("p2", target)).substr(0, 1), "E");
  EXPECT_EQ(only(answer("G0000000002000000", target)), "OK");
  EXPECT_EQ(target.registers[1], 2u);

  EXPECT_EQ(only(answer("M100,2:abcd", target)), "OK");
  EXPECT_EQ(only(answer("m100,3", target)), "abcd00");
  EXPECT_EQ(only(answer("m10f,2", target)).substr(0, 1), "E");
  // Binary data with escaped bytes: '}', '#', '$' and '*' travel as '}' and the byte ^ 0x20.
  const std::string data("}\x5d}\x03}\x04}\x0a\x01", 9);
  // Nine bytes travel but the length says 5: four escaped pairs and one plain byte. 0x03 ^ 0x20,
  // for instance, is 0x23, '#'.
  EXPECT_EQ(only(answer("X104,5:" + data, target)), "OK");
  EXPECT_EQ(target.memory.substr(4, 5), std::string("}#$*\x01"));
  EXPECT_EQ(only(answer("X104,0:", target)), "OK");
}

TEST(StubTest, PointsAndResumes) {
  FakeTarget target;
  EXPECT_EQ(only(answer("Z0,104,2", target)), "OK");
  // What follows the ';' is cut off before the address and length are parsed.
  EXPECT_EQ(only(answer("Z2,108,4;X1,0", target)), "OK");
  EXPECT_EQ(target.points.at(0x108), PointKind::write);
  EXPECT_EQ(only(answer("z0,104,2", target)), "OK");
  EXPECT_EQ(only(answer("z0,104,2", target)).substr(0, 1), "E");

  struct Case {
    const char* packet;
    Answer::Action action;
    Resume resume;
  };
  // In "vCont;s:1;c" the first action decides, so the target steps.
  const Case cases[] = {
      {"c", Answer::Action::resume, Resume::proceed},
      {"s", Answer::Action::resume, Resume::step},
      {"vCont;c", Answer::Action::resume, Resume::proceed},
      {"vCont;s:1;c", Answer::Action::resume, Resume::step},
      {"bc", Answer::Action::resume, Resume::reverseProceed},
      {"bs", Answer::Action::resume, Resume::reverseStep},
      {"k", Answer::Action::kill, Resume::proceed},
      {"vKill;1", Answer::Action::kill, Resume::proceed},
      {"D", Answer::Action::detach, Resume::proceed},
  };
  for (const Case& c : cases) {
    const Answer a = answer(c.packet, target);
    EXPECT_EQ(a.action, c.action) << c.packet;
    // The resume field has a meaning only for this action; the other rows just fill it in.
    if (c.action == Answer::Action::resume) {
      EXPECT_EQ(a.resume, c.resume) << c.packet;
    }
  }
}

TEST(StubTest, TargetDescriptionInPieces) {
  FakeTarget target;
  std::string whole;
  // 0xffb is 4091, so the 5019 bytes arrive as 4091 with 'm' and 928 with 'l'.
  for (std::uint64_t offset = 0;;) {
    const std::string reply =
        only(answer("qXfer:features:read:target.xml:" + hexOfNumber(offset) + ",ffb", target));
    ASSERT_FALSE(reply.empty());
    std::string part;
    ASSERT_TRUE(unescapeBinary(reply.substr(1), &part));
    whole += part;
    // The offset moves on by the unescaped size, as the server counts bytes of the description and
    // not of the reply.
    offset += part.size();
    if (reply[0] == 'l') break;
    ASSERT_EQ(reply[0], 'm');
  }
  EXPECT_EQ(whole, target.xml);
  EXPECT_EQ(only(answer("qXfer:features:read:other.xml:0,10", target)).substr(0, 1), "E");
}

TEST(StubTest, QueriesAndMonitor) {
  FakeTarget target;
  const std::string supported = only(answer("qSupported:multiprocess+;swbreak+", target));
  for (const char* feature : {"PacketSize=4000", "qXfer:features:read+"})
    EXPECT_NE(supported.find(feature), std::string::npos) << feature;
  // Steps backwards are offered only by a target that serves them.
  EXPECT_EQ(supported.find("Reverse"), std::string::npos);
  target.canReverse = true;
  const std::string reversing = only(answer("qSupported", target));
  for (const char* feature : {"ReverseStep+", "ReverseContinue+"})
    EXPECT_NE(reversing.find(feature), std::string::npos) << feature;
  target.canReverse = false;
  EXPECT_EQ(only(answer("?", target)), "S05");
  EXPECT_EQ(only(answer("qAttached", target)), "1");
  EXPECT_EQ(only(answer("qC", target)), "QC1");
  EXPECT_EQ(only(answer("qfThreadInfo", target)), "m1");
  EXPECT_EQ(only(answer("qsThreadInfo", target)), "l");

  const Answer said = answer("qRcmd," + hexOfBytes("cycle"), target);
  // The console output comes first, the final result after it.
  ASSERT_EQ(said.replies.size(), 2u);
  EXPECT_EQ(said.replies[0], "O" + hexOfBytes("said cycle\n"));
  EXPECT_EQ(said.replies[1], "OK");
  // Looks at the last reply, since a failed command sends its error text ahead of the code.
  EXPECT_EQ(answer("qRcmd," + hexOfBytes("bad"), target).replies.back().substr(0, 1), "E");
}

}  // namespace
}  // namespace gdb_remote
