// Ownership of GDI objects, device contexts and hooks: each is released exactly once, when
// its owner goes, in the reverse order of acquisition.
#pragma once

#include <windows.h>

#include <utility>

namespace zuno::skin::win32 {

// A GDI object (bitmap, font, brush, pen, region) deleted with DeleteObject.
template <typename T>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(T object) : object_(object) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  T Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void Reset(T object = nullptr) {
    if (object_ && object_ != object) DeleteObject(object_);
    object_ = object;
  }
  // Hands the object to a new owner (the window system takes window regions).
  T Release() { return std::exchange(object_, nullptr); }

 private:
  T object_ = nullptr;
};

using Bitmap = GdiObject<HBITMAP>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Region = GdiObject<HRGN>;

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

// The device context of a window (GetDC / ReleaseDC); a null window gives the screen's.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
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

// A window hook removed with UnhookWindowsHookEx.
class Hook {
 public:
  Hook() = default;
  explicit Hook(HHOOK hook) : hook_(hook) {}
  ~Hook() { Reset(); }
  Hook(Hook&& other) noexcept : hook_(std::exchange(other.hook_, nullptr)) {}
  Hook& operator=(Hook&& other) noexcept {
    if (this != &other) {
      Reset();
      hook_ = std::exchange(other.hook_, nullptr);
    }
    return *this;
  }
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;
  HHOOK Get() const { return hook_; }
  explicit operator bool() const { return hook_ != nullptr; }
  void Reset() {
    if (hook_) UnhookWindowsHookEx(std::exchange(hook_, nullptr));
  }

 private:
  HHOOK hook_ = nullptr;
};

// An icon destroyed with DestroyIcon.
class Icon {
 public:
  Icon() = default;
  explicit Icon(HICON icon) : icon_(icon) {}
  ~Icon() {
    if (icon_) DestroyIcon(icon_);
  }
  Icon(const Icon&) = delete;
  Icon& operator=(const Icon&) = delete;
  HICON Get() const { return icon_; }

 private:
  HICON icon_ = nullptr;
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

}  // namespace zuno::skin::win32
