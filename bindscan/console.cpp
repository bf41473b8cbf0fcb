/*
 * Writes text to standard output, forcing it out at once for message lines and leaving other text
 * in the stream's buffer.
 */
#include "console.h"

#include <iostream>

namespace bindscan {

void printLine(std::string_view text) { std::cout << text << '\n' << std::flush; }

void print(std::string_view text) { std::cout << text; }

}  // namespace bindscan
