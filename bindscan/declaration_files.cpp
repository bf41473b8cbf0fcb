/*
 * Turns the accumulated statements into two texts, one with structure types and extern
 * declarations and one with the section placements, and puts each in place of the content marker
 * of a skeleton. Both texts walk kDirections and skip the same empty directions, so the header and
 * the source file name the same variables in the same order. writeDeclarationFiles builds one text
 * and hands it to generateFile, which reads, fills and writes a single file before the second is
 * begun.
 */
#include "declaration_files.h"

#include "bindscan/messages.h"
#include "direction_traits.h"
#include "host_path.h"
#include "text_file.h"

namespace bindscan {

namespace {

constexpr std::string_view kContentMarker = "/*CONTENT*/";

void appendDeclaration(const DirectionTraits& traits, const DirectionAccumulator& accumulator,
                       std::string* block) {
  *block += "typedef PACKED(struct{\n";
  // The mapping list writes its tokens from this same vector, so the members of a structure and
  // the tokens of its section line up one to one.
  for (const statement::MapStatement& statement : accumulator.statements) {
    *block += statement.typeWord;
    *block += ' ';
    *block += statement.name;
    *block += ";\n";
  }
  *block += "}) ";
  *block += traits.structType;
  *block += ";\nextern ";
  *block += traits.structType;
  *block += ' ';
  *block += traits.variable;
  *block += ";\n\n";
}

void appendPlacement(const DirectionTraits& traits, std::string* block) {
  *block += traits.structType;
  *block += " __attribute__((section(\"";
  *block += traits.section;
  *block += "\"))) ";
  *block += traits.variable;
  *block += ';';
  // The in-/output line has no newline of its own: the rest of the marker's line ends it.
  if (traits.direction != statement::Direction::inOut) *block += '\n';
}

// One skeleton to one generated file.
bool generateFile(const std::string& environmentDirectory, const std::string& sourceDirectory,
                  const std::string& fileName, const std::string& block, std::string* err) {
  const std::string skeletonName = fileName + ".skel";
  std::string text;
  host::IoResult failure = host::IoResult::ok;
  if (!readTextLines(host::pathInDirectory(environmentDirectory, skeletonName), &text, &failure)) {
    *err = message::fileFailed(failure, skeletonName);
    return false;
  }
  // Filled before the output is opened: a skeleton without the marker leaves an existing generated
  // file as it was.
  if (!fillSkeleton(text, block)) {
    *err = message::noContentMarker(skeletonName);
    return false;
  }
  if (!writeTextFile(host::pathInDirectory(sourceDirectory, fileName), text, &failure)) {
    *err = message::fileFailed(failure, fileName);
    return false;
  }
  return true;
}

}  // namespace

std::string declarationBlock(const Accumulators& accumulators) {
  std::string block;
  for (const DirectionTraits& traits : kDirections) {
    const DirectionAccumulator& accumulator = accumulatorOf(accumulators, traits.direction);
    // placementBlock makes the same test. The two must stay alike, or mapping.cpp would place a
    // variable whose type mapping.h does not declare.
    if (!accumulator.statements.empty()) appendDeclaration(traits, accumulator, &block);
  }
  return block;
}

std::string placementBlock(const Accumulators& accumulators) {
  std::string block;
  for (const DirectionTraits& traits : kDirections) {
    if (!accumulatorOf(accumulators, traits.direction).statements.empty())
      appendPlacement(traits, &block);
  }
  return block;
}

bool fillSkeleton(std::string& text, const std::string& block) {
  const std::size_t at = text.find(kContentMarker);
  if (at == std::string::npos) return false;
  // The block is not searched again, so marker text inside it would stay, and whatever surrounds
  // the marker in the skeleton is kept.
  text.replace(at, kContentMarker.size(), block);
  return true;
}

bool writeDeclarationFiles(const std::string& environmentDirectory,
                           const std::string& sourceDirectory, const Accumulators& accumulators,
                           std::string* err) {
  // The && stops after a failed mapping.h, so err keeps that message and mapping.cpp is not
  // touched.
  return generateFile(environmentDirectory, sourceDirectory, "mapping.h",
                      declarationBlock(accumulators), err) &&
         generateFile(environmentDirectory, sourceDirectory, "mapping.cpp",
                      placementBlock(accumulators), err);
}

}  // namespace bindscan
