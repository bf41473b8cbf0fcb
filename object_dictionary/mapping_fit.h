#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "object_dictionary.h"

namespace od {

// Whether a mapped width can carry an entry of the data type.
enum class WidthFit {
  fits,
  unmappable,  // strings, domains and the odd widths fit no mapped width
  differs,
};

WidthFit widthFit(std::uint16_t dataType, int widthBits);

// Whether the access allows what the mapping does with the object: an input reads it, an output
// writes it, an in-/output does both.
bool accessFits(Access access, bool reads, bool writes);

// One mapped object, as a map statement or an image entry gives it.
struct Mapping {
  std::uint16_t index = 0;
  std::uint8_t subindex = 0;
  int widthBits = 0;             // 0 when the width is unknown or no valid one
  std::optional<bool> isSigned;  // none where the mapping does not say (an image entry)
  bool reads = false;            // an input or in-/output
  bool writes = false;           // an output or in-/output
};

enum class MisfitKind {
  descriptionFault,    // the object's sections hold a fault (error)
  unknownObject,       // (error)
  unknownSubindex,     // (error)
  unmappableType,      // no mapped width can carry the data type (error)
  widthDiffers,        // (error)
  signedOntoUnsigned,  // a signed type word on an unsigned object (warning)
  unsignedOntoSigned,  // (warning)
  notInteger,          // a REAL or BOOLEAN object on an integer type word (warning)
  accessDiffers,       // the access does not allow the direction (error)
  notPdoMappable,      // PDOMapping is 0 or missing (warning)
};

struct Misfit {
  MisfitKind kind;
  Severity severity;
  const ObjectFault* fault = nullptr;  // for a descriptionFault
};

struct MappingFit {
  LookupResult found;
  std::vector<Misfit> misfits;  // in the order above, at most one of each kind but faults
};

// Judges a mapped object against the dictionary: the description's faults in the object first,
// then its existence, the subindex, the width and kind of the data type, the access against the
// direction and PDOMapping.
MappingFit fitMapping(const ObjectDictionary& dictionary, const Mapping& mapping);

}  // namespace od
