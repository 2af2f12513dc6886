#include "option/macros/macro_names.h"

#include "core/text_case.h"

namespace zuno::option {
namespace {

bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

int FindItemWithPrefix(std::span<const std::string> items, std::string_view prefix) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (BeginsWith(items[i], prefix)) return static_cast<int>(i);
  return -1;
}

bool NewMacroNameAccepted(std::span<const std::string> items, int index, std::string_view name) {
  if (name.empty() || index < 0 || static_cast<std::size_t>(index) >= items.size()) return false;
  // The new item begins with its own name: it is the first such item unless one above it is.
  const int first = FindItemWithPrefix(items.first(static_cast<std::size_t>(index)), name);
  return first == -1;
}

}  // namespace zuno::option
