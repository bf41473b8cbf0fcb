#pragma once

#include <string>

#include "direction_accumulator.h"

namespace bindscan {

// The packed structure and extern declaration of each direction that has statements.
std::string declarationBlock(const Accumulators& accumulators);

// The section placement of each direction that has statements.
std::string placementBlock(const Accumulators& accumulators);

// Replaces the first content marker with the block; false when the text holds no marker.
bool fillSkeleton(std::string& text, const std::string& block);

// Writes mapping.h and then mapping.cpp into the source directory from the skeletons in the
// environment directory, each closed before the next is opened. On failure returns false with the
// message in err; what was written before stays.
bool writeDeclarationFiles(const std::string& environmentDirectory,
                           const std::string& sourceDirectory, const Accumulators& accumulators,
                           std::string* err);

}  // namespace bindscan
