#pragma once

// The entry point of a program that takes file names as the host hands them over: on Windows as
// wide strings (wmain; the program links with -municode), which it passes on unchanged so that any
// name can be opened, and elsewhere the narrow arguments as given. Either way argv holds
// host::NativePath's characters.
#ifdef _WIN32
#define HOST_NATIVE_MAIN(argc, argv) int wmain(int argc, wchar_t* argv[])
#else
#define HOST_NATIVE_MAIN(argc, argv) int main(int argc, char* argv[])
#endif
