#include "statement/line_trim.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/range/iterator_range_core.hpp>

namespace statement {

namespace {

// The white-space bytes of the "C" locale, which the programs never leave: blank, tab, line feed,
// vertical tab, form feed, carriage return. Tested directly, since Boost's default test asks the
// locale's ctype facet anew for every character.
bool isCWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string_view trimLine(std::string_view line, std::size_t* leading) {
  // The front first, so that a line of white space only counts all of it as leading.
  const auto rest = boost::algorithm::trim_left_copy_if(
      boost::make_iterator_range(line.data(), line.data() + line.size()), isCWhiteSpace);
  const auto trimmed = boost::algorithm::trim_right_copy_if(rest, isCWhiteSpace);
  *leading = static_cast<std::size_t>(trimmed.begin() - line.data());
  return line.substr(*leading, static_cast<std::size_t>(trimmed.size()));
}

}  // namespace statement
