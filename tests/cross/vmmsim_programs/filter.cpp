// A filter bank with the work of real control code: 16 FIR filters of 64 taps each in Q31 fixed
// point (the controller's core has no FPU), each over a ring of its own last 64 inputs. Bank b
// filters In.sample + b * In.offset with the weight (b + 1) * (64 - k) * 2^20 for the input k
// cycles old, each 64-bit product cut back to Q31 (rounded down) before it is summed.
#include "mapping.h"

map S16 sample as input 0x2300:01
map S16 offset as input 0x2300:02
map U08 shift as input 0x2300:03
map U08 select as input 0x2300:04

map S32 first as output 0x2301:01
map S32 last as output 0x2301:02
map S32 selected as output 0x2301:03
map S64 total as output 0x2301:04

map U32 taken as inout 0x2302:01

namespace {

constexpr int kBanks = 16;
constexpr U32 kTaps = 64;

struct Coefficients {
  S32 weight[kBanks][kTaps];
};

constexpr Coefficients makeCoefficients() {
  Coefficients table{};
  for (int bank = 0; bank < kBanks; ++bank)
    for (U32 tap = 0; tap < kTaps; ++tap)
      table.weight[bank][tap] = (bank + 1) * static_cast<S32>(kTaps - tap) << 20;
  return table;
}

constexpr Coefficients kCoefficients = makeCoefficients();

S32 rings[kBanks][kTaps];  // rings[b][(newest - k) % 64]: bank b's input k cycles ago
U32 newest;
S32 sums[kBanks];

S32 filter(const S32* weight, const S32* ring) {
  S32 sum = 0;
  for (U32 tap = 0; tap < kTaps; ++tap)
    sum += static_cast<S32>(S64{weight[tap]} * ring[(newest - tap) % kTaps] >> 31);
  return sum;
}

}  // namespace

int main() {
  ++InOut.taken;
  newest = (newest + 1) % kTaps;
  S64 total = 0;
  for (int bank = 0; bank < kBanks; ++bank) {
    rings[bank][newest] = In.sample + bank * In.offset;
    sums[bank] = filter(kCoefficients.weight[bank], rings[bank]);
    total += sums[bank];
  }
  const int shift = In.shift > 31 ? 31 : In.shift;
  Out.first = sums[0] >> shift;
  Out.last = sums[kBanks - 1] >> shift;
  Out.selected = sums[In.select % kBanks] >> shift;
  Out.total = total;
  return 0;
}
