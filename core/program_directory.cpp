/*
 * Splits paths and keeps the trailing separator: "C:\a\b.exe" gives "C:\a\", and ParentDirectory
 * of "/opt/zuno/" gives "/opt/".
 */
#include "core/program_directory.h"

#include "core/file_io.h"

namespace zuno {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string DirectoryOf(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1]) || (path[i - 1] == ':' && i == 2)) return std::string(path.substr(0, i));
  return {};
}

std::string ParentDirectory(std::string_view directory) {
  while (!directory.empty() && IsSeparator(directory.back())) directory.remove_suffix(1);
  return DirectoryOf(directory);
}

std::string ProgramDirectory() { return DirectoryOf(ModuleFileName()); }

}  // namespace zuno
