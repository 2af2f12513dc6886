#include "skin/win32/skin_menu.h"

#include <set>
#include <string_view>

#include "skin/skin_resources.h"

namespace zuno::skin::win32 {
namespace {

std::set<const void*>& LiveRefs() {
  static std::set<const void*> refs;
  return refs;
}

}  // namespace

SkinMenu::SkinMenu()
    : menu_(CreatePopupMenu()),
      arrow_(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                           MAKEINTRESOURCEA(kIconSubmenuArrow), IMAGE_ICON, 0, 0,
                                           LR_DEFAULTSIZE))) {}

SkinMenu::~SkinMenu() {
  for (const ItemRef& ref : refs_) LiveRefs().erase(&ref);
  if (menu_) DestroyMenu(menu_);
}

void SkinMenu::AppendItem(unsigned identifier, std::string_view text, HMENU submenu, int state) {
  const SkinMenuItem& item = model_.AppendItem(identifier, text, submenu != nullptr, state);
  refs_.push_back({this, static_cast<std::size_t>(item.index)});
  const ItemRef* ref = &refs_.back();
  LiveRefs().insert(ref);
  const auto data = reinterpret_cast<LPCSTR>(ref);
  if (identifier == kMenuSeparatorId)
    AppendMenuA(menu_, MF_OWNERDRAW | MF_SEPARATOR, 0, data);
  else if (submenu)
    AppendMenuA(menu_, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), data);
  else
    AppendMenuA(menu_, MF_OWNERDRAW, identifier, data);
}

unsigned SkinMenu::TrackPopup(HWND owner, int x, int y) {
  return static_cast<unsigned>(TrackPopupMenu(
      menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner, nullptr));
}

const SkinMenu::ItemRef* SkinMenu::Find(ULONG_PTR data) {
  const auto* ref = reinterpret_cast<const ItemRef*>(data);
  return LiveRefs().count(ref) ? ref : nullptr;
}

bool SkinMenu::Measure(MEASUREITEMSTRUCT* item) {
  const ItemRef* ref = Find(item->itemData);
  if (!ref) return false;
  ref->menu->MeasureItem(item);
  return true;
}

bool SkinMenu::Draw(const DRAWITEMSTRUCT* item) {
  const ItemRef* ref = Find(item->itemData);
  if (!ref) return false;
  ref->menu->DrawItem(item, ref->index);
  return true;
}

void SkinMenu::MeasureItem(MEASUREITEMSTRUCT* item) const {
  const MenuItemSize size = model_.MeasureItem(item->itemID);
  item->itemWidth = static_cast<UINT>(size.width);
  item->itemHeight = static_cast<UINT>(size.height);
}

void SkinMenu::DrawItem(const DRAWITEMSTRUCT* item, std::size_t index) const {
  if (index >= model_.items().size()) return;
  const SkinMenuItem& entry = model_.items()[index];
  HDC dc = item->hDC;
  RECT r = item->rcItem;
  if (entry.kind == MenuItemKind::kSeparator) {
    Brush background(CreateSolidBrush(model_.normalBackground));
    FillRect(dc, &r, background.Get());
    Pen line(CreatePen(PS_SOLID, 1, model_.separatorColour));
    Selection pen(dc, line.Get());
    const int middle = (r.top + r.bottom) / 2;
    MoveToEx(dc, r.left, middle, nullptr);
    LineTo(dc, r.right, middle);
  } else {
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    Brush background(CreateSolidBrush(model_.Background(selected)));
    FillRect(dc, &r, background.Get());
    SetTextColor(dc, model_.TextColour(entry.state, selected));
    SetBkMode(dc, TRANSPARENT);
    Selection font(dc, font_);
    RECT text = r;
    text.left += 2;
    DrawTextA(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (entry.kind == MenuItemKind::kSubmenu && arrow_.Get())
      DrawIcon(dc, r.right - 19, r.top - 9, arrow_.Get());
  }
  // Nothing more is drawn over the item: no system submenu arrow.
  ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}

namespace CoolMenu {
namespace {

Hook hook;
std::set<HWND> handled;

void DrawBorder(HWND window, HDC dc) {
  RECT r;
  GetWindowRect(window, &r);
  OffsetRect(&r, -r.left, -r.top);
  Brush accent(CreateSolidBrush(0xDEA035));
  Brush black(CreateSolidBrush(0x000000));
  FrameRect(dc, &r, accent.Get());
  InflateRect(&r, -1, -1);
  FrameRect(dc, &r, black.Get());
  InflateRect(&r, -1, -1);
  FrameRect(dc, &r, black.Get());
}

WNDPROC OldProc(HWND window) {
  return reinterpret_cast<WNDPROC>(GetPropA(window, kOldProcProperty));
}

void Restore(HWND window) {
  if (WNDPROC old = OldProc(window))
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  RemovePropA(window, kOldProcProperty);
  handled.erase(window);
}

LRESULT CALLBACK MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC old = OldProc(window);
  if (!old) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_SHOWWINDOW:
      if (!wParam) Restore(window);
      break;
    case WM_NCDESTROY:
      Restore(window);
      break;
    case WM_NCPAINT: {
      HDC windowDc = GetWindowDC(window);
      DrawBorder(window, windowDc);
      ReleaseDC(window, windowDc);
      return 0;
    }
    case WM_PAINT: {
      // Some window systems draw a menu's frame inside its client area while painting;
      // the border goes over it afterwards (on others it repaints the same pixels).
      const LRESULT result = CallWindowProcA(old, window, message, wParam, lParam);
      HDC windowDc = GetWindowDC(window);
      DrawBorder(window, windowDc);
      ReleaseDC(window, windowDc);
      return result;
    }
    case WM_PRINT: {
      const LRESULT result = CallWindowProcA(old, window, message, wParam, lParam);
      DrawBorder(window, reinterpret_cast<HDC>(wParam));
      return result;
    }
    default:
      break;
  }
  return CallWindowProcA(old, window, message, wParam, lParam);
}

constexpr UINT kMenuSizeWindow = 0x1E2;

LRESULT CALLBACK CallWindowHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == WM_CREATE || call->message == kMenuSizeWindow) {
      char className[16] = {};
      GetClassNameA(call->hwnd, className, sizeof className);
      if (std::string_view(className) == "#32768" && !GetPropA(call->hwnd, kOldProcProperty)) {
        try {
          handled.insert(call->hwnd);
        } catch (...) {
          // Without room in the table the menu keeps the system's frame.
          return CallNextHookEx(hook.Get(), code, wParam, lParam);
        }
        const auto previous = GetWindowLongPtrA(call->hwnd, GWLP_WNDPROC);
        SetPropA(call->hwnd, kOldProcProperty, reinterpret_cast<HANDLE>(previous));
        if (!SetWindowLongPtrA(call->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuProc))) {
          RemovePropA(call->hwnd, kOldProcProperty);
          handled.erase(call->hwnd);
        }
      }
    }
  }
  return CallNextHookEx(hook.Get(), code, wParam, lParam);
}

}  // namespace

bool Install() {
  if (!hook)
    hook = Hook(SetWindowsHookExA(WH_CALLWNDPROC, &CallWindowHook, nullptr, GetCurrentThreadId()));
  return static_cast<bool>(hook);
}

void Uninstall() {
  const std::set<HWND> windows = handled;
  for (HWND window : windows) Restore(window);
  handled.clear();
  hook.Reset();
}

bool Handles(HWND menuWindow) { return handled.count(menuWindow) != 0; }

}  // namespace CoolMenu

}  // namespace zuno::skin::win32
