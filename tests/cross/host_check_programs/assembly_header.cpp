// Inline assembly that comes with an included header, not in the source itself.
#include "assembly_header.h"
#include "mapping.h"

map U08 ticks as input 0x2000:01
map U08 done as output 0x2001:00

int main() {
  barrier();
  Out.done = In.ticks;
  return 0;
}
