#include "option/macros/macro_names.h"

#include "core/text_case.h"
#include "option/macros/macro_library.h"

namespace zuno::option {
namespace {

bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

int FindItemWithPrefix(std::span<const std::string> items, std::string_view prefix) {
  prefix = TrimmedName(prefix);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (BeginsWith(TrimmedName(items[i]), prefix)) return static_cast<int>(i);
  return -1;
}

bool NewMacroNameAccepted(std::span<const std::string> items, int index, std::string_view name) {
  if (TrimmedName(name).empty() || index < 0 || static_cast<std::size_t>(index) >= items.size()) return false;
  // The new item begins with its own name: it is the first such item unless one above it is.
  if (FindItemWithPrefix(items.first(static_cast<std::size_t>(index)), name) != -1) return false;
  // Below it (an item edited in place) none may be the same name either.
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < items.size(); ++i)
    if (SameMacroName(items[i], name)) return false;
  return true;
}

SetNameVerdict CheckNewSetName(const MacroLibrary& library, std::string_view typed) {
  const std::string_view name = TrimmedName(typed);
  if (name.empty()) return {};
  if (!library.MacroSetNameAllowed(name)) return {{}, "A macro set of this name exists."};
  return {std::string(name), {}};
}

}  // namespace zuno::option
