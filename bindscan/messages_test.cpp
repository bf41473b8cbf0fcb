/*
 * Compares whole message texts, character for character, with literals for fixed inputs, so that a
 * change to a single blank, full stop or line break shows up as a failure.
 */
#include "bindscan/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace bindscan {
namespace {

TEST(Messages, LimitMessagesKeepTheirOddities) {
  EXPECT_EQ(message::limitExceeded(statement::Direction::input, 17),
            "Error: maximum number of input-parameters exceeded (maximum is 16). "
            "Current count: 17;\n");
  EXPECT_EQ(message::limitExceeded(statement::Direction::output, 18),
            "Error: maximum number of output-parameters exceeded (maximum is 16).. "
            "Current count: 18;\n");
  // One more than a signed 32-bit integer can hold: the count has to stay 64 bits wide all the way
  // into the text.
  EXPECT_EQ(message::limitExceeded(statement::Direction::inOut, 2147483648),
            "Error: maximum number of inoutput-parameters exceeded (maximum is 16). "
            "Current count: 2147483648;\n");
}

TEST(Messages, StatementFaultNamesThePartOfTheOriginalLine) {
  // The length 33 is given because the literal holds a NUL; without it the string would end after
  // "U16".
  const std::string line = std::string("  map U16\0x v as input 0x6040:300", 33);
  // Offset 6 and length 5 cover "U16", the NUL and "x". The expected text needs its length, 39,
  // for the same reason as the line above.
  EXPECT_EQ(message::statementFault({statement::FaultKind::undefinedType, {6, 5}}, line, 12),
            std::string("Error: undefined type U16\0x in line 12.", 39));
  EXPECT_EQ(message::statementFault({statement::FaultKind::subindexOutOfRange, {30, 3}}, line, 12),
            "Error: subindex 300 in line 12 is not between 0 and 254.");
  // An empty span is allowed and leaves nothing between the two blanks.
  EXPECT_EQ(message::statementFault({statement::FaultKind::indexNotFourDigits, {26, 0}}, line, 3),
            "Error: index  in line 3 is not 4 digits long.");
  // The word "input" is a valid direction, yet it is reported: the function goes by the fault's
  // kind and does not check the word again.
  EXPECT_EQ(message::statementFault({statement::FaultKind::undefinedDirection, {17, 5}}, line, 3),
            "Error: undefined direction input in line 3.");
  EXPECT_EQ(message::statementFault({statement::FaultKind::wrongSyntax, {2, 31}}, line, 4),
            "Error: wrong syntax in line 4.");
}

TEST(Messages, FileFailureNamesWhatFailed) {
  EXPECT_EQ(message::fileFailed(host::IoResult::openFailed, "mapping.h.skel"),
            "Error: file mapping.h.skel could not be opened.");
  EXPECT_EQ(message::fileFailed(host::IoResult::readFailed, "mapping.h.skel"),
            "Error: file mapping.h.skel could not be read.");
  EXPECT_EQ(message::fileFailed(host::IoResult::writeFailed, "mapping.h"),
            "Error: file mapping.h could not be written.");
  EXPECT_EQ(message::fileFailed(host::IoResult::outOfMemory, "mapping.h"), "Error: out of memory.");
  // The path is printed as given, its backslash neither doubled nor turned.
  EXPECT_EQ(message::buildCopyFailed(host::IoResult::openFailed, "src\\build.cpp"),
            "Error: temporary file src\\build.cpp could not be opened.");
  EXPECT_EQ(message::buildCopyFailed(host::IoResult::writeFailed, "src/build.cpp"),
            "Error: temporary file src/build.cpp could not be written.");
}

}  // namespace
}  // namespace bindscan
