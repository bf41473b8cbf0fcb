/*
 * Parses the text jsonListing writes back into JSON and compares single values. The heads come
 * from one sound image of two entries, whole or cut to a number of bytes, so that each test knows
 * which fields the bytes still cover. The tests of objects, remarks and escaping pass their own
 * arguments instead of going through the shared helper.
 */
#include "json_listing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "finding.h"
#include "image_head_fixture.h"
#include "image_layout.h"

namespace imginfo {
namespace {

using namespace image_format;
using Json = nlohmann::json;

using fixture::put;

// A packed image of two inputs, $60400010 and $60410020, with a 100-byte binary behind it.
ImageHead twoInputs() {
  ImageHead head = fixture::soundHead();
  put(head, kCountsOffset, 2);
  put(head, kEntryTableOffset + kWordSize, 0x60410020);
  return head;
}

// The bytes and the file size are set separately because they may differ: an empty fileSize stands
// for a device whose header was read without its length being known.
ImageHead cutTo(std::size_t size, std::optional<std::uint64_t> fileSize) {
  ImageHead head = twoInputs();
  head.bytes.resize(size);
  head.fileSize = fileSize;
  return head;
}

Json listed(const ImageHead& head) {
  return Json::parse(jsonListing("img.usr", head, nullptr, {}));
}

// Which values are null hangs on what the file holds: a value is only given where every byte of
// it was read, and only for a file that carries the magic.
TEST(JsonListing, NullExactlyWhereTheFileDoesNotTellTheValue) {
  ImageHead textFile;
  // Any word of this file would decode to a number other than zero, so a null in the result shows
  // that it was not decoded.
  textFile.bytes.assign(kImageHeaderSize, 'x');
  textFile.fileSize = 2000;
  const Json null = nullptr;
  struct Case {
    const char* name;
    ImageHead head;
    bool packed;
    Json fileSize, magicText, version, vmmVersion, fill, binarySize;
    std::size_t entries;
  };
  // Two entries of four bytes from the table's start at 32 put the fill at 40; 512 - 40 leaves 472
  // bytes.
  const Json fill = {{"offset", 40}, {"size", 472}};
  // Null and 0 are different results: a file of exactly 512 bytes has a binary of size 0, one of
  // 38 bytes has none. At 38 bytes slot 0 (32 to 35) is whole and slot 1 (36 to 39) is not, so one
  // entry is listed, yet the fill still starts at 40, after the two entries counted.
  const Case table[] = {
      {"a whole image", twoInputs(), true, 612, "KRPX", kVersionWord, kVersionWord >> 8, fill, 100,
       2},
      {"a device of unknown size: the header is still read", cutTo(kImageHeaderSize, {}), true,
       null, "KRPX", kVersionWord, kVersionWord >> 8, fill, null, 2},
      {"the header and not a byte more", cutTo(kImageHeaderSize, kImageHeaderSize), true, 512,
       "KRPX", kVersionWord, kVersionWord >> 8, fill, 0, 2},
      {"cut within the entry table: only whole entries, no fill bytes", cutTo(38, 38), true, 38,
       "KRPX", kVersionWord, kVersionWord >> 8, Json{{"offset", 40}, {"size", 0}}, null, 1},
      {"cut within the counts: no fill", cutTo(14, 14), true, 14, "KRPX", kVersionWord,
       kVersionWord >> 8, null, null, 0},
      {"cut within the version word", cutTo(6, 6), true, 6, "KRPX", null, null, null, null, 0},
      {"cut within the magic still counts as an image", cutTo(2, 2), true, 2, null, null, null,
       null, null, 0},
      {"an empty file", cutTo(0, 0), true, 0, null, null, null, null, null, 0},
      {"no magic: no word is decoded", textFile, false, 2000, "xxxx", null, null, null, null, 0},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // On a const Json, operator[] adds no missing key, so the comparisons with null need the key
    // to be present.
    const Json document = listed(c.head);
    EXPECT_EQ(document["packedImage"], c.packed);
    EXPECT_EQ(document["fileSize"], c.fileSize);
    EXPECT_EQ(document["header"]["magic"]["text"], c.magicText);
    EXPECT_EQ(document["header"]["versionWord"]["value"], c.version);
    EXPECT_EQ(document["header"]["versionWord"]["vmmVersion"], c.vmmVersion);
    EXPECT_EQ(document["fill"], c.fill);
    EXPECT_EQ(document["programBinarySize"], c.binarySize);
    EXPECT_EQ(document["entries"].size(), c.entries);
  }
}

TEST(JsonListing, RawBytesAreWhatTheFileHoldsOfEachField) {
  // Ten bytes reach halfway into the header size: 512 is stored as 00 02 00 00, of which 00 02 is
  // left. The input count begins at 12, so its raw text is empty.
  const Json document = listed(cutTo(10, 10));
  EXPECT_EQ(document["header"]["magic"]["raw"], "4B 52 50 58");
  EXPECT_EQ(document["header"]["headerSize"]["raw"], "00 02");
  EXPECT_EQ(document["header"]["inputCount"]["raw"], "");
  EXPECT_EQ(document["header"]["reserved"]["raw"], "");
}

TEST(JsonListing, AnEntryIsDecodedIntoIndexSubindexAndWidth) {
  // 0x60410020 holds the index in its upper 16 bits (6041), the subindex in the next 8 (00) and
  // the width in the lowest 8 (0x20 = 32).
  const Json entry = listed(twoInputs())["entries"][1];
  EXPECT_EQ(entry, Json::parse(R"({"slot": 1, "value": "0x60410020", "section": "Inputs",
                                   "index": "0x6041", "subindex": 0, "width": 32})"));
}

TEST(JsonListing, ObjectsAndRemarksOnlyWhenGiven) {
  const ImageHead head = twoInputs();
  const Json plain = listed(head);
  EXPECT_FALSE(plain["entries"][0].contains("parameterName"));
  EXPECT_FALSE(plain.contains("remarks"));

  // Fewer objects than entries leaves the rest unknown rather than reading past the list.
  const std::vector<std::optional<EntryObject>> objects = {
      EntryObject{"Control\x01word", "0x0006 UNSIGNED16"}};
  const od::Diagnostics findings = {finding(od::Severity::warning, "w", "w"), problem("p", "p"),
                                    finding(od::Severity::note, "n", "n\xff")};
  const Json document = Json::parse(jsonListing("img.usr", head, nullptr, findings, &objects));
  EXPECT_EQ(document["entries"][0]["parameterName"], "Control\\x01word");
  EXPECT_EQ(document["entries"][0]["dataType"], "0x0006 UNSIGNED16");
  EXPECT_EQ(document["entries"][1]["parameterName"], nullptr);
  EXPECT_EQ(document["entries"][1]["dataType"], nullptr);
  EXPECT_EQ(document["remarks"], Json::parse(R"([{"severity": "warning", "text": "w"},
                                                 {"severity": "note", "text": "n\\xFF"}])"));
  EXPECT_EQ(document["problems"], Json::parse(R"(["p"])"));
}

TEST(JsonListing, NamesAndProblemsThatAreNotUtf8AreEscaped) {
  const std::string mapping = "m\xc3\xb6.txt";
  // C3 B6 is one valid UTF-8 character and stays, while FF and the lone C3 are invalid and turn
  // into visible escapes. The line break is valid text and comes back unchanged.
  const Json document = Json::parse(jsonListing("a\xff.usr", twoInputs(), &mapping,
                                                {problem("p", "bad \xc3"), problem("p", "ok\n")}));
  EXPECT_EQ(document["image"], "a\\xFF.usr");
  EXPECT_EQ(document["mappingList"], mapping);
  EXPECT_EQ(document["problems"], Json::parse(R"(["bad \\xC3", "ok\n"])"));
  EXPECT_EQ(listed(twoInputs())["mappingList"], nullptr);
}

}  // namespace
}  // namespace imginfo
