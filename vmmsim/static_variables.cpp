/*
 * Reads the DWARF debug information of a program and collects the variables that sit at one fixed
 * address, each with its type, file and line, along with the names of locals, constants and
 * variables without a place. A first pass walks every unit's tree, records named scopes by DIE
 * offset and sorts the variables into lists. Only then are qualified names and types worked out,
 * because a definition may refer to a declaration read later. Types go into one table and refer to
 * each other by index.
 */
#include "static_variables.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <libelf.h>

#include <new>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "program_dwarf.h"
#include "value.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// The attribute by which a definition outside its class or namespace names its declaration
// (DWARF 4 and 5, 0x47): the definition's scope is the declaration's.
constexpr unsigned kDeclarationReference = 0x47;

// Deeper than any type or scope a program writes: a damaged file cannot recurse for ever.
constexpr int kMaxDepth = 64;

// Reads only the DIE's own name attribute. A definition that leaves its name to its declaration
// gives an empty string here, and qualified() then finds the name through the declaration.
std::string rawName(Dwarf_Die* die) {
  Dwarf_Attribute attribute;
  const char* name =
      dwarf_attr(die, DW_AT_name, &attribute) != nullptr ? dwarf_formstring(&attribute) : nullptr;
  return name != nullptr ? name : "";
}

// The DIE an attribute of this DIE refers to, without following its origin.
std::optional<Dwarf_Off> reference(Dwarf_Die* die, unsigned int name) {
  Dwarf_Attribute attribute;
  Dwarf_Die target;
  if (dwarf_attr(die, name, &attribute) == nullptr ||
      dwarf_formref_die(&attribute, &target) == nullptr)
    return std::nullopt;
  // The offset is the same key that record() stores under, so it can be looked up in scopes_
  // directly.
  return dwarf_dieoffset(&target);
}

// Follows the origin or declaration when the DIE has no type of its own, as with a static member
// defined outside its class. False also stands for void, which DWARF expresses by leaving the type
// out; the output is then not usable.
bool typeDie(Dwarf_Die* die, Dwarf_Die* type) {
  Dwarf_Attribute attribute;
  return dwarf_attr_integrate(die, DW_AT_type, &attribute) != nullptr &&
         dwarf_formref_die(&attribute, type) != nullptr;
}

bool flag(Dwarf_Die* die, unsigned int name) {
  Dwarf_Attribute attribute;
  bool value = false;
  return dwarf_attr(die, name, &attribute) != nullptr && dwarf_formflag(&attribute, &value) == 0 &&
         value;
}

// None when the attribute is absent or its form is not a constant, such as an array bound computed
// at run time; each caller picks its own fallback.
std::optional<std::uint64_t> unsignedAttribute(Dwarf_Die* die, unsigned int name) {
  Dwarf_Attribute attribute;
  Dwarf_Word value = 0;
  if (dwarf_attr_integrate(die, name, &attribute) == nullptr ||
      dwarf_formudata(&attribute, &value) != 0)
    return std::nullopt;
  return value;
}

// The address of a variable whose location is one fixed address; none for a location that
// moves (a local's, a register's) or none at all.
std::optional<std::uint64_t> staticAddress(Dwarf_Die* die) {
  Dwarf_Attribute attribute;
  Dwarf_Op* expression = nullptr;
  std::size_t length = 0;
  // The length counts operations, not bytes. An address followed by further arithmetic has more
  // than one operation and is refused.
  if (dwarf_attr(die, DW_AT_location, &attribute) == nullptr ||
      dwarf_getlocation(&attribute, &expression, &length) != 0 || length != 1 ||
      expression[0].atom != DW_OP_addr)
    return std::nullopt;
  return expression[0].number;
}

// A DIE that names a scope or a variable, for the qualified names: its enclosing scope, its own
// name (empty for an anonymous namespace), and the declaration that a definition completes.
struct Scope {
  std::optional<Dwarf_Off> parent;
  std::string name;
  std::optional<Dwarf_Off> declaration;
};

