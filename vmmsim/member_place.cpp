/*
 * Checks that a variable fits wholly inside a memory section, then gives it an address there or
 * reports why it cannot.
 */
#include "member_place.h"

#include "variable_name.h"
#include "vmmsim/messages.h"

namespace vmmsim {

bool placeMember(const MemorySection& section, std::uint64_t offset, Variable* variable,
                 std::string* error) {
  // Compared without adding, so that no sum can wrap.
  if (offset > section.size || variable->size > section.size - offset) {
    *error = msg::variableOutsideMemory(qualifiedName(*variable),
                                        std::uint64_t{section.address} + offset);
    // On refusal the variable keeps the address it had.
    return false;
  }
  variable->address = section.address + static_cast<std::uint32_t>(offset);
  return true;
}

}  // namespace vmmsim
