// A ratio of two inputs; the divisor may be 0, where the target's division gives 0.
#include "mapping.h"

map S32 distance as input 0x2000:01
map S32 time as input 0x2000:02
map S32 speed as output 0x2001:00

int main() {
  Out.speed = In.distance / In.time;  // fault: divide
  return 0;
}
