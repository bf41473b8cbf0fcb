#include "initial_values.h"

#include <cctype>
#include <limits>

#include "description_file.h"
#include "object_dictionary.h"
#include "text/escape.h"
#include "text/hex_number.h"
#include "value.h"
#include "variable_name.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
  for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// Digits in the base, to at most 64 bits; false for none, another character or an overflow.
bool readDigits(const std::string& digits, unsigned base, std::uint64_t* value) {
  if (digits.empty()) return false;
  *value = 0;
  for (const char c : digits) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      digit = static_cast<unsigned>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    } else {
      return false;
    }
    if (digit >= base || *value > (std::numeric_limits<std::uint64_t>::max() - digit) / base)
      return false;
    *value = *value * base + digit;
  }
  return true;
}

std::string objectName(const Variable& variable) {
  return text::hexNumber(variable.index, 4) + ":" + (variable.subindex < 10 ? "0" : "") +
         std::to_string(variable.subindex);
}

}  // namespace

bool readDefaultValue(const std::string& written, unsigned nodeId, const Variable& variable,
                      std::uint64_t* value, std::string* problem) {
  std::string text = written;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  text.erase(0, start);
  std::uint64_t added = 0;
  if (startsWithNoCase(text, "$NODEID+")) {
    added = nodeId;
    text.erase(0, 8);
  }
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const unsigned bits = 8 * variable.size;
  const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  std::uint64_t magnitude = 0;
  bool pattern = false;  // hex and octal give the bit pattern
  bool read = false;
  if (startsWithNoCase(text, "0x")) {
    read = !negative && readDigits(text.substr(2), 16, &magnitude);
    pattern = true;
  } else if (text.size() > 1 && text[0] == '0') {
    read = !negative && readDigits(text.substr(1), 8, &magnitude);
    pattern = true;
  } else {
    read = readDigits(text, 10, &magnitude);
  }
  if (!read) {
    *problem = msg::kNotANumber;
    return false;
  }
  bool fits = false;
  if (pattern) {
    const std::uint64_t sum = magnitude + added;
    fits = sum >= magnitude && sum <= mask;
    *value = sum;
  } else if (variable.isSigned) {
    const std::uint64_t limit = std::uint64_t{1} << (bits - 1);  // |minimum|; maximum + 1
    if (negative) {
      fits = magnitude <= limit + added;
      *value = (added - magnitude) & mask;
    } else {
      fits = magnitude < limit && magnitude + added < limit;
      *value = (magnitude + added) & mask;
    }
  } else {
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
                       const Variables& variables, InitialValues* result, std::string* error) {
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
      result->warnings.push_back(msg::defaultValueMissing(displayName, entry.sectionLine, what));
      continue;
    }
    std::string problem;
    if (!readDefaultValue(*entry.defaultValue, nodeId, variable, &result->values[i], &problem)) {
      *error = msg::defaultValueUnusable(displayName, entry.defaultValueLine, *entry.defaultValue,
                                         what, problem);
      return false;
    }
  }
  return true;
}

}  // namespace vmmsim
