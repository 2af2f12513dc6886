// The macro manager's rule for a new macro's name: the list is searched from the top for the
// first name that begins with the new one (ignoring case); the name is taken only when that
// is the new item itself, so it is neither empty, nor equal to a name of the set, nor the
// beginning of one.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zuno::option {

// The first item that begins with `prefix`, ignoring case; -1 for none.
int FindItemWithPrefix(std::span<const std::string> items, std::string_view prefix);
// Whether item `index`, named `name` (its white space around it removed), may stay.
bool NewMacroNameAccepted(std::span<const std::string> items, int index, std::string_view name);

}  // namespace zuno::option
