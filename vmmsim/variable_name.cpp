/*
 * Converts between variables and the names that refer to them, in both directions. columnName
 * picks the shortest name that stays unambiguous, and findVariable reads names back, trying the
 * object form, then the qualified form, then the plain name. A name that parses as one form is not
 * tried as the next, even when nothing matches it. Mapped variables take precedence over a watched
 * one of the same name on both sides, which keeps the two in step.
 */
#include "variable_name.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "text/escape.h"
#include "text/hex_digit.h"

namespace vmmsim {

const char* directionName(Direction direction) {
  switch (direction) {
    case Direction::input:
      return "In";
    case Direction::output:
      return "Out";
    case Direction::inOut:
      return "InOut";
    case Direction::watched:
      return "watched";
  }
  return "In";
}

std::string qualifiedName(const Variable& variable) {
  if (variable.direction == Direction::watched) return variable.name;
  return std::string(directionName(variable.direction)) + "." + variable.name;
}

// With In.x and Out.x present, either gives its qualified form, while a member y found once stays
// "y". Watched namesakes are passed over here because findVariable prefers the mapped variable for
// a bare name. The index must be within the variables.
std::string columnName(const Variables& variables, std::size_t which) {
  const Variable& variable = variables[which];
  if (variable.direction == Direction::watched) return variable.name;
  for (std::size_t other = 0; other < variables.size(); ++other) {
    if (other != which && variables[other].direction != Direction::watched &&
        variables[other].name == variable.name)
      return qualifiedName(variable);
  }
  return variable.name;
}

namespace {

// "0x" + four hex digits + ":" + a decimal subindex of at most 255.
bool parseObject(const std::string& name, std::uint16_t* index, std::uint8_t* subindex) {
  // The lengths 8 to 10 leave one to three subindex digits, from "0x6000:1" to "0x6000:255".
  // Testing the length first also keeps name[6] and both substrings in range.
  if (name.size() < 8 || name.size() > 10 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X') ||
      name[6] != ':')
    return false;
  const std::optional<std::uint64_t> value =
      text::digitsValue(std::string_view(name).substr(2, 4), 16, 0xFFFF);
  const std::optional<std::uint64_t> sub =
      text::digitsValue(std::string_view(name).substr(7), 10, 255);
  // The outputs are written only once both numbers are good.
  if (!value || !sub) return false;
  *index = static_cast<std::uint16_t>(*value);
  *subindex = static_cast<std::uint8_t>(*sub);
  return true;
}

// Splits at the first dot, so the member keeps any later ones. A watched path such as
// "ctl::axis.pos" has another prefix and is refused here, which lets findVariable go on to compare
// it whole.
bool splitQualified(const std::string& name, Direction* direction, std::string* member) {
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  const std::string prefix = name.substr(0, dot);
  if (prefix == "In") {
    *direction = Direction::input;
  } else if (prefix == "Out") {
    *direction = Direction::output;
  } else if (prefix == "InOut") {
    *direction = Direction::inOut;
  } else {
    return false;
  }
  *member = name.substr(dot + 1);
  return true;
}

// The first variable that matches, the only one a name so written can mean.
template <typename Matches>
NameLookup findFirst(const Variables& variables, Matches matches) {
  NameLookup lookup;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    if (!matches(variables[i])) continue;
    lookup.outcome = NameLookup::Outcome::found;
    lookup.variable = i;
    break;
  }
  return lookup;
}

}  // namespace

NameLookup findVariable(const Variables& variables, const std::string& name) {
  std::uint16_t index = 0;
  std::uint8_t subindex = 0;
  if (parseObject(name, &index, &subindex)) {
    return findFirst(variables, [&](const Variable& variable) {
      return variable.direction != Direction::watched && variable.index == index &&
             variable.subindex == subindex;
    });
  }
  Direction direction = Direction::input;
  std::string member;
  if (splitQualified(name, &direction, &member)) {
    return findFirst(variables, [&](const Variable& variable) {
      return variable.direction == direction && variable.name == member;
    });
  }
  // A member name is the mapped variable's before any watched one's; a watched variable is
  // named by its whole path, which no other has.
  const bool mapped = std::any_of(variables.begin(), variables.end(), [&](const Variable& v) {
    return v.direction != Direction::watched && v.name == name;
  });
  NameLookup lookup;
  // Counts matches while building the candidate text, which is dropped again if there is just one.
  // For x in both In and Out it ends as "In.x, Out.x" with the outcome ambiguous; with no match
  // the outcome keeps its default, unknown.
  std::size_t matches = 0;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    if (variables[i].name != name || (mapped && variables[i].direction == Direction::watched))
      continue;
    if (matches++ == 0) {
      lookup.variable = i;
    } else {
      lookup.candidates += ", ";
    }
    lookup.candidates += text::escapeBytes(qualifiedName(variables[i]));
  }
  if (matches == 1) {
    lookup.outcome = NameLookup::Outcome::found;
    lookup.candidates.clear();
  } else if (matches > 1) {
    lookup.outcome = NameLookup::Outcome::ambiguous;
  }
  return lookup;
}

}  // namespace vmmsim
