#include "dictionary_match.h"

#include <cstdint>

#include "data_type.h"
#include "image_layout.h"
#include "imginfo/messages.h"
#include "mapping_fit.h"
#include "printable_text.h"

namespace imginfo {

using namespace image_format;

DictionaryMatch matchWithDictionary(const ImageHead& head, const od::ObjectDictionary& dictionary) {
  DictionaryMatch match;
  for (const MappingEntry& entry : readEntries(head)) {
    const unsigned index = entryIndex(entry.value);
    const unsigned subindex = entrySubindex(entry.value);
    const unsigned width = entryWidth(entry.value);
    const od::LookupResult found =
        dictionary.lookup(static_cast<std::uint16_t>(index), static_cast<std::uint8_t>(subindex));
    if (found.outcome == od::LookupOutcome::noObject) {
      match.objects.emplace_back();
      match.problems.push_back(message::objectMissing(entry.slot, index));
      continue;
    }
    if (found.outcome == od::LookupOutcome::noSubindex) {
      match.objects.emplace_back();
      match.problems.push_back(message::subindexMissing(entry.slot, index, subindex));
      continue;
    }

    const od::DictionaryEntry& object = found.entry;
    const std::string dataType =
        object.dataType ? od::dataTypeText(*object.dataType) : std::string(message::kNoDataType);
    match.objects.push_back(EntryObject{object.parameterName, dataType});

    // A width that is none of the four is a problem of the image already.
    const bool widthValid = width == 8 || width == 16 || width == 32 || width == 64;
    if (object.dataType && widthValid) {
      switch (od::widthFit(*object.dataType, static_cast<int>(width))) {
        case od::WidthFit::fits:
          break;
        case od::WidthFit::unmappable:
          match.problems.push_back(
              message::typeUnmappable(entry.slot, width, index, subindex, dataType));
          break;
        case od::WidthFit::differs:
          match.problems.push_back(
              message::widthDiffers(entry.slot, width, index, subindex, dataType,
                                    od::dataTypeInfo(*object.dataType).widthBits));
          break;
      }
    }

    const bool reads = entry.section != 1;   // inputs and in-/outputs
    const bool writes = entry.section != 0;  // outputs and in-/outputs
    if (object.access && !od::accessFits(*object.access, reads, writes)) {
      match.problems.push_back(message::accessDiffers(entry.slot, kSectionNames[entry.section],
                                                      reads, writes, index, subindex,
                                                      printableText(object.accessText)));
    }
  }
  return match;
}

}  // namespace imginfo
