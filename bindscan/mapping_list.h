#pragma once

#include <string>

#include "direction_accumulator.h"
#include "statement/statement.h"

namespace bindscan {

// The statement's token in the mapping list: "$", the index as written, the subindex as two
// lowercase hex digits, the length code.
std::string mappingToken(const statement::MapStatement& statement);

// The text of mapping.txt: each direction's keyword and ";", then "TOKEN;" per statement.
std::string mappingListText(const Accumulators& accumulators);

// Writes mapping.txt into the source directory. On failure returns false with the message in err.
bool writeMappingList(const std::string& sourceDirectory, const Accumulators& accumulators,
                      std::string* err);

}  // namespace bindscan
