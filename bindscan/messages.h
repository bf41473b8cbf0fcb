#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io_result.h"
#include "statement/direction.h"
#include "statement/statement.h"
#include "text/version.h"

// Every text bindscan prints, each a whole line without its line end. The texts are kept byte for
// byte, odd spellings included ("occured", "(maximum is 16).." for outputs, the ";\n" that ends the
// limit messages early, "<pathToKorvexLite>"): users' scripts and build logs match them.
namespace bindscan::message {

// The banner and the usage text end their lines themselves.
inline constexpr std::string_view kBanner = "bindscan v" VMM_TOOLS_VERSION "\n";
inline constexpr std::string_view kUsage =
    "- Creates mapping files from definitions in a c++ sourcefile.\n"
    "- Sets the version of the VMM in a .usr file.\n"
    "\nUsage:\n"
    "\tbindscan <pathToKorvexLite> <pathToSourcefile> <pathToSourcefileDirectory>\n"
    "\tbindscan <pathToUsrfile> <versionDigit>\n";

inline constexpr std::string_view kSuccess = "Mapping files successfully created.";
inline constexpr std::string_view kAbort = "Error(s) occured. Aborting.";

// The source and the build copy.
std::string sourceOpenFailed(std::string_view source);
std::string sourceIsBuildCopy(std::string_view source, std::string_view buildCopyPath);
std::string sourceIsGeneratedFile(std::string_view source, std::string_view generatedPath);
std::string generatedFileIsSkeleton(std::string_view generatedPath, std::string_view skeletonPath);
std::string generatedFilesAreOne(std::string_view generatedPath, std::string_view otherPath);
// "Error: temporary file PATH could not be opened." or "... written.", the path as composed.
std::string buildCopyFailed(host::IoResult result, std::string_view buildCopyPath);
std::string readFailed(std::string_view source);

// The faults of a map statement, each naming its line.
std::string wrongSyntax(std::int64_t lineNumber);
std::string undefinedType(std::string_view typeWord, std::int64_t lineNumber);
std::string undefinedDirection(std::string_view directionWord, std::int64_t lineNumber);
std::string indexNotFourDigits(std::string_view index, std::int64_t lineNumber);
std::string subindexOutOfRange(std::string_view subindexText, std::int64_t lineNumber);
std::string limitExceeded(statement::Direction direction, std::int64_t count);

// The message of a fault that statement::parseMapStatement found in the original line.
std::string statementFault(const statement::StatementFault& fault, std::string_view originalLine,
                           std::int64_t lineNumber);

// The skeletons and the generated files, named by their bare name.
// Why reading or writing one of them failed: "Error: file NAME could not be opened.", "... read.",
// "... written.", or the memory.
std::string fileFailed(host::IoResult result, std::string_view fileName);
std::string noContentMarker(std::string_view skeletonName);

// An allocation failed: the run ends at once. The line with its line end, as the run's edge
// prints it, and without.
inline constexpr std::string_view kOutOfMemoryLine = "Error: out of memory.\n";
inline constexpr std::string_view kOutOfMemory =
    kOutOfMemoryLine.substr(0, kOutOfMemoryLine.size() - 1);

// The version mode.
inline constexpr std::string_view kVersionLength = "Error: version must be only 1 digit.";
inline constexpr std::string_view kUsrOpenFailed = "Error: usr file could not be opened.";
inline constexpr std::string_view kUsrWriteFailed = "Error: usr file could not be written.";
inline constexpr std::string_view kVersionSet = "VMM version set.";

}  // namespace bindscan::message