// Neither the DWARF handle nor the output is owned, and both must outlive the reader. The work
// lists are not emptied afterwards, so a reader serves for one readUnits() call.
class Reader {
 public:
  Reader(Dwarf* dwarf, StaticVariables* out) : dwarf_(dwarf), out_(out) {}

  void readUnits() {
    Dwarf_Off offset = 0;
    Dwarf_Off next = 0;
    std::size_t headerSize = 0;
    // dwarf_nextcu gives a nonzero result both at the end and on a damaged header, so damage ends
    // the loop and what was gathered so far is still resolved.
    for (; dwarf_nextcu(dwarf_, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0;
         offset = next) {
      Dwarf_Die unit;
      // The unit's own DIE follows directly after its header. It is not recorded as a scope, so
      // names at its top level get no prefix.
      if (dwarf_offdie(dwarf_, offset + headerSize, &unit) != nullptr)
        walk(&unit, std::nullopt, std::nullopt, 0);
    }
    resolve();
  }

 private:
  struct Definition {
    Dwarf_Off offset = 0;
    std::uint64_t address = 0;
  };
  struct Local {
    Dwarf_Off offset = 0;
    Dwarf_Off function = 0;
  };

  // Must run for a scope or variable before qualified() can name it. An inlined copy or the
  // concrete body of a function has an abstract origin instead of a declaration; both lead to the
  // DIE that holds the name.
  void record(Dwarf_Die* die, std::optional<Dwarf_Off> scope) {
    Scope entry{scope, rawName(die), reference(die, kDeclarationReference)};
    if (!entry.declaration) entry.declaration = reference(die, DW_AT_abstract_origin);
    scopes_[dwarf_dieoffset(die)] = std::move(entry);
  }

  // The scope gives the prefix of names, the function tells whose locals these are. They differ
  // for a class inside a function: the scope becomes the class while the function stays the same.
  void walk(Dwarf_Die* parent, std::optional<Dwarf_Off> scope, std::optional<Dwarf_Off> function,
            int depth) {
    Dwarf_Die child;
    if (depth > kMaxDepth || dwarf_child(parent, &child) != 0) return;
    do {
      const Dwarf_Off offset = dwarf_dieoffset(&child);
      switch (dwarf_tag(&child)) {
        case DW_TAG_namespace:
        case DW_TAG_structure_type:
        case DW_TAG_class_type:
        case DW_TAG_union_type:
          record(&child, scope);
          walk(&child, offset, function, depth + 1);
          break;
        case DW_TAG_subprogram:
          record(&child, scope);
          walk(&child, offset, offset, depth + 1);
          break;
        case DW_TAG_lexical_block:
        case DW_TAG_inlined_subroutine:
          // Blocks have no name to add, so a static variable x in a nested block of f is still
          // f::x.
          walk(&child, scope, function, depth + 1);
          break;
        case DW_TAG_member:
          // A static member's declaration, as DWARF 4 writes it.
          if (flag(&child, DW_AT_declaration)) record(&child, scope);
          break;
        case DW_TAG_variable:
          // Recorded even when it is only a declaration: DWARF 5 writes a static member this way
          // inside its class, and the definition elsewhere takes its name and scope from that
          // entry.
          record(&child, scope);
          variable(&child, function);
          break;
        case DW_TAG_formal_parameter:
          if (function && !rawName(&child).empty()) locals_.push_back(Local{offset, *function});
          break;
        default:
          break;
      }
    } while (dwarf_siblingof(&child, &child) == 0);
  }

  // Puts a variable in at most one list, and the order of the tests decides which: a nonzero fixed
  // address wins over everything, then plain declarations are dropped, then come constant values,
  // then locals, and the rest is unplaced.
  void variable(Dwarf_Die* die, std::optional<Dwarf_Off> function) {
    const Dwarf_Off offset = dwarf_dieoffset(die);
    // The entry function lies at address 0: a variable there is one that the link dropped.
    const std::optional<std::uint64_t> address = staticAddress(die);
    if (address && *address != 0) {
      definitions_.push_back(Definition{offset, *address});
      return;
    }
    if (flag(die, DW_AT_declaration)) return;
    Dwarf_Attribute value;
    if (dwarf_attr_integrate(die, DW_AT_const_value, &value) != nullptr) {
      // A variable at address 0 still has an address, so the next test does not take it for a
      // local: a dropped static inside a function ends in unplaced_ unless it has a constant
      // value.
      constants_.push_back(offset);
    } else if (function && !address) {
      // An inlined copy of a local names it through its origin, which is read where it stands.
      if (!rawName(die).empty()) locals_.push_back(Local{offset, *function});
    } else {
      unplaced_.push_back(offset);
    }
  }

  // A recorded declaration replaces the definition's own name and scope. For a static member x of
  // A defined at the top level, the definition leads to the declaration, whose parent is A, giving
  // A::x. An unknown offset gives an empty string, and the depth limit ends references that form a
  // circle.
  std::string qualified(Dwarf_Off offset, int depth = 0) {
    const auto found = scopes_.find(offset);
    if (found == scopes_.end() || depth > kMaxDepth) return std::string();
    const Scope& scope = found->second;
    if (scope.declaration && scopes_.count(*scope.declaration) > 0)
      return qualified(*scope.declaration, depth + 1);
    const std::string prefix = scope.parent ? qualified(*scope.parent, depth + 1) : std::string();
    // An anonymous namespace adds nothing: x in an unnamed namespace inside N reads N::x.
    if (scope.name.empty()) return prefix;
    return prefix.empty() ? scope.name : prefix + "::" + scope.name;
  }

  // Runs once all units are walked, since qualified() needs the complete scopes_.
  void resolve() {
    std::set<std::pair<std::string, std::uint64_t>> seen;
    for (const Definition& definition : definitions_) {
      std::string name = qualified(definition.offset);
      // The comparison is with the full qualified name, so N::In is kept.
      if (name.empty() || name == "In" || name == "Out" || name == "InOut") continue;
      // Several units may describe the same variable; one entry per name and address remains. The
      // same name at two addresses, as with file-local statics, stays as two entries.
      if (!seen.emplace(name, definition.address).second) continue;
      Dwarf_Die die;
      Dwarf_Die type;
      if (dwarf_offdie(dwarf_, definition.offset, &die) == nullptr) continue;
      StaticVariable variable;
      variable.name = std::move(name);
      variable.address = definition.address;
      variable.type = typeDie(&die, &type) ? typeOf(&type, 0) : otherType();
      const char* file = dwarf_decl_file(&die);
      variable.file = file != nullptr ? file : "";
      dwarf_decl_line(&die, &variable.line);
      out_->variables.push_back(std::move(variable));
    }
    std::set<std::pair<std::string, std::string>> seenLocals;
    for (const Local& local : locals_) {
      Dwarf_Die die;
      if (dwarf_offdie(dwarf_, local.offset, &die) == nullptr) continue;
      LocalVariable entry{rawName(&die), qualified(local.function)};
      // Two locals named i in separate blocks of one function become one entry, because only the
      // name and the function are kept.
      if (entry.name.empty() || !seenLocals.emplace(entry.name, entry.function).second) continue;
      out_->locals.push_back(std::move(entry));
    }
    // Unlike the lists above, these two are not freed of duplicates: a name appears once for each
    // DIE that gave it.
    for (const auto& [offsets, names] :
         {std::pair{&unplaced_, &out_->unplaced}, std::pair{&constants_, &out_->constants}}) {
      for (const Dwarf_Off offset : *offsets) {
        std::string name = qualified(offset);
        if (!name.empty()) names->push_back(std::move(name));
      }
    }
  }

  // Appending may move the whole table, so a reference into out_->types must not be held across
  // add() or typeOf(); indices stay valid.
  std::size_t add(DataType type) {
    out_->types.push_back(std::move(type));
    return out_->types.size() - 1;
  }

  // One shared entry, made on first need, stands for every type that is missing or nested too
  // deep.
  std::size_t otherType() {
    if (!other_) other_ = add(DataType{DataType::Kind::other, "?"});
    return *other_;
  }

  // The type's name as a declaration writes it, typedefs kept.
  std::string typeName(Dwarf_Die* die, int depth) {
    Dwarf_Die inner;
    const bool hasInner = typeDie(die, &inner);
    // A missing inner type is void, so a pointer without one reads void*. Beyond the depth limit
    // the same word ends the recursion.
    const auto innerName = [&]() {
      return hasInner && depth < kMaxDepth ? typeName(&inner, depth + 1) : std::string("void");
    };
    switch (dwarf_tag(die)) {
      case DW_TAG_pointer_type:
        return innerName() + "*";
      case DW_TAG_reference_type:
      case DW_TAG_rvalue_reference_type:
        return innerName() + "&";
      case DW_TAG_const_type:
        return "const " + innerName();
      case DW_TAG_volatile_type:
        return "volatile " + innerName();
      case DW_TAG_array_type: {
        std::string dimensions;
        Dwarf_Die subrange;
        bool more = dwarf_child(die, &subrange) == 0;
        while (more) {
          if (dwarf_tag(&subrange) == DW_TAG_subrange_type)
            dimensions += "[" + std::to_string(subrangeCount(&subrange)) + "]";
          more = dwarf_siblingof(&subrange, &subrange) == 0;
        }
        return innerName() + dimensions;
      }
      default:
        break;
    }
    const std::string name = rawName(die);
    return name.empty() ? "?" : name;
  }

  // An explicit count wins over bounds. For int a[4] with only an upper bound of 3, the lower
  // bound defaults to 0 and the result is 3 - 0 + 1 = 4. An array of unknown length gives 0.
  static std::uint64_t subrangeCount(Dwarf_Die* subrange) {
    if (const std::optional<std::uint64_t> count = unsignedAttribute(subrange, DW_AT_count))
      return *count;
    const std::optional<std::uint64_t> upper = unsignedAttribute(subrange, DW_AT_upper_bound);
    const std::uint64_t lower = unsignedAttribute(subrange, DW_AT_lower_bound).value_or(0);
    return upper && *upper >= lower ? *upper - lower + 1 : 0;
  }

  std::size_t typeOf(Dwarf_Die* die, int depth) {
    const Dwarf_Off offset = dwarf_dieoffset(die);
    const auto cached = types_.find(offset);
    if (cached != types_.end()) return cached->second;
    // This fallback is not cached, so a type first met too deep can still be built when reached by
    // a shorter path.
    if (depth > kMaxDepth) return otherType();
    const std::size_t index = buildType(die, depth);
    types_[offset] = index;
    return index;
  }

  std::size_t buildType(Dwarf_Die* die, int depth) {
    DataType type;
    type.name = typeName(die, 0);
    const int size = dwarf_bytesize(die);
    // dwarf_bytesize returns a negative number when the DIE states no size; it is stored as 0.
    type.size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    Dwarf_Die inner;
    switch (dwarf_tag(die)) {
      case DW_TAG_typedef:
      case DW_TAG_const_type:
      case DW_TAG_volatile_type:
      case DW_TAG_restrict_type:
      case DW_TAG_atomic_type: {
        if (!typeDie(die, &inner)) return otherType();
        // Copies the entry because it gets a new name while the original keeps its own. typeOf()
        // finishes before the table is indexed, so growth during the call does no harm.
        DataType same = out_->types[typeOf(&inner, depth + 1)];
        same.name = type.name;
        return add(std::move(same));
      }
      case DW_TAG_base_type: {
        const std::uint64_t encoding = unsignedAttribute(die, DW_AT_encoding).value_or(0);
        if (encoding == DW_ATE_boolean) {
          type.kind = DataType::Kind::boolean;
        } else if (encoding == DW_ATE_signed || encoding == DW_ATE_signed_char) {
          type.kind = DataType::Kind::integer;
          type.isSigned = true;
        } else if (encoding == DW_ATE_unsigned || encoding == DW_ATE_unsigned_char ||
                   encoding == DW_ATE_UTF) {
          type.kind = DataType::Kind::integer;
        }
        return add(std::move(type));
      }
      case DW_TAG_enumeration_type:
        enumeration(die, depth, &type);
        return add(std::move(type));
      case DW_TAG_pointer_type:
      case DW_TAG_reference_type:
      case DW_TAG_rvalue_reference_type:
        // The target is only named, never built, which is what keeps a linked list's node from
        // recursing into itself.
        type.kind = DataType::Kind::pointer;
        // Some producers leave the size out of pointer DIEs; 4 bytes, a 32-bit pointer, is assumed
        // then.
        if (type.size == 0) type.size = 4;
        return add(std::move(type));
      case DW_TAG_structure_type:
      case DW_TAG_class_type:
      case DW_TAG_union_type: {
        type.kind = DataType::Kind::structure;
        // In the table before its members, which may point back at it.
        const std::size_t index = add(type);
        types_[dwarf_dieoffset(die)] = index;
        // Building the members can add types and move the table, so they are gathered in a
        // separate vector and the entry is looked up again by index.
        std::vector<DataType::Member> members = structureMembers(die, depth);
        out_->types[index].members = std::move(members);
        return index;
      }
      case DW_TAG_array_type:
        return array(die, depth, type.name);
      default:
        return add(std::move(type));
    }
  }

  // The type is the caller's local, not yet in the table, so building the underlying type cannot
  // invalidate it. Where an underlying type is given, its signedness overrides the enumeration's
  // own encoding.
  void enumeration(Dwarf_Die* die, int depth, DataType* type) {
    type->kind = DataType::Kind::enumeration;
    Dwarf_Die underlying;
    std::uint64_t encoding = unsignedAttribute(die, DW_AT_encoding).value_or(DW_ATE_unsigned);
    if (typeDie(die, &underlying)) {
      const DataType& base = out_->types[typeOf(&underlying, depth + 1)];
      encoding = base.isSigned ? DW_ATE_signed : DW_ATE_unsigned;
    }
    type->isSigned = encoding == DW_ATE_signed || encoding == DW_ATE_signed_char;
    const ValueType valueType{static_cast<unsigned>(type->size), type->isSigned};
    Dwarf_Die child;
    bool more = dwarf_child(die, &child) == 0;
    while (more) {
      Dwarf_Attribute attribute;
      if (dwarf_tag(&child) == DW_TAG_enumerator &&
          dwarf_attr(&child, DW_AT_const_value, &attribute) != nullptr) {
        Dwarf_Word bits = 0;
        Dwarf_Sword signedBits = 0;
        const bool read = type->isSigned ? dwarf_formsdata(&attribute, &signedBits) == 0
                                         : dwarf_formudata(&attribute, &bits) == 0;
        if (type->isSigned) bits = static_cast<Dwarf_Word>(signedBits);
        // An enumeration whose size is missing, and so 0, or above 8 bytes keeps its type entry
        // but gets no enumerators.
        if (read && type->size >= 1 && type->size <= 8)
          type->enumerators.push_back({rawName(&child), extendValue(valueType, bits)});
      }
      more = dwarf_siblingof(&child, &child) == 0;
    }
  }

  std::vector<DataType::Member> structureMembers(Dwarf_Die* die, int depth) {
    std::vector<DataType::Member> members;
    Dwarf_Die child;
    bool more = dwarf_child(die, &child) == 0;
    while (more) {
      Dwarf_Die memberType;
      if (dwarf_tag(&child) == DW_TAG_member && !flag(&child, DW_AT_declaration) &&
          typeDie(&child, &memberType)) {
        DataType::Member member;
        member.name = rawName(&child);
        Dwarf_Attribute attribute;
        // Members of a union commonly carry no location, which means offset 0.
        member.offset = unsignedAttribute(&child, DW_AT_data_member_location).value_or(0);
        if (dwarf_attr(&child, DW_AT_bit_size, &attribute) != nullptr) {
          Dwarf_Word bits = 0;
          dwarf_formudata(&attribute, &bits);
          // A bit size that cannot be read leaves bits at 0 and is stored as 1.
          member.bitSize = bits > 0 ? static_cast<unsigned>(bits) : 1;
        }
        member.type = typeOf(&memberType, depth + 1);
        // Unnamed members, such as an anonymous union, are left out together with their contents.
        if (!member.name.empty()) members.push_back(std::move(member));
      }
      more = dwarf_siblingof(&child, &child) == 0;
    }
    return members;
  }

  // An array of several dimensions is an array of arrays, as C++ indexes it.
  std::size_t array(Dwarf_Die* die, int depth, const std::string& name) {
    Dwarf_Die elementDie;
    if (!typeDie(die, &elementDie)) return otherType();
    std::vector<std::uint64_t> counts;
    Dwarf_Die subrange;
    bool more = dwarf_child(die, &subrange) == 0;
    while (more) {
      if (dwarf_tag(&subrange) == DW_TAG_subrange_type) counts.push_back(subrangeCount(&subrange));
      more = dwarf_siblingof(&subrange, &subrange) == 0;
    }
    std::size_t element = typeOf(&elementDie, depth + 1);
    // A copy, since the add() calls below may move the table.
    const std::string elementName = out_->types[element].name;
    // Builds from the last dimension outwards. For int a[2][3] with 4-byte int, the first round
    // makes int[3], 3 elements and 12 bytes; the second makes int[2][3], 2 elements of that type
    // and 24 bytes. Without any dimension the element type itself is returned.
    for (std::size_t dimension = counts.size(); dimension-- > 0;) {
      DataType type;
      type.kind = DataType::Kind::array;
      type.element = element;
      type.count = counts[dimension];
      type.size = type.count * out_->types[element].size;
      if (dimension == 0) {
        type.name = name;
      } else {
        type.name = elementName;
        for (std::size_t d = dimension; d < counts.size(); ++d)
          type.name += "[" + std::to_string(counts[d]) + "]";
      }
      element = add(std::move(type));
    }
    return element;
  }

  Dwarf* dwarf_;
  StaticVariables* out_;
  std::unordered_map<Dwarf_Off, Scope> scopes_;
  // Maps a type's DIE offset to its index in out_->types. The same type described in two units has
  // two offsets and so two entries.
  std::unordered_map<Dwarf_Off, std::size_t> types_;
  std::optional<std::size_t> other_;
  std::vector<Definition> definitions_;
  std::vector<Local> locals_;
  std::vector<Dwarf_Off> unplaced_;
  std::vector<Dwarf_Off> constants_;
};

}  // namespace

// The output is cleared first, so it is empty if the debug information cannot be opened. When
// memory runs out midway the result is false and the output may be partly filled.
bool readStaticVariables(const ElfProgram& program, StaticVariables* variables,
                         std::string* error) {
  *variables = StaticVariables();
  ProgramDwarf files;
  if (!files.open(program, error)) return false;
  bool ok = true;
  try {
    Reader(files.dwarf(), variables).readUnits();
  } catch (const std::bad_alloc&) {
    *error = msg::kOutOfMemory;
    ok = false;
  }
  return ok;
}

}  // namespace vmmsim
