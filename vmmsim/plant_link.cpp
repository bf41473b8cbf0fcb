/*
 * Couples a co-simulation unit to the program, cycle by cycle. beforeCycle reads the unit and
 * passes each number through programValue into the program's inputs; afterCycle sets the program's
 * values on the unit and then steps it. Both walk the same connections, and intoUnit decides which
 * of the two handles each one. A failure in either leaves its text in failure_ and stops the run.
 * The unit must be started before the first cycle.
 */
#include "plant_link.h"

#include <cmath>
#include <limits>

#include "variable_name.h"
#include "vmmsim/messages.h"

namespace vmmsim {

// The size and count texts quote `limits`, so pass the limits the archive was opened with.
std::string plantProblemText(const fmi::Problem& problem, const fmi::ArchiveLimits& limits) {
  using fmi::ProblemKind;
  switch (problem.kind) {
    case ProblemKind::cannotOpenArchive:
      return msg::plantCannotOpen(problem.detail);
    case ProblemKind::notArchive:
      return msg::kPlantNotZip;
    case ProblemKind::unsafeEntryName:
      return msg::plantUnsafeEntry(problem.detail);
    case ProblemKind::linkEntry:
      return msg::plantLinkEntry(problem.detail);
    case ProblemKind::entryTooLarge:
      return msg::plantEntryTooLarge(problem.detail, limits.entryBytes);
    case ProblemKind::archiveTooLarge:
      return msg::plantArchiveTooLarge(limits.totalBytes);
    case ProblemKind::tooManyEntries:
      return msg::plantTooManyEntries(limits.entries);
    case ProblemKind::damagedEntry:
      return msg::plantDamagedEntry(problem.detail);
    case ProblemKind::cannotCreateDirectory:
      if (problem.detail.empty()) return msg::kPlantNoDirectory;
      return msg::plantCannotUnpack(problem.detail);
    case ProblemKind::cannotWrite:
      return msg::plantCannotUnpack(problem.detail);
    case ProblemKind::noModelDescription:
      return msg::kPlantNoModelDescription;
    case ProblemKind::notXml:
      return msg::plantNotXml(problem.detail);
    case ProblemKind::notFmi2:
      return msg::plantNotFmi2(problem.detail);
    case ProblemKind::noCoSimulation:
      return msg::kPlantNoCoSimulation;
    case ProblemKind::noModelIdentifier:
      return msg::kPlantNoModelIdentifier;
    case ProblemKind::badAttribute:
      return msg::plantBadAttribute(problem.detail);
    case ProblemKind::duplicateValueReference:
      return msg::plantDuplicateReference(problem.detail);
    case ProblemKind::duplicateName:
      return msg::plantDuplicateName(problem.detail);
    case ProblemKind::noBinary:
      return msg::plantNoBinary(problem.detail);
    case ProblemKind::cannotLoad:
      return msg::plantCannotLoad(problem.detail);
    case ProblemKind::missingFunction:
      return msg::plantMissingFunction(problem.detail);
    case ProblemKind::instantiateFailed:
      return msg::plantWithMessage(msg::kPlantInstantiateFailed, problem.unitMessage);
    // Leaves the switch for the return below, which adds the call's status and the unit's own
    // message.
    case ProblemKind::callFailed:
      break;
  }
  return msg::plantWithMessage(msg::plantCallFailed(problem.detail, problem.status),
                               problem.unitMessage);
}

// *scaled is written even on failure, because beforeCycle puts it in the out-of-range message.
// *value is written only when the result is true.
bool programValue(const Variable& variable, double unitValue, const Connection& connection,
                  std::uint64_t* value, double* scaled) {
  const double x = unitValue * connection.gain + connection.offset;
  *scaled = x;
  // Must come before the other tests: a NaN compares false with both bounds and would reach the
  // integer cast, and as a Boolean it would count as 1. Saturation does not apply to it.
  if (std::isnan(x)) return false;
  // Tested before rounding, so 0.25 gives 1 where the rounded number would give 0.
  if (variable.isBoolean) {
    *value = x != 0 ? 1 : 0;
    return true;
  }
  const int bits = static_cast<int>(variable.size * 8);
  // The bounds are powers of two, exact as doubles: low <= r < high.
  const double low = variable.isSigned ? -std::ldexp(1.0, bits - 1) : 0.0;
  // Exclusive, because the largest 64-bit values have no exact double. One unsigned byte gives 0
  // and 256: 255.4 rounds to 255 and fits, 255.5 rounds to 256 and does not.
  const double high = std::ldexp(1.0, variable.isSigned ? bits - 1 : bits);
  double r = std::round(x);
  if (r < low || r >= high) {
    if (!connection.saturate) return false;
    // The bounds are built from bits, not from the doubles. For one signed byte the low end is
    // 0x80 extended, -128, and the high end is 0xFF >> 1, 127.
    if (r < low) {
      *value = variable.isSigned ? extendValue(variable.type(), std::uint64_t{1} << (bits - 1)) : 0;
    } else {
      *value = variable.isSigned ? widthMask(variable.type()) >> 1 : widthMask(variable.type());
    }
    return true;
  }
  // A negative number goes through int64_t first, since casting a negative double straight to an
  // unsigned type is undefined. The range test above keeps both casts defined.
  if (variable.isSigned) {
    *value = extendValue(variable.type(), static_cast<std::uint64_t>(static_cast<std::int64_t>(r)));
  } else {
    *value = static_cast<std::uint64_t>(r);
  }
  return true;
}

// Returns stop so that a caller can record the problem and leave in one statement.
LoopAction PlantLink::failUnit(std::uint64_t cycle, const fmi::Problem& problem) {
  failure_ = msg::plantAtCycle(plantName_, cycle, plantProblemText(problem, fmi::ArchiveLimits()));
  return LoopAction::stop;
}

// Keeps indices into the description's variables. outputValues_ runs parallel to outputs_ and
// stays zero until a step is read with showOutputs_ set.
void PlantLink::findOutputs() {
  const std::vector<fmi::ScalarVariable>& all = unit_.description().variables;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].causality == fmi::Causality::output && all[i].type != fmi::VariableType::other)
      outputs_.push_back(i);
  }
  outputValues_.assign(outputs_.size(), 0.0);
}

