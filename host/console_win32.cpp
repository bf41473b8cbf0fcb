/*
 * Takes any nonzero _isatty answer as yes, for Windows.
 */
#include <io.h>

#include "console.h"

namespace host {

bool Output::isTerminal() const { return _isatty(_fileno(stream_)) != 0; }

}  // namespace host
