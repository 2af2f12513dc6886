// `SkinMenu`: a popup menu whose items are all owner-drawn in the skin's colours, and
// `CoolMenu`: the hook that gives every popup menu window of the user-interface thread the
// skin's border instead of the system frame.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <string_view>

#include "skin/skin_menu_model.h"
#include "skin/win32/gdi.h"

namespace zuno::skin::win32 {

class SkinMenu {
 public:
  SkinMenu();
  ~SkinMenu();
  SkinMenu(const SkinMenu&) = delete;
  SkinMenu& operator=(const SkinMenu&) = delete;

  HMENU handle() const { return menu_; }
  SkinMenuModel& model() { return model_; }
  void SetFont(HFONT font) { font_ = font; }

  // Identifier 2048 appends a separator; a submenu makes an entry that opens it.
  void AppendItem(unsigned identifier, std::string_view text, HMENU submenu, int state);
  void SetMenuWidth(int width) { model_.SetMenuWidth(width); }
  std::string ItemText(unsigned identifier) const { return model_.ItemText(identifier); }
  int ItemState(unsigned identifier) const { return model_.ItemState(identifier); }

  // Shows the menu at a screen position; returns the chosen command, 0 when none.
  unsigned TrackPopup(HWND owner, int x, int y);

  // The owner window's answers to owner-draw requests for menu items: true when the item
  // belongs to a live `SkinMenu` and has been measured or drawn.
  static bool Measure(MEASUREITEMSTRUCT* item);
  static bool Draw(const DRAWITEMSTRUCT* item);

 private:
  struct ItemRef {
    SkinMenu* menu;
    std::size_t index;
  };
  void MeasureItem(MEASUREITEMSTRUCT* item) const;
  void DrawItem(const DRAWITEMSTRUCT* item, std::size_t index) const;
  static const ItemRef* Find(ULONG_PTR data);

  HMENU menu_;
  SkinMenuModel model_;
  HFONT font_ = nullptr;
  Icon arrow_;
  // Stable addresses: each item's data points at its entry here.
  std::deque<ItemRef> refs_;
};

namespace CoolMenu {
inline constexpr const char* kOldProcProperty = "CoolMenu_oldProc";
// Hooks the window procedure calls of the calling (user-interface) thread, once.
bool Install();
// Puts back the procedures of the menu windows still handled and removes the hook.
void Uninstall();
// Whether a popup menu window is being handled now.
bool Handles(HWND menuWindow);
}  // namespace CoolMenu

}  // namespace zuno::skin::win32
