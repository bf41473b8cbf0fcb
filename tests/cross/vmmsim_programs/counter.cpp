// A sound program: a level from a setpoint and a gain, a step count and a running total.
#include "mapping.h"

map S16 setpoint as input 0x2100:01
map U08 gain as input 0x2100:02
map U64 stamp as input 0x2100:03

map S32 level as output 0x2101:01
map U16 steps as output 0x2101:02
map S64 scaled as output 0x2101:03

map S08 bias as inout 0x2102:01
map U32 total as inout 0x2102:02
map S16 level as inout 0x2102:03

int main() {
  Out.level = In.setpoint * In.gain + InOut.bias;
  ++Out.steps;
  Out.scaled = static_cast<S64>(In.stamp) * -3;
  InOut.total += In.gain;
  InOut.level = static_cast<S16>(Out.level / 2);
  return 0;
}
