#include "symbol_name.h"

#include <cxxabi.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace vmmsim {

namespace {

void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

// In the child: the demangled name on the pipe, or nothing.
[[noreturn]] void demangleInto(int fd, const std::string& symbol, std::size_t maxLength) {
  int status = 0;
  char* text = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
  if (status == 0 && text != nullptr) {
    const std::size_t length = std::strlen(text);
    if (length <= maxLength) writeAll(fd, text, length);
  }
  ::_exit(0);
}

// What the child wrote, up to a read past the bound; `complete` when the child ended before the
// time did.
std::string readUntil(int fd, std::size_t maxLength, int milliseconds, bool* complete) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  char buffer[4096];
  *complete = false;
  while (text.size() <= maxLength) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return text;
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return text;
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

std::string readableName(const std::string& symbol, const DemangleBound& bound) {
  if (symbol.compare(0, 2, "_Z") != 0) return symbol;
  // In a child process, so that a name that would demangle for too long is stopped, and its
  // memory given back, when the time is up.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return symbol;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return symbol;
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    demangleInto(pipeEnds[1], symbol, bound.maxLength);
  }
  ::close(pipeEnds[1]);
  bool complete = false;
  const std::string text = readUntil(pipeEnds[0], bound.maxLength, bound.milliseconds, &complete);
  ::close(pipeEnds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!complete || text.empty() || text.size() > bound.maxLength) return symbol;
  return text;
}

}  // namespace vmmsim
