// Speed controller for the motor controller's VMM: a PI controller from the speed error to a
// torque demand, limited to the rated torque, with the integral held while the demand is limited
// so that it does not wind up during a large step.
#include "mapping.h"

map S32 targetVelocity as input 0x60FF:00
map S32 actualVelocity as input 0x606C:00

map S16 targetTorque as output 0x6071:00
map U16 statusFlags as output 0x2401:01

namespace {

// Torque in per mille of the rated torque; speed in rpm.
constexpr S32 kRatedTorque = 1000;
// Kp = 20 per mille per rpm. The integral gains Kp / Ti per cycle with Ti = 2000 cycles (2 s, the
// motor's mechanical time constant, so that the controller's zero cancels the motor's pole):
// it sums the error in 1/100 per mille.
constexpr S32 kProportional = 20;
constexpr S32 kIntegralDivisor = 100;

constexpr U16 kFlagLimited = 0x0002;

S32 integral = 0;

}  // namespace

int main() {
  const S32 error = In.targetVelocity - In.actualVelocity;
  S32 demand = kProportional * error + integral / kIntegralDivisor;
  U16 flags = 0;
  if (demand > kRatedTorque || demand < -kRatedTorque) {
    demand = demand > 0 ? kRatedTorque : -kRatedTorque;
    flags |= kFlagLimited;
  } else {
    integral += error;
  }
  Out.targetTorque = static_cast<S16>(demand);
  Out.statusFlags = flags;
  return 0;
}
