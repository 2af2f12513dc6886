// The keyboard window (ZunoKeyboardSim.exe --window) worked from a test with the real
// pointer: found on the screen, its controls pointed at, clicked and held, its pixels read,
// and what it says it shows.
#pragma once

#include <windows.h>

#include <string>

#include "sim/panel_layout.h"

namespace zuno::e2e {

// The window's account of what it shows (the `window` control command), and its first two
// lines: the LCD rows as `lcd` prints them.
std::string WindowSays();
std::string WindowLcd();

class KeyboardWindowPointer {
 public:
  // Waits for the window to show and brings it to the front; false when it did not show.
  bool Find(DWORD timeoutMs = 5000);
  HWND window() const { return window_; }
  // The window's scaling in per cent (100 at 96 dots per inch).
  int percent() const { return percent_; }

  // The screen point at the middle of a control.
  POINT Centre(sim::ControlKind kind, int index) const;
  void PointAt(sim::ControlKind kind, int index);
  void Click(sim::ControlKind kind, int index);
  void Press();  // the left button, wherever the pointer is
  void Release();
  // The screen's colour `dy` face units below the middle of a control, a little left of it.
  COLORREF PixelOf(sim::ControlKind kind, int index, int dy) const;
  // The window's picture into screenshots\keyboard-NAME.bmp of the working directory.
  bool Screenshot(const char* name) const;

 private:
  HWND window_ = nullptr;
  int percent_ = 100;
};

}  // namespace zuno::e2e
