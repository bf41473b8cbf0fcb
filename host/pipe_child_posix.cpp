/*
 * Starts a program on two pipes, exchanges bytes with it under a deadline, and reaps it. start
 * fills pid_ and both descriptors, write and read use them, and finish gives them back. A pid_
 * above zero means a child not yet reaped; finish resets it, so that neither a second finish nor
 * the destructor signals a number the system may have reused.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pipe_child.h"

namespace host {

namespace {

void closeQuietly(int* descriptor) {
  if (*descriptor >= 0) ::close(*descriptor);
  *descriptor = -1;
}

}  // namespace

PipeChild::~PipeChild() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    // The child is already killed, so even a zero limit ends in a wait that reaps it.
    finish(std::chrono::milliseconds(0));
  }
  // Still needed after finish, which leaves output_ open when waitpid fails.
  closeQuietly(&input_);
  closeQuietly(&output_);
}

bool PipeChild::start(const std::string& program, const std::vector<std::string>& arguments,
                      int* number) {
  // A child that ends early must not end this process with SIGPIPE on the next write.
  std::signal(SIGPIPE, SIG_IGN);
  int toChild[2];
  int fromChild[2];
  // Close-on-exec drops the child's spare pipe ends, while the dup2 copies stay open. A child that
  // kept the write end of its own input would never see that input end.
  if (::pipe2(toChild, O_CLOEXEC) != 0) {
    *number = errno;
    return false;
  }
  if (::pipe2(fromChild, O_CLOEXEC) != 0) {
    *number = errno;
    ::close(toChild[0]);
    ::close(toChild[1]);
    return false;
  }
  // The arguments are built before the fork: the child may only call what is safe after it.
  std::vector<char*> argv;
  // execv wants writable strings, so argv points into these copies, which must not change until
  // the fork.
  std::string name = program;
  std::vector<std::string> copies = arguments;
  argv.push_back(name.data());
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    *number = errno;
    for (int descriptor : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(descriptor);
    return false;
  }
  // A failed exec cannot be told from here: start has returned true, and the caller sees the
  // output end and exit code 127.
  if (pid == 0) {
    ::dup2(toChild[0], 0);
    ::dup2(fromChild[1], 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  pid_ = pid;
  input_ = toChild[1];
  output_ = fromChild[0];
  return true;
}

bool PipeChild::write(const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(input_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

PipeRead PipeChild::read(unsigned char* bytes, std::size_t size,
                         std::chrono::milliseconds timeLimit) {
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  while (size > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return PipeRead::timedOut;
    pollfd wait{output_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return PipeRead::failed;
    if (ready == 0) return PipeRead::timedOut;
    const ssize_t got = ::read(output_, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return PipeRead::failed;
    // Bytes that came before the end are already stored: asked for 4 and sent "ab", the caller
    // gets ended with two bytes filled.
    if (got == 0) return PipeRead::ended;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return PipeRead::complete;
}

std::optional<int> PipeChild::finish(std::chrono::milliseconds timeLimit) {
  // Closed before waiting, because a child that reads to the end of its input would otherwise run
  // until the limit.
  closeQuietly(&input_);
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  int status = 0;
  for (;;) {
    // Polled without blocking, about every 2 ms, so that the deadline can be checked in between.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0 && errno != EINTR) {
      pid_ = -1;
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    ::usleep(2000);
  }
  pid_ = -1;
  closeQuietly(&output_);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

}  // namespace host
