// A hot loop of multi-word accesses through a register other than SP: 64-bit words read two by
// two through a pointer (ldrd), about 18,500 instructions a cycle, for bench/vmmsim_engine.py.
#include "mapping.h"

map S16 sample as input 0x2300:01

map S64 total as output 0x2301:01

map U32 taken as inout 0x2302:01

namespace {

constexpr U32 kWords = 256;

S64 history[kWords];

}  // namespace

int main() {
  ++InOut.taken;
  history[InOut.taken % kWords] = In.sample;
  S64 total = 0;
  for (int round = 0; round < 16; ++round)
    for (const S64* word = history; word != history + kWords; word += 2)
      total += word[0] ^ word[1];
  Out.total = total;
  return 0;
}
