#pragma once

#include <string>

#include "direction.h"

// Reads a skeleton line by line and ends every line with a newline, the last one included.
enum class SkeletonRead { read, openFailed, readFailed };
SkeletonRead readSkeleton(const std::string& path, std::string& text);

// The packed structure and extern declaration of each direction that has statements.
std::string declarationBlock(const Accumulators& accumulators);

// The section placement of each direction that has statements.
std::string placementBlock(const Accumulators& accumulators);

// Replaces the first content marker with the block; false when the text holds no marker.
bool fillSkeleton(std::string& text, const std::string& block);

// Writes mapping.h and then mapping.cpp into the source directory from the skeletons in the
// environment directory. Prints its one message and returns false on failure.
bool writeDeclarationFiles(const std::string& environmentDirectory,
                           const std::string& sourceDirectory, const Accumulators& accumulators);
