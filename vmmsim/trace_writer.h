#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "cycle_observer.h"
#include "open_file.h"

namespace vmmsim {

// Writes the trace as the run goes: a header row, then one row per traced cycle (the multiples
// of `every`) with every variable in decimal, LF line ends. Buffered, so that a row costs no
// system call, and flushed at the end or at a fault.
class TraceWriter : public CycleObserver {
 public:
  // `hex`: the variables written in hex, as 0x and their bit pattern.
  explicit TraceWriter(std::uint64_t every = 1, const std::vector<std::size_t>& hex = {});
  ~TraceWriter() override;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // Creates the file by its UTF-8 name, or empties it, or takes standard output for "-". False
  // when it cannot be created.
  bool open(const std::string& path, host::Output& standardOutput);
  // Columns after the variables', from `values` as it stands after each cycle (the shortest
  // decimal that reads back as the same double), named in the header. Given before header().
  void addColumns(std::vector<std::string> names, const std::vector<double>* values) {
    addedNames_ = std::move(names);
    added_ = values;
  }
  // The header names the columns: the first variables of each snapshot, as many as it names.
  void header(const std::vector<std::string>& names);
  // A last column `debugger`, "set" in the cycles that `changed` says the client changed; before
  // header().
  void markWith(std::function<bool()> changed) { changed_ = std::move(changed); }
  // Flushes and, for a file, closes it; false when anything written did not arrive.
  bool close();

  LoopAction afterCycle(const CycleSnapshot& snapshot) override;

 private:
  // The buffer outlives the file it serves.
  std::vector<char> buffer_;
  host::File ownedFile_;
  std::FILE* file_ = nullptr;
  std::uint64_t every_;
  std::vector<bool> hex_;
  std::size_t columns_ = 0;
  std::string row_;
  std::vector<std::string> addedNames_;
  const std::vector<double>* added_ = nullptr;
  std::function<bool()> changed_;
};

}  // namespace vmmsim
