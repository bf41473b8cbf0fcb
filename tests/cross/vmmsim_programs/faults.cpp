// A program that goes wrong on purpose: In.mode chooses the fault, In.address and In.depth its
// details. Each faulting line carries a marker comment that the tests look for.
#include <string.h>

#include "mapping.h"

map U08 mode as input 0x2000:01
map U32 address as input 0x2000:02
map U32 depth as input 0x2000:03

map U32 result as output 0x2001:01

map U32 calls as inout 0x2002:01

// The last data the program has, so that reading past its end leaves the program's memory.
__attribute__((section(".bss.zz_history"), aligned(1024))) U32 history[256];

namespace {

U32 descend(U32 depth) {  // fault: recursion
  volatile U32 frame[8];
  frame[depth % 8] = depth;
  return depth == 0 ? 0 : descend(depth - 1) + frame[depth % 8];
}

// A call chain of distinct functions, each with a frame of its own: deep, but it ends.
template <int Level>
__attribute__((noinline)) U32 chain(U32 value) {  // fault: chain
  volatile U32 frame[8];
  frame[value % 8] = value;
  return chain<Level - 1>(value + 1) + frame[value % 8];
}

template <>
__attribute__((noinline)) U32 chain<0>(U32 value) {
  return value;
}

void storeAt(U32 address, U32 value) {
  *reinterpret_cast<volatile U32*>(address) = value;  // fault: write
}

}  // namespace

int main() {
  ++InOut.calls;
  switch (In.mode) {
    case 1:
      storeAt(In.address, 1);
      break;
    case 2:
      Out.result = *reinterpret_cast<volatile U32*>(In.address);  // fault: read
      break;
    case 3:
      reinterpret_cast<void (*)()>(In.address)();  // fault: call
      break;
    case 4:
      Out.result = descend(In.depth);
      break;
    case 5:
      __asm__ volatile("bkpt #1");  // fault: bkpt
      break;
    case 6:
      __asm__ volatile("svc #2");  // fault: svc
      break;
    case 7:
      __asm__ volatile("udf #3");  // fault: udf
      break;
    case 8:
      for (;;) {  // fault: loop
      }
    case 9:
      memset(reinterpret_cast<void*>(In.address), 0, In.depth);  // fault: library
      break;
    case 10:
      __asm__ volatile("wfi");  // fault: wfi
      break;
    case 11:
      __asm__ volatile("wfe");  // fault: wfe
      break;
    case 12:
      __asm__ volatile("yield\n\tsev\n\tnop");
      Out.result = 12;
      break;
    case 13:
      __asm__ volatile("ldrd r2, r3, [%0]" : : "r"(In.address) : "r2", "r3");  // fault: ldrd
      break;
    case 14:
      __asm__ volatile(".inst.w 0xee300a20");  // fault: vadd
      break;
    case 15:
      __asm__ volatile("bx %0" : : "r"(In.address));  // fault: bx
      break;
    case 16:
      while (InOut.calls != 0) {  // fault: loop over lines
        Out.result += In.depth;
        InOut.calls += 2;  // fault: loop end
      }
      break;
    case 17:
      Out.result = chain<24>(0);
      break;
    case 18:
      Out.result = history[In.address];  // fault: history
      break;
    default:
      Out.result = In.mode;
      break;
  }
  return 0;
}
