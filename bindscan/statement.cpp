/*
 * Checks one candidate line and records it under its direction. The line is first split into its
 * texts, which are then looked up or measured one after the other, so that a single line can bring
 * several faults. A fault is printed at once and raises the caller's flag, which is never lowered
 * here and so holds over a whole run. Faults in type, index or subindex do not stop the statement
 * from being counted; a failed match or an undefined direction does.
 */
#include "statement.h"

#include <cstdint>
#include <limits>

#include "console.h"
#include "mapping_list.h"
#include "messages.h"
#include "statement_pattern.h"

namespace {

// The limit messages spell out this number as well, so the two have to change together.
constexpr int kLimitPerDirection = 16;
constexpr std::int32_t kMaxSubindex = 254;

struct TypeWord {
  const char* word;
  const char* lengthCode;
};

constexpr TypeWord kTypeWords[] = {
    {"UINT", "20"}, {"INT", "20"}, {"U32", "20"}, {"S32", "20"}, {"U16", "10"},
    {"S16", "10"},  {"U08", "08"}, {"S08", "08"}, {"U64", "40"}, {"S64", "40"},
};

struct DirectionWord {
  const char* word;
  Direction direction;
};

// Compared exactly, case included: a spelling not listed, such as "inOut" or "INPUT", is
// undefined.
constexpr DirectionWord kDirectionWords[] = {
    {"input", Direction::input},   {"Input", Direction::input},  {"output", Direction::output},
    {"Output", Direction::output}, {"inout", Direction::inOut},  {"Inout", Direction::inOut},
    {"InOut", Direction::inOut},
};

// The default would take undefined too, but processMapStatement returns before it gets here with
// that value.
const char* limitMessageOf(Direction direction) {
  switch (direction) {
    case Direction::input:
      return msg::kLimitInput;
    case Direction::output:
      return msg::kLimitOutput;
    default:
      return msg::kLimitInOut;
  }
}

}  // namespace

std::string lengthCodeOf(const std::string& typeText) {
  for (const TypeWord& type : kTypeWords) {
    if (typeText == type.word) return type.lengthCode;
  }
  // No entry has an empty code, so empty is free to mean an undefined type.
  return "";
}

Direction directionOf(const std::string& directionText) {
  for (const DirectionWord& direction : kDirectionWords) {
    if (directionText == direction.word) return direction.direction;
  }
  return Direction::undefined;
}

std::int32_t subindexValueOf(const std::string& subindexText) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (char digit : subindexText) {
    // Expects digits alone, which the statement pattern ensures. The value is at most 2147483647
    // before this step, so the product fits in 64 bits.
    value = value * 10 + (digit - '0');
    // Stops at the first excess: for a long row of nines that is the tenth digit.
    if (value > kMax) return static_cast<std::int32_t>(kMax);
  }
  return static_cast<std::int32_t>(value);
}

bool processMapStatement(const std::string& line, std::int64_t lineNumber,
                         Accumulators& accumulators, bool& errorFlag) {
  const std::string inLine = std::to_string(lineNumber);
  auto fault = [&errorFlag](const std::string& message) {
    printLine(message);
    errorFlag = true;
  };

  StatementGroups groups;
  if (!matchStatement(line, &groups)) {
    fault(msg::kWrongSyntax + inLine + ".");
    return false;
  }

  const std::string lengthCode = lengthCodeOf(groups.type);
  if (lengthCode.empty()) fault(msg::kUndefinedType + groups.type + msg::kInLine + inLine + ".");

  const Direction direction = directionOf(groups.direction);
  if (direction == Direction::undefined) {
    fault(msg::kUndefinedDirection + groups.direction + msg::kInLine + inLine + ".");
  }

  if (groups.index.size() != 4) {
    fault(msg::kIndexBefore + groups.index + msg::kInLine + inLine + msg::kIndexAfter);
  }

  const std::int32_t subindex = subindexValueOf(groups.subindex);
  if (subindex > kMaxSubindex) {
    fault(msg::kSubindexBefore + groups.subindex + msg::kInLine + inLine + msg::kSubindexAfter);
  }

  // Still true: the line is a statement and belongs in the build copy, though there is no
  // accumulator for it.
  if (direction == Direction::undefined) return true;

  DirectionAccumulator& accumulator = accumulatorOf(accumulators, direction);
  // Beyond the limit the run aborts and nothing accumulated is ever written: count only, so that
  // memory does not grow with a source of many statements.
  if (accumulator.count < kLimitPerDirection) {
    accumulator.memberDeclarations += groups.type + " " + groups.name + ";\n";
    accumulator.sectionText += mappingToken(groups.index, subindex, lengthCode) + ";";
  }
  // Counted before the test, so the seventeenth statement is reported as 17.
  ++accumulator.count;
  if (accumulator.count > kLimitPerDirection) {
    // This text brings its own line break and printLine adds another, so an empty line follows it.
    fault(limitMessageOf(direction) + std::to_string(accumulator.count) + ";\n");
  }
  return true;
}
