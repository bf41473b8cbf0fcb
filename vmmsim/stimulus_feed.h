#pragma once

#include <functional>
#include <string>
#include <utility>

#include "cycle_observer.h"
#include "scenario_file.h"

namespace vmmsim {

// Sets the inputs and in-/outputs that the stimulus names before the cycle of each row, reading
// the rows as the run comes to them.
class StimulusFeed : public CycleObserver {
 public:
  explicit StimulusFeed(ScenarioReader& reader) : reader_(reader) {}

  // Reads the first row.
  bool start(std::string* error) { return reader_.next(&pending_, error); }
  // Each row as it is applied; none without it.
  void showRows(std::function<void(const ScenarioRow&)> sink) { applied_ = std::move(sink); }

  LoopAction beforeCycle(std::uint64_t cycle, CycleInputs& inputs) override;
  std::string failure() const override { return failure_; }

 private:
  ScenarioReader& reader_;
  const ScenarioRow* pending_ = nullptr;
  std::function<void(const ScenarioRow&)> applied_;
  std::string failure_;
};

}  // namespace vmmsim
