#include "conditional_execution.h"

namespace vmmsim {

std::uint8_t itStateSetBy(const unsigned char* bytes, std::size_t size) {
  if (size != 2 || bytes[1] != 0xBF || (bytes[0] & 0x0F) == 0) return 0;
  return bytes[0];  // firstcond in the top nibble, the mask below it: IT[7:0] as it starts
}

bool conditionPasses(std::uint8_t condition, std::uint32_t xpsr) {
  const bool n = (xpsr >> 31) & 1;
  const bool z = (xpsr >> 30) & 1;
  const bool c = (xpsr >> 29) & 1;
  const bool v = (xpsr >> 28) & 1;
  bool result = true;
  switch (condition >> 1) {
    case 0:
      result = z;
      break;
    case 1:
      result = c;
      break;
    case 2:
      result = n;
      break;
    case 3:
      result = v;
      break;
    case 4:
      result = c && !z;
      break;
    case 5:
      result = n == v;
      break;
    case 6:
      result = n == v && !z;
      break;
    default:
      return true;  // al, and 0b1111, which IT does not use
  }
  // An odd condition is the even one's opposite.
  return (condition & 1) != 0 ? !result : result;
}

}  // namespace vmmsim
