#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "static_variables.h"
#include "variable.h"

namespace vmmsim {

// Where the program's memory ends, and its code and constant data.
struct MemoryBounds {
  std::uint64_t memoryEnd = 0;
  std::uint64_t readOnlyEnd = 0;
};

// Finds what a name gives among the program's static variables, as --watch and the scenario
// files' columns write it: a variable as C++ names it from the global scope ("ctl::pi",
// "main::runCycles"), then members and elements ("pi.integral", "history[3]"), and "@FILE" at the
// end for the one declared in that file when several have the name. Appends a watched variable,
// or with `wholeArray` one per element of an array of up to 64 integers. False with the error
// sentence, and whether the name is merely unknown (no variable has it, nor a similar one), for
// a caller that words that case itself.
struct WatchError {
  bool unknown = false;
  std::string text;
};
bool watchVariables(const StaticVariables& program, const std::string& name,
                    const MemoryBounds& bounds, bool wholeArray, Variables* found,
                    WatchError* error);

// A variable that can be watched, as a listing shows it.
struct WatchableVariable {
  std::string name;  // as watchVariables takes it
  std::string type;
  std::string file;
  int line = 0;
  std::uint64_t address = 0;
  std::uint64_t size = 0;
};

// Every variable that can be watched: each static variable, and of a structure each member,
// its members' members and so on; an array whole.
std::vector<WatchableVariable> watchableVariables(const StaticVariables& program);

}  // namespace vmmsim
