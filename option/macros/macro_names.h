// The macro manager's rule for a new macro's name: the list is searched from the top for the
// first name that begins with the new one (ignoring case); the name is taken only when that
// is the new item itself, so it is neither empty, nor equal to a name of the set, nor the
// beginning of one. Names are compared as everywhere in the library, without the white space
// around them (SameMacroName), so no two macros of a set answer to one name.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zuno::option {

class MacroLibrary;

// The first item that begins with `prefix`, both without the white space around them and
// ignoring case; -1 for none.
int FindItemWithPrefix(std::span<const std::string> items, std::string_view prefix);
// Whether item `index`, named `name`, may stay.
bool NewMacroNameAccepted(std::span<const std::string> items, int index, std::string_view name);

// The set name dialog's verdict on what was typed: nothing for a name that is empty once
// trimmed (the dialog stays as it is); a refusal for a name the library could not store
// apart from its sets (a second set of the same name would be lost); else the trimmed name.
struct SetNameVerdict {
  std::string name;
  std::string refusal;
};
SetNameVerdict CheckNewSetName(const MacroLibrary& library, std::string_view typed);

}  // namespace zuno::option
