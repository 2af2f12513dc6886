#include "skin/win32/skin_menu.h"

#include <algorithm>
#include <functional>

#include <memory>
#include <string_view>
#include <vector>

#include "skin/skin_colours.h"
#include "skin/skin_resources.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

SkinMenu::SkinMenu()
    : menu_(CreatePopupMenu()),
      arrow_(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                           MAKEINTRESOURCEA(kIconSubmenuArrow), IMAGE_ICON, 0, 0,
                                           LR_DEFAULTSIZE))) {}

SkinMenu::~SkinMenu() {
  for (const Item& item : items_) winui::UnregisterMenuItem(&item);
  // Submenus belong to their own objects: detached here, so that destroying this menu does
  // not destroy them too.
  if (menu_) {
    for (int position = GetMenuItemCount(menu_.Get()) - 1; position >= 0; --position)
      if (GetSubMenu(menu_.Get(), position)) RemoveMenu(menu_.Get(), position, MF_BYPOSITION);
  }
}

void SkinMenu::AppendItem(unsigned identifier, std::string_view text, HMENU submenu, int state) {
  const SkinMenuItem& entry = model_.AppendItem(identifier, text, submenu != nullptr, state);
  items_.emplace_back(*this, static_cast<std::size_t>(entry.index));
  const Item* item = &items_.back();
  winui::RegisterMenuItem(item);
  const auto data = reinterpret_cast<LPCSTR>(static_cast<const winui::OwnerDrawnMenuItem*>(item));
  switch (entry.kind) {
    case MenuItemKind::kSeparator:
      AppendMenuA(menu_.Get(), MF_OWNERDRAW | MF_SEPARATOR, 0, data);
      break;
    case MenuItemKind::kSubmenu:
      AppendMenuA(menu_.Get(), MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), data);
      break;
    case MenuItemKind::kItem:
      AppendMenuA(menu_.Get(), MF_OWNERDRAW, identifier, data);
      break;
  }
}

unsigned SkinMenu::TrackPopup(HWND owner, int x, int y) {
  CoolMenu::FramesWhileOpen frames;
  const auto command = static_cast<unsigned>(TrackPopupMenu(
      menu_.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
      x, y, 0, owner, nullptr));
  if (command) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  PostMessageA(owner, WM_NULL, 0, 0);
  return command;
}

void SkinMenu::Item::Measure(MEASUREITEMSTRUCT& item) const {
  const SkinMenuItem& entry = menu_.model_.items()[index_];
  // A separator measures as identifier 0, whatever it was appended with.
  const MenuItemSize size = menu_.model_.MeasureItem(
      entry.kind == MenuItemKind::kSeparator ? kMeasureSeparatorId : item.itemID);
  item.itemWidth = static_cast<UINT>(size.width);
  item.itemHeight = static_cast<UINT>(size.height);
}

