#pragma once

#include <string>

// Prints one message line and flushes it at once, so that a build log shows every fault even
// when the run is killed afterwards.
void printLine(const std::string& text);
