/*
 * Runs a host build of the control program as a child process beside the simulated target and
 * stops the run at the first cycle in which their results differ. start lays the mapped variables
 * out in three packed byte images, checks the child's header against them and loads the initial
 * values. During the run, the wrapper from feeding copies what the stimulus sets into those
 * images. afterCycle then sends the In and InOut images through the pipe, reads Out and InOut back
 * and compares them with the target's snapshot. start has to succeed before anything is recorded
 * or compared, because it fills the places and images that both use.
 */
#include "host_twin.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <utility>

#include "value.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// Long enough for any cycle of a control program under the sanitizers, short enough that a hung
// host build fails the test.
constexpr std::chrono::seconds kAnswerLimit{10};
constexpr std::chrono::seconds kEndLimit{10};
// Indexed by structureOf's result; the header's sizes, the images and the statement lines follow
// the same order.
constexpr const char* kStructureNames[3] = {"In", "Out", "InOut"};

int structureOf(Direction direction) {
  switch (direction) {
    case Direction::input:
      return 0;
    case Direction::output:
      return 1;
    default:
      return 2;
  }
}

// Built byte by byte, so the host's own byte order doesn't matter: 10 01 00 00 (hex) gives 16 +
// 256 = 272.
std::uint32_t littleEndian32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

// The inputs the stimulus sets, passed on to the loop and kept for the twin.
class HostTwin::Recording : public CycleInputs {
 public:
  Recording(HostTwin& twin, CycleInputs& inputs) : twin_(twin), inputs_(inputs) {}
  void set(std::size_t variable, std::uint64_t value) override {
    twin_.record(variable, value);
    inputs_.set(variable, value);
  }

 private:
  HostTwin& twin_;
  CycleInputs& inputs_;
};

class HostTwin::Feed : public CycleObserver {
 public:
  Feed(HostTwin& twin, CycleObserver& stimulus) : twin_(twin), stimulus_(stimulus) {}
  LoopAction beforeCycle(std::uint64_t cycle, CycleInputs& inputs) override {
    // Lives only for this call, so the stimulus must not keep the reference to it.
    Recording recording(twin_, inputs);
    return stimulus_.beforeCycle(cycle, recording);
  }
  LoopAction afterCycle(const CycleSnapshot& snapshot) override {
    return stimulus_.afterCycle(snapshot);
  }
  void endRun(const RunEnd& end) override { stimulus_.endRun(end); }
  std::string failure() const override { return stimulus_.failure(); }

 private:
  HostTwin& twin_;
  CycleObserver& stimulus_;
};

HostTwin::HostTwin(const Variables& variables, std::size_t mapped, std::string twinName,
                   std::string programName, std::string sourceName, MapStatementLines lines)
    : variables_(variables),
      mapped_(mapped),
      twinName_(std::move(twinName)),
      programName_(std::move(programName)),
      sourceName_(std::move(sourceName)),
      lines_(std::move(lines)) {}

HostTwin::~HostTwin() = default;

bool HostTwin::start(const std::vector<std::uint64_t>& initial, std::string* error) {
  // The members follow each other in a packed structure: each one's offset is its distance from
  // the structure's first.
  std::uint32_t base[3] = {0, 0, 0};
  std::uint32_t size[3] = {0, 0, 0};
  bool seen[3] = {false, false, false};
  for (std::size_t i = 0; i < mapped_; ++i) {
    const Variable& v = variables_[i];
    const int s = structureOf(v.direction);
    if (!seen[s] || v.address < base[s]) base[s] = v.address;
    seen[s] = true;
  }
  // A second pass, because an offset is right only once the lowest address is known. Inputs at 100
  // (2 bytes) and 102 (4 bytes) get offsets 0 and 2, and a size of 6. One place is added per
  // mapped variable, in order, so places_ shares the variables' index.
  for (std::size_t i = 0; i < mapped_; ++i) {
    const Variable& v = variables_[i];
    const int s = structureOf(v.direction);
    places_.push_back(Place{s, v.address - base[s]});
    size[s] = std::max(size[s], v.address - base[s] + v.size);
  }

  int number = 0;
  if (!child_.start(twinName_, {}, &number)) {
    *error = msg::twinCannotStart(twinName_, std::strerror(number));
    return false;
  }
  unsigned char header[16];
  if (child_.read(header, sizeof header, kAnswerLimit) != host::PipeRead::complete ||
      std::memcmp(header, "VMT1", 4) != 0) {
    child_.finish(kEndLimit);
    *error = msg::twinNoHeader(twinName_);
    return false;
  }
  for (int s = 0; s < 3; ++s) {
    // The sizes stand at bytes 4, 8 and 12, after the four-byte mark. They must match before the
    // first cycle, as the images travel raw, without lengths.
    const std::uint32_t twinSize = littleEndian32(header + 4 + 4 * s);
    if (twinSize != size[s]) {
      child_.finish(kEndLimit);
      *error = msg::twinSizeMismatch(twinName_, kStructureNames[s], twinSize, size[s]);
      return false;
    }
    bytes_[s].assign(twinSize, 0);
  }
  // Comes after the images are sized, since record writes into them. Variables beyond the end of
  // `initial` stay zero.
  for (std::size_t i = 0; i < mapped_ && i < initial.size(); ++i) {
    if (variables_[i].direction != Direction::output) record(i, initial[i]);
  }
  return true;
}

