#include "arm_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vmmsim/messages.h"

namespace vmmsim {
namespace {

void appendWord(std::vector<unsigned char>* bytes, std::size_t value) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A section with one "aeabi" subsection holding the file attributes given as raw bytes.
std::vector<unsigned char> section(const std::vector<unsigned char>& attributes) {
  std::vector<unsigned char> file = {1};
  appendWord(&file, 5 + attributes.size());
  file.insert(file.end(), attributes.begin(), attributes.end());
  std::vector<unsigned char> vendor = {'a', 'e', 'a', 'b', 'i', 0};
  std::vector<unsigned char> bytes = {'A'};
  appendWord(&bytes, 4 + vendor.size() + file.size());
  bytes.insert(bytes.end(), vendor.begin(), vendor.end());
  bytes.insert(bytes.end(), file.begin(), file.end());
  return bytes;
}

bool accepted(const std::vector<unsigned char>& attributes, std::string* error) {
  const std::vector<unsigned char> bytes = section(attributes);
  ArmAttributes read;
  return readArmAttributes(bytes.data(), bytes.size(), &read, error) &&
         checkArmAttributes(read, error);
}

TEST(ArmAttributesTest, TheCoresOfTheCortexMFamilyWithoutFloatingPoint) {
  struct Case {
    const char* name;
    std::vector<unsigned char> attributes;
    bool runs;
  };
  // Tag 5 (the CPU name) is a string, which the reader must step over; 6 is Tag_CPU_arch, 7 the
  // profile, 10 Tag_FP_arch, 28 Tag_ABI_VFP_args; 67 (a string) and 32 (a number and a string)
  // stand for the attributes the reader only skips.
  const Case cases[] = {
      {"v7E-M", {5, '7', 'E', '-', 'M', 0, 6, 13, 7, 'M', 9, 2}, true},
      {"v7-M", {6, 10, 7, 'M'}, true},
      {"v6-M", {6, 11, 67, '2', '.', '0', '9', 0}, true},
      {"v7-A", {6, 10, 7, 'A'}, false},
      {"v8-M mainline", {6, 17, 7, 'M'}, false},
      {"no architecture", {7, 'M'}, false},
      {"v7E-M with VFPv4", {6, 13, 7, 'M', 10, 5}, false},
      {"v7E-M passing floats in VFP registers", {6, 13, 7, 'M', 28, 1}, false},
      {"v7E-M, FP explicitly none, after a compatibility tag",
       {32, 1, 'x', 0, 6, 13, 7, 'M', 10, 0},
       true},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(accepted(c.attributes, &error), c.runs) << c.name << ": " << error;
  }
}

TEST(ArmAttributesTest, DamagedSectionsAreUnreadable) {
  std::vector<unsigned char> bytes = section({6, 13, 7, 'M'});
  const std::vector<std::vector<unsigned char>> damaged = {
      {},
      {'B', 0, 0, 0, 0},
      std::vector<unsigned char>(bytes.begin(), bytes.end() - 3),  // the lengths reach beyond
      section({5, 'n', 'o', 'n', 'u', 'l'}),                       // a string without its end
      section({6, 0x80}),                                          // a number without its end
  };
  ArmAttributes read;
  std::string error;
  for (const std::vector<unsigned char>& d : damaged) {
    EXPECT_FALSE(readArmAttributes(d.data(), d.size(), &read, &error));
    EXPECT_EQ(error, msg::kUnreadableAttributes);
  }
  EXPECT_TRUE(readArmAttributes(bytes.data(), bytes.size(), &read, &error));
}

}  // namespace
}  // namespace vmmsim
