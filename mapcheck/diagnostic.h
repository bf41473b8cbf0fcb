#pragma once

#include "dictionary_diagnostic.h"

namespace mapcheck {

// mapcheck's findings and the device description's are one kind, printed alike.
using od::Diagnostic;
using od::Diagnostics;
using od::Location;
using od::Note;
using od::Severity;

}  // namespace mapcheck
