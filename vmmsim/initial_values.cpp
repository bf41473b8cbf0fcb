/*
 * Gives inputs and in-/outputs their starting values from a device description. readInitialValues
 * looks up each variable's object by index and subindex, which must already be set, as matchImage
 * does, and passes the DefaultValue text to readDefaultValue. That splits off "$NODEID", finds
 * sign and base, then takes either the REAL path or the integer path with its range check. A
 * missing object or value is at most a warning and leaves 0, while an unusable value ends the
 * whole read.
 */
#include "initial_values.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "data_type.h"
#include "description_file.h"
#include "object_dictionary.h"
#include "text/blank.h"
#include "text/escape.h"
#include "text/hex_digit.h"
#include "text/hex_number.h"
#include "text/lower_case.h"
#include "value.h"
#include "variable_name.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// Lower case because findNodeId lowers the text before comparing.
constexpr std::string_view kNodeId = "$nodeid";

// Where "$NODEID" stands in the text, in any case; npos when it does not.
std::size_t findNodeId(std::string_view text) {
  // Adding on the left avoids an unsigned wrap when the text is shorter than the name.
  for (std::size_t at = 0; at + kNodeId.size() <= text.size(); ++at) {
    if (text::lowerCase(text.substr(at, kNodeId.size())) == kNodeId) return at;
  }
  return std::string_view::npos;
}

// Splits "$NODEID", "$NODEID+N" or "N+$NODEID" (blanks around the "+" as well) into the number
// and whether the node-ID is added; false for another use of "$NODEID".
bool splitNodeId(std::string_view text, std::string_view* number, bool* addsNodeId) {
  const std::size_t at = findNodeId(text);
  *addsNodeId = at != std::string_view::npos;
  *number = text;
  if (!*addsNodeId) return true;
  std::string_view before = text::trimBlanks(text.substr(0, at));
  std::string_view after = text::trimBlanks(text.substr(at + kNodeId.size()));
  if (!before.empty()) {
    // A number in front must end in "+" and nothing may follow the name, so "5+$NODEID+1" is
    // refused.
    if (before.back() != '+' || !after.empty()) return false;
    *number = text::trimBlanks(before.substr(0, before.size() - 1));
    // Refuses "+$NODEID", where nothing is left to add.
    return !number->empty();
  }
  if (!after.empty()) {
    if (after.front() != '+') return false;
    *number = text::trimBlanks(after.substr(1));
    return !number->empty();
  }
  *number = std::string_view();
  // For "$NODEID" alone the number is empty, which readDefaultValue takes as 0.
  return true;
}

// A decimal fraction such as "5.2", "-0.5" or "1e3", as a REAL32 or REAL64 holds it: its IEEE-754
// bit pattern. False for anything else, "inf" and "nan" included.
bool readReal(std::string_view text, unsigned bits, std::uint64_t* pattern) {
  if (text.empty()) return false;
  bool digit = false;
  for (const char c : text) {
    // The character filter is what keeps out "inf" and "nan", which from_chars would accept.
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') {
      return false;
    }
  }
  if (!digit) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (bits == 32) {
    float real = 0;
    const std::from_chars_result read = std::from_chars(first, last, real);
    // A value out of range, such as "1e39" for a float, sets ec; "5.2.1" stops early and leaves
    // ptr before the end. from_chars also refuses a leading "+".
    if (read.ec != std::errc() || read.ptr != last) return false;
    std::uint32_t word = 0;
    std::memcpy(&word, &real, sizeof word);
    *pattern = word;
    return true;
  }
  double real = 0;
  const std::from_chars_result read = std::from_chars(first, last, real);
  if (read.ec != std::errc() || read.ptr != last) return false;
  std::memcpy(pattern, &real, sizeof *pattern);
  return true;
}

// The subindex is decimal with at least two digits: 3 gives "03", 12 gives "12".
std::string objectName(const Variable& variable) {
  return text::hexNumber(variable.index, 4) + ":" + (variable.subindex < 10 ? "0" : "") +
         std::to_string(variable.subindex);
}

}  // namespace

