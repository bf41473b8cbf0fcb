// A moving average over four samples whose ring index counts to five.
#include "mapping.h"

map S32 sample as input 0x2000:01
map S32 average as output 0x2001:00

namespace {
int history[4];
unsigned next;

void store(int* ring, unsigned at, int value) {
  ring[at] = value;  // fault: overrun
}
}  // namespace

int main() {
  store(history, next, In.sample);
  next = (next + 1) % 5;
  Out.average = (history[0] + history[1] + history[2] + history[3]) / 4;
  return 0;
}
