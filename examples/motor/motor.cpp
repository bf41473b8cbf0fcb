// A speed limiter for the motor controller's VMM: reads the target speed and the measured
// speed, limits the demanded torque, and reports its state.
#include "mapping.h"

map U16 targetSpeed as input 0x6042:00
map S32 actualSpeed as Input 0x606C:00
map U08 limitPercent as input 0x2400:01
map S16 torqueDemand as output 0x6071:00
map U32 statusWord as Output 0x2401:02
map U08 mode as inout 0x2402:00

static S16 limit(S32 value, S32 bound) {
  if (value > bound) return static_cast<S16>(bound);
  if (value < -bound) return static_cast<S16>(-bound);
  return static_cast<S16>(value);
}

extern "C" void vmmCycle() {
  const S32 error = static_cast<S32>(In.targetSpeed) - In.actualSpeed;
  const S32 bound = 10 * static_cast<S32>(In.limitPercent);
  Out.torqueDemand = limit(error, bound);
  Out.statusWord = (Out.torqueDemand == bound || Out.torqueDemand == -bound) ? 1u : 0u;
  if (InOut.mode > 3) InOut.mode = 0;
}
