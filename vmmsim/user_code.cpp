/*
 * Joins the DWARF line table, the function entries and the ELF mapping symbols into sorted source
 * ranges and a function list. collect first reads the units, then takes the compilation directory
 * of the one that holds the function at address 0, and keeps the units with that same directory.
 * Their line rows lose the data areas and overlaps before functions are looked up in them, so the
 * ranges must be final by then. Addresses are held in 32 bits and intervals are half-open
 * throughout.
 */
#include "user_code.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <gelf.h>
#include <libelf.h>

#include <algorithm>
#include <map>
#include <new>
#include <optional>

#include "program_dwarf.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// Half-open. While readUnit builds rows, an end of 0 marks a row whose end is not known yet.
struct Interval {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// The data inside code sections, from each mapping symbol "$d" to the next mapping symbol of its
// section or the section's end.
std::vector<Interval> dataInCode(Elf* elf) {
  struct Mark {
    std::uint32_t address = 0;
    std::size_t section = 0;
    bool data = false;
  };
  std::vector<Mark> marks;
  // Filled from the sections that mapping symbols name; it bounds a data area that no later symbol
  // ends.
  std::map<std::size_t, std::uint32_t> sectionEnds;
  for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn != nullptr; scn = elf_nextscn(elf, scn)) {
    GElf_Shdr header;
    if (gelf_getshdr(scn, &header) == nullptr || header.sh_type != SHT_SYMTAB) continue;
    Elf_Data* data = elf_getdata(scn, nullptr);
    if (data == nullptr || header.sh_entsize == 0) continue;
    const std::size_t count = header.sh_size / header.sh_entsize;
    for (std::size_t i = 0; i < count; ++i) {
      GElf_Sym symbol;
      if (gelf_getsym(data, static_cast<int>(i), &symbol) == nullptr) continue;
      const char* name = elf_strptr(elf, header.sh_link, symbol.st_name);
      // The third character must end the name or be a dot: "$d" and "$d.7" count, "$data" does
      // not. Code marks are kept as well, since they end the data before them.
      if (name == nullptr || name[0] != '$' ||
          (name[1] != 'd' && name[1] != 't' && name[1] != 'a') ||
          (name[2] != '\0' && name[2] != '.'))
        continue;
      marks.push_back(
          Mark{static_cast<std::uint32_t>(symbol.st_value), symbol.st_shndx, name[1] == 'd'});
      Elf_Scn* section = elf_getscn(elf, symbol.st_shndx);
      GElf_Shdr sectionHeader;
      if (section != nullptr && gelf_getshdr(section, &sectionHeader) != nullptr)
        sectionEnds[symbol.st_shndx] =
            static_cast<std::uint32_t>(sectionHeader.sh_addr + sectionHeader.sh_size);
    }
  }
  // The search below takes the first later mark of a section as its nearest, which holds only in
  // address order.
  std::sort(marks.begin(), marks.end(),
            [](const Mark& a, const Mark& b) { return a.address < b.address; });
  std::vector<Interval> result;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (!marks[i].data) continue;
    // A section whose header could not be read has no entry; the lookup then yields 0 and the area
    // is dropped below.
    std::uint32_t end = sectionEnds[marks[i].section];
    for (std::size_t j = i + 1; j < marks.size(); ++j) {
      // Marks of other sections may lie between, and marks at the same address would give an empty
      // area. With "$d" at 0x40, "$t" at 0x48 and the section's end at 0x100, the result is 0x40
      // to 0x48.
      if (marks[j].section == marks[i].section && marks[j].address > marks[i].address) {
        end = std::min(end, marks[j].address);
        break;
      }
    }
    if (end > marks[i].address) result.push_back(Interval{marks[i].address, end});
  }
  return result;
}

struct Subprogram {
  std::string name;
  std::uint32_t address = 0;
  std::optional<std::string> file;
  int line = 0;
};

// Every function with code of the unit, at any depth (namespaces, classes, local classes).
void findSubprograms(Dwarf_Die* parent, std::vector<Subprogram>* found) {
  Dwarf_Die child;
  if (dwarf_child(parent, &child) != 0) return;
  do {
    const int tag = dwarf_tag(&child);
    Dwarf_Addr low = 0;
    // An entry without a start address, such as a declaration, is not recorded, but its children
    // are still searched below.
    if (tag == DW_TAG_subprogram && dwarf_lowpc(&child, &low) == 0) {
      Subprogram function;
      Dwarf_Attribute attribute;
      const char* name = nullptr;
      // The integrating lookup follows references to a declaration or an abstract instance, where
      // the name of an out-of-class definition may stand. The linkage name is preferred because it
      // is compared with the symbol table's; a C function falls back to its plain name.
      if (dwarf_attr_integrate(&child, DW_AT_linkage_name, &attribute) != nullptr ||
          dwarf_attr_integrate(&child, DW_AT_MIPS_linkage_name, &attribute) != nullptr)
        name = dwarf_formstring(&attribute);
      if (name == nullptr) name = dwarf_diename(&child);
      if (name != nullptr) {
        function.name = name;
        // Bit 0 of an ARM function address can mark Thumb code; without clearing it the address
        // would match neither the symbols nor the ranges.
        function.address = static_cast<std::uint32_t>(low) & ~1u;
        if (const char* file = dwarf_decl_file(&child)) function.file = file;
        dwarf_decl_line(&child, &function.line);
        found->push_back(function);
      }
    }
    if (tag == DW_TAG_namespace || tag == DW_TAG_subprogram || tag == DW_TAG_structure_type ||
        tag == DW_TAG_class_type || tag == DW_TAG_union_type || tag == DW_TAG_lexical_block)
      findSubprograms(&child, found);
  } while (dwarf_siblingof(&child, &child) == 0);
}

