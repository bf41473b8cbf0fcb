#include "identifier.h"

#include <algorithm>
#include <iterator>

#include "text_escape.h"

namespace mapcheck {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Sorted, for the binary search.
constexpr std::string_view kKeywords[] = {
    "alignas",       "alignof",     "and",
    "and_eq",        "asm",         "auto",
    "bitand",        "bitor",       "bool",
    "break",         "case",        "catch",
    "char",          "char16_t",    "char32_t",
    "char8_t",       "class",       "co_await",
    "co_return",     "co_yield",    "compl",
    "concept",       "const",       "const_cast",
    "consteval",     "constexpr",   "constinit",
    "continue",      "decltype",    "default",
    "delete",        "do",          "double",
    "dynamic_cast",  "else",        "enum",
    "explicit",      "export",      "extern",
    "false",         "float",       "for",
    "friend",        "goto",        "if",
    "inline",        "int",         "long",
    "mutable",       "namespace",   "new",
    "noexcept",      "not",         "not_eq",
    "nullptr",       "operator",    "or",
    "or_eq",         "private",     "protected",
    "public",        "register",    "reinterpret_cast",
    "requires",      "return",      "short",
    "signed",        "sizeof",      "static",
    "static_assert", "static_cast", "struct",
    "switch",        "template",    "this",
    "thread_local",  "throw",       "true",
    "try",           "typedef",     "typeid",
    "typename",      "union",       "unsigned",
    "using",         "virtual",     "void",
    "volatile",      "wchar_t",     "while",
    "xor",           "xor_eq",
};

}  // namespace

bool isIdentifier(std::string_view name) {
  if (name.empty() || isAsciiDigit(name[0])) return false;
  std::size_t at = 0;
  while (at < name.size()) {
    const char c = name[at];
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
      ++at;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80) return false;
    const std::size_t length = od::utf8SequenceLength(name, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool isKeyword(std::string_view name) {
  return std::binary_search(std::begin(kKeywords), std::end(kKeywords), name);
}

}  // namespace mapcheck
