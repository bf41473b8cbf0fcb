// A delay of a few instructions written in the target's own.
#include "mapping.h"

map U08 ticks as input 0x2000:01
map U08 done as output 0x2001:00

int main() {
  for (U08 i = 0; i < In.ticks; ++i) __asm__ volatile("nop");  // fault: assembly
  Out.done = 1;
  return 0;
}
