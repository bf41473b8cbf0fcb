#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cycle_observer.h"
#include "host/pipe_child.h"
#include "map_statement_lines.h"
#include "variable.h"

namespace vmmsim {

// The host build of the program (vmm_add_host_check), run beside the emulated one: each cycle it
// gets the In and InOut that the target got, runs its own cycle, and its Out and InOut must equal
// the target's. The first difference, or the host build's end (a sanitizer's report), stops the
// run. The twin's standard error is this process's, so its report arrives as it wrote it.
class HostTwin : public CycleObserver {
 public:
  // The first `mapped` variables are the members of In, Out and InOut. `lines` places them in
  // `sourceName`; without lines a difference is named at `programName`.
  HostTwin(const Variables& variables, std::size_t mapped, std::string twinName,
           std::string programName, std::string sourceName, MapStatementLines lines);
  ~HostTwin() override;
  HostTwin(const HostTwin&) = delete;
  HostTwin& operator=(const HostTwin&) = delete;

  // Starts the twin and checks its structures against the ELF's; `initial` as CycleLoop::start
  // takes it. False with the error as a whole line.
  bool start(const std::vector<std::uint64_t>& initial, std::string* error);

  // The stimulus, seen through the twin so that it gets the values the target gets: observed in
  // the stimulus's place.
  CycleObserver& feeding(CycleObserver& stimulus);

  LoopAction afterCycle(const CycleSnapshot& snapshot) override;
  void endRun(const RunEnd& end) override;
  std::string failure() const override { return failure_; }

 private:
  class Feed;
  class Recording;
  struct Place {
    int structure = 0;  // 0 In, 1 Out, 2 InOut
    std::size_t offset = 0;
  };

  void record(std::size_t variable, std::uint64_t value);
  std::string statementOf(std::size_t variable) const;

  const Variables& variables_;
  std::size_t mapped_;
  std::string twinName_;
  std::string programName_;
  std::string sourceName_;
  MapStatementLines lines_;
  std::vector<Place> places_;
  std::vector<unsigned char> bytes_[3];
  host::PipeChild child_;
  std::vector<std::unique_ptr<Feed>> feeds_;
  std::string failure_;
};

}  // namespace vmmsim
