#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "open_file.h"

namespace vmmsim {

// Writes the trace as the run goes: a header row, then one row per traced cycle, LF line ends.
// Buffered, so that a row costs no system call, and flushed at the end or at a fault.
class TraceWriter {
 public:
  TraceWriter() = default;
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // Creates the file by its UTF-8 name, or empties it, or takes standard output for "-". False
  // when it cannot be created.
  bool open(const std::string& path, host::Output& standardOutput);
  void header(const std::vector<std::string>& names);
  // Begins a row with its cycle; values follow.
  void beginRow(std::uint64_t cycle);
  void value(const std::string& text);
  void endRow();
  // Flushes and, for a file, closes it; false when anything written did not arrive.
  bool close();

 private:
  // The buffer outlives the file it serves.
  std::vector<char> buffer_;
  host::File ownedFile_;
  std::FILE* file_ = nullptr;
};

}  // namespace vmmsim
