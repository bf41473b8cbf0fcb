#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vmmsim {

// The instructions the completed cycles took.
class InstructionStatistics {
 public:
  void add(std::uint64_t cycle, std::uint64_t instructions) {
    if (count_ == 0 || instructions < minimum_) minimum_ = instructions;
    if (count_ == 0 || instructions > maximum_) {
      maximum_ = instructions;
      maximumCycle_ = cycle;
    }
    total_ += instructions;
    ++count_;
  }
  std::uint64_t cycles() const { return count_; }
  std::uint64_t minimum() const { return minimum_; }
  std::uint64_t maximum() const { return maximum_; }
  std::uint64_t maximumCycle() const { return maximumCycle_; }  // the first cycle that took most
  double mean() const {
    return count_ == 0 ? 0.0 : static_cast<double>(total_ / static_cast<long double>(count_));
  }

 private:
  std::uint64_t count_ = 0;
  std::uint64_t minimum_ = 0;
  std::uint64_t maximum_ = 0;
  std::uint64_t maximumCycle_ = 0;
  long double total_ = 0;
};

// What a run measured and checked.
struct Summary {
  InstructionStatistics instructions;
  std::uint32_t stackUse = 0;
  std::uint32_t stackSize = 0;
  std::optional<std::uint64_t> checksHeld;  // only with expectations
  std::uint64_t checksFailed = 0;
};

// The summary's lines:
//   cycles run: N
//   instructions per cycle: min A, mean B.B, max C (cycle D)
//   stack use: U of S bytes
//   checks: H held[, F failed]
std::string summaryText(const Summary& summary);

}  // namespace vmmsim
