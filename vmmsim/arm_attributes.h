#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vmmsim {

// The build attributes of an ARM ELF (its .ARM.attributes section) that say which core the code
// is for.
struct ArmAttributes {
  std::optional<unsigned> cpuArch;           // Tag_CPU_arch
  std::optional<unsigned> cpuArchProfile;    // Tag_CPU_arch_profile: 'A', 'R', 'M' or 'S'
  std::optional<unsigned> fpArch;            // Tag_FP_arch: 0 for no floating-point unit
  std::optional<unsigned> advancedSimdArch;  // Tag_Advanced_SIMD_arch
  std::optional<unsigned> abiVfpArgs;        // Tag_ABI_VFP_args: 1 for arguments in VFP registers
};

// Reads the file-wide attributes of the "aeabi" vendor from the section's bytes. False, and why,
// when the section is not in the known format.
bool readArmAttributes(const unsigned char* bytes, std::size_t size, ArmAttributes* attributes,
                       std::string* error);

// True when the code runs on a Cortex-M4 without a floating-point unit: v6-M, v7-M or v7E-M, and
// no floating-point or SIMD instructions. Otherwise false and why.
bool checkArmAttributes(const ArmAttributes& attributes, std::string* error);

}  // namespace vmmsim
