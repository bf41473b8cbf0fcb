/*
 * Reads a single directive line from left to right and returns as soon as a part does not fit,
 * with the flags found so far. Only a name with its closing delimiter is tested for the generated
 * header.
 */
#include "include_directive.h"

#include "text/blank.h"

namespace mapcheck {

namespace {

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

IncludeDirective includeDirectiveOf(std::string_view trimmed) {
  IncludeDirective result;
  std::size_t at = 0;
  if (trimmed.empty() || trimmed[0] != '#') return result;
  ++at;
  at = text::skipBlanks(trimmed, at);
  const std::size_t word = at;
  while (at < trimmed.size() && isWordByte(trimmed[at])) ++at;
  const std::string_view directive = trimmed.substr(word, at - word);
  if (directive != "include" && directive != "include_next" && directive != "import") {
    return result;
  }
  result.isInclude = true;
  at = text::skipBlanks(trimmed, at);
  // A name given by a macro, such as #include HEADER, leaves isInclude set and the other flags
  // false.
  if (at >= trimmed.size() || (trimmed[at] != '"' && trimmed[at] != '<')) return result;
  result.quoted = trimmed[at] == '"';
  const std::size_t close = trimmed.find(result.quoted ? '"' : '>', at + 1);
  if (close == std::string_view::npos) return result;
  const std::string_view name = trimmed.substr(at + 1, close - at - 1);
  constexpr std::string_view kMapping = "mapping.h";
  if (name.size() >= kMapping.size() && name.substr(name.size() - kMapping.size()) == kMapping) {
    const std::size_t before = name.size() - kMapping.size();
    // The suffix must be a whole path part: "gen/mapping.h" counts, "remapping.h" does not.
    result.namesMapping = before == 0 || name[before - 1] == '/' || name[before - 1] == '\\';
  }
  return result;
}

}  // namespace mapcheck
