#pragma once

#include <cstddef>
#include <string>

#include "open_file.h"

// Streams for the tests of the image writing, where the host's own files would not fail when a
// test needs them to.
namespace imgpack::test {

// Reads the bytes, then fails with an I/O error, as a file on a disk with a bad block does.
host::File failingAfter(std::string bytes);

// A stream every write to which fails, unbuffered, so that the first write tells.
host::File unwritable();

// A temporary file that holds the bytes, read from its start.
host::File temporaryFile(const std::string& bytes);

// The whole content of a temporary file.
std::string contentOf(std::FILE* file);

}  // namespace imgpack::test
