/*
 * Keeps the set of live owner-drawn menu items, so item data can be checked against it before
 * anyone treats it as a pointer.
 */
#include "winui/menu_items.h"

#include <set>

namespace zuno::winui {
namespace {

std::set<const OwnerDrawnMenuItem*>& LiveItems() {
  static std::set<const OwnerDrawnMenuItem*> items;
  return items;
}

}  // namespace

void RegisterMenuItem(const OwnerDrawnMenuItem* item) { LiveItems().insert(item); }

void UnregisterMenuItem(const OwnerDrawnMenuItem* item) { LiveItems().erase(item); }

const OwnerDrawnMenuItem* FindMenuItem(ULONG_PTR itemData) {
  // The value is only compared, never dereferenced, so foreign item data fails the lookup.
  const auto* item = reinterpret_cast<const OwnerDrawnMenuItem*>(itemData);
  return LiveItems().count(item) ? item : nullptr;
}

}  // namespace zuno::winui
