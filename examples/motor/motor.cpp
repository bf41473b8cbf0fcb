// Torque limiter for the motor controller's VMM: drives the speed toward its target through a
// limited torque demand, keeps count of its cycles and reports how it is doing.
#include "mapping.h"
#include "ramp.h"

map S32 targetVelocity as input 0x60FF:00
map S32 actualVelocity as Input 0x606C:00
map S16 actualTorque as input 0x6077:00
map U16 controlWord as input 0x6040:00
map U08 limitPercent as input 0x2400:01
map U64 upTime as input 0x2400:02

map S16 targetTorque as output 0x6071:00
map U16 statusFlags as Output 0x2401:01
map INT velocityError as output 0x2401:02
map U32 limitHits as output 0x2401:03
map S64 torqueSum as output 0x2401:04

map U08 mode as inout 0x2402:00
map UINT cycleCount as InOut 0x2402:01
map S08 trim as inout 0x2402:02

namespace {

// Modes the host can choose through InOut.mode; anything else falls back to kOff.
enum Mode : U08 { kOff = 0, kLimit = 1, kHold = 2 };

// Status flags in Out.statusFlags.
constexpr U16 kFlagActive = 0x0001;
constexpr U16 kFlagLimited = 0x0002;
constexpr U16 kFlagEnableMissing = 0x0004;

// Bit 3 of the control word, "enable operation".
constexpr U16 kEnableOperation = 0x0008;

// Rated torque is 1000 per mille; the host narrows it with In.limitPercent.
constexpr S32 kRatedTorque = 1000;

S32 torqueBound() {
  const S32 percent = In.limitPercent > 100 ? 100 : In.limitPercent;
  return kRatedTorque * percent / 100;
}

// A proportional demand of one per mille per 8 rpm of error, corrected by the host's trim.
S32 torqueDemand(S32 error) { return error / 8 + InOut.trim; }

}  // namespace

int main() {
  ++InOut.cycleCount;
  if (InOut.trim > 50 || InOut.trim < -50) InOut.trim = 0;

  const S32 error = In.targetVelocity - In.actualVelocity;
  Out.velocityError = error;

  U16 flags = 0;
  S32 demand = 0;
  if ((In.controlWord & kEnableOperation) == 0) {
    flags |= kFlagEnableMissing;
  } else if (InOut.mode == kLimit) {
    const S32 bound = torqueBound();
    demand = clamp(torqueDemand(error), -bound, bound);
    if (demand == bound || demand == -bound) {
      flags |= kFlagLimited;
      ++Out.limitHits;
    }
    flags |= kFlagActive;
  } else if (InOut.mode == kHold) {
    demand = rampToward(In.actualTorque, 0, 10);
    flags |= kFlagActive;
  } else {
    InOut.mode = kOff;
  }

  Out.targetTorque = static_cast<S16>(demand);
  Out.statusFlags = flags;
  // Torque integral in per mille times cycles, for the host's wear statistics; it restarts
  // whenever the controller does (In.upTime back to 0).
  Out.torqueSum = In.upTime == 0 ? 0 : Out.torqueSum + demand;
  return 0;
}