// What is kept of one compilation unit, copied into own strings, so that collect can go over all
// units repeatedly.
struct Unit {
  std::optional<std::string> directory;
  std::vector<Subprogram> functions;
  // One per sequence of the line table: its rows as ranges, its file names by index.
  struct Sequence {
    std::uint32_t start = 0;
    std::vector<std::pair<Interval, std::pair<std::string, int>>> rows;
  };
  std::vector<Sequence> sequences;
};

void readUnit(Dwarf_Die* die, Unit* unit) {
  Dwarf_Attribute attribute;
  if (dwarf_attr(die, DW_AT_comp_dir, &attribute) != nullptr) {
    if (const char* directory = dwarf_formstring(&attribute)) unit->directory = directory;
  }
  findSubprograms(die, &unit->functions);
  Dwarf_Lines* lines = nullptr;
  std::size_t count = 0;
  // Without a line table the unit keeps its functions but adds no ranges.
  if (dwarf_getsrclines(die, &lines, &count) != 0) return;
  bool open = false;
  for (std::size_t i = 0; i < count; ++i) {
    Dwarf_Line* row = dwarf_onesrcline(lines, i);
    Dwarf_Addr address = 0;
    if (row == nullptr || dwarf_lineaddr(row, &address) != 0) continue;
    // The first row after an end of sequence opens a new one, and its address becomes the start by
    // which collect recognizes sequences at 0.
    if (!open) {
      unit->sequences.emplace_back();
      unit->sequences.back().start = static_cast<std::uint32_t>(address);
      open = true;
    }
    Unit::Sequence& sequence = unit->sequences.back();
    // A row covers the addresses up to the next row's; of several rows at one address the last
    // stands.
    if (!sequence.rows.empty() && sequence.rows.back().first.end == 0) {
      // Rows at 0x10, 0x10 and 0x14 show both branches: the second removes the first, then the
      // third closes the second as 0x10 to 0x14. A row whose address goes backwards also removes
      // the open one.
      auto& previous = sequence.rows.back();
      if (address > previous.first.begin) {
        previous.first.end = static_cast<std::uint32_t>(address);
      } else {
        sequence.rows.pop_back();
      }
    }
    // Tested after the previous row was closed, because the end row's address is where the last
    // real row stops; it covers no code itself.
    bool ends = false;
    dwarf_lineendsequence(row, &ends);
    if (ends) {
      open = false;
      continue;
    }
    int line = 0;
    const char* file = dwarf_linesrc(row, nullptr, nullptr);
    if (file == nullptr || dwarf_lineno(row, &line) != 0 || line <= 0) {
      // Code of no line: it ends the row before and is left out.
      sequence.rows.push_back({Interval{static_cast<std::uint32_t>(address), 0}, {"", 0}});
      continue;
    }
    sequence.rows.push_back({Interval{static_cast<std::uint32_t>(address), 0}, {file, line}});
  }
  for (Unit::Sequence& sequence : unit->sequences) {
    sequence.rows.erase(std::remove_if(sequence.rows.begin(), sequence.rows.end(),
                                       [](const auto& row) {
                                         return row.first.end <= row.first.begin ||
                                                row.second.second == 0;
                                       }),
                        sequence.rows.end());
  }
}

// Whether a sequence at the entry function's address is the entry function's own: the link
// leaves the sequences of the functions it dropped there too.
bool holdsFunctionAt(const Unit& unit, const ElfProgram& program, std::uint32_t address) {
  const FunctionSymbol* symbol = program.functionAt(address);
  // The symbol must begin exactly at the address; one that merely covers it does not identify the
  // function.
  if (symbol == nullptr || symbol->address != address) return false;
  for (const Subprogram& function : unit.functions)
    if (function.address == address && function.name == symbol->name) return true;
  return false;
}

// The parts of the range outside the sorted intervals.
void addOutside(const CodeRange& range, const std::vector<Interval>& data,
                std::vector<CodeRange>* into) {
  // `at` is the first address not yet handled. For the range 100 to 120 with data at 104 to 108,
  // it adds 100 to 104, moves to 108 and adds 108 to 120 at the end. A range wholly inside data
  // adds nothing.
  std::uint32_t at = range.begin;
  for (const Interval& d : data) {
    if (d.end <= at || d.begin >= range.end) continue;
    if (d.begin > at) {
      CodeRange piece = range;
      piece.begin = at;
      piece.end = d.begin;
      into->push_back(piece);
    }
    // The maximum keeps `at` from moving back when one interval lies inside another.
    at = std::max(at, d.end);
  }
  if (at < range.end) {
    CodeRange piece = range;
    piece.begin = at;
    into->push_back(piece);
  }
}

