// What the platform's file dialog hands back, read apart from the dialog: NUL-ended strings,
// the last followed by a second NUL; one path, or with several files chosen the folder
// followed by the names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zuno::option {

// The strings in the first `size` bytes of `buffer`; a string the buffer cuts ends there.
std::vector<std::string> SplitChosenFiles(const char* buffer, std::size_t size);
// The path of the first file chosen: the one path, or the folder joined with the first name.
// Empty when nothing was chosen.
std::string FirstChosenPath(const std::vector<std::string>& parts);

}  // namespace zuno::option
