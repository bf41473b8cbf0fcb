#pragma once

#include <cstdint>
#include <string>

namespace gdb_remote {

// Where the server listens: the host as given, the loopback address unless one is given.
struct ListenAddress {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: any free port, which the listener reports
};

// "[HOST:]PORT", the host an IPv4 address or a name; "[::1]:PORT" for IPv6. False for anything
// else: a port past 65535, an empty host, characters after the port.
bool parseListenAddress(const std::string& text, ListenAddress* address);

}  // namespace gdb_remote