LoopAction PlantLink::beforeCycle(std::uint64_t cycle, CycleInputs& inputs) {
  const fmi::ModelDescription& description = unit_.description();
  for (const Connection& c : connections_) {
    if (c.intoUnit) continue;
    double unitValue = 0;
    fmi::Problem problem;
    if (!unit_.get(description.variables[c.unitVariable], &unitValue, &problem))
      return failUnit(cycle, problem);
    const Variable& v = variables_[c.variable];
    std::uint64_t value = 0;
    double scaled = 0;
    if (!programValue(v, unitValue, c, &value, &scaled)) {
      failure_ = msg::connectOutOfRange(connectName_, c.line, cycle, qualifiedName(v), scaled,
                                        rangeText(v.type()));
      return LoopAction::stop;
    }
    inputs.set(c.variable, value);
  }
  return LoopAction::proceed;
}

LoopAction PlantLink::afterCycle(const CycleSnapshot& snapshot) {
  const fmi::ModelDescription& description = unit_.description();
  fmi::Problem problem;
  for (const Connection& c : connections_) {
    if (!c.intoUnit) continue;
    const Variable& v = variables_[c.variable];
    const fmi::ScalarVariable& u = description.variables[c.unitVariable];
    // Gain and offset apply in the direction of travel, as in programValue, so nothing is inverted
    // here.
    const double x = plotValue(v.type(), snapshot.value(c.variable)) * c.gain + c.offset;
    if (u.type == fmi::VariableType::integer) {
      const double r = std::round(x);
      // Written as "not inside" so that a NaN, which fails every comparison, is refused too. Both
      // 32-bit bounds are exact as doubles and therefore inclusive.
      if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        failure_ = msg::connectOutOfRange(connectName_, c.line, snapshot.cycle, u.name, x,
                                          "-2147483648..2147483647");
        return LoopAction::stop;
      }
      if (!unit_.set(u, r, &problem)) return failUnit(snapshot.cycle, problem);
      continue;
    }
    if (!unit_.set(u, x, &problem)) return failUnit(snapshot.cycle, problem);
  }
  // From the cycle's number, so that a long run does not add up rounding.
  const double time = static_cast<double>(snapshot.cycle) * cycleTime_;
  // Only after the loop has set every connected value; an earlier step would work with the
  // previous cycle's values.
  if (!unit_.doStep(time, cycleTime_, &problem)) return failUnit(snapshot.cycle, problem);
  if (showOutputs_) {
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
      if (!unit_.get(description.variables[outputs_[i]], &outputValues_[i], &problem))
        return failUnit(snapshot.cycle, problem);
    }
  }
  return LoopAction::proceed;
}

void PlantLink::endRun(const RunEnd& /*end*/) {
  fmi::Problem problem;
  // finish() stands first in the condition so that it runs even after a failure, while an earlier
  // text in failure_ is kept.
  if (!unit_.finish(&problem) && failure_.empty())
    failure_ = msg::plantAtCycle(plantName_, 0, plantProblemText(problem, fmi::ArchiveLimits()));
}

}  // namespace vmmsim
