/*
 * Pins the line between names that can declare a member and those that cannot, by samples on both
 * sides.
 */
#include "identifier.h"

#include <gtest/gtest.h>

namespace mapcheck {
namespace {

TEST(Identifier, OnlyNamesThatDeclareOneMember) {
  // The literal is split because the "e" would otherwise be read as part of the hex escape before
  // it.
  for (const char* name : {"speed", "_x", "a1",
                           "Gr\xC3\xB6\xC3\x9F"
                           "e",
                           "int_", "U16"}) {
    EXPECT_TRUE(isIdentifier(name)) << name;
  }
  for (const char* name :
       {"", "1a", "speeds[2]", "m:4", "a;U32", "a,b", "*p", "a-b", "x\xFF", "a$b"}) {
    EXPECT_FALSE(isIdentifier(name)) << name;
  }
}

TEST(Identifier, KeywordsAndAlternativeTokens) {
  for (const char* name : {"alignas", "int", "class", "register", "reinterpret_cast", "requires",
                           "return", "char8_t", "co_await", "and", "xor_eq"}) {
    EXPECT_TRUE(isKeyword(name)) << name;
  }
  // override and final are ordinary identifiers outside their special places.
  for (const char* name : {"speed", "Int", "override", "final", "main", "INT"}) {
    EXPECT_FALSE(isKeyword(name)) << name;
  }
}

}  // namespace
}  // namespace mapcheck
