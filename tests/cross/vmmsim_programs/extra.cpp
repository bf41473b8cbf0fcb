// The lamp's second source: one function main uses, and one nobody calls, which the link drops.
#include "mapping.h"

U32 nextCount(U32 count) { return count + 1; }

U32 unusedHelper(U32 value) { return value * 3 + 7; }
