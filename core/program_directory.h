// The installation directory, from which every path of the system is built.
#pragma once

#include <string>
#include <string_view>

namespace zuno {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The directory part of a path, ending with its separator; empty when there is none.
std::string DirectoryOf(std::string_view path);
// The parent of a directory that ends with a separator ("C:\Zuno\Applets\" gives "C:\Zuno\").
std::string ParentDirectory(std::string_view directory);
// The running executable's directory with a trailing separator; empty if unknown.
std::string ProgramDirectory();

}  // namespace zuno
