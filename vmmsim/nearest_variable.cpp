/*
 * Turns an ELF image's symbol tables into a flat list of data objects, then matches an address
 * against that list. The reader copies what it needs out of libelf, so the list outlives the ELF
 * handle. The lookup is a linear scan that needs no sorted input and keeps the best candidate so
 * far.
 */
#include "nearest_variable.h"

#include <gelf.h>
#include <libelf.h>

#include <new>

namespace vmmsim {

std::vector<DataObject> readDataObjects(const ElfProgram& program) {
  std::vector<DataObject> objects;
  // libelf requires this call before any other; without it elf_memory fails and the list comes
  // back empty.
  elf_version(EV_CURRENT);
  // libelf takes a writable pointer but only reads through it in this mode.
  Elf* elf = elf_memory(const_cast<char*>(reinterpret_cast<const char*>(program.file.data())),
                        program.file.size());
  if (elf == nullptr) return objects;
  try {
    for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn; scn = elf_nextscn(elf, scn)) {
      GElf_Shdr sh;
      if (gelf_getshdr(scn, &sh) == nullptr || sh.sh_type != SHT_SYMTAB || sh.sh_entsize == 0)
        continue;
      Elf_Data* data = elf_getdata(scn, nullptr);
      if (data == nullptr) continue;
      for (std::size_t i = 0; i < sh.sh_size / sh.sh_entsize; ++i) {
        GElf_Sym symbol;
        if (gelf_getsym(data, static_cast<int>(i), &symbol) == nullptr) break;
        if (GELF_ST_TYPE(symbol.st_info) != STT_OBJECT || symbol.st_size == 0) continue;
        // sh_link of a symbol table is the section index of the string table holding its names.
        const char* name = elf_strptr(elf, sh.sh_link, symbol.st_name);
        if (name == nullptr || *name == '\0') continue;
        objects.push_back(DataObject{static_cast<std::uint32_t>(symbol.st_value),
                                     static_cast<std::uint32_t>(symbol.st_size), name});
      }
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory yields no objects rather than a partial list, and elf_end still runs.
    objects.clear();
  }
  elf_end(elf);
  return objects;
}

std::optional<NearObject> nearestObject(const std::vector<DataObject>& objects,
                                        std::uint32_t address) {
  std::optional<NearObject> nearest;
  for (const DataObject& object : objects) {
    const std::uint64_t begin = object.address;
    // 64 bits keep the end from wrapping: 0xfffffff0 plus 16 is 0x100000000, not 0.
    const std::uint64_t end = begin + object.size;
    NearObject near{object, Nearness::inside, 0};
    if (address < begin) {
      near.nearness = Nearness::before;
      near.distance = static_cast<std::uint32_t>(begin - address);
    } else if (address >= end) {
      near.nearness = Nearness::past;
      near.distance = static_cast<std::uint32_t>(address - end);
    } else {
      near.distance = static_cast<std::uint32_t>(address - begin);
    }
    if (near.nearness != Nearness::inside && near.distance >= kNearObjectBytes) continue;
    // The holder first, then the nearest; of equals, the first in the table.
    const auto rank = [](const NearObject& n) {
      // The added 1 ranks an address just past one object (distance 0, rank 1) behind the object
      // that holds it (rank 0).
      return n.nearness == Nearness::inside ? 0 : std::uint64_t{n.distance} + 1;
    };
    if (!nearest || rank(near) < rank(*nearest)) nearest = near;
  }
  return nearest;
}

}  // namespace vmmsim
