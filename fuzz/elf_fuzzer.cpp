// vmmsim's loader on a mutated ELF: the ELF's checks and its debug information read, then the
// image that imgpack would build from what was read (so that the match must hold), the whole
// load again through loadProgram, and, for a program of modest memory, a few cycles on a small
// budget with the line table asked about any fault.
// Checks that every refusal says why, and that an image made from a program's own variables and
// bytes matches it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cycle_loop.h"
#include "debug_info.h"
#include "elf_program.h"
#include "fuzz_support.h"
#include "image_layout.h"
#include "program_load.h"
#include "word_codec.h"

namespace {

// Above this the emulated memory alone would slow every run down; the loader's checks have run.
constexpr std::uint32_t kMaxMemory = 4u << 20;
constexpr std::uint32_t kStack = 1024;
constexpr std::uint64_t kBudget = 20000;
constexpr std::uint64_t kCycles = 3;

const Scratch& scratch() {
  static const Scratch directory("elf-fuzz", {}, {});
  return directory;
}

// The packed image of the program as imgpack writes it, from the members it exchanges.
std::string imageOf(const vmmsim::ElfProgram& program, const vmmsim::Variables& variables) {
  namespace format = image_format;
  std::string image(format::kImageHeaderSize, '\0');
  auto* header = reinterpret_cast<unsigned char*>(&image[0]);
  std::copy(std::begin(format::kMagic), std::end(format::kMagic), header);
  format::storeWord(header + format::kVersionWordOffset, format::kVersionWord);
  format::storeWord(header + format::kHeaderSizeOffset, format::kImageHeaderSize);
  std::uint32_t counts[format::kSectionCount] = {};
  for (std::size_t i = 0; i < variables.size(); ++i) {
    ++counts[static_cast<std::size_t>(variables[i].direction)];
    format::storeWord(
        header + format::kEntryTableOffset + format::kWordSize * i,
        format::entryValue(0x2000 + static_cast<unsigned>(i), 1, 8 * variables[i].size));
  }
  for (std::size_t section = 0; section < format::kSectionCount; ++section)
    format::storeWord(header + format::kCountsOffset + format::kWordSize * section,
                      counts[section]);
  image.append(program.binary.begin(), program.binary.end());
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& s = scratch();
  const std::string elfPath = s.path("prog.elf");
  const std::string imagePath = s.path("prog.usr");
  writeWholeFile(elfPath, std::string(reinterpret_cast<const char*>(data), size));

  std::string error;
  vmmsim::ElfProgram elf;
  std::unique_ptr<vmmsim::DebugInfo> debugInfo;
  vmmsim::Variables variables;
  if (!vmmsim::readElfProgram(elfPath, &elf, &error) ||
      !vmmsim::DebugInfo::open(elf, "prog.elf", &debugInfo, &error) ||
      !debugInfo->readVariables(elf, &variables, &error)) {
    require(!error.empty(), "a refused ELF says why");
    return 0;
  }
  // More members than a header holds: no image can match.
  if (variables.size() > image_format::kMaxMappingEntries) return 0;
  writeWholeFile(imagePath, imageOf(elf, variables));

  vmmsim::LoadedProgram program;
  require(vmmsim::loadProgram(elfPath, imagePath, &program, &error),
          "the image built from the program matches it");
  require(program.variables.size() == variables.size(), "the load finds the same variables");

  if (program.elf.memoryEnd > kMaxMemory) return 0;
  std::unique_ptr<vmmsim::CycleLoop> loop;
  if (!vmmsim::CycleLoop::create(program.elf, "prog.elf", program.variables, kStack, kBudget, &loop,
                                 &error)) {
    require(!error.empty(), "a machine that cannot be set up says why");
    return 0;
  }
  if (!loop->start(std::vector<std::uint64_t>(program.variables.size(), 0), &error)) return 0;
  vmmsim::RunEnd end;
  if (!loop->run(kCycles, &end, &error)) return 0;
  if (end.fault) {
    const std::uint32_t pc = end.fault->fault.pc;
    if (program.debugInfo->isUserCode(pc)) program.debugInfo->lineAt(pc);
    program.elf.functionAt(pc);
  }
  return 0;
}
