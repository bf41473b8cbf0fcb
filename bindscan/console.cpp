#include "console.h"

#include <iostream>

void printLine(const std::string& text) { std::cout << text << '\n' << std::flush; }
