/*
 * Keeps whole memory images for some cycles and the variables' bytes for each recorded one, packed
 * end to end. nearest() picks the image to restart from, and variables() supplies the inputs for
 * running forward from there.
 */
#include "cycle_history.h"

#include <new>

namespace vmmsim {

bool CycleHistory::record(std::uint64_t cycle, const std::vector<unsigned char>& memory,
                          const std::vector<unsigned char>& variables) {
  // The packed layout needs one fixed size per cycle.
  if (!memories_.empty() && (cycle < next_ || variables.size() != variableSize_)) return false;
  try {
    if (memories_.empty()) {
      first_ = cycle;
      variableSize_ = variables.size();
    } else {
      // Cycles between would have no inputs to run them with.
      if (cycle != next_) return false;
      // The newest is kept only while it is the newest, unless it falls on the stride.
      auto newest = std::prev(memories_.end());
      // With first_ 0 and stride 2, recording cycle 6 drops the image of 5, while recording 5
      // keeps that of 4.
      if (newest->first != first_ && (newest->first - first_) % stride_ != 0) {
        used_ -= newest->second.size();
        memories_.erase(newest);
      }
    }
    variables_.insert(variables_.end(), variables.begin(), variables.end());
    memories_.emplace(cycle, memory);
    used_ += memory.size();
    next_ = cycle + 1;
    thin();
  } catch (const std::bad_alloc&) {
    // Without the newest cycle's inputs nothing later could be recorded.
    variables_.resize((next_ - first_) * variableSize_);
    memories_.erase(next_);
    return false;
  }
  return true;
}

void CycleHistory::thin() {
  // Two images, the first and the newest, remain even above the limit. Only images count towards
  // it, not the variables.
  while (used_ > limit_ && memories_.size() > 2 && stride_ < (std::uint64_t{1} << 62)) {
    // Doubling keeps the survivors evenly spaced: what lies on stride 4 already lay on stride 2.
    stride_ *= 2;
    const std::uint64_t newest = std::prev(memories_.end())->first;
    for (auto i = memories_.begin(); i != memories_.end();) {
      if (i->first != newest && (i->first - first_) % stride_ != 0) {
        used_ -= i->second.size();
        i = memories_.erase(i);
      } else {
        ++i;
      }
    }
  }
}

std::optional<std::uint64_t> CycleHistory::nearest(std::uint64_t cycle) const {
  // The first image after the cycle; the one before it is the answer, if there is one.
  auto after = memories_.upper_bound(cycle);
  if (after == memories_.begin()) return std::nullopt;
  return std::prev(after)->first;
}

const std::vector<unsigned char>* CycleHistory::memory(std::uint64_t cycle) const {
  const auto found = memories_.find(cycle);
  return found == memories_.end() ? nullptr : &found->second;
}

const unsigned char* CycleHistory::variables(std::uint64_t cycle) const {
  if (memories_.empty() || cycle < first_ || cycle >= next_) return nullptr;
  // With first_ 10 and 8 bytes per cycle, cycle 12 starts at byte 16.
  return variables_.data() + (cycle - first_) * variableSize_;
}

}  // namespace vmmsim
