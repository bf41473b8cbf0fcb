/*
 * Turns an ELF file into memory sections, a flat image indexed by address and a sorted function
 * table. readElfProgram checks the whole before the parts: magic and headers first, then a pass
 * over the sections that records them and measures their extent, a second pass that copies their
 * bytes, and last the symbols. It fills the caller's program as it goes, so a failure can leave it
 * partly filled. functionAt relies on the sort that ends the reading.
 */
#include "elf_program.h"

#include <gelf.h>
#include <libelf.h>

#include <algorithm>
#include <memory>

#include "arm_attributes.h"
#include "image_layout.h"
#include "vmmsim/messages.h"
#include "whole_file.h"

namespace vmmsim {

namespace {

// Frees the libelf descriptor on whichever return readElfProgram takes.
struct ElfCloser {
  void operator()(Elf* elf) const { elf_end(elf); }
};
using ElfHandle = std::unique_ptr<Elf, ElfCloser>;

}  // namespace

const MemorySection* ElfProgram::section(const std::string& name) const {
  for (const MemorySection& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

const FunctionSymbol* ElfProgram::functionAt(std::uint32_t address) const {
  auto after =
      std::upper_bound(functions.begin(), functions.end(), address,
                       [](std::uint32_t a, const FunctionSymbol& f) { return a < f.address; });
  // A symbol of size 0 counts as one byte, so it holds just its own address and the search goes on
  // past it. With functions at 0x100 (size 0x20) and 0x110 (size 0), address 0x114 skips the
  // second and finds the first. A sized function that ends too early stops the search.
  while (after != functions.begin()) {
    --after;
    if (address < after->address + std::max<std::uint32_t>(after->size, 1)) return &*after;
    if (after->size != 0) break;
  }
  return nullptr;
}

bool readElfProgram(const std::string& path, ElfProgram* program, std::string* error) {
  host::WholeFileError readError = host::WholeFileError::readFailed;
  if (!host::readWholeFile(path, msg::kMaxElfSize, &program->file, &readError)) {
    *error = msg::wholeFileError(readError, msg::kElfTooLarge);
    return false;
  }
  std::vector<unsigned char>& file = program->file;
  static const unsigned char kElfMagic[] = {0x7f, 'E', 'L', 'F'};
  if (file.size() < sizeof kElfMagic || !std::equal(kElfMagic, kElfMagic + 4, file.begin())) {
    *error = msg::kNotElf;
    return false;
  }
  // libelf wants its version agreed before other calls.
  elf_version(EV_CURRENT);
  // The descriptor works on this buffer in place, so the vector must not be resized while elf
  // lives.
  ElfHandle elf(elf_memory(reinterpret_cast<char*>(file.data()), file.size()));
  GElf_Ehdr header;
  if (!elf || elf_kind(elf.get()) != ELF_K_ELF || gelf_getehdr(elf.get(), &header) == nullptr) {
    *error = msg::kTruncatedElf;
    return false;
  }
  if (header.e_ident[EI_CLASS] != ELFCLASS32 || header.e_machine != EM_ARM) {
    *error = msg::notArm(header.e_machine);
    return false;
  }
  if (header.e_ident[EI_DATA] != ELFDATA2LSB) {
    *error = msg::kBigEndian;
    return false;
  }
  // The section headers, and each section's bytes, must lie within the file.
  const std::uint64_t tableEnd =
      std::uint64_t{header.e_shoff} + std::uint64_t{header.e_shnum} * header.e_shentsize;
  std::size_t namesIndex = 0;
  if (header.e_shoff == 0 || tableEnd > file.size() ||
      elf_getshdrstrndx(elf.get(), &namesIndex) != 0) {
    *error = msg::kTruncatedElf;
    return false;
  }
  // Address 0 with the Thumb bit set.
  if (header.e_entry != 1) {
    *error = msg::entryPoint(header.e_entry);
    return false;
  }

  bool sawAttributes = false;
  Elf_Scn* symbolTable = nullptr;
  // UINT64_MAX stands for "no section with bytes seen yet" and is tested after the loop.
  std::uint64_t lowest = UINT64_MAX;
  std::uint64_t highest = 0;
  for (Elf_Scn* scn = elf_nextscn(elf.get(), nullptr); scn; scn = elf_nextscn(elf.get(), scn)) {
    GElf_Shdr sh;
    if (gelf_getshdr(scn, &sh) == nullptr) {
      *error = msg::kTruncatedElf;
      return false;
    }
    // A NOBITS section takes no room in the file, so its size is not held against the file's.
    if (sh.sh_type != SHT_NOBITS && sh.sh_offset + sh.sh_size > file.size()) {
      *error = msg::kTruncatedElf;
      return false;
    }
    const char* rawName = elf_strptr(elf.get(), namesIndex, sh.sh_name);
    const std::string name = rawName ? rawName : "";
    if (sh.sh_type == SHT_ARM_ATTRIBUTES) {
      Elf_Data* data = elf_rawdata(scn, nullptr);
      if (data == nullptr || data->d_buf == nullptr) {
        *error = msg::kTruncatedElf;
        return false;
      }
      ArmAttributes attributes;
      if (!readArmAttributes(static_cast<const unsigned char*>(data->d_buf), data->d_size,
                             &attributes, error) ||
          !checkArmAttributes(attributes, error))
        return false;
      sawAttributes = true;
    }
    if (sh.sh_type == SHT_SYMTAB) symbolTable = scn;
    if ((sh.sh_flags & SHF_ALLOC) == 0 || sh.sh_size == 0) continue;
    // A section may end exactly at the limit. Passing this also means that the casts to 32 bits
    // below lose nothing.
    if (sh.sh_addr + sh.sh_size > 0x20000000u) {
      *error = msg::sectionOutOfRange(name, sh.sh_addr);
      return false;
    }
    MemorySection section;
    section.name = name;
    section.address = static_cast<std::uint32_t>(sh.sh_addr);
    section.size = static_cast<std::uint32_t>(sh.sh_size);
    section.hasBytes = sh.sh_type != SHT_NOBITS;
    section.writable = (sh.sh_flags & SHF_WRITE) != 0;
    program->sections.push_back(section);
    const std::uint32_t end = section.address + section.size;
    // With code at 0 to 0x1000, data to 0x1100 and .bss to 0x1300, readOnlyEnd becomes 0x1000,
    // highest 0x1100 and memoryEnd 0x1300.
    program->memoryEnd = std::max(program->memoryEnd, end);
    if (!section.writable) program->readOnlyEnd = std::max(program->readOnlyEnd, end);
    if (section.hasBytes) {
      lowest = std::min<std::uint64_t>(lowest, section.address);
      highest = std::max<std::uint64_t>(highest, end);
    }
  }
  if (!sawAttributes) {
    *error = msg::kNoAttributes;
    return false;
  }
  if (lowest == UINT64_MAX) {
    *error = msg::kNoLoadableBytes;
    return false;
  }
  if (lowest != 0) {
    *error = msg::lowestAddress(lowest);
    return false;
  }
  // No image could match more: refused before the bytes are laid out, which would take as much.
  if (highest > msg::kMaxImageSize - image_format::kImageHeaderSize) {
    *error = msg::loadableTooLarge(highest);
    return false;
  }
  // Filled with zeros, so gaps between sections read as 0. The size has to be known first, hence
  // the second pass over the sections.
  program->binary.assign(static_cast<std::size_t>(highest), 0);
  for (Elf_Scn* scn = elf_nextscn(elf.get(), nullptr); scn; scn = elf_nextscn(elf.get(), scn)) {
    GElf_Shdr sh;
    gelf_getshdr(scn, &sh);
    if ((sh.sh_flags & SHF_ALLOC) == 0 || sh.sh_type == SHT_NOBITS || sh.sh_size == 0) continue;
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(sh.sh_offset), sh.sh_size,
                program->binary.begin() + static_cast<std::ptrdiff_t>(sh.sh_addr));
  }

  if (symbolTable != nullptr) {
    GElf_Shdr sh;
    gelf_getshdr(symbolTable, &sh);
    Elf_Data* data = elf_getdata(symbolTable, nullptr);
    // An entry size of 0 gives no symbols instead of a division by zero.
    const std::size_t count = sh.sh_entsize ? sh.sh_size / sh.sh_entsize : 0;
    for (std::size_t i = 0; data != nullptr && i < count; ++i) {
      GElf_Sym symbol;
      if (gelf_getsym(data, static_cast<int>(i), &symbol) == nullptr) break;
      if (GELF_ST_TYPE(symbol.st_info) != STT_FUNC) continue;
      const char* name = elf_strptr(elf.get(), sh.sh_link, symbol.st_name);
      if (name == nullptr || *name == '\0') continue;
      // The lowest bit of a Thumb function's value is a mark, not part of the address: 0x101 is
      // stored as 0x100.
      program->functions.push_back(FunctionSymbol{static_cast<std::uint32_t>(symbol.st_value & ~1u),
                                                  static_cast<std::uint32_t>(symbol.st_size),
                                                  name});
    }
    // functionAt searches by bisection and needs this order.
    std::sort(
        program->functions.begin(), program->functions.end(),
        [](const FunctionSymbol& a, const FunctionSymbol& b) { return a.address < b.address; });
  }
  return true;
}

}  // namespace vmmsim
