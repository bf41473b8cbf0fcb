// The controller's second source: its own anonymous namespace holds a ticks of its own.
#include "mapping.h"

namespace {

U32 ticks;

}  // namespace

U32 nextTicks() { return ++ticks; }
