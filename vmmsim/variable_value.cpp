/*
 * Adds a variable's display rules on top of the plain number functions, in both directions.
 * Enumerator values are compared directly with held values, so they must be in the same extended
 * form.
 */
#include "variable_value.h"

#include "text/escape.h"

namespace vmmsim {

std::string variableText(const Variable& variable, std::uint64_t value) {
  switch (variable.display) {
    case Display::enumerator:
      for (const auto& [enumeratorValue, name] : variable.enumerators) {
        if (enumeratorValue == value) return text::escapeBytes(name);
      }
      break;
    case Display::pointer:
      return hexText(variable.type(), value);
    case Display::number:
      break;
  }
  return decimalText(variable.type(), value);
}

// Tries enumerator names, then true and false, then a number, so an enumeration's cell may also
// hold "2". Whatever stands before the last "::" is dropped without being compared:
// "ctl::Mode::Idle" is looked up as "Idle".
ValueParse parseVariableValue(std::string_view text, const Variable& variable,
                              std::uint64_t* value) {
  if (variable.display == Display::enumerator) {
    const std::size_t scope = text.rfind("::");
    const std::string_view bare = scope == std::string_view::npos ? text : text.substr(scope + 2);
    for (const auto& [enumeratorValue, name] : variable.enumerators) {
      if (name == bare) {
        *value = enumeratorValue;
        return ValueParse::ok;
      }
    }
  }
  if (variable.isBoolean && (text == "true" || text == "false")) {
    *value = text == "true" ? 1 : 0;
    return ValueParse::ok;
  }
  return parseValue(text, variable.type(), value);
}

std::string enumeratorNames(const Variable& variable) {
  std::string names;
  for (const auto& enumerator : variable.enumerators) {
    if (!names.empty()) names += ", ";
    names += text::escapeBytes(enumerator.second);
  }
  return names;
}

}  // namespace vmmsim
