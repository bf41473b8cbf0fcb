// A bit mask of a channel number that may reach the word's width.
#include "mapping.h"

map U08 channel as input 0x2000:01
map U32 mask as output 0x2001:00

int main() {
  Out.mask = 1u << In.channel;  // fault: shift
  return 0;
}
