/*
 * Decides whether a name from a map statement can stand as a member in a C++ structure. Three
 * independent questions are answered: whether its characters form an identifier, whether it is a
 * keyword, and whether it is a macro of <stdint.h>. The first scans the bytes, the other two
 * search sorted tables. A keyword passes isIdentifier, so a caller has to ask all three.
 */
#include "identifier.h"

#include <algorithm>
#include <iterator>

#include "text/escape.h"

namespace mapcheck {

namespace {

// Plain ranges, so that the answer does not hang on the locale; "_" counts as a letter.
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

// The object-like macros that the generated header brings in through <stdint.h>, as the cross
// compiler defines them; each, as a member's name, breaks the structure. The cross tests hold the
// list against the compiler. Sorted, for the binary search.
constexpr std::string_view kMacros[] = {
    "INT16_MAX",        "INT16_MIN",        "INT32_MAX",       "INT32_MIN",
    "INT64_MAX",        "INT64_MIN",        "INT8_MAX",        "INT8_MIN",
    "INTMAX_MAX",       "INTMAX_MIN",       "INTPTR_MAX",      "INTPTR_MIN",
    "INT_FAST16_MAX",   "INT_FAST16_MIN",   "INT_FAST32_MAX",  "INT_FAST32_MIN",
    "INT_FAST64_MAX",   "INT_FAST64_MIN",   "INT_FAST8_MAX",   "INT_FAST8_MIN",
    "INT_LEAST16_MAX",  "INT_LEAST16_MIN",  "INT_LEAST32_MAX", "INT_LEAST32_MIN",
    "INT_LEAST64_MAX",  "INT_LEAST64_MIN",  "INT_LEAST8_MAX",  "INT_LEAST8_MIN",
    "PTRDIFF_MAX",      "PTRDIFF_MIN",      "SIG_ATOMIC_MAX",  "SIG_ATOMIC_MIN",
    "SIZE_MAX",         "UINT16_MAX",       "UINT32_MAX",      "UINT64_MAX",
    "UINT8_MAX",        "UINTMAX_MAX",      "UINTPTR_MAX",     "UINT_FAST16_MAX",
    "UINT_FAST32_MAX",  "UINT_FAST64_MAX",  "UINT_FAST8_MAX",  "UINT_LEAST16_MAX",
    "UINT_LEAST32_MAX", "UINT_LEAST64_MAX", "UINT_LEAST8_MAX", "WCHAR_MAX",
    "WCHAR_MIN",        "WINT_MAX",         "WINT_MIN",        "_GCC_STDINT_H",
};

}  // namespace

bool isIdentifier(std::string_view name) {
  // The test for an empty name has to come first, as name[0] is read right after it.
  if (name.empty() || isAsciiDigit(name[0])) return false;
  std::size_t at = 0;
  while (at < name.size()) {
    const char c = name[at];
    if (isAsciiLetter(c) || isAsciiDigit(c)) {
      ++at;
      continue;
    }
    // What is left of ASCII, such as '$', '[' or a blank, cannot be part of a name. The cast
    // matters where char is signed: there the byte 0xC3 would be negative and pass for ASCII.
    if (static_cast<unsigned char>(c) < 0x80) return false;
    const std::size_t length = text::utf8SequenceLength(name, at);
    // Length 0 means that no well-formed sequence starts here, as in "x\xFF".
    if (length == 0) return false;
    // Steps over the whole sequence, so that its continuation bytes are not looked at by
    // themselves.
    at += length;
  }
  return true;
}

// Compares byte for byte, so "Int" is no keyword. A word put out of order in the table can make
// the search miss it and others.
bool isKeyword(std::string_view name) {
  return std::binary_search(std::begin(kKeywords), std::end(kKeywords), name);
}

// The table's order is that of the byte values, in which '_' comes after digits and capitals:
// INT8_MAX, INTMAX_MAX, INT_FAST16_MAX, and _GCC_STDINT_H last.
bool isHeaderMacro(std::string_view name) {
  return std::binary_search(std::begin(kMacros), std::end(kMacros), name);
}

}  // namespace mapcheck
