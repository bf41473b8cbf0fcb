// long and unsigned long arithmetic that wraps at 32 bits on both builds, with a 64-bit sum.
#include "mapping.h"

map U32 raw as input 0x2000:01
map S32 offset as input 0x2000:02
map U32 scaled as output 0x2001:01
map S64 sum as output 0x2001:02
map U08 longBytes as output 0x2001:03
map S08 byteValue as output 0x2001:04

int main() {
  const unsigned long wide = In.raw;
  const long shifted = In.offset >> 3;
  Out.scaled = static_cast<U32>(wide * 2654435761ul + static_cast<unsigned long>(shifted));
  Out.sum += static_cast<long long>(shifted) * 1000 + static_cast<long>(wide % 977);
  Out.longBytes = sizeof(long);
  const char c = static_cast<char>(In.raw);
  Out.byteValue = static_cast<S08>(c > 127 ? 1 : -1);
  return 0;
}
