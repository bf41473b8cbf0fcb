#include "debug_info.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <libelf.h>

#include "member_place.h"
#include "vmmsim/messages.h"

namespace vmmsim {

struct DebugInfo::Handles {
  const ElfProgram* program = nullptr;
  Elf* elf = nullptr;
  Dwarf* dwarf = nullptr;
  std::optional<std::string> userDirectory;  // the compilation directory of the entry function
  ~Handles() {
    // The Dwarf handle was opened on top of the Elf handle and does not own it, so it must be
    // closed first.
    if (dwarf != nullptr) dwarf_end(dwarf);
    if (elf != nullptr) elf_end(elf);
  }
};

DebugInfo::DebugInfo(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
DebugInfo::~DebugInfo() = default;

bool DebugInfo::open(const ElfProgram& program, const std::string& displayName,
                     std::unique_ptr<DebugInfo>* info, std::string* error) {
  auto handles = std::make_unique<Handles>();
  handles->program = &program;
  elf_version(EV_CURRENT);
  // libelf takes a writable pointer but only reads through it in this mode.
  handles->elf = elf_memory(const_cast<char*>(reinterpret_cast<const char*>(program.file.data())),
                            program.file.size());
  if (handles->elf == nullptr) {
    *error = msg::fileError(displayName, msg::unreadableDebugInformation(elf_errmsg(-1)));
    return false;
  }
  // Without .debug_info there is nothing to read: no line table and no structures.
  bool hasDebugInfo = false;
  std::size_t namesIndex = 0;
  elf_getshdrstrndx(handles->elf, &namesIndex);
  for (Elf_Scn* scn = elf_nextscn(handles->elf, nullptr); scn;
       scn = elf_nextscn(handles->elf, scn)) {
    Elf32_Shdr* sh = elf32_getshdr(scn);
    const char* name = sh ? elf_strptr(handles->elf, namesIndex, sh->sh_name) : nullptr;
    if (name != nullptr && std::string(name) == ".debug_info" && sh->sh_size > 0)
      hasDebugInfo = true;
  }
  if (!hasDebugInfo) {
    *error = msg::noDebugInformation(displayName);
    return false;
  }
  handles->dwarf = dwarf_begin_elf(handles->elf, DWARF_C_READ, nullptr);
  if (handles->dwarf == nullptr) {
    *error = msg::fileError(displayName, msg::unreadableDebugInformation(dwarf_errmsg(-1)));
    return false;
  }
  info->reset(new DebugInfo(std::move(handles)));
  (*info)->handles_->userDirectory = (*info)->compilationDirectory(0);
  return true;
}

namespace {

// The unit whose line table holds the address, and its row there. Every unit is asked: a
// function that the link dropped leaves its unit an address range and a row sequence at 0, over
// the entry function, so the first unit whose range covers the address (dwarf_addrdie) may hold
// no line for it at all. A row covers the addresses up to the next row's, unless it ends its
// sequence; one that starts below the function holding the address is such a dropped sequence
// too. Among units whose rows cover the address the first wins: the user's sources come first.
bool findRow(Dwarf* dwarf, std::uint32_t address, std::optional<std::uint32_t> functionStart,
             Dwarf_Die* unit, Dwarf_Line** row) {
  Dwarf_Off offset = 0;
  Dwarf_Off next = 0;
  std::size_t headerSize = 0;
  for (; dwarf_nextcu(dwarf, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0;
       offset = next) {
    Dwarf_Lines* lines = nullptr;
    std::size_t count = 0;
    if (dwarf_offdie(dwarf, offset + headerSize, unit) == nullptr ||
        dwarf_getsrclines(unit, &lines, &count) != 0)
      continue;
    // The rows come sorted by address; the last one at or below the address is the candidate.
    Dwarf_Line* candidate = nullptr;
    Dwarf_Addr candidateAddress = 0;
    bool covered = false;
    for (std::size_t i = 0; i < count; ++i) {
      Dwarf_Line* line = dwarf_onesrcline(lines, i);
      Dwarf_Addr lineAddress = 0;
      if (line == nullptr || dwarf_lineaddr(line, &lineAddress) != 0) continue;
      if (lineAddress > address) {
        covered = candidate != nullptr;
        break;
      }
      bool ends = false;
      dwarf_lineendsequence(line, &ends);
      candidate = ends ? nullptr : line;
      candidateAddress = lineAddress;
    }
    if (covered && (!functionStart || candidateAddress >= *functionStart)) {
      *row = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> DebugInfo::compilationDirectory(std::uint32_t address) const {
  Dwarf_Die unit;
  Dwarf_Line* row = nullptr;
  Dwarf_Attribute attribute;
  if (!findRow(handles_->dwarf, address, functionStart(address), &unit, &row) ||
      dwarf_attr(&unit, DW_AT_comp_dir, &attribute) == nullptr)
    return std::nullopt;
  const char* directory = dwarf_formstring(&attribute);
  if (directory == nullptr) return std::nullopt;
  return std::string(directory);
}

std::optional<std::uint32_t> DebugInfo::functionStart(std::uint32_t address) const {
  const FunctionSymbol* function = handles_->program->functionAt(address);
  if (function == nullptr) return std::nullopt;
  return function->address;
}

bool DebugInfo::isUserCode(std::uint32_t address) const {
  const std::optional<std::string> directory = compilationDirectory(address);
  // An address without a known directory is not user code, even if the entry function's directory
  // is unknown too; two empty values must not count as equal.
  return directory && directory == handles_->userDirectory;
}

namespace {

// The three arrays run in parallel: the same index gives a structure's variable name, its section
// and its direction.
constexpr const char* kStructures[3] = {"In", "Out", "InOut"};
constexpr const char* kSections[3] = {".inputs", ".outputs", ".inoutputs"};
constexpr Direction kDirections[3] = {Direction::input, Direction::output, Direction::inOut};

// The structure type of the variable of that name, at file scope of any compilation unit.
bool findStructure(Dwarf* dwarf, const char* name, Dwarf_Die* structure) {
  Dwarf_Off offset = 0;
  Dwarf_Off next = 0;
  std::size_t headerSize = 0;
  // Each round handles one unit. `next` receives the offset of the following unit, and the unit's
  // own entry lies right after its header, at offset + headerSize.
  while (dwarf_nextcu(dwarf, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0) {
    Dwarf_Die unit;
    if (dwarf_offdie(dwarf, offset + headerSize, &unit) != nullptr) {
      Dwarf_Die child;
      bool more = dwarf_child(&unit, &child) == 0;
      while (more) {
        const char* childName = dwarf_diename(&child);
        Dwarf_Attribute typeAttribute;
        Dwarf_Die type;
        // Only direct children of the unit are visited, so a local variable of the same name is
        // not found. Peeling removes typedefs and qualifiers, so that a structure declared through
        // a typedef still matches.
        if (dwarf_tag(&child) == DW_TAG_variable && childName != nullptr &&
            std::string(childName) == name &&
            dwarf_attr_integrate(&child, DW_AT_type, &typeAttribute) != nullptr &&
            dwarf_formref_die(&typeAttribute, &type) != nullptr &&
            dwarf_peel_type(&type, structure) == 0 &&
            dwarf_tag(structure) == DW_TAG_structure_type) {
          return true;
        }
        more = dwarf_siblingof(&child, &child) == 0;
      }
    }
    offset = next;
  }
  return false;
}

// The member's name, type and its offset in the structure, which may be any 64-bit number.
bool readMember(Dwarf_Die* member, Variable* variable, std::uint64_t* offset) {
  const char* name = dwarf_diename(member);
  if (name == nullptr) return false;
  variable->name = name;
  Dwarf_Attribute attribute;
  Dwarf_Word location = 0;
  if (dwarf_attr_integrate(member, DW_AT_data_member_location, &attribute) == nullptr ||
      dwarf_formudata(&attribute, &location) != 0)
    return false;
  *offset = location;
  Dwarf_Die type;
  Dwarf_Die base;
  if (dwarf_attr_integrate(member, DW_AT_type, &attribute) == nullptr ||
      dwarf_formref_die(&attribute, &type) == nullptr || dwarf_peel_type(&type, &base) != 0)
    return false;
  const int size = dwarf_bytesize(&base);
  if (size != 1 && size != 2 && size != 4 && size != 8) return false;
  variable->size = static_cast<unsigned>(size);
  if (dwarf_tag(&base) == DW_TAG_enumeration_type) {
    variable->isSigned = false;
    return true;
  }
  Dwarf_Word encoding = 0;
  if (dwarf_tag(&base) != DW_TAG_base_type ||
      dwarf_attr_integrate(&base, DW_AT_encoding, &attribute) == nullptr ||
      dwarf_formudata(&attribute, &encoding) != 0)
    return false;
  switch (encoding) {
    case DW_ATE_signed:
    case DW_ATE_signed_char:
      variable->isSigned = true;
      return true;
    case DW_ATE_unsigned:
    case DW_ATE_unsigned_char:
    case DW_ATE_boolean:
      variable->isSigned = false;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool DebugInfo::readVariables(const ElfProgram& program, Variables* variables,
                              std::string* error) const {
  for (std::size_t which = 0; which < 3; ++which) {
    Dwarf_Die structure;
    if (!findStructure(handles_->dwarf, kStructures[which], &structure)) continue;
    const MemorySection* section = program.section(kSections[which]);
    Dwarf_Die member;
    bool more = dwarf_child(&structure, &member) == 0;
    while (more) {
      if (dwarf_tag(&member) == DW_TAG_member) {
        Variable variable;
        variable.direction = kDirections[which];
        std::uint64_t offset = 0;
        if (!readMember(&member, &variable, &offset)) {
          const char* name = dwarf_diename(&member);
          *error = msg::memberTypeUnknown(kStructures[which], name ? name : "?");
          return false;
        }
        if (section == nullptr) {
          *error = msg::sectionMissing(kStructures[which], kSections[which]);
          return false;
        }
        if (!placeMember(*section, offset, &variable, error)) return false;
        variables->push_back(variable);
      }
      more = dwarf_siblingof(&member, &member) == 0;
    }
  }
  return true;
}

std::optional<SourceLine> DebugInfo::lineAt(std::uint32_t address) const {
  Dwarf_Die unit;
  Dwarf_Line* line = nullptr;
  if (!findRow(handles_->dwarf, address, functionStart(address), &unit, &line)) return std::nullopt;
  SourceLine result;
  const char* file = dwarf_linesrc(line, nullptr, nullptr);
  if (file == nullptr || dwarf_lineno(line, &result.line) != 0 || result.line <= 0)
    return std::nullopt;
  result.file = file;
  return result;
}

}  // namespace vmmsim
