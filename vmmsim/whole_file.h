#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vmmsim {

// Reads a whole input file into memory, refusing one larger than limit bytes with tooLarge, so
// that a device or a huge file named by mistake cannot exhaust memory.
bool readWholeFile(const std::string& path, std::size_t limit, const std::string& tooLarge,
                   std::vector<unsigned char>* bytes, std::string* error);

}  // namespace vmmsim
