#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "native_file.h"

using host::NativePath;
#include "image_head.h"

enum class MappingRead { ok, openFailed, readFailed };

// Reads the mapping list as imgpack does: in text mode, with one read of at most 2048 bytes.
MappingRead readMappingFile(const NativePath& path, std::string* text);

// Compares the image's entries with the mapping list's, section by section, and names the first
// difference of each section that differs: a value, or else the number of entries. A list that
// imgpack could not read is one problem, and nothing is compared.
std::vector<std::string> compareWithMapping(const ImageHead& head, std::string_view text);

// The text with each control character written as \xNN, so that it stays on one line.
std::string printableText(std::string_view text);
