#include "mapping_fit.h"

#include "data_type.h"

namespace od {

WidthFit widthFit(std::uint16_t dataType, int widthBits) {
  const int typeWidth = dataTypeInfo(dataType).widthBits;
  if (typeWidth == 0) return WidthFit::unmappable;
  return typeWidth == widthBits ? WidthFit::fits : WidthFit::differs;
}

bool accessFits(Access access, bool reads, bool writes) {
  return (!reads || canRead(access)) && (!writes || canWrite(access));
}

}  // namespace od
