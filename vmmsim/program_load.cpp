/*
 * Builds a LoadedProgram in order of dependency: the ELF first, then the debug information opened
 * from it, the variables read through both, and last the image, matched against the ELF and the
 * variables. The first step that fails ends the load and leaves the program partly filled.
 */
#include "program_load.h"

#include <vector>

#include "image_match.h"
#include "vmmsim/messages.h"
#include "whole_file.h"

namespace vmmsim {

bool loadProgram(const std::string& elfName, const std::string& imageName, LoadedProgram* program,
                 std::string* error) {
  if (!readElfProgram(elfName, &program->elf, error)) {
    *error = msg::fileError(elfName, *error);
    return false;
  }
  // Here the error is passed on as it comes, with no file name put in front.
  if (!DebugInfo::open(program->elf, elfName, &program->debugInfo, error)) return false;
  if (!program->debugInfo->readVariables(program->elf, &program->variables, error)) {
    *error = msg::fileError(elfName, *error);
    return false;
  }
  std::vector<unsigned char> image;
  host::WholeFileError readError = host::WholeFileError::readFailed;
  if (!host::readWholeFile(imageName, msg::kMaxImageSize, &image, &readError)) {
    *error = msg::fileError(imageName, msg::wholeFileError(readError, msg::kImageTooLarge));
    return false;
  }
  if (!matchImage(image, program->elf, elfName, &program->variables, error)) {
    *error = msg::fileError(imageName, *error);
    return false;
  }
  return true;
}

}  // namespace vmmsim
