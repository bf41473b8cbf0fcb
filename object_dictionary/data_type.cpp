/*
 * Turns a 16-bit data type number into a name, a width and a kind through one constant table,
 * searched front to back. The text form asks the same lookup, so both agree on which numbers are
 * unknown. Width 0 covers two cases: a listed type that no type word can take, and a number the
 * table lacks; only the empty name tells the second from the first.
 */
#include "data_type.h"

#include "text/hex_number.h"

namespace od {

namespace {

struct KnownType {
  std::uint16_t number;
  DataTypeInfo info;
};

// The static data types of the communication profile. BOOLEAN travels as one byte behind a U08;
// the 24-, 40-, 48- and 56-bit types, strings, domains and times fit no type word.
constexpr KnownType kKnownTypes[] = {
    {0x0001, {"BOOLEAN", 8, DataKind::boolean}},
    {0x0002, {"INTEGER8", 8, DataKind::signedInteger}},
    {0x0003, {"INTEGER16", 16, DataKind::signedInteger}},
    {0x0004, {"INTEGER32", 32, DataKind::signedInteger}},
    {0x0005, {"UNSIGNED8", 8, DataKind::unsignedInteger}},
    {0x0006, {"UNSIGNED16", 16, DataKind::unsignedInteger}},
    {0x0007, {"UNSIGNED32", 32, DataKind::unsignedInteger}},
    {0x0008, {"REAL32", 32, DataKind::real}},
    {0x0009, {"VISIBLE_STRING", 0, DataKind::other}},
    {0x000A, {"OCTET_STRING", 0, DataKind::other}},
    {0x000B, {"UNICODE_STRING", 0, DataKind::other}},
    {0x000C, {"TIME_OF_DAY", 0, DataKind::other}},
    {0x000D, {"TIME_DIFFERENCE", 0, DataKind::other}},
    {0x000F, {"DOMAIN", 0, DataKind::other}},
    {0x0010, {"INTEGER24", 0, DataKind::signedInteger}},
    {0x0011, {"REAL64", 64, DataKind::real}},
    {0x0012, {"INTEGER40", 0, DataKind::signedInteger}},
    {0x0013, {"INTEGER48", 0, DataKind::signedInteger}},
    {0x0014, {"INTEGER56", 0, DataKind::signedInteger}},
    {0x0015, {"INTEGER64", 64, DataKind::signedInteger}},
    {0x0016, {"UNSIGNED24", 0, DataKind::unsignedInteger}},
    {0x0018, {"UNSIGNED40", 0, DataKind::unsignedInteger}},
    {0x0019, {"UNSIGNED48", 0, DataKind::unsignedInteger}},
    {0x001A, {"UNSIGNED56", 0, DataKind::unsignedInteger}},
    {0x001B, {"UNSIGNED64", 64, DataKind::unsignedInteger}},
};

}  // namespace

DataTypeInfo dataTypeInfo(std::uint16_t dataType) {
  for (const KnownType& known : kKnownTypes) {
    if (known.number == dataType) return known.info;
  }
  // An empty literal, not null, so that callers may read name[0] or build a string from it
  // unchecked. 0x000E, a gap in the table, ends here.
  return {"", 0, DataKind::other};
}

std::string dataTypeText(std::uint16_t dataType) {
  const std::string number = text::hexNumber(dataType, 4);
  const DataTypeInfo info = dataTypeInfo(dataType);
  // number leads the sum and makes it a std::string; the bare pointer info.name could not be added
  // to a literal.
  return info.name[0] == '\0' ? number : number + " " + info.name;
}

}  // namespace od
