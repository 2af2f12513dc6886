// Owner-drawn menu items that draw themselves: a menu item whose item data points at a live
// OwnerDrawnMenuItem is measured and drawn by it, whichever window owns the menu, so no
// owner forwards menu measure and draw messages by hand. The registry tells live items
// from item data that means something else.
#pragma once

#include <windows.h>

namespace zuno::winui {

class OwnerDrawnMenuItem {
 public:
  virtual void Measure(MEASUREITEMSTRUCT& item) const = 0;
  virtual void Draw(const DRAWITEMSTRUCT& item) const = 0;

 protected:
  ~OwnerDrawnMenuItem() = default;
};

// Items are registered while their menu exists; user-interface thread only.
void RegisterMenuItem(const OwnerDrawnMenuItem* item);
void UnregisterMenuItem(const OwnerDrawnMenuItem* item);
// The live item behind a menu item's data, or null.
const OwnerDrawnMenuItem* FindMenuItem(ULONG_PTR itemData);

}  // namespace zuno::winui
