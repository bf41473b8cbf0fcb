// A program whose constants its linker script places after the writable data: a counter in .data
// and one in .bss go up each cycle, a value is looked up in a constant table, and a write into the table faults.
#include "mapping.h"

map U08 index as input 0x2000:01
map U08 spoil as input 0x2000:02

map U32 value as output 0x2001:01
map U32 count as output 0x2001:02

namespace {

const U32 kTable[4] = {11, 22, 33, 44};
U32 counter = 5;
U32 cycles;

}  // namespace

int main() {
  ++counter;
  ++cycles;
  Out.count = counter + cycles;
  Out.value = kTable[In.index % 4];
  if (In.spoil != 0) const_cast<volatile U32*>(kTable)[In.index % 4] = 0;  // fault: constant
  return 0;
}
