#pragma once

#include <filesystem>
#include <string>

namespace host {

// Inside every program but bindscan, a file name is a std::string of UTF-8 (on Windows, of the
// generalized UTF-8 of wtf8.h, so that any wide name survives). These turn it into what the host
// wants where a file is opened or a name printed (file_name_posix.cpp, file_name_win32.cpp).

// The name as a message prints it: the bytes as given, or on Windows in the console's code page,
// so that the console shows it; a character that code page lacks is printed as "?".
std::string printableName(const std::string& name);

// The name as UTF-8 text, for a document that must hold text (JSON, a #line directive): on
// Windows a lone surrogate becomes U+FFFD; elsewhere the bytes as given.
std::string nameText(const std::string& name);

// The name as the standard library's file system functions take it.
std::filesystem::path filesystemPath(const std::string& name);

// Whether the name is a directory, which no program can read as a file, on any host.
bool isDirectory(const std::string& name);

#ifdef _WIN32
// The wide name that the UTF-8 one stands for, as the Windows functions take it.
std::wstring wideName(const std::string& name);
#endif

}  // namespace host
