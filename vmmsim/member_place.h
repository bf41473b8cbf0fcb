#pragma once

#include <cstdint>
#include <string>

#include "elf_program.h"
#include "variable.h"

namespace vmmsim {

// Places a member of a structure at its section's address plus its offset, which the debug
// information gives as any 64-bit number. False, with the message, when the member does not lie
// wholly inside the section: bytes outside it belong to no structure, and an offset near 2^32
// would wrap around to an address the section does not hold.
bool placeMember(const MemorySection& section, std::uint64_t offset, Variable* variable,
                 std::string* error);

}  // namespace vmmsim
