#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "gdb_remote/listen_address.h"

namespace gdb_remote {

// One client's stream socket.
class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;

  bool open() const { return socket_ >= 0; }
  // All of the bytes, or false when the client has gone.
  bool send(const std::string& bytes);
  // Waits up to `timeout` (forever when negative) for bytes and appends what arrived. False
  // when the client closed the connection or it failed; true with nothing appended on a timeout.
  bool receive(std::string* bytes, std::chrono::milliseconds timeout);
  void close();

 private:
  friend class Listener;
  explicit Connection(int socket) : socket_(socket) {}
  int socket_ = -1;
};

// A listening socket for one client at a time.
class Listener {
 public:
  Listener() = default;
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // False with the reason as a phrase ("address already in use").
  bool listen(const ListenAddress& address, std::string* error);
  // The port it listens on, the one the system chose when 0 was asked for.
  std::uint16_t port() const { return port_; }
  // Waits for the client; false with the reason.
  bool accept(Connection* connection, std::string* error);
  // No further client: the port is closed once the one client is in.
  void close();

 private:
  int socket_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace gdb_remote