bool readDefaultValue(const std::string& written, unsigned nodeId,
                      std::optional<std::uint16_t> dataType, const Variable& variable,
                      std::uint64_t* value, std::string* problem) {
  const unsigned bits = 8 * variable.size;
  // Shifting a 64-bit value by 64 is undefined, so 8-byte variables get their mask separately. 16
  // bits give 0xFFFF.
  const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  std::string_view text;
  bool addsNodeId = false;
  if (!splitNodeId(text::trimBlanks(written), &text, &addsNodeId)) {
    *problem = msg::kNotANumber;
    return false;
  }
  const std::uint64_t added = addsNodeId ? nodeId : 0;
  // The sign comes off before the base is chosen, so "-0x10" is read as hex with a sign.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  std::uint64_t magnitude = 0;
  unsigned base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0' && text::digitValue(text[1], 10)) {
    base = 8;
    text.remove_prefix(1);
  }
  // A REAL's decimal value is a fraction, its hex the bit pattern as for any other type.
  const od::DataTypeInfo info = od::dataTypeInfo(dataType.value_or(0));
  if (dataType && info.kind == od::DataKind::real && base == 10 && !addsNodeId) {
    // Starts again from the written text because the sign has been removed from the other view.
    // For a REAL32, "10" becomes 0x41200000, the pattern of 10.0, while "0x10" skips this branch
    // and stays 0x10.
    const std::string_view real = text::trimBlanks(written);
    if (static_cast<int>(bits) != info.widthBits) {
      *problem = msg::realNeedsWidth(info.name, info.widthBits);
      return false;
    }
    if (!readReal(real, bits, value)) {
      *problem = msg::kNotANumber;
      return false;
    }
    *value = extendValue(variable.type(), *value);
    return true;
  }
  if (text.empty() && addsNodeId && !negative) {
    magnitude = 0;  // "$NODEID" alone
  } else if (const std::optional<std::uint64_t> read =
                 text::digitsValue(text, base, ~std::uint64_t{0})) {
    magnitude = *read;
  } else {
    *problem = msg::kNotANumber;
    return false;
  }
  // Hex and octal without a sign give the bit pattern; a signed number must fit the type.
  const bool pattern = base != 10 && !negative;
  bool fits = false;
  if (pattern) {
    const std::uint64_t sum = magnitude + added;
    // The first test catches a 64-bit wrap, the second a sum too wide. For a signed 16-bit
    // variable "0xFFFF" passes as the pattern of -1, though decimal 65535 is refused.
    fits = sum >= magnitude && sum <= mask;
    *value = sum;
  } else if (variable.isSigned) {
    const std::uint64_t limit = std::uint64_t{1} << (bits - 1);  // |minimum|; maximum + 1
    if (negative) {
      // The node-ID raises the result, so the magnitude may exceed the limit by that much. With 16
      // bits and node-ID 2, "$NODEID+-32770" gives 2 - 32770 = -32768, stored as 0x8000 before it
      // is extended.
      fits = magnitude <= limit + added;
      *value = (added - magnitude) & mask;
    } else {
      // Testing the magnitude first keeps the addition from wrapping.
      fits = magnitude < limit && magnitude + added < limit;
      *value = (magnitude + added) & mask;
    }
  } else {
    // An unsigned variable takes a negative number only if the node-ID makes up for it:
    // "$NODEID+-1" with node-ID 5 gives 4, while "-1" alone is refused.
    fits = !negative || magnitude <= added;
    const std::uint64_t sum = negative ? added - magnitude : magnitude + added;
    fits = fits && (negative || sum >= magnitude) && sum <= mask;
    *value = sum;
  }
  if (!fits) {
    *problem = msg::doesNotFitType(variable.type());
    return false;
  }
  *value = extendValue(variable.type(), *value);
  return true;
}

bool readInitialValues(const std::string& path, const std::string& displayName, unsigned nodeId,
                       const Variables& variables, const std::vector<std::uint32_t>& setInCycleZero,
                       InitialValues* result, std::string* error) {
  // Values share the variables' numbering; outputs and variables skipped with a warning keep this
  // 0.
  result->values.assign(variables.size(), 0);
  result->warnings.clear();
  od::ObjectDictionary dictionary;
  od::Diagnostics findings;  // what mapcheck reports; a run needs only the values
  od::DescriptionReadError read = od::DescriptionReadError::readFailed;
  if (!od::readDescriptionFile(path, displayName, &dictionary, &findings, &read)) {
    *error = msg::fileError(displayName,
                            read == od::DescriptionReadError::openFailed ? msg::kCannotOpen
                            : read == od::DescriptionReadError::tooLarge ? msg::kDescriptionTooLarge
                                                                         : msg::kCannotRead);
    return false;
  }
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Variable& variable = variables[i];
    if (variable.direction == Direction::output) continue;
    const std::string what =
        objectName(variable) + " (" + text::escapeBytes(qualifiedName(variable)) + ")";
    const od::LookupResult found = dictionary.lookup(variable.index, variable.subindex);
    if (found.outcome != od::LookupOutcome::found) {
      result->warnings.push_back(msg::objectNotDescribed(displayName, what));
      continue;
    }
    const od::DictionaryEntry& entry = found.entry;
    if (!entry.defaultValue) {
      // Read-only actual values often have none; the stimulus may give the start instead.
      if (std::find(setInCycleZero.begin(), setInCycleZero.end(), i) == setInCycleZero.end())
        result->warnings.push_back(msg::defaultValueMissing(displayName, entry.sectionLine, what));
      continue;
    }
    // Also reached for variables the stimulus sets in cycle zero: they may lack a DefaultValue,
    // but one that is present must be usable.
    std::string problem;
    if (!readDefaultValue(*entry.defaultValue, nodeId, entry.dataType, variable, &result->values[i],
                          &problem)) {
      *error = msg::defaultValueUnusable(displayName, entry.defaultValueLine, *entry.defaultValue,
                                         what, problem);
      return false;
    }
  }
  return true;
}

}  // namespace vmmsim
