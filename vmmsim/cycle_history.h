#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vmmsim {

// The program's memory at the start of past cycles, kept for going back to them: every cycle's
// while they fit in the limit, then every k-th, k doubling whenever they no longer fit. The newest
// and cycle 0 are always kept. The mapped variables' bytes (the inputs as the cycle got them) are
// kept for every cycle, so that a cycle without its own memory is run again from an earlier one.
class CycleHistory {
 public:
  explicit CycleHistory(std::size_t limitBytes) : limit_(limitBytes) {}

  // The start of the next cycle, later than any recorded before. False when memory ran out: the
  // history keeps what it had.
  bool record(std::uint64_t cycle, const std::vector<unsigned char>& memory,
              const std::vector<unsigned char>& variables);

  // The latest cycle at or before `cycle` whose memory is kept.
  std::optional<std::uint64_t> nearest(std::uint64_t cycle) const;
  // Null when not kept.
  const std::vector<unsigned char>* memory(std::uint64_t cycle) const;
  const unsigned char* variables(std::uint64_t cycle) const;
  bool empty() const { return memories_.empty(); }
  std::uint64_t first() const { return first_; }
  std::uint64_t stride() const { return stride_; }

 private:
  void thin();

  std::size_t limit_;
  std::size_t used_ = 0;
  std::uint64_t stride_ = 1;
  std::uint64_t first_ = 0;
  std::uint64_t next_ = 0;  // the cycle after the newest recorded
  std::map<std::uint64_t, std::vector<unsigned char>> memories_;
  std::size_t variableSize_ = 0;
  std::vector<unsigned char> variables_;  // of each cycle from first_ on, variableSize_ each
};

}  // namespace vmmsim