void SkinMenu::Item::Draw(const DRAWITEMSTRUCT& item) const {
  const SkinMenuModel& model = menu_.model_;
  const SkinMenuItem& entry = model.items()[index_];
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  if (entry.kind == MenuItemKind::kSeparator) {
    winui::Brush background(CreateSolidBrush(model.normalBackground));
    FillRect(dc, &r, background.Get());
    winui::Pen line(CreatePen(PS_SOLID, 1, model.separatorColour));
    winui::Selection pen(dc, line.Get());
    const int middle = (r.top + r.bottom) / 2;
    MoveToEx(dc, r.left, middle, nullptr);
    LineTo(dc, r.right, middle);
  } else {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    winui::Brush background(CreateSolidBrush(model.Background(selected)));
    FillRect(dc, &r, background.Get());
    SetTextColor(dc, model.TextColour(entry.state, selected));
    SetBkMode(dc, TRANSPARENT);
    winui::Selection font(dc, menu_.font_);
    RECT text = r;
    text.left += 2;
    DrawTextA(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (entry.kind == MenuItemKind::kSubmenu && menu_.arrow_.Get())
      DrawIcon(dc, r.right - 19, r.top - 9, menu_.arrow_.Get());
  }
  // Nothing more is drawn over the item: no system submenu arrow.
  ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}

SkinMenu& BuildSkinMenu(std::deque<SkinMenu>& menus, const std::vector<MenuEntry>& entries, HFONT font,
                        std::span<const int> widths, std::size_t level) {
  SkinMenu& menu = menus.emplace_back();
  menu.SetFont(font);
  if (!widths.empty()) menu.SetMenuWidth(widths[std::min(level, widths.size() - 1)]);
  for (const MenuEntry& entry : entries) {
    HMENU submenu = entry.submenu.empty() ? nullptr : BuildSkinMenu(menus, entry.submenu, font, widths, level + 1).handle();
    menu.AppendItem(entry.id, entry.text, submenu, entry.highlighted ? 1 : 0);
  }
  return menu;
}

namespace {

// The menu under a place on the screen, `light` lighting the place's button while it is open.
unsigned ShowMenuUnderPlace(HWND owner, const RECT& place, const std::function<void(bool)>& light,
                            const std::vector<MenuEntry>& entries, HFONT font,
                            std::span<const int> widths, POINT offset) {
  light(true);
  unsigned command = 0;
  {
    std::deque<SkinMenu> menus;
    SkinMenu& menu = BuildSkinMenu(menus, entries, font, widths);
    command = menu.TrackPopup(owner, place.left + offset.x, place.bottom + offset.y);
  }
  light(false);
  return command;
}

}  // namespace

unsigned ShowMenuUnder(HWND owner, BitmapButton& button, const std::vector<MenuEntry>& entries,
                       HFONT font, std::span<const int> widths, POINT offset) {
  RECT place;
  GetWindowRect(button.hwnd(), &place);
  const auto light = [&](bool on) {
    button.SetHover(on);
    button.RedrawNow();
  };
  return ShowMenuUnderPlace(owner, place, light, entries, font, widths, offset);
}

unsigned ShowMenuUnder(HWND owner, ButtonField& field, int button,
                       const std::vector<MenuEntry>& entries, HFONT font,
                       std::span<const int> widths, POINT offset) {
  const auto light = [&](bool on) { field.Light(on ? button : -1); };
  return ShowMenuUnderPlace(owner, field.ScreenRect(button), light, entries, font, widths, offset);
}

namespace CoolMenu {
namespace {

void DrawBorder(HWND window, HDC dc) {
  RECT r;
  GetWindowRect(window, &r);
  OffsetRect(&r, -r.left, -r.top);
  winui::Brush accent(CreateSolidBrush(kAccentColour));
  winui::Brush black(CreateSolidBrush(kBlack));
  FrameRect(dc, &r, accent.Get());
  InflateRect(&r, -1, -1);
  FrameRect(dc, &r, black.Get());
  InflateRect(&r, -1, -1);
  FrameRect(dc, &r, black.Get());
}

// A popup menu window of the system's, subclassed while it shows: its frame is the skin's
// border. The previous procedure is also kept in the window's "CoolMenu_oldProc" property,
// the mark by which a menu window counts as handled.
class MenuFrame final : public winui::Window {
 public:
  bool Handle(HWND menuWindow) {
    const LONG_PTR previous = GetWindowLongPtrA(menuWindow, GWLP_WNDPROC);
    if (!Attach(menuWindow)) return false;
    SetPropA(menuWindow, kOldProcProperty, reinterpret_cast<HANDLE>(previous));
    return true;
  }
  void Release() {
    if (!hwnd_) return;
    RemovePropA(hwnd_, kOldProcProperty);
    Detach();
  }

 protected:
  void OnShowWindow(bool shown) override {
    Default();
    if (!shown) Release();
  }
  void OnDestroy() override {
    Default();
    RemovePropA(hwnd_, kOldProcProperty);
  }
  void OnNonClientPaint(HRGN) override {
    // The system draws no frame: the border is the frame.
    winui::WindowDC windowDc(hwnd_, true);
    DrawBorder(hwnd_, windowDc.Get());
  }
  void OnPaint() override {
    // Some window systems draw a menu's frame inside its client area while painting; the
    // border goes over it afterwards (on others it repaints the same pixels).
    HWND window = hwnd_;
    Default();
    winui::WindowDC windowDc(window, true);
    DrawBorder(window, windowDc.Get());
  }
  void OnPrint(HDC dc, UINT) override {
    Default();
    DrawBorder(hwnd_, dc);
  }
};

InstalledHook hook;
// Whether Install was called (the frames are wanted), and how many menus are open now.
bool installed = false;
int openMenus = 0;
// Frames are reused: there are never more than the menus open at once.
std::vector<std::unique_ptr<MenuFrame>> frames;

constexpr UINT kMenuSizeWindow = 0x1E2;

void HandleMenuWindow(HWND window) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string_view(className) != "#32768" || GetPropA(window, kOldProcProperty)) return;
  MenuFrame* frame = nullptr;
  for (auto& candidate : frames)
    if (!candidate->hwnd() && !candidate->InDispatch()) frame = candidate.get();
  if (!frame) frame = frames.emplace_back(std::make_unique<MenuFrame>()).get();
  // Without it the menu keeps the system's frame.
  frame->Handle(window);
}

LRESULT CALLBACK CallWindowHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == WM_CREATE || call->message == kMenuSizeWindow) {
      try {
        HandleMenuWindow(call->hwnd);
      } catch (...) {
        // Without memory for a frame the menu keeps the system's frame.
      }
    }
  }
  return CallNextHookEx(hook.Get(), code, wParam, lParam);
}

}  // namespace

bool Install() {
  installed = true;
  return true;
}

void Uninstall() {
  for (auto& frame : frames) frame->Release();
  frames.clear();
  hook.Reset();
  installed = false;
  openMenus = 0;
}

FramesWhileOpen::FramesWhileOpen() {
  if (!installed || openMenus++ > 0) return;
  hook = InstalledHook(
      SetWindowsHookExA(WH_CALLWNDPROC, &CallWindowHook, nullptr, GetCurrentThreadId()));
}

FramesWhileOpen::~FramesWhileOpen() {
  if (!installed || openMenus == 0 || --openMenus > 0) return;
  hook.Reset();
}

bool Hooked() { return static_cast<bool>(hook); }

bool Handles(HWND menuWindow) {
  for (const auto& frame : frames)
    if (menuWindow && frame->hwnd() == menuWindow) return true;
  return false;
}

}  // namespace CoolMenu

}  // namespace zuno::skin::win32
