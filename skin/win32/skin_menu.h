// `SkinMenu`: a popup menu whose items are all owner-drawn in the skin's colours and draw
// themselves (no owner forwards measure and draw requests), and `CoolMenu`: the hook that
// gives every popup menu window of the user-interface thread the skin's border instead of
// the system frame.
#pragma once

#include <windows.h>

#include <deque>
#include <span>
#include <vector>
#include <string>
#include <string_view>

#include "skin/skin_menu_model.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/button_field.h"
#include "winui/gdi.h"
#include "winui/menu_items.h"

namespace zuno::skin::win32 {

class SkinMenu {
 public:
  SkinMenu();
  ~SkinMenu();
  SkinMenu(const SkinMenu&) = delete;
  SkinMenu& operator=(const SkinMenu&) = delete;

  HMENU handle() const { return menu_.Get(); }
  SkinMenuModel& model() { return model_; }
  void SetFont(HFONT font) { font_ = font; }

  // Identifier 2048, or identifier 0 with an empty text, appends a separator; a submenu
  // makes an entry that opens it. The submenu stays its own object's: it must live as long
  // as this menu is shown, and is detached, not destroyed, when this menu goes.
  void AppendItem(unsigned identifier, std::string_view text, HMENU submenu, int state);
  void SetMenuWidth(int width) { model_.SetMenuWidth(width); }
  std::string ItemText(unsigned identifier) const { return model_.ItemText(identifier); }
  int ItemState(unsigned identifier) const { return model_.ItemState(identifier); }

  // Shows the menu at a screen position, tracking both mouse buttons. The chosen command is
  // posted to the owner as a command message (WM_COMMAND, as from a menu), followed by an
  // empty message (WM_NULL) so the owner's queue wakes; the command is also returned, 0 when
  // none was chosen.
  unsigned TrackPopup(HWND owner, int x, int y);

 private:
  class Item final : public winui::OwnerDrawnMenuItem {
   public:
    Item(const SkinMenu& menu, std::size_t index) : menu_(menu), index_(index) {}
    void Measure(MEASUREITEMSTRUCT& item) const override;
    void Draw(const DRAWITEMSTRUCT& item) const override;

   private:
    const SkinMenu& menu_;
    std::size_t index_;
  };

  winui::Menu menu_;
  SkinMenuModel model_;
  HFONT font_ = nullptr;
  winui::Icon arrow_;
  // Stable addresses: each item's data points at its entry here.
  std::deque<Item> items_;
};

// The skinned menus of a menu description, one SkinMenu per level kept in `menus` (they must
// live while the top one is shown): level k is `widths[k]` wide, deeper levels as the last.
// Returns the top menu.
SkinMenu& BuildSkinMenu(std::deque<SkinMenu>& menus, const std::vector<MenuEntry>& entries, HFONT font,
                        std::span<const int> widths, std::size_t level = 0);

// A menu described as data, opened under `button` (its bottom left corner moved by
// `offset`) and tracked for `owner`, the button lit meanwhile; the chosen command reaches the
// owner as from TrackPopup and is returned (0 for none).
unsigned ShowMenuUnder(HWND owner, BitmapButton& button, const std::vector<MenuEntry>& entries,
                       HFONT font, std::span<const int> widths, POINT offset = {1, 0});
// The same under button `button` of a field.
unsigned ShowMenuUnder(HWND owner, ButtonField& field, int button,
                       const std::vector<MenuEntry>& entries, HFONT font,
                       std::span<const int> widths, POINT offset = {1, 0});

namespace CoolMenu {
inline constexpr const char* kOldProcProperty = "CoolMenu_oldProc";
// The popup menus that SkinMenu opens on the calling (user-interface) thread get the skin's
// frame from now on. Their windows are found by a hook on the thread's window procedure
// calls, set only while such a menu is open: a hook on every call taxes every message of
// every window the thread makes (under Wine, twice a server request for each).
bool Install();
// Puts back the procedures of the menu windows still handled and removes the hook.
void Uninstall();
// The hook, held while a SkinMenu is open (nested menus share it).
class FramesWhileOpen {
 public:
  FramesWhileOpen();
  ~FramesWhileOpen();
  FramesWhileOpen(const FramesWhileOpen&) = delete;
  FramesWhileOpen& operator=(const FramesWhileOpen&) = delete;
};
// Whether a popup menu window is being handled now.
bool Handles(HWND menuWindow);
// Whether the hook is set now: only while a SkinMenu is open.
bool Hooked();
}  // namespace CoolMenu

}  // namespace zuno::skin::win32
