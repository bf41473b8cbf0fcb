/*
 * Judges one mapped object against an object dictionary and collects the misfits in a fixed order.
 * Faults of the description come first and do not stop the judging; an unknown object or subindex
 * does, as there is no entry to compare. The type, the access and PDOMapping are then judged
 * independently.
 */
#include "mapping_fit.h"

#include "data_type.h"

namespace od {

WidthFit widthFit(std::uint16_t dataType, int widthBits) {
  const int typeWidth = dataTypeInfo(dataType).widthBits;
  // Has to come first: with a widthBits of 0, an unmappable type would otherwise compare equal and
  // fit.
  if (typeWidth == 0) return WidthFit::unmappable;
  return typeWidth == widthBits ? WidthFit::fits : WidthFit::differs;
}

bool accessFits(Access access, bool reads, bool writes) {
  // Each half only matters if its direction is used; a mapping that neither reads nor writes fits
  // any access.
  return (!reads || canRead(access)) && (!writes || canWrite(access));
}

MappingFit fitMapping(const ObjectDictionary& dictionary, const Mapping& mapping) {
  MappingFit fit;
  for (const ObjectFault* fault : dictionary.faultsOf(mapping.index, mapping.subindex)) {
    fit.misfits.push_back({MisfitKind::descriptionFault, Severity::error, fault});
  }
  fit.found = dictionary.lookup(mapping.index, mapping.subindex);
  if (fit.found.outcome == LookupOutcome::noObject) {
    fit.misfits.push_back({MisfitKind::unknownObject, Severity::error});
    return fit;
  }
  if (fit.found.outcome == LookupOutcome::noSubindex) {
    fit.misfits.push_back({MisfitKind::unknownSubindex, Severity::error});
    return fit;
  }

  const DictionaryEntry& entry = fit.found.entry;
  // A missing data type or an unknown mapped width skips the type checks without a misfit.
  if (entry.dataType && mapping.widthBits > 0) {
    const DataTypeInfo info = dataTypeInfo(*entry.dataType);
    switch (widthFit(*entry.dataType, mapping.widthBits)) {
      case WidthFit::unmappable:
        fit.misfits.push_back({MisfitKind::unmappableType, Severity::error});
        break;
      case WidthFit::differs:
        fit.misfits.push_back({MisfitKind::widthDiffers, Severity::error});
        break;
      case WidthFit::fits:
        // The kind is judged only once the width fits, so one mapping gets at most one misfit from
        // this switch.
        if (!mapping.isSigned) break;
        if (info.kind == DataKind::unsignedInteger && *mapping.isSigned) {
          fit.misfits.push_back({MisfitKind::signedOntoUnsigned, Severity::warning});
        } else if (info.kind == DataKind::signedInteger && !*mapping.isSigned) {
          fit.misfits.push_back({MisfitKind::unsignedOntoSigned, Severity::warning});
        } else if (info.kind == DataKind::real || info.kind == DataKind::boolean) {
          fit.misfits.push_back({MisfitKind::notInteger, Severity::warning});
        }
        break;
    }
  }
  if (entry.access && !accessFits(*entry.access, mapping.reads, mapping.writes)) {
    fit.misfits.push_back({MisfitKind::accessDiffers, Severity::error});
  }
  // A PDOMapping with a bad value does not count as a missing one, so it raises no warning here.
  if (!entry.pdoMapping && !entry.pdoMappingBad) {
    fit.misfits.push_back({MisfitKind::notPdoMappable, Severity::warning});
  }
  return fit;
}

}  // namespace od