// The returned wrapper belongs to this object and refers to `stimulus`, which must outlive its
// use.
CycleObserver& HostTwin::feeding(CycleObserver& stimulus) {
  feeds_.push_back(std::make_unique<Feed>(*this, stimulus));
  return *feeds_.back();
}

// Outputs and unmapped variables are skipped: the twin is never sent the first, and the second
// have no place.
void HostTwin::record(std::size_t variable, std::uint64_t value) {
  if (variable >= mapped_ || variables_[variable].direction == Direction::output) return;
  const Place& place = places_[variable];
  storeValue(variables_[variable].type(), value, bytes_[place.structure].data() + place.offset);
}

// Finds the line by the variable's rank within its own structure. For In, Out, In, the third
// variable has rank 1 among the inputs. Without a line for that rank, the program's name stands
// in.
std::string HostTwin::statementOf(std::size_t variable) const {
  const int s = places_[variable].structure;
  std::size_t position = 0;
  for (std::size_t i = 0; i < variable; ++i) {
    if (places_[i].structure == s) ++position;
  }
  if (position < lines_.lines[s].size())
    return sourceName_ + ":" + std::to_string(lines_.lines[s][position]);
  return programName_;
}

LoopAction HostTwin::afterCycle(const CycleSnapshot& snapshot) {
  const unsigned char command = 'C';
  if (!child_.write(&command, 1) || !child_.write(bytes_[0].data(), bytes_[0].size()) ||
      !child_.write(bytes_[2].data(), bytes_[2].size())) {
    child_.finish(kEndLimit);
    failure_ = msg::twinStopped(twinName_, snapshot.cycle);
    return LoopAction::stop;
  }
  std::vector<unsigned char> out(bytes_[1].size());
  // Read into a separate buffer, so the image that was sent stays unchanged until the comparison
  // has passed.
  std::vector<unsigned char> inOut(bytes_[2].size());
  host::PipeRead read = child_.read(out.data(), out.size(), kAnswerLimit);
  if (read == host::PipeRead::complete)
    read = child_.read(inOut.data(), inOut.size(), kAnswerLimit);
  if (read != host::PipeRead::complete) {
    // Waited for, so that its report is complete before this line.
    child_.finish(kEndLimit);
    failure_ = read == host::PipeRead::timedOut
                   ? msg::twinTimedOut(twinName_, snapshot.cycle, kAnswerLimit.count())
                   : msg::twinStopped(twinName_, snapshot.cycle);
    return LoopAction::stop;
  }
  bytes_[1] = std::move(out);
  for (std::size_t i = 0; i < mapped_; ++i) {
    const Variable& v = variables_[i];
    if (v.direction == Direction::input) continue;
    const Place& place = places_[i];
    const unsigned char* host =
        place.structure == 1 ? bytes_[1].data() + place.offset : inOut.data() + place.offset;
    const std::uint64_t hostValue = loadValue(v.type(), host);
    const std::uint64_t targetValue = snapshot.value(i);
    // An exact comparison with no tolerance; the first difference in variable order is the one
    // reported.
    if (hostValue != targetValue) {
      const std::string where = statementOf(i);
      failure_ = msg::twinDiffers(where, snapshot.cycle, v.name, decimalText(v.type(), targetValue),
                                  decimalText(v.type(), hostValue)) +
                 "\n" + msg::twinDiffersNote(where);
      return LoopAction::stop;
    }
  }
  // Carries the InOut results into the next cycle. If 5 was sent and 6 came back, 6 is sent next
  // unless the stimulus sets another value first.
  bytes_[2] = std::move(inOut);
  return LoopAction::proceed;
}

void HostTwin::endRun(const RunEnd& /*end*/) { child_.finish(kEndLimit); }

}  // namespace vmmsim
