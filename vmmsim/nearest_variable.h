#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "elf_program.h"

namespace vmmsim {

// A data object of the ELF's symbol table (STT_OBJECT with a size), its name as the table holds
// it.
struct DataObject {
  std::uint32_t address = 0;
  std::uint32_t size = 0;
  std::string name;
};

// The program's data objects; none when its symbol table cannot be read.
std::vector<DataObject> readDataObjects(const ElfProgram& program);

// Where an address lies beside an object.
enum class Nearness {
  before,  // `distance` bytes before its first byte
  inside,  // `distance` bytes into it
  past,    // `distance` bytes past its end
};

struct NearObject {
  DataObject object;
  Nearness nearness = Nearness::inside;
  std::uint32_t distance = 0;
};

// Accesses this far from an object are taken for a stray index or pointer into it.
inline constexpr std::uint32_t kNearObjectBytes = 64;

// The object that holds the address, else the nearest within kNearObjectBytes of it.
std::optional<NearObject> nearestObject(const std::vector<DataObject>& objects,
                                        std::uint32_t address);

}  // namespace vmmsim
