#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <optional>

#include "subprocess.h"

extern char** environ;

namespace host {

namespace {

// A pipe whose ends are closed when it goes. Close-on-exec, so that no other program started
// meanwhile holds an end open and keeps the exchange from seeing its end.
class Pipe {
 public:
  Pipe() = default;
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    closeEnd(0);
    closeEnd(1);
  }

  bool open() { return ::pipe2(fd_, O_CLOEXEC) == 0; }
  int end(int which) const { return fd_[which]; }
  void closeEnd(int which) {
    if (fd_[which] >= 0) ::close(fd_[which]);
    fd_[which] = -1;
  }

 private:
  int fd_[2] = {-1, -1};
};

class FileActions {
 public:
  FileActions() : ok_(posix_spawn_file_actions_init(&actions_) == 0) {}
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }

  // The pipes' ends as the child's standard streams; 0 or the errno of the call that failed.
  int redirect(const Pipe& in, const Pipe& out, const Pipe& err) {
    if (!ok_) return ENOMEM;
    const int pairs[3][2] = {{in.end(0), 0}, {out.end(1), 1}, {err.end(1), 2}};
    for (const auto& pair : pairs) {
      if (const int result = posix_spawn_file_actions_adddup2(&actions_, pair[0], pair[1]))
        return result;
    }
    return 0;
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_;
};

using Clock = std::chrono::steady_clock;

// What poll should wait, in milliseconds, until the deadline; -1 without one.
int waitUntil(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Writes the input and reads both outputs as each is ready, until both outputs have ended; 0, or
// the errno of a call that failed, ETIMEDOUT past the deadline.
int exchange(std::string_view input, Pipe& in, Pipe& out, Pipe& err,
             const std::optional<Clock::time_point>& deadline, ProgramOutput* output) {
  std::size_t written = 0;
  if (input.empty()) in.closeEnd(1);
  char buffer[16384];
  while (out.end(0) >= 0 || err.end(0) >= 0) {
    // A closed end is -1, which poll passes over.
    pollfd fds[3] = {{in.end(1), POLLOUT, 0}, {out.end(0), POLLIN, 0}, {err.end(0), POLLIN, 0}};
    const int ready = ::poll(fds, 3, waitUntil(deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (ready == 0 && deadline && Clock::now() >= *deadline) return ETIMEDOUT;
    if (fds[0].revents != 0) {
      const ssize_t n = ::write(in.end(1), input.data() + written, input.size() - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EPIPE) {
        written = input.size();  // it no longer reads: what it has not read is not wanted
      } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
        return errno;
      }
      if (written == input.size()) in.closeEnd(1);
    }
    for (int which = 1; which <= 2; ++which) {
      Pipe& pipe = which == 1 ? out : err;
      if (fds[which].revents == 0) continue;
      const ssize_t n = ::read(pipe.end(0), buffer, sizeof buffer);
      if (n > 0) {
        (which == 1 ? output->standardOutput : output->standardError)
            .append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        pipe.closeEnd(0);
      } else if (errno != EINTR) {
        return errno;
      }
    }
  }
  return 0;
}

}  // namespace

bool runProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::string_view input, std::chrono::milliseconds timeLimit, ProgramOutput* output,
                SubprocessError* error) {
  std::optional<Clock::time_point> deadline;
  if (timeLimit.count() > 0) deadline = Clock::now() + timeLimit;
  output->standardOutput.clear();
  output->standardError.clear();
  output->exitCode.reset();
  std::vector<char*> argv;
  try {
    argv.reserve(arguments.size() + 2);
  } catch (const std::bad_alloc&) {
    *error = {SubprocessFailure::outOfMemory, 0};
    return false;
  }
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  Pipe in, out, err;
  if (!in.open() || !out.open() || !err.open()) {
    *error = {SubprocessFailure::startFailed, errno};
    return false;
  }
  // The parent's end of the input does not block: a write waits for no reader, and the outputs
  // are read in the meantime.
  const int flags = ::fcntl(in.end(1), F_GETFL);
  if (flags < 0 || ::fcntl(in.end(1), F_SETFL, flags | O_NONBLOCK) != 0) {
    *error = {SubprocessFailure::startFailed, errno};
    return false;
  }
  FileActions actions;
  if (const int result = actions.redirect(in, out, err)) {
    *error = {SubprocessFailure::startFailed, result};
    return false;
  }
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (spawned != 0) {
    *error = {spawned == ENOENT ? SubprocessFailure::notFound : SubprocessFailure::startFailed,
              spawned};
    return false;
  }
  in.closeEnd(0);
  out.closeEnd(1);
  err.closeEnd(1);

  // A program that ends before it has read its input would end us with SIGPIPE at the next write;
  // ignored, that write fails instead. Set after the start, so that the program does not
  // inherit it.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  int number = 0;
  bool outOfMemory = false;
  try {
    number = exchange(input, in, out, err, deadline, output);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  // Closed before the wait, so that a program still writing or reading ends rather than waits.
  in.closeEnd(1);
  out.closeEnd(0);
  err.closeEnd(0);
  ::sigaction(SIGPIPE, &previous, nullptr);

  // A program that has closed its outputs may still not end: it gets what is left of the time.
  int status = 0;
  pid_t waited = 0;
  bool timedOut = number == ETIMEDOUT;
  while (!timedOut) {
    waited = ::waitpid(pid, &status, deadline ? WNOHANG : 0);
    if (waited < 0 && errno == EINTR) continue;
    if (waited != 0) break;
    if (Clock::now() >= *deadline) {
      timedOut = true;
    } else {
      ::poll(nullptr, 0, 10);
    }
  }
  if (timedOut) {
    ::kill(pid, SIGKILL);
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    *error = {SubprocessFailure::timedOut, ETIMEDOUT};
    return false;
  }
  if (number == 0 && waited < 0) number = errno;
  if (outOfMemory || number != 0) {
    *error = outOfMemory ? SubprocessError{SubprocessFailure::outOfMemory, 0}
                         : SubprocessError{SubprocessFailure::exchangeFailed, number};
    return false;
  }
  if (WIFEXITED(status)) output->exitCode = WEXITSTATUS(status);
  return true;
}

}  // namespace host
