#pragma once

namespace host {

// How reading or writing a whole file ended.
enum class IoResult { ok, openFailed, readFailed, writeFailed, outOfMemory };

}  // namespace host
