#pragma once

#include <string_view>

namespace host {

// Writes the text to standard output as it is, NUL bytes included, without a flush of its own.
void print(std::string_view text);

// Flushes standard output; false when anything written to it so far did not arrive.
bool flushOutput();

// Writes the text and a line end, and flushes at once, so that a build log shows the line even
// when the run is killed afterwards.
void printLine(std::string_view text);

}  // namespace host
