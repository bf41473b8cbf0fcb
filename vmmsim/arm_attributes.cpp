/*
 * Decodes the build attributes of an ARM ELF and decides whether their core is accepted.
 * readArmAttributes clears the result and lets readSection walk the nested blocks: vendor
 * subsections, and within "aeabi" the tagged blocks, of which readFileAttributes reads the
 * file-wide one. Each level works through a Reader limited to its own bytes, so an inner length
 * cannot reach past the outer one. checkArmAttributes judges the values afterwards; a failed read
 * may leave some of them set.
 */
#include "arm_attributes.h"

#include <cstdint>
#include <cstring>

#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// Tags of the file-wide attributes (the ARM ELF ABI's addenda).
constexpr unsigned kTagFile = 1;
constexpr unsigned kTagCpuRawName = 4;
constexpr unsigned kTagCpuName = 5;
constexpr unsigned kTagCpuArch = 6;
constexpr unsigned kTagCpuArchProfile = 7;
constexpr unsigned kTagFpArch = 10;
constexpr unsigned kTagAdvancedSimdArch = 12;
constexpr unsigned kTagAbiVfpArgs = 28;
constexpr unsigned kTagCompatibility = 32;
constexpr unsigned kTagConformance = 67;

// Values of Tag_CPU_arch.
constexpr unsigned kArchV7 = 10;
constexpr unsigned kArchV6M = 11;
constexpr unsigned kArchV6SM = 12;
constexpr unsigned kArchV7EM = 13;

// A cursor over bytes it does not own. Its position never passes the size, so size_ - at_ cannot
// wrap. After a false result callers give up, as uleb may already have moved.
class Reader {
 public:
  Reader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  bool atEnd() const { return at_ >= size_; }
  // Seven bits per byte, lowest first, up to a byte without the top bit: 0x80 0x01 gives 128.
  // Fails when the bytes run out or ten bytes bring no end.
  bool uleb(std::uint64_t* value) {
    *value = 0;
    for (unsigned shift = 0; at_ < size_ && shift < 64; shift += 7) {
      const unsigned char byte = bytes_[at_++];
      *value |= std::uint64_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80u) == 0) return true;
    }
    return false;
  }
  bool string() {
    const void* end = std::memchr(bytes_ + at_, 0, size_ - at_);
    if (end == nullptr) return false;
    at_ = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes_) + 1;
    return true;
  }
  bool word(std::uint32_t* value) {
    if (size_ - at_ < 4) return false;
    *value = std::uint32_t{bytes_[at_]} | std::uint32_t{bytes_[at_ + 1]} << 8 |
             std::uint32_t{bytes_[at_ + 2]} << 16 | std::uint32_t{bytes_[at_ + 3]} << 24;
    at_ += 4;
    return true;
  }
  std::size_t at() const { return at_; }
  const unsigned char* here() const { return bytes_ + at_; }

 private:
  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool readFileAttributes(Reader reader, ArmAttributes* attributes) {
  while (!reader.atEnd()) {
    std::uint64_t tag = 0;
    if (!reader.uleb(&tag)) return false;
    // Skipped attributes must be read in their right form too, or every later tag would be
    // misread. Above 32 an odd tag carries a string and an even one a number.
    const bool isString = tag == kTagCpuRawName || tag == kTagCpuName || tag == kTagConformance ||
                          (tag > kTagCompatibility && tag % 2 == 1);
    if (tag == kTagCompatibility) {
      std::uint64_t flag = 0;
      if (!reader.uleb(&flag) || !reader.string()) return false;
      continue;
    }
    if (isString) {
      if (!reader.string()) return false;
      continue;
    }
    std::uint64_t value = 0;
    if (!reader.uleb(&value)) return false;
    const auto small = static_cast<unsigned>(value & 0xFFFFu);
    // A tag that comes twice keeps its last value.
    if (tag == kTagCpuArch) attributes->cpuArch = small;
    if (tag == kTagCpuArchProfile) attributes->cpuArchProfile = small;
    if (tag == kTagFpArch) attributes->fpArch = small;
    if (tag == kTagAdvancedSimdArch) attributes->advancedSimdArch = small;
    if (tag == kTagAbiVfpArgs) attributes->abiVfpArgs = small;
  }
  return true;
}

bool readSection(const unsigned char* bytes, std::size_t size, ArmAttributes* attributes) {
  if (size == 0 || bytes[0] != 'A') return false;
  std::size_t at = 1;
  while (at < size) {
    Reader section(bytes + at, size - at);
    std::uint32_t length = 0;
    // The length counts its own four bytes, so less than 4 is invalid, and the body is length - 4
    // bytes long.
    if (!section.word(&length) || length < 4 || length > size - at) return false;
    Reader body(bytes + at + 4, length - 4);
    const char* vendor = reinterpret_cast<const char*>(body.here());
    // Proves that the name ends inside the body before strcmp reads it.
    if (!body.string()) return false;
    if (std::strcmp(vendor, "aeabi") == 0) {
      const std::size_t end = at + length;
      // Here body.at() is the name with its zero byte, 6 for "aeabi": with at = 1 the first block
      // starts at 11.
      std::size_t position = at + 4 + body.at();
      while (position < end) {
        Reader sub(bytes + position, end - position);
        std::uint64_t tag = 0;
        std::uint32_t subLength = 0;
        // This length counts the tag and the length field as well, 5 bytes for a one-byte tag.
        // Refusing less keeps the subtraction below from wrapping and makes the loop advance.
        if (!sub.uleb(&tag) || !sub.word(&subLength) || subLength < sub.at() ||
            subLength > end - position)
          return false;
        if (tag == kTagFile &&
            !readFileAttributes(Reader(bytes + position + sub.at(), subLength - sub.at()),
                                attributes))
          return false;
        position += subLength;
      }
    }
    at += length;
  }
  return true;
}

}  // namespace

bool readArmAttributes(const unsigned char* bytes, std::size_t size, ArmAttributes* attributes,
                       std::string* error) {
  *attributes = ArmAttributes();
  if (readSection(bytes, size, attributes)) return true;
  *error = msg::kUnreadableAttributes;
  return false;
}

bool checkArmAttributes(const ArmAttributes& attributes, std::string* error) {
  // A missing architecture counts as 0, which is not among the accepted values.
  const unsigned arch = attributes.cpuArch.value_or(0);
  const bool mProfile = attributes.cpuArchProfile.value_or(0) == 'M';
  // Only v7 needs the profile, since that value also stands for A and R cores.
  const bool runs =
      arch == kArchV6M || arch == kArchV6SM || arch == kArchV7EM || (arch == kArchV7 && mProfile);
  if (!runs) {
    *error = msg::wrongArchitecture(arch, attributes.cpuArchProfile.value_or(0));
    return false;
  }
  // A missing tag counts like an explicit 0: no floating point, no SIMD.
  if (attributes.fpArch.value_or(0) != 0 || attributes.advancedSimdArch.value_or(0) != 0 ||
      attributes.abiVfpArgs.value_or(0) == 1) {
    *error = msg::kUsesFpu;
    return false;
  }
  return true;
}

}  // namespace vmmsim
