#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What a program gave back once it had ended.
struct ProgramOutput {
  std::string standardOutput;
  std::string standardError;
  // Its exit code; nothing when a signal ended it.
  std::optional<int> exitCode;
};

enum class SubprocessFailure {
  notFound,        // no program of that name on PATH
  startFailed,     // the program could not be started
  exchangeFailed,  // it started, but its bytes could not be exchanged; it has been waited for
  outOfMemory,     // memory ran out; a program that had started has been waited for
  timedOut,        // it did not end within the time limit, and has been killed
};

struct SubprocessError {
  SubprocessFailure failure = SubprocessFailure::startFailed;
  // The errno of the call that failed; 0 for outOfMemory.
  int number = 0;
};

// Runs the program, found on PATH, with the arguments after its name, feeds it the input on
// standard input and collects its standard output and standard error until it ends. Both are read
// while the input is written, so that a program that answers as it reads cannot stall the
// exchange; a program that ends before it has read all its input is no failure. A program that
// has not ended within `timeLimit` (none when zero) is killed. POSIX hosts only.
bool runProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::string_view input, std::chrono::milliseconds timeLimit, ProgramOutput* output,
                SubprocessError* error);

}  // namespace host
