// Bounding and ramping of set values, shared by the program's control modes.
#pragma once

#include "mapping.h"

// value, bounded to [low, high].
S32 clamp(S32 value, S32 low, S32 high);

// One step from current toward target, of at most step.
S32 rampToward(S32 current, S32 target, S32 step);