void collect(Dwarf* dwarf, Elf* elf, const ElfProgram& program, UserCode* code) {
  std::vector<Unit> units;
  Dwarf_Off offset = 0;
  Dwarf_Off next = 0;
  std::size_t headerSize = 0;
  for (; dwarf_nextcu(dwarf, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0;
       offset = next) {
    Dwarf_Die die;
    if (dwarf_offdie(dwarf, offset + headerSize, &die) == nullptr) continue;
    units.emplace_back();
    readUnit(&die, &units.back());
  }
  // The program's own directory: the one its entry function was compiled in.
  std::optional<std::string> userDirectory;
  for (const Unit& unit : units) {
    for (const Unit::Sequence& sequence : unit.sequences) {
      if (sequence.start == 0 && !userDirectory && holdsFunctionAt(unit, program, 0))
        userDirectory = unit.directory;
    }
  }
  // With no such unit, or one that records no directory, the result stays empty; readUserCode
  // still reports success.
  if (!userDirectory) return;

  std::vector<Interval> data = dataInCode(elf);
  std::sort(data.begin(), data.end(),
            [](const Interval& a, const Interval& b) { return a.begin < b.begin; });
  std::map<std::string, std::size_t> fileIndex;
  const auto fileOf = [&](const std::string& name) {
    // The index offered is the list's current size, so a new name is appended at exactly that
    // position and a known one keeps its old index.
    const auto found = fileIndex.emplace(name, code->files.size());
    if (found.second) code->files.push_back(name);
    return found.first->second;
  };
  std::vector<CodeRange> ranges;
  for (const Unit& unit : units) {
    if (unit.directory != userDirectory) continue;
    for (const Unit::Sequence& sequence : unit.sequences) {
      if (sequence.start == 0 && !holdsFunctionAt(unit, program, 0)) continue;
      for (const auto& row : sequence.rows) {
        const CodeRange range{row.first.begin, row.first.end, fileOf(row.second.first),
                              row.second.second};
        addOutside(range, data, &ranges);
      }
    }
  }
  // Stable, so that ranges with equal starts stay in the order of the units, which decides who
  // keeps the bytes.
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const CodeRange& a, const CodeRange& b) { return a.begin < b.begin; });
  // Should two units claim the same bytes, the first range keeps them.
  for (CodeRange& range : ranges) {
    // After 0x10 to 0x20, a range 0x18 to 0x28 shrinks to 0x20 to 0x28, while 0x12 to 0x16 would
    // begin past its end and is dropped.
    if (!code->ranges.empty() && range.begin < code->ranges.back().end)
      range.begin = code->ranges.back().end;
    if (range.begin < range.end) code->ranges.push_back(range);
  }
  // Finds the range that covers an address: the last one beginning at or before it, provided it
  // reaches that far. This needs the ranges sorted and disjoint; a gap gives end().
  const auto inCode = [code](std::uint32_t address) {
    const auto after =
        std::upper_bound(code->ranges.begin(), code->ranges.end(), address,
                         [](std::uint32_t a, const CodeRange& range) { return a < range.begin; });
    if (after == code->ranges.begin()) return code->ranges.end();
    const auto range = std::prev(after);
    return address < range->end ? range : code->ranges.end();
  };
  for (const Unit& unit : units) {
    if (unit.directory != userDirectory) continue;
    for (const Subprogram& function : unit.functions) {
      const auto range = inCode(function.address);
      if (range == code->ranges.end()) continue;
      // A function that the link dropped is left at the entry function's address too.
      if (function.address == 0 && program.functionAt(0) != nullptr &&
          program.functionAt(0)->name != function.name)
        continue;
      // The first function found at an address stands, so the list holds one per address and the
      // final sort has no ties.
      if (std::any_of(
              code->functions.begin(), code->functions.end(),
              [&function](const CodeFunction& known) { return known.address == function.address; }))
        continue;
      CodeFunction found;
      found.name = function.name;
      found.address = function.address;
      // Where the source declares it; the line table's line at its entry when it does not say.
      if (function.file && function.line > 0) {
        found.file = fileOf(*function.file);
        found.line = function.line;
      } else {
        found.file = range->file;
        found.line = range->line;
      }
      code->functions.push_back(found);
    }
  }
  std::sort(code->functions.begin(), code->functions.end(),
            [](const CodeFunction& a, const CodeFunction& b) { return a.address < b.address; });
}

}  // namespace

bool readUserCode(const ElfProgram& program, UserCode* code, std::string* error) {
  *code = UserCode();
  ProgramDwarf files;
  if (!files.open(program, error)) return false;
  bool ok = true;
  // Partial results may remain in `code` when memory runs out, so callers must heed the return
  // value.
  try {
    collect(files.dwarf(), files.elf(), program, code);
  } catch (const std::bad_alloc&) {
    *error = msg::kOutOfMemory;
    ok = false;
  }
  return ok;
}

}  // namespace vmmsim
