// Ownership of GDI objects, icons, menus and device contexts: each is released exactly once,
// when its owner goes, in the reverse order of acquisition; and double-buffered painting.
#pragma once

#include <windows.h>

#include <utility>

#include "core/win32/handles.h"

namespace zuno::winui {

template <typename T>
struct GdiObjectTraits {
  using Value = T;
  static bool IsValid(T object) { return object != nullptr; }
  static void Release(T object) { DeleteObject(object); }
};
struct IconTraits {
  using Value = HICON;
  static bool IsValid(HICON icon) { return icon != nullptr; }
  static void Release(HICON icon) { DestroyIcon(icon); }
};
struct MenuTraits {
  using Value = HMENU;
  static bool IsValid(HMENU menu) { return menu != nullptr; }
  static void Release(HMENU menu) { DestroyMenu(menu); }
};

// A GDI object (bitmap, font, brush, pen, region) deleted with DeleteObject. Release hands
// it to a new owner (the window system takes window regions).
template <typename T>
using GdiObject = UniqueOwner<GdiObjectTraits<T>>;

using Bitmap = GdiObject<HBITMAP>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Region = GdiObject<HRGN>;
// Icons made at run time (CreateIconIndirect, SHGetFileInfo, LoadImage without LR_SHARED);
// icons from LoadIcon are shared and never owned.
using Icon = UniqueOwner<IconTraits>;
// A menu not attached to a window (a popup), destroyed with its submenus.
using Menu = UniqueOwner<MenuTraits>;

// A memory device context made with CreateCompatibleDC.
class MemoryDC {
 public:
  explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  ~MemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

// The device context of a window's client area (GetDC / ReleaseDC), or of the whole window
// with its frame (GetWindowDC); a null window gives the screen's.
class WindowDC {
 public:
  explicit WindowDC(HWND window, bool wholeWindow = false)
      : window_(window), dc_(wholeWindow ? GetWindowDC(window) : GetDC(window)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint / EndPaint around one paint message.
class PaintDC {
 public:
  explicit PaintDC(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
  ~PaintDC() { EndPaint(window_, &paint_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// An object selected into a device context, with the previous one put back at the end.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
  ~Selection() {
    if (previous_) SelectObject(dc_, previous_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Double buffering: a memory image of a given size compatible with a target device context,
// drawn into and then copied to the target in one blit, so nothing flickers.
class MemoryCanvas {
 public:
  MemoryCanvas(HDC target, int width, int height)
      : target_(target),
        width_(width),
        height_(height),
        dc_(target),
        bitmap_(CreateCompatibleBitmap(target, width > 0 ? width : 1, height > 0 ? height : 1)),
        selection_(dc_.Get(), bitmap_.Get()) {}
  HDC Get() const { return dc_.Get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  void CopyTo(int x = 0, int y = 0) const {
    BitBlt(target_, x, y, width_, height_, dc_.Get(), 0, 0, SRCCOPY);
  }

 private:
  HDC target_;
  int width_;
  int height_;
  MemoryDC dc_;
  Bitmap bitmap_;
  Selection selection_;
};

// A WM_PAINT drawn off-screen over the whole client area, then copied to the window at once.
class BufferedPaint {
 public:
  explicit BufferedPaint(HWND window)
      : paint_(window), client_(ClientRect(window)), canvas_(paint_.Get(), client_.right, client_.bottom) {}
  HDC Get() const { return canvas_.Get(); }
  const RECT& Client() const { return client_; }
  void CopyTo() const { canvas_.CopyTo(); }

 private:
  static RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
  }
  PaintDC paint_;
  RECT client_;
  MemoryCanvas canvas_;
};

}  // namespace zuno::winui
