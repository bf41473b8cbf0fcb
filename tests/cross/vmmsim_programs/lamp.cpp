// A program of two sources whose second one loses a function to the link: a fault in main must
// still name this file and line.
#include "mapping.h"

map U08 switches as output 0x2200:01
map U32 count as inout 0x2201:01

U32 nextCount(U32 count);

int main() {
  U32* history = nullptr;
  InOut.count = nextCount(InOut.count);
  Out.switches = static_cast<U08>(InOut.count);
  *history = Out.switches;  // fault: null history
  return 0;
}
