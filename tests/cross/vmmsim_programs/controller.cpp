// A velocity controller as users write them: a PI loop with anti-windup and a four-state
// machine, with its state kept in namespaces, structures, arrays and a function's static, so
// that the cases can watch each of them by name.
#include "mapping.h"

map S16 setpoint as input 0x2500:01
map S16 speed as input 0x2500:02
map U08 enable as input 0x2500:03

map S16 targetTorque as output 0x2501:01
map U08 phase as output 0x2501:02

namespace ctl {

enum class Mode : U08 { Idle, Ramp, Run, Fault };

struct Pi {
  S32 kp;
  S32 ki;
  S32 integral;
  S32 limit;
};

struct Filter {
  struct State {
    U16 count;
    S16 last;
  } state;
  S16 history[8];
};

struct Flags {
  U08 saturated : 1;
  U08 spare : 7;
};

Pi pi = {4, 1, 0, 1000};
Mode mode = Mode::Idle;
Filter filter;
Flags flags;
bool limited;
const S16* newest = &filter.history[0];
const U08 kPhases[4] = {10, 17, 12, 31};  // the phase each mode reports

}  // namespace ctl

namespace {

U32 ticks;  // cycles since the start

S16 clamp(S32 value, S32 limit) {
  if (value > limit) return static_cast<S16>(limit);
  if (value < -limit) return static_cast<S16>(-limit);
  return static_cast<S16>(value);
}

}  // namespace

U32 nextTicks();

int main() {
  using namespace ctl;
  static U16 runCycles;  // cycles in Run
  // Both sources count the cycles: the program's own check of its two halves.
  if (++ticks != nextTicks()) mode = Mode::Fault;
  const U16 slot = filter.state.count % 8;
  filter.history[slot] = In.speed;
  newest = &filter.history[slot];
  filter.state.last = In.speed;
  ++filter.state.count;

  switch (mode) {
    case Mode::Idle:
      if (In.enable != 0) mode = Mode::Ramp;
      break;
    case Mode::Ramp:
      if (filter.state.count >= 3) mode = Mode::Run;
      break;
    case Mode::Run:
      ++runCycles;
      if (In.enable == 0) mode = Mode::Idle;
      if (In.speed > 30000) mode = Mode::Fault;
      break;
    case Mode::Fault:
      break;
  }

  S32 err = mode == Mode::Run ? In.setpoint - In.speed : 0;
  S32 output = pi.kp * err + pi.integral;
  limited = output > pi.limit || output < -pi.limit;
  flags.saturated = limited ? 1 : 0;
  // Anti-windup: the integral grows only while the output is not saturated.
  if (!limited) pi.integral += pi.ki * err;
  if (mode != Mode::Run) pi.integral = 0;
  Out.targetTorque = clamp(output, pi.limit);
  Out.phase = kPhases[static_cast<U08>(mode)];
  return 0;
}
