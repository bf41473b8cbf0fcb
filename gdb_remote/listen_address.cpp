/*
 * Splits the text into host and port, checks both, and writes the result only once the checks have
 * passed, so a refused text leaves the caller's address as it was.
 */
#include "gdb_remote/listen_address.h"

namespace gdb_remote {

bool parseListenAddress(const std::string& text, ListenAddress* address) {
  std::string host = "127.0.0.1";
  std::string port = text;
  if (!text.empty() && text[0] == '[') {
    const std::size_t close = text.find("]:");
    if (close == std::string::npos || close == 1) return false;
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.empty() || host.find(':') != std::string::npos) return false;
  }
  // Five digits at most keep the value below 100000, so it cannot overflow before the range check.
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 65535) return false;
  address->host = host;
  address->port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace gdb_remote
