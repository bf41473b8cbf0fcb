#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace host {

// Runs `work` in a child process, a copy of this one, and returns the text it gave back: nothing
// when the child could not be started, did not end within `timeLimit`, or gave back more than
// `maxOutput` bytes. The child is killed at the limit and its memory goes with it, so that work
// whose cost cannot be told beforehand is bounded without bounding this process. POSIX hosts only.
std::optional<std::string> runInBoundedChild(const std::function<std::string()>& work,
                                             std::size_t maxOutput,
                                             std::chrono::milliseconds timeLimit);

}  // namespace host
