#include "watch_name.h"

#include <optional>
#include <string_view>

#include "text/hex_digit.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// A name taken apart: the variable, then its members and elements, then the file.
struct Selector {
  std::string member;  // empty for an element
  std::uint64_t index = 0;
};

struct ParsedName {
  std::string root;
  std::vector<Selector> selectors;
  std::string file;  // after "@"; empty when none is given
};

// ASCII letters, digits and underscore, not starting with a digit. Refusing an empty text matters
// to parseName, since an empty member marks a selector as an element.
bool isIdentifier(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Returns false on bad syntax, when the parsed name may be partly filled and must not be used.
bool parseName(std::string_view name, ParsedName* parsed) {
  // The file is cut off before dots are looked for; otherwise the dot in "axis.cpp" would read as
  // the start of a member.
  const std::size_t at = name.find('@');
  if (at != std::string_view::npos) {
    parsed->file = std::string(name.substr(at + 1));
    if (parsed->file.empty()) return false;
    name = name.substr(0, at);
  }
  std::size_t end = name.find_first_of(".[");
  if (end == std::string_view::npos) end = name.size();
  parsed->root = std::string(name.substr(0, end));
  // The root's parts are identifiers, or a function's name as the debug information writes it
  // (an operator, a template's arguments): anything but an empty part.
  if (parsed->root.empty() || parsed->root.find(":::") != std::string::npos ||
      parsed->root.front() == ':' || parsed->root.back() == ':')
    return false;
  std::size_t i = end;
  while (i < name.size()) {
    Selector selector;
    if (name[i] == '.') {
      std::size_t next = name.find_first_of(".[", i + 1);
      if (next == std::string_view::npos) next = name.size();
      selector.member = std::string(name.substr(i + 1, next - i - 1));
      if (!isIdentifier(selector.member)) return false;
      i = next;
    } else {
      const std::size_t close = name.find(']', i);
      if (close == std::string_view::npos) return false;
      const std::optional<std::uint64_t> index =
          text::digitsValue(name.substr(i + 1, close - i - 1), 10, UINT64_MAX);
      // "a[]" is refused here, as is an index that is not decimal or does not fit 64 bits.
      if (close == i + 1 || !index) return false;
      selector.index = *index;
      i = close + 1;
    }
    parsed->selectors.push_back(std::move(selector));
  }
  return true;
}

// Both separators count, so paths written on Windows and on Unix-like systems are cut alike.
std::string baseName(const std::string& file) {
  const std::size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// Accepts the whole declared path or a tail of it that starts after a separator: "src/axis.cpp"
// matches "axis.cpp" but not "is.cpp". The strict size comparison comes first so that the
// character before the tail exists.
bool inFile(const StaticVariable& variable, const std::string& file) {
  const std::string& declared = variable.file;
  return declared == file ||
         (declared.size() > file.size() &&
          declared.compare(declared.size() - file.size(), file.size(), file) == 0 &&
          (declared[declared.size() - file.size() - 1] == '/' ||
           declared[declared.size() - file.size() - 1] == '\\'));
}

// The file that tells apart variables of one name: its base name, unless another's has it too.
std::string distinctFile(const std::vector<const StaticVariable*>& namesakes,
                         const StaticVariable& variable) {
  const std::string base = baseName(variable.file);
  for (const StaticVariable* other : namesakes) {
    // For "a/axis.cpp" and "b/axis.cpp" the base names collide, so each gets its full path. The
    // variable is recognized by its address, so it must be the very object the list points to, not
    // a copy.
    if (other != &variable && baseName(other->file) == base) return variable.file;
  }
  return base;
}

// The accepted sizes are the widths a ValueType can have; an integer of another size cannot be
// watched.
bool isScalar(const DataType& type) {
  switch (type.kind) {
    case DataType::Kind::integer:
    case DataType::Kind::boolean:
    case DataType::Kind::enumeration:
    case DataType::Kind::pointer:
      return type.size == 1 || type.size == 2 || type.size == 4 || type.size == 8;
    case DataType::Kind::structure:
    case DataType::Kind::array:
    case DataType::Kind::other:
      break;
  }
  return false;
}

std::string memberNames(const DataType& type) {
  std::string names;
  for (const DataType::Member& member : type.members) {
    if (!names.empty()) names += ", ";
    names += text::escapeBytes(member.name);
  }
  return names;
}

// The static variable the root names, or the error why there is none.
bool findRoot(const StaticVariables& program, const std::string& name, const ParsedName& parsed,
              const StaticVariable** root, WatchError* error) {
  // Gathers exact matches of the root, narrowed by the file if one was given. One match succeeds
  // and several are ambiguous; with none, the lists below are searched for the most specific
  // reason.
  std::vector<const StaticVariable*> candidates;
  for (const StaticVariable& variable : program.variables) {
    if (variable.name == parsed.root && (parsed.file.empty() || inFile(variable, parsed.file)))
      candidates.push_back(&variable);
  }
  if (candidates.size() == 1) {
    *root = candidates[0];
    return true;
  }
  if (candidates.size() > 1) {
    std::string list;
    for (const StaticVariable* candidate : candidates) {
      if (!list.empty()) list += ", ";
      // Each candidate is offered with an "@" suffix that can be typed back to choose it.
      list += msg::watchCandidate(parsed.root + "@" + distinctFile(candidates, *candidate),
                                  candidate->file, candidate->line);
    }
    error->text = msg::watchAmbiguous(name, list);
    return false;
  }
  for (const LocalVariable& local : program.locals) {
    // A local is recognized by its bare name or behind its function: for i in "ctl::step", both
    // "i" and "ctl::step::i" match.
    if (parsed.root == local.name || parsed.root == local.function + "::" + local.name) {
      error->text = msg::watchLocal(parsed.root, local.function);
      return false;
    }
  }
  for (const std::string& unplaced : program.unplaced) {
    if (unplaced == parsed.root) {
      error->text = msg::watchUnplaced(parsed.root);
      return false;
    }
  }
  for (const std::string& constant : program.constants) {
    if (constant == parsed.root) {
      error->text = msg::watchConstant(parsed.root);
      return false;
    }
  }
  // As a last resort, looks for variables whose qualified name ends in the root: "mode" suggests
  // "ctl::mode". The leading "::" in the suffix keeps "submode" from matching.
  std::string suggestions;
  const std::string suffix = "::" + parsed.root;
  for (const StaticVariable& variable : program.variables) {
    const std::string& other = variable.name;
    if (other.size() > suffix.size() &&
        other.compare(other.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        suggestions.find(text::escapeBytes(other)) == std::string::npos) {
      if (!suggestions.empty()) suggestions += ", ";
      suggestions += text::escapeBytes(other);
    }
  }
  // Set only when the name matched nothing and there is nothing to suggest; the earlier refusals
  // leave the flag as it was.
  error->unknown = suggestions.empty();
  error->text = msg::watchUnknown(parsed.root, suggestions);
  return false;
}

// Builds the variable for one place whose type has passed isScalar. watchVariables checks the
// place against memory first, before the address is narrowed to 32 bits here.
Variable scalarVariable(const DataType& type, const std::string& name, std::uint64_t address,
                        const MemoryBounds& bounds) {
  Variable variable;
  variable.name = name;
  variable.direction = Direction::watched;
  variable.size = static_cast<unsigned>(type.size);
  // A pointer is held zero-extended whatever its type entry says, so a high address does not turn
  // negative.
  variable.isSigned = type.isSigned && type.kind != DataType::Kind::pointer;
  variable.address = static_cast<std::uint32_t>(address);
  variable.isBoolean = type.kind == DataType::Kind::boolean;
  // Everything below readOnlyEnd counts as code or constant data.
  variable.isConstant = address < bounds.readOnlyEnd;
  if (type.kind == DataType::Kind::enumeration) {
    variable.display = Display::enumerator;
    for (const DataType::Enumerator& enumerator : type.enumerators)
      variable.enumerators.emplace_back(enumerator.value, enumerator.name);
  } else if (type.kind == DataType::Kind::pointer) {
    variable.display = Display::pointer;
  }
  return variable;
}

}  // namespace

// Appends one variable for a scalar, or one for each element of an array when wholeArray is set.
// Without it an array is refused, as the caller then needs a single value.
bool watchVariables(const StaticVariables& program, const std::string& name,
                    const MemoryBounds& bounds, bool wholeArray, Variables* found,
                    WatchError* error) {
  ParsedName parsed;
  if (!parseName(name, &parsed)) {
    error->text = msg::watchSyntax(name);
    return false;
  }
  const StaticVariable* root = nullptr;
  if (!findRoot(program, name, parsed, &root, error)) return false;
  // The file suffix is kept apart from the path while it grows and is added last, so the resulting
  // names keep the form parseName reads.
  const std::string at = parsed.file.empty() ? std::string() : "@" + parsed.file;
  std::string path = parsed.root;
  std::uint64_t address = root->address;
  const DataType* type = &program.types[root->type];
  // The address, type and path advance together; the path holds just the part walked so far, so a
  // message points at the step that failed.
  for (const Selector& selector : parsed.selectors) {
    if (!selector.member.empty()) {
      if (type->kind != DataType::Kind::structure) {
        error->text = msg::watchNotStructure(path, selector.member);
        return false;
      }
      const DataType::Member* member = nullptr;
      for (const DataType::Member& candidate : type->members) {
        if (candidate.name == selector.member) member = &candidate;
      }
      if (member == nullptr) {
        error->text = msg::watchNoMember(path, selector.member, memberNames(*type));
        return false;
      }
      path += "." + selector.member;
      // A bit field does not fill whole bytes of its own, so it cannot be loaded by address and
      // size. The path already includes it for the message.
      if (member->bitSize != 0) {
        error->text = msg::watchBitField(path);
        return false;
      }
      address += member->offset;
      type = &program.types[member->type];
    } else {
      if (type->kind != DataType::Kind::array) {
        error->text = msg::watchNotArray(path, selector.index);
        return false;
      }
      // This check also bounds the multiplication below: index 3 of a four-element array of 4-byte
      // values adds 12, and index 4 is refused.
      if (selector.index >= type->count) {
        error->text = msg::watchIndexPast(path, selector.index, type->count);
        return false;
      }
      path += "[" + std::to_string(selector.index) + "]";
      const DataType& element = program.types[type->element];
      address += selector.index * element.size;
      type = &element;
    }
  }
  std::vector<std::pair<std::string, std::uint64_t>> places;
  if (type->kind == DataType::Kind::structure) {
    // The example shows a name that goes one level deeper, using the first member, or "x" for a
    // structure that has none.
    const std::string example =
        path + "." + (type->members.empty() ? std::string("x") : type->members[0].name) + at;
    error->text = msg::watchStructure(name, example);
    return false;
  }
  if (type->kind == DataType::Kind::array) {
    const DataType& element = program.types[type->element];
    const std::string example = path + "[0]" + at;
    if (!wholeArray) {
      error->text = msg::watchArrayInColumn(name, example);
      return false;
    }
    if (!isScalar(element)) {
      error->text = msg::watchArrayOfAggregates(name, example);
      return false;
    }
    // Tested before the loop below, so a huge count never builds a huge list of names.
    if (type->count > msg::kMaxWatchedElements) {
      error->text = msg::watchLongArray(name, type->count, example);
      return false;
    }
    for (std::uint64_t i = 0; i < type->count; ++i)
      places.emplace_back(path + "[" + std::to_string(i) + "]" + at, address + i * element.size);
    // From here the type is the element's, so the memory check and the variables use the size of
    // one element, not of the array.
    type = &element;
  } else if (!isScalar(*type)) {
    error->text = msg::watchUnsupportedType(name, type->name);
    return false;
  } else {
    places.emplace_back(path + at, address);
  }
  // All places are checked before the first is appended, so an array that runs past the end of
  // memory adds nothing.
  for (const auto& [placeName, placeAddress] : places) {
    // In 64 bits, so that an address near the top cannot wrap.
    if (placeAddress > bounds.memoryEnd || bounds.memoryEnd - placeAddress < type->size) {
      error->text = msg::variableOutsideMemory(placeName, placeAddress);
      return false;
    }
  }
  for (const auto& [placeName, placeAddress] : places)
    found->push_back(scalarVariable(*type, placeName, placeAddress, bounds));
  return true;
}

namespace {

// `at`: "@FILE" when the root's name needs it, which ends the name.
void listVariable(const StaticVariables& program, const StaticVariable& root,
                  const std::string& name, const std::string& at, const DataType& type,
                  std::uint64_t address, int depth, std::vector<WatchableVariable>* list) {
  if (type.kind == DataType::Kind::structure) {
    // Bounds the recursion: structures nested deeper than this are left out of the list without a
    // message.
    if (depth > 16) return;
    for (const DataType::Member& member : type.members) {
      // Bit fields are skipped because watchVariables refuses them.
      if (member.bitSize == 0)
        listVariable(program, root, name + "." + member.name, at, program.types[member.type],
                     address + member.offset, depth + 1, list);
    }
    return;
  }
  // An array becomes a single entry under its own name, with its full size, and its elements are
  // not descended into, even when they are structures. Other types that cannot be watched are
  // dropped.
  if (type.kind != DataType::Kind::array && !isScalar(type)) return;
  list->push_back(
      WatchableVariable{name + at, type.name, root.file, root.line, address, type.size});
}

}  // namespace

std::vector<WatchableVariable> watchableVariables(const StaticVariables& program) {
  std::vector<WatchableVariable> list;
  for (const StaticVariable& variable : program.variables) {
    // A name that several variables have is listed as it must be written, with the file.
    std::vector<const StaticVariable*> namesakes;
    // The variable itself is always among its namesakes, so a count above one means that another
    // shares the name.
    for (const StaticVariable& other : program.variables) {
      if (other.name == variable.name) namesakes.push_back(&other);
    }
    const std::string at =
        namesakes.size() > 1 ? "@" + distinctFile(namesakes, variable) : std::string();
    listVariable(program, variable, variable.name, at, program.types[variable.type],
                 variable.address, 0, &list);
  }
  return list;
}

}  // namespace vmmsim
