#pragma once

// Every text bindscan prints, in one place so that they can be checked against each other.
// Texts that take a value are split around it.
namespace msg {

inline constexpr const char* kBanner = "bindscan v0.97\n";
inline constexpr const char* kUsage =
    "- Creates mapping files from definitions in a c++ sourcefile.\n"
    "- Sets the version of the VMM in a .usr file.\n"
    "\nUsage:\n"
    "\tbindscan <pathToKorvexLite> <pathToSourcefile> <pathToSourcefileDirectory>\n"
    "\tbindscan <pathToUsrfile> <versionDigit>\n";

inline constexpr const char* kSuccess = "Mapping files successfully created.";
inline constexpr const char* kAbort = "Error(s) occured. Aborting.";

// Opening and reading the source and the build copy.
inline constexpr const char* kSourceOpenBefore = "Error: file \"";
inline constexpr const char* kSourceOpenAfter = "\" could not be opened.";
inline constexpr const char* kBuildCopyBefore = "Error: temporary file ";
inline constexpr const char* kBuildCopyOpenAfter = " could not be opened.";
inline constexpr const char* kBuildCopyWriteAfter = " could not be written.";
inline constexpr const char* kReadErrorBefore = "Error: an error occured while reading from file \"";
inline constexpr const char* kReadErrorAfter = "\".";
inline constexpr const char* kSourceIsBuildCopyBefore = "Error: the source file \"";
inline constexpr const char* kSourceIsBuildCopyMiddle = "\" is the build copy ";
inline constexpr const char* kSourceIsBuildCopyAfter = " itself; it would be emptied.";
inline constexpr const char* kSourceIsGeneratedMiddle = "\" is the generated file ";
inline constexpr const char* kSourceIsGeneratedAfter = " itself; it would be overwritten.";

// Faults of one map statement; each names the line.
inline constexpr const char* kWrongSyntax = "Error: wrong syntax in line ";
inline constexpr const char* kUndefinedType = "Error: undefined type ";
inline constexpr const char* kUndefinedDirection = "Error: undefined direction ";
inline constexpr const char* kInLine = " in line ";
inline constexpr const char* kIndexBefore = "Error: index ";
inline constexpr const char* kIndexAfter = " is not 4 digits long.";
inline constexpr const char* kSubindexBefore = "Error: subindex ";
inline constexpr const char* kSubindexAfter = " is not between 0 and 254.";
inline constexpr const char* kLimitInput =
    "Error: maximum number of input-parameters exceeded (maximum is 16). Current count: ";
inline constexpr const char* kLimitOutput =
    "Error: maximum number of output-parameters exceeded (maximum is 16).. Current count: ";
inline constexpr const char* kLimitInOut =
    "Error: maximum number of inoutput-parameters exceeded (maximum is 16). Current count: ";

// Generated files, named by their bare name.
inline constexpr const char* kFileBefore = "Error: file ";
inline constexpr const char* kOpenAfter = " could not be opened.";
inline constexpr const char* kReadAfter = " could not be read.";
inline constexpr const char* kWriteAfter = " could not be written.";
inline constexpr const char* kNoMarkerAfter = " holds no content marker /*CONTENT*/.";

// Version mode.
inline constexpr const char* kVersionLength = "Error: version must be only 1 digit.";
inline constexpr const char* kUsrOpen = "Error: usr file could not be opened.";
inline constexpr const char* kUsrWrite = "Error: usr file could not be written.";
inline constexpr const char* kVersionSet = "VMM version set.";

}  // namespace msg
