// A proportional torque whose product overflows 32 bits for a large error.
#include "mapping.h"

map S32 gain as input 0x2000:01
map S32 errorCenti as input 0x2000:02
map S32 torque as output 0x2001:00

int main() {
  Out.torque = In.gain * In.errorCenti / 100;  // fault: overflow
  return 0;
}
