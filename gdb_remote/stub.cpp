/*
 * Turns one packet's payload into an Answer. answer() picks a handler by the first character; the
 * handler parses the arguments, calls the Target and makes its refusal an error reply. Nothing is
 * kept here between calls, so an answer depends on the payload and the target alone. Resuming,
 * killing and detaching are not carried out here: they go back to the caller as an action without
 * replies. Replies are bare payloads, still to be framed.
 */
#include "gdb_remote/stub.h"

#include "gdb_remote/hex.h"
#include "gdb_remote/packet.h"

namespace gdb_remote {

namespace {

// The errors as the protocol has them, by what went wrong.
const char* const kMalformed = "E01";
// The packet was well formed, but the target declined it or has no register of that number.
const char* const kRefused = "E02";

Answer reply(std::string text) {
  Answer a;
  a.replies.push_back(std::move(text));
  return a;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "ADDR,LENGTH" and what follows after `end`, if anything.
bool addressAndLength(const std::string& text, char end, std::uint64_t* address,
                      std::uint64_t* length, std::string* rest) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  // The first `end` after the comma closes the length, so binary data behind it may hold more of
  // them. With `end` 0 the length runs to the end of the text, and "100,4," fails because "4," is
  // no number.
  const std::size_t stop = end == 0 ? text.size() : text.find(end, comma);
  if (stop == std::string::npos) return false;
  if (!parseHex(text.substr(0, comma), address) ||
      !parseHex(text.substr(comma + 1, stop - comma - 1), length))
    return false;
  if (rest != nullptr) *rest = stop < text.size() ? text.substr(stop + 1) : std::string();
  return true;
}

Answer readMemory(const std::string& arguments, Target& target) {
  std::uint64_t address = 0;
  std::uint64_t length = 0;
  if (!addressAndLength(arguments, 0, &address, &length, nullptr)) return reply(kMalformed);
  // A longer request gets a shorter answer, not an error. 4096 bytes make 8192 hex digits, half of
  // kMaxPayload.
  if (length > kMaxRead) length = kMaxRead;
  std::string bytes;
  if (!target.readMemory(address, static_cast<std::size_t>(length), &bytes)) return reply(kRefused);
  return reply(hexOfBytes(bytes));
}

// M (hex data) and X (binary data), whose length must match the data.
Answer writeMemory(const std::string& arguments, bool binary, Target& target) {
  std::uint64_t address = 0;
  std::uint64_t length = 0;
  std::string data;
  std::string bytes;
  if (!addressAndLength(arguments, ':', &address, &length, &data)) return reply(kMalformed);
  if (binary ? !unescapeBinary(data, &bytes) : !bytesOfHex(data, &bytes)) return reply(kMalformed);
  // The length counts decoded bytes: an escaped pair in X data is one byte.
  if (bytes.size() != length) return reply(kMalformed);
  // An empty write succeeds without asking the target; gdb sends one to find out whether X is
  // supported.
  if (length == 0) return reply("OK");
  return reply(target.writeMemory(address, bytes) ? "OK" : kRefused);
}

Answer allRegisters(Target& target) {
  std::string text;
  // Registers follow each other in number order, eight digits each, with no separator. A single
  // failed read therefore refuses the whole reply, as a gap would shift the rest.
  for (unsigned n = 0; n < target.registerCount(); ++n) {
    std::uint32_t value = 0;
    if (!target.readRegister(n, &value)) return reply(kRefused);
    text += hexOfWord(value);
  }
  return reply(text);
}

Answer writeAllRegisters(const std::string& hex, Target& target) {
  // Checked before the first write, so a packet made for another number of registers changes
  // nothing. The product is taken in size_t.
  if (hex.size() != 8 * std::size_t{target.registerCount()}) return reply(kMalformed);
  for (unsigned n = 0; n < target.registerCount(); ++n) {
    std::uint32_t value = 0;
    if (!wordOfHex(hex.substr(8 * n, 8), &value)) return reply(kMalformed);
    if (!target.writeRegister(n, value)) return reply(kRefused);
  }
  return reply("OK");
}

Answer oneRegister(const std::string& arguments, Target& target) {
  std::uint64_t number = 0;
  if (!parseHex(arguments, &number)) return reply(kMalformed);
  std::uint32_t value = 0;
  // The number is compared in 64 bits before it is narrowed; otherwise 100000000 (hex) could pass
  // for register 0.
  if (number >= target.registerCount() ||
      !target.readRegister(static_cast<unsigned>(number), &value))
    return reply(kRefused);
  return reply(hexOfWord(value));
}

Answer writeOneRegister(const std::string& arguments, Target& target) {
  const std::size_t equals = arguments.find('=');
  std::uint64_t number = 0;
  std::uint32_t value = 0;
  if (equals == std::string::npos || !parseHex(arguments.substr(0, equals), &number) ||
      !wordOfHex(arguments.substr(equals + 1), &value))
    return reply(kMalformed);
  if (number >= target.registerCount() ||
      !target.writeRegister(static_cast<unsigned>(number), value))
    return reply(kRefused);
  return reply("OK");
}

// Z and z: "TYPE,ADDR,KIND", conditions after ';' ignored.
Answer point(const std::string& arguments, bool insert, Target& target) {
  // The type digit is cast straight to PointKind, so this range and the enum's values must stay in
  // step.
  if (arguments.size() < 2 || arguments[1] != ',' || arguments[0] < '0' || arguments[0] > '4')
    return reply(kMalformed);
  const auto kind = static_cast<PointKind>(arguments[0] - '0');
  std::string rest = arguments.substr(2);
  // "108,4;X1,0" becomes "108,4"; without a ';' the whole text stays.
  rest = rest.substr(0, rest.find(';'));
  std::uint64_t address = 0;
  std::uint64_t length = 0;
  if (!addressAndLength(rest, 0, &address, &length, nullptr)) return reply(kMalformed);
  const bool done = insert ? target.insertPoint(kind, address, length)
                           : target.removePoint(kind, address, length);
  return reply(done ? "OK" : kRefused);
}

// qXfer:features:read:ANNEX:OFFSET,LENGTH
Answer features(const std::string& arguments, Target& target) {
  const std::size_t colon = arguments.find(':');
  if (colon == std::string::npos) return reply(kMalformed);
  if (arguments.substr(0, colon) != "target.xml") return reply("E00");
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  if (!addressAndLength(arguments.substr(colon + 1), 0, &offset, &length, nullptr))
    return reply(kMalformed);
  const std::string xml = target.targetDescription();
  if (length > kMaxRead) length = kMaxRead;
  // An offset at or past the end gets an empty last piece. The check also keeps substr from
  // throwing.
  if (offset >= xml.size()) return reply("l");
  const std::string part =
      xml.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
  // A 5000-byte description read 4096 bytes at a time gives "m" with 4096 bytes, then "l" with the
  // other 904.
  const bool last = offset + part.size() >= xml.size();
  // Escaping comes after the cut, so offsets count the description's own bytes and no piece ends
  // inside an escaped pair.
  return reply((last ? "l" : "m") + escapeBinary(part));
}

Answer monitor(const std::string& hex, Target& target) {
  std::string command;
  if (!bytesOfHex(hex, &command)) return reply(kMalformed);
  std::string output;
  // The output is sent whether or not the command succeeded, since on failure it holds the text of
  // the error.
  const bool done = target.monitor(command, &output);
  Answer a;
  // Console output goes in O packets, the final reply after it.
  if (!output.empty()) a.replies.push_back("O" + hexOfBytes(output));
  a.replies.push_back(done ? "OK" : "E03");
  return a;
}

Answer act(Answer::Action action, Resume resume = Resume::proceed) {
  Answer a;
  a.action = action;
  a.resume = resume;
  return a;
}

// vCont;ACTION[:THREAD]...: the one thread does what the first action says.
Answer vCont(const std::string& arguments) {
  // The arguments still begin with the ';' that answer() leaves in place. A lone ';' gives no
  // action and is malformed.
  if (arguments.empty() || arguments[0] != ';') return reply(kMalformed);
  const char what = arguments.size() > 1 ? arguments[1] : 0;
  if (what == 'c' || what == 'C') return act(Answer::Action::resume, Resume::proceed);
  if (what == 's' || what == 'S') return act(Answer::Action::resume, Resume::step);
  return reply(kMalformed);
}

Answer query(const std::string& payload, Target& target) {
  // Matched by prefix, because the client's own features follow the name. PacketSize is in hex:
  // 16384 is sent as 4000.
  if (startsWith(payload, "qSupported"))
    return reply("PacketSize=" + hexOfNumber(kMaxPayload) +
                 ";qXfer:features:read+;vContSupported+" +
                 (target.reversible() ? ";ReverseStep+;ReverseContinue+" : ""));
  if (startsWith(payload, "qXfer:features:read:"))
    return features(payload.substr(sizeof "qXfer:features:read:" - 1), target);
  if (payload == "qAttached" || startsWith(payload, "qAttached:")) return reply("1");
  // The client is shown one thread, number 1: qC names it, the first thread list holds it and the
  // next one ends the list.
  if (payload == "qC") return reply("QC1");
  if (payload == "qfThreadInfo") return reply("m1");
  if (payload == "qsThreadInfo") return reply("l");
  if (startsWith(payload, "qRcmd,")) return monitor(payload.substr(6), target);
  if (payload == "qSymbol::") return reply("OK");
  return reply("");
}

}  // namespace

Answer answer(const std::string& payload, Target& target) {
  // Answered first because substr(1) throws on an empty string.
  if (payload.empty()) return reply("");
  const std::string arguments = payload.substr(1);
  switch (payload[0]) {
    case '?':
      return reply(target.stopReply());
    case '!':
      return reply("OK");
    case 'g':
      return allRegisters(target);
    case 'G':
      return writeAllRegisters(arguments, target);
    case 'p':
      return oneRegister(arguments, target);
    case 'P':
      return writeOneRegister(arguments, target);
    case 'm':
      return readMemory(arguments, target);
    case 'M':
      return writeMemory(arguments, false, target);
    case 'X':
      return writeMemory(arguments, true, target);
    case 'Z':
    case 'z':
      return point(arguments, payload[0] == 'Z', target);
    case 'c':
      // Continuing from another address is not offered: the cycle starts where it starts.
      return arguments.empty() ? act(Answer::Action::resume, Resume::proceed) : reply(kMalformed);
    case 's':
      return arguments.empty() ? act(Answer::Action::resume, Resume::step) : reply(kMalformed);
    case 'b':
      if (arguments == "c") return act(Answer::Action::resume, Resume::reverseProceed);
      if (arguments == "s") return act(Answer::Action::resume, Resume::reverseStep);
      return reply("");
    case 'k':
      return act(Answer::Action::kill);
    case 'D':
      return act(Answer::Action::detach);
    // With a single thread, selecting one (H) or asking whether it is alive (T) succeeds whatever
    // the id.
    case 'H':
    case 'T':
      return reply("OK");
    case 'q':
    case 'Q':
      return query(payload, target);
    case 'v':
      if (arguments == "Cont?") return reply("vCont;c;C;s;S");
      // Skips "Cont" but keeps the ';', which vCont() checks for.
      if (startsWith(arguments, "Cont;")) return vCont(arguments.substr(4));
      if (startsWith(arguments, "Kill")) return act(Answer::Action::kill);
      return reply("");
    default:
      return reply("");
  }
}

}  // namespace gdb_remote
