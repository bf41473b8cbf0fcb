#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace host {

// How a read from a pipe child went.
enum class PipeRead { complete, ended, timedOut, failed };

// A program run with pipes on its standard input and output and this process's standard error,
// for an exchange of bytes while it runs. The child is killed and waited for when the object
// goes. POSIX hosts only.
class PipeChild {
 public:
  PipeChild() = default;
  ~PipeChild();
  PipeChild(const PipeChild&) = delete;
  PipeChild& operator=(const PipeChild&) = delete;

  // Starts the program, a path, with the arguments after its name. False with errno's number.
  bool start(const std::string& program, const std::vector<std::string>& arguments, int* number);
  // False when the child no longer reads.
  bool write(const unsigned char* bytes, std::size_t size);
  // Reads exactly size bytes, waiting at most timeLimit for them all.
  PipeRead read(unsigned char* bytes, std::size_t size, std::chrono::milliseconds timeLimit);
  // Closes its input and waits for its end, killing it after timeLimit: its exit code, or nothing
  // when a signal ended it.
  std::optional<int> finish(std::chrono::milliseconds timeLimit);

 private:
  int pid_ = -1;
  int input_ = -1;   // the child's standard input
  int output_ = -1;  // its standard output
};

}  // namespace host
