/*
 * Turns each fault findImageProblems reports for a header into an error diagnostic: codeOf picks
 * the code by kind, the sentence is taken over unchanged. New findings go behind those already in
 * the list, in the order reported.
 */
#include "image_check.h"

#include "finding.h"
#include "image_problem.h"
#include "imginfo/messages.h"

namespace imginfo {

namespace {

const char* codeOf(image_format::ImageProblemKind kind) {
  using Kind = image_format::ImageProblemKind;
  switch (kind) {
    case Kind::notRegularFile:
      return code::kNotRegularFile;
    case Kind::notAnImage:
      return code::kNotAnImage;
    case Kind::shortFile:
      return code::kShortFile;
    case Kind::wrongHeaderSize:
      return code::kWrongHeaderSize;
    case Kind::tooManyCounts:
      return code::kTooManyCounts;
    case Kind::reservedNotZero:
      return code::kReservedNotZero;
    case Kind::wrongWidth:
      return code::kWrongWidth;
    case Kind::subindex255:
      return code::kSubindex255;
    // Leaves for the return below the switch; a new kind without its own case would end there too
    // and be reported as fill.
    case Kind::fillNotZero:
      break;
  }
  return code::kFillNotZero;
}

}  // namespace

void checkImage(const image_format::ImageHead& head, od::Diagnostics* findings) {
  // The reference is not const, so that the sentence can be moved out.
  for (image_format::ImageProblem& found : image_format::findImageProblems(head))
    findings->push_back(problem(codeOf(found.kind), std::move(found.sentence)));
}

}  // namespace imginfo
