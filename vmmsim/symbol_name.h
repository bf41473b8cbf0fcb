#pragma once

#include <cstddef>
#include <string>

namespace vmmsim {

// How far demangling may go for one name. A mangled name of a few hundred bytes can stand for a
// demangled one of gigabytes (each back-reference repeats a part that holds back-references).
struct DemangleBound {
  std::size_t maxLength = 64 * 1024;  // of the demangled name
  int milliseconds = 1000;
};

// A function's name as messages show it: demangled, or as the symbol table holds it when it is
// no C++ name, cannot be demangled, or would take longer or come out longer than the bound.
std::string readableName(const std::string& symbol, const DemangleBound& bound = DemangleBound());

}  // namespace vmmsim
