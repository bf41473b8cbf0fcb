/*
 * Asks isatty about the descriptor beneath the stream, for POSIX hosts.
 */
#include <unistd.h>

#include "console.h"

namespace host {

bool Output::isTerminal() const { return ::isatty(::fileno(stream_)) == 1; }

}  // namespace host
