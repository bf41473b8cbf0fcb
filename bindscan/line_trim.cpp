#include "line_trim.h"

#include <algorithm>
#include <boost/algorithm/string/classification.hpp>
#include <iterator>

namespace bindscan {

std::string_view trimLine(std::string_view line, std::size_t* leading) {
  // Boost's white-space test under the global locale, which the programs leave at "C".
  const auto isSpace = boost::algorithm::is_space();
  const auto begin = std::find_if_not(line.begin(), line.end(), isSpace);
  const auto end =
      std::find_if_not(line.rbegin(), std::make_reverse_iterator(begin), isSpace).base();
  *leading = static_cast<std::size_t>(begin - line.begin());
  return line.substr(*leading, static_cast<std::size_t>(end - begin));
}

}  // namespace bindscan
