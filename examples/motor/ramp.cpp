/*
 * Bounds values; a ramp from 25 toward 0 by 10 gives 15.
 */
#include "ramp.h"

S32 clamp(S32 value, S32 low, S32 high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

S32 rampToward(S32 current, S32 target, S32 step) {
  return clamp(target, current - step, current + step);
}
