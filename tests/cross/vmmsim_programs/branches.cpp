// A program whose every branch the coverage case knows: a level over 100 raises an alarm, which
// is 2 only over 200, which the case's stimulus never reaches.
#include "mapping.h"

map U08 level as input 0x2300:01
map U08 alarm as output 0x2301:01
map U32 runs as inout 0x2302:01

namespace {

U08 alarmFor(U08 value) {
  if (value > 200) {  // coverage: inner
    return 2;         // coverage: never
  }
  return 1;
}

}  // namespace

int main() {
  ++InOut.runs;
  if (In.level > 100) {  // coverage: outer
    Out.alarm = alarmFor(In.level);
  } else {
    Out.alarm = 0;
  }
  return 0;
}
