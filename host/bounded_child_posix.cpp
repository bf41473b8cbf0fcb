/*
 * Forks so that the work runs on a copy of this process's memory, and brings its text back through
 * a pipe. The child writes and exits, while the parent collects until end of file, deadline or
 * bound, then kills and reaps it whatever the outcome. The parent must give up its own write end
 * before reading, or end of file would never come.
 */
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "bounded_child.h"

namespace host {

namespace {

void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

// In the child: at most one byte past the bound, which is enough for the parent to refuse it.
[[noreturn]] void runAndSend(int fd, const std::function<std::string()>& work,
                             std::size_t maxOutput) {
  const std::string text = work();
  // With maxOutput 4, a text of 5 or of 5000 bytes is sent as 5.
  writeAll(fd, text.data(), text.size() > maxOutput ? maxOutput + 1 : text.size());
  ::_exit(0);
}

// What the child wrote, read until it closed the pipe, the time ran out or the bound was passed;
// `complete` in the first case only.
std::string readUntil(int fd, std::size_t maxOutput, std::chrono::milliseconds timeLimit,
                      bool* complete) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  char buffer[4096];
  *complete = false;
  // A text of exactly maxOutput bytes goes round once more, to see the end of file that makes it
  // complete.
  while (text.size() <= maxOutput) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return text;
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return text;
    // Both a timeout and an interrupted poll go back to the check of the time left, so signals
    // cannot stretch the limit.
    if (ready <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      *complete = got == 0;
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

std::optional<std::string> runInBoundedChild(const std::function<std::string()>& work,
                                             std::size_t maxOutput,
                                             std::chrono::milliseconds timeLimit) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    runAndSend(pipeEnds[1], work, maxOutput);
  }
  ::close(pipeEnds[1]);
  bool complete = false;
  std::string text = readUntil(pipeEnds[0], maxOutput, timeLimit, &complete);
  ::close(pipeEnds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  // Until this wait the ended child keeps its process number, so the kill before it cannot reach
  // another process.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!complete || text.size() > maxOutput) return std::nullopt;
  return text;
}

}  // namespace host
