#pragma once

// Every text imgpack prints, in one place so that they can be checked against each other. Each
// begins with a line break instead of ending with one; only kDone ends with one as well. Texts
// that take a value are split around it.
namespace pack_msg {

inline constexpr const char* kBanner = "\nVelmar Korvex Lite bin file packer 1.0";
inline constexpr const char* kUsage =
    "\nusage: imgpack bin-filename mapping-filename output-filename";

inline constexpr const char* kOpenFailed = "\nfailed to open file ";
inline constexpr const char* kCreateFailed = "\nfailed to create file ";
inline constexpr const char* kOutputIsInputBefore = "\noutput file ";
inline constexpr const char* kOutputIsInputAfter = " is also an input";
inline constexpr const char* kReadFailed = "\nfailed to read file ";
inline constexpr const char* kWriteFailed = "\nfailed to write file ";

inline constexpr const char* kEmptyMapping = "\nempty mapping file";
inline constexpr const char* kParseError = "\nparse error at: ";
inline constexpr const char* kTooManyBefore = "\ntoo many mapping entries: ";
inline constexpr const char* kTooManyMiddle = " (maximum is ";
inline constexpr const char* kTooManyAfter = ")";

// "\nprocessing <count> <display name>: ", then "%08X " per value.
inline constexpr const char* kProcessing = "\nprocessing ";
inline constexpr const char* kSectionNames[] = {"Inputs", "Outputs", "In-/Outputs"};
inline constexpr const char* kDone = "\ndone\n";

}  // namespace pack_msg
