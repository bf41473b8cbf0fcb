/*
 * Runs a table of texts through parseListenAddress and checks the verdict, then the host and port
 * of the accepted ones.
 */
#include "gdb_remote/listen_address.h"

#include <gtest/gtest.h>

namespace gdb_remote {
namespace {

TEST(ListenAddressTest, HostIsLoopbackUnlessGiven) {
  struct Case {
    const char* text;
    bool valid;
    const char* host;
    unsigned port;
  };
  // 65536 passes the length check and fails the range check; 123456 already fails on its length.
  // "::1:3333" is refused because the part before its last colon still holds one.
  const Case cases[] = {
      {"3333", true, "127.0.0.1", 3333},
      {"0", true, "127.0.0.1", 0},
      {"0.0.0.0:1234", true, "0.0.0.0", 1234},
      {"localhost:65535", true, "localhost", 65535},
      {"[::1]:2000", true, "::1", 2000},
      {"65536", false, "", 0},
      {"", false, "", 0},
      {":3333", false, "", 0},
      {"host:", false, "", 0},
      {"3333x", false, "", 0},
      {"-1", false, "", 0},
      {"::1:3333", false, "", 0},
      {"[]:3333", false, "", 0},
      {"123456", false, "", 0},
  };
  for (const Case& c : cases) {
    ListenAddress address;
    EXPECT_EQ(parseListenAddress(c.text, &address), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(address.host, c.host) << c.text;
    EXPECT_EQ(address.port, c.port) << c.text;
  }
}

}  // namespace
}  // namespace gdb_remote
