/*
 * Builds the texts of the error lines and returns them as strings; printing is left to the caller.
 * The fixed wording and the caller's words are glued together by join. Failures of files share one
 * helper that turns an I/O result into the closing words. A statement fault takes the opposite
 * road: its span is cut out of the source line, and its kind picks the function that words it. No
 * state is kept between calls, so they may come in any order.
 */
#include "bindscan/messages.h"

namespace bindscan::message {

namespace {

// Text from the input is appended as it is, NUL bytes included.
std::string join(std::initializer_list<std::string_view> parts) {
  // The sizes are summed first, so that reserve can make room for the whole text and the appends
  // below never grow it again. The parts are views: a temporary such as std::to_string(n) inside
  // the braces lives until the call has returned, which is long enough.
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts) text += part;
  return text;
}

// "Error: file NAME could not be opened." and its kin: the start names the kind of file.
std::string couldNotBe(host::IoResult result, std::string_view start, std::string_view name) {
  // Preset for openFailed. The value ok lands here too and would read as a failure to open, so
  // callers test the result before they ask for a text.
  std::string_view what = "opened.";
  switch (result) {
    case host::IoResult::ok:
    case host::IoResult::openFailed:
      break;
    case host::IoResult::readFailed:
      what = "read.";
      break;
    case host::IoResult::writeFailed:
      what = "written.";
      break;
    // A lack of memory is not tied to a file: start and name are dropped and the fixed text is
    // returned.
    case host::IoResult::outOfMemory:
      return std::string(kOutOfMemory);
  }
  // The start has to bring its own trailing blank: "Error: file " and "mapping.h" with writeFailed
  // give "Error: file mapping.h could not be written."
  return join({start, name, " could not be ", what});
}

}  // namespace

std::string sourceOpenFailed(std::string_view source) {
  return join({"Error: file \"", source, "\" could not be opened."});
}

// The source stands in quotes, the path it collides with does not; the texts for the generated
// files keep to the same form.
std::string sourceIsBuildCopy(std::string_view source, std::string_view buildCopyPath) {
  return join({"Error: the source file \"", source, "\" is the build copy ", buildCopyPath,
               " itself; it would be emptied."});
}

std::string sourceIsGeneratedFile(std::string_view source, std::string_view generatedPath) {
  return join({"Error: the source file \"", source, "\" is the generated file ", generatedPath,
               " itself; it would be overwritten."});
}

std::string generatedFileIsSkeleton(std::string_view generatedPath, std::string_view skeletonPath) {
  return join({"Error: the generated file ", generatedPath, " is the skeleton ", skeletonPath,
               " itself; it would be overwritten."});
}

std::string generatedFilesAreOne(std::string_view generatedPath, std::string_view otherPath) {
  return join({"Error: the generated files ", generatedPath, " and ", otherPath,
               " are one file; one would overwrite the other."});
}

std::string readFailed(std::string_view source) {
  return join({"Error: an error occured while reading from file \"", source, "\"."});
}

std::string wrongSyntax(std::int64_t lineNumber) {
  return join({"Error: wrong syntax in line ", std::to_string(lineNumber), "."});
}

std::string undefinedType(std::string_view typeWord, std::int64_t lineNumber) {
  return join({"Error: undefined type ", typeWord, " in line ", std::to_string(lineNumber), "."});
}

std::string undefinedDirection(std::string_view directionWord, std::int64_t lineNumber) {
  return join(
      {"Error: undefined direction ", directionWord, " in line ", std::to_string(lineNumber), "."});
}

std::string indexNotFourDigits(std::string_view index, std::int64_t lineNumber) {
  return join(
      {"Error: index ", index, " in line ", std::to_string(lineNumber), " is not 4 digits long."});
}

// Takes the digits as text, not as a number, so leading zeros and values too large for an integer
// type show up just as the user wrote them.
std::string subindexOutOfRange(std::string_view subindexText, std::int64_t lineNumber) {
  return join({"Error: subindex ", subindexText, " in line ", std::to_string(lineNumber),
               " is not between 0 and 254."});
}

// The number's text is held in a local, because join receives a view of it in whichever branch is
// taken.
std::string limitExceeded(statement::Direction direction, std::int64_t count) {
  const std::string current = std::to_string(count);
  switch (direction) {
    case statement::Direction::input:
      return join(
          {"Error: maximum number of input-parameters exceeded (maximum is 16). "
           "Current count: ",
           current, ";\n"});
    case statement::Direction::output:
      return join(
          {"Error: maximum number of output-parameters exceeded (maximum is 16).. "
           "Current count: ",
           current, ";\n"});
    // An undefined direction shares the inoutput text. Without a default label, a compiler that
    // checks switches can point out an enumerator added later.
    case statement::Direction::inOut:
    case statement::Direction::undefined:
      break;
  }
  return join(
      {"Error: maximum number of inoutput-parameters exceeded (maximum is 16). "
       "Current count: ",
       current, ";\n"});
}

std::string statementFault(const statement::StatementFault& fault, std::string_view originalLine,
                           std::int64_t lineNumber) {
  // The span counts from the start of the untrimmed line, so that same line has to be passed in:
  // offset 6 and length 5 in "  map speed" give "speed". An offset beyond the end makes substr
  // throw std::out_of_range, whatever the kind; a length that reaches too far is cut at the end.
  const std::string_view part = originalLine.substr(fault.span.offset, fault.span.length);
  switch (fault.kind) {
    // The cut part is not used here; the text after the switch names the line number alone.
    case statement::FaultKind::wrongSyntax:
      break;
    case statement::FaultKind::undefinedType:
      return undefinedType(part, lineNumber);
    case statement::FaultKind::undefinedDirection:
      return undefinedDirection(part, lineNumber);
    case statement::FaultKind::indexNotFourDigits:
      return indexNotFourDigits(part, lineNumber);
    case statement::FaultKind::subindexOutOfRange:
      return subindexOutOfRange(part, lineNumber);
  }
  return wrongSyntax(lineNumber);
}

std::string fileFailed(host::IoResult result, std::string_view fileName) {
  return couldNotBe(result, "Error: file ", fileName);
}

std::string buildCopyFailed(host::IoResult result, std::string_view buildCopyPath) {
  return couldNotBe(result, "Error: temporary file ", buildCopyPath);
}

std::string noContentMarker(std::string_view skeletonName) {
  return join({"Error: file ", skeletonName, " holds no content marker /*CONTENT*/."});
}

}  // namespace bindscan::message
