// A value that the code takes from the machine it is built for.
#include "mapping.h"

map U08 step as input 0x2000:01
map U08 machine as output 0x2001:00

int main() {
#ifdef __arm__
  Out.machine = In.step;
#else
  Out.machine = static_cast<U08>(In.step + 1);
#endif
  return 0;
}
