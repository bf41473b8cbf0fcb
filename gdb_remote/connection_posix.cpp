/*
 * Carries a byte stream to a single client over POSIX sockets. Listening resolves the address and
 * keeps the first candidate that can be bound, accepting turns a client into a Connection, and
 * sending and receiving then move raw bytes without any framing. Both classes own their descriptor
 * and use -1 for none, so closing can be repeated and the destructors can always do it. A
 * successful listen has to come before accept.
 */
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gdb_remote/connection.h"

namespace gdb_remote {

Connection::~Connection() { close(); }

// The source gives up its descriptor, or its destructor would close the socket now owned here.
Connection::Connection(Connection&& other) noexcept : socket_(other.socket_) { other.socket_ = -1; }

Connection& Connection::operator=(Connection&& other) noexcept {
  // Moving onto itself would otherwise close the very socket it should keep.
  if (this != &other) {
    close();
    socket_ = other.socket_;
    other.socket_ = -1;
  }
  return *this;
}

bool Connection::send(const std::string& bytes) {
  std::size_t sent = 0;
  // The system may take only part of the bytes: if 4 of 10 go out, the next round starts at offset
  // 4.
  while (socket_ >= 0 && sent < bytes.size()) {
    // MSG_NOSIGNAL: a client that has gone is a false return, not SIGPIPE.
    const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return socket_ >= 0;
}

// Makes one wait and one read of at most 4096 bytes. Longer data stays in the socket for the next
// call, so a caller must be ready for partial messages.
bool Connection::receive(std::string* bytes, std::chrono::milliseconds timeout) {
  if (socket_ < 0) return false;
  pollfd poller{socket_, POLLIN, 0};
  const int ready =
      ::poll(&poller, 1, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
  // An interrupted wait counts as a timeout, so true with nothing appended can come before the
  // time is up.
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[4096];
  const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
  if (n < 0 && errno == EINTR) return true;
  // Zero bytes after a successful poll mean that the client closed its side.
  if (n <= 0) return false;
  bytes->append(buffer, static_cast<std::size_t>(n));
  return true;
}

void Connection::close() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

Listener::~Listener() { close(); }

bool Listener::listen(const ListenAddress& address, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  const int status = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
  if (status != 0) {
    *error = ::gai_strerror(status);
    return false;
  }
  int lastError = 0;
  // Candidates that fail are skipped, and only the last failure is reported if none works.
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (s < 0) {
      lastError = errno;
      continue;
    }
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A backlog of one: the server takes a single client.
    if (::bind(s, a->ai_addr, a->ai_addrlen) != 0 || ::listen(s, 1) != 0) {
      // Saved before the close, which may overwrite errno.
      lastError = errno;
      ::close(s);
      continue;
    }
    // Large enough for an IPv4 or IPv6 address; the family found decides where the port is read.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = bound.ss_family == AF_INET6
                ? ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port)
                : ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    socket_ = s;
    break;
  }
  ::freeaddrinfo(found);
  if (socket_ < 0) {
    *error = std::strerror(lastError);
    return false;
  }
  return true;
}

// The new socket replaces the one the connection held, which is closed. The listening socket stays
// open.
bool Listener::accept(Connection* connection, std::string* error) {
  for (;;) {
    const int s = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0 && errno == EINTR) continue;
    if (s < 0) {
      *error = std::strerror(errno);
      return false;
    }
    // Replies are small and each waits for the next request: no batching delay.
    const int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    *connection = Connection(s);
    return true;
  }
}

void Listener::close() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

}  // namespace gdb_remote
