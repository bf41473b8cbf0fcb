#include "direction.h"

Accumulators makeAccumulators() {
  Accumulators accumulators;
  accumulators[0].sectionText = "in;";
  accumulators[1].sectionText = "out;";
  accumulators[2].sectionText = "inout;";
  return accumulators;
}

DirectionAccumulator& accumulatorOf(Accumulators& accumulators, Direction direction) {
  return accumulators[static_cast<std::size_t>(direction) - 1];
}
