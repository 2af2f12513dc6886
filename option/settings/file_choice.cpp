/*
 * Splits the file dialog's returned buffer into its strings and rebuilds from them the path of the
 * first file chosen.
 */
#include "option/settings/file_choice.h"

#include <cstring>

namespace zuno::option {

std::vector<std::string> SplitChosenFiles(const char* buffer, std::size_t size) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < size && buffer[at] != '\0') {
    const std::size_t length = strnlen(buffer + at, size - at);
    parts.emplace_back(buffer + at, length);
    // Steps past the string and its NUL; an empty string (the second NUL) or the buffer's end ends
    // the loop.
    at += length + 1;
  }
  return parts;
}

std::string FirstChosenPath(const std::vector<std::string>& parts) {
  if (parts.empty()) return {};
  return parts.size() > 1 ? parts[0] + "\\" + parts[1] : parts[0];
}

}  // namespace zuno::option
