#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "elf_program.h"

namespace vmmsim {

// A type as the debug information describes it, reduced to what watching a variable needs.
struct DataType {
  enum class Kind { integer, boolean, enumeration, pointer, structure, array, other };
  struct Enumerator {
    std::string name;
    std::uint64_t value = 0;  // held as value.h says, in the enumeration's size and signedness
  };
  struct Member {
    std::string name;
    std::uint64_t offset = 0;  // in bytes from the start of the structure
    std::size_t type = 0;      // index into StaticVariables::types
    unsigned bitSize = 0;      // non-zero for a bit field
  };

  Kind kind = Kind::other;
  std::string name;  // as a listing shows it: "S32", "Mode", "S16[8]", "const S16*"
  std::uint64_t size = 0;
  bool isSigned = false;
  std::vector<Enumerator> enumerators = {};  // of an enumeration
  std::vector<Member> members = {};          // of a structure, a class or a union
  std::size_t element = 0;                   // of an array: its element's type
  std::uint64_t count = 0;                   // of an array: its number of elements
};

// A variable with static storage: a global, a static in a namespace, a file or a function.
struct StaticVariable {
  // As C++ writes it from the global scope: "ctl::pi", "main::runCycles"; an anonymous namespace
  // adds nothing.
  std::string name;
  std::string file;  // where it is declared
  int line = 0;
  std::uint64_t address = 0;
  std::size_t type = 0;  // index into StaticVariables::types
};

// A variable of a function that lives only while the function runs.
struct LocalVariable {
  std::string name;
  std::string function;  // as StaticVariable::name writes names
};

// What the program's debug information says about its variables beyond In, Out and InOut.
struct StaticVariables {
  std::vector<DataType> types;
  std::vector<StaticVariable> variables;  // in the order of the debug information
  std::vector<LocalVariable> locals;
  std::vector<std::string> unplaced;   // statics that the compiler kept in no memory
  std::vector<std::string> constants;  // constants that it keeps only the value of
};

// Reads every variable with static storage, the locals by name, and the types they need, from
// the program's DWARF; the mapped structures In, Out and InOut are left out. False with the
// error, without the file's name, when the debug information cannot be read.
bool readStaticVariables(const ElfProgram& program, StaticVariables* variables, std::string* error);

}  // namespace vmmsim
