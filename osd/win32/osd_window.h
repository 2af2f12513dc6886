// ZunoOSD's two windows: the hidden topmost main window that takes the service's requests
// and runs the timers, and the translucent text box shown above the taskbar.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/win32/system_clock.h"
#include "osd/osd_model.h"

namespace zuno::osd::win32 {

using applets::OsdDisplay;
using applets::OsdKind;
using applets::OsdRect;

inline constexpr const char* kTextWindowClass = "ZunoOSDTEXT";

class OsdWindow {
 public:
  // `directory` is the installation directory with its trailing separator.
  OsdWindow(std::string directory, int taskbarHeight);
  ~OsdWindow();
  OsdWindow(const OsdWindow&) = delete;
  OsdWindow& operator=(const OsdWindow&) = delete;

  // Registers both window classes and creates the hidden main window.
  bool Create();

 private:
  static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void OnShowRequest(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnClose();
  void OnDestroy();

  void Show(OsdKind kind, std::vector<std::string> lines);
  void CreateTextWindow();
  void DestroyTextWindow();
  void StopTimers();
  // Fits the box to its text, then draws the lines; the line positions are taken from the
  // fitted box, so even the first paint is in place.
  void Paint();

  std::string directory_;
  int taskbarHeight_;
  zuno::win32::SystemClock clock_;
  OsdDisplay display_{clock_};
  HWND main_ = nullptr;
  HWND text_ = nullptr;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  OsdRect placed_{};
  HFONT font_ = nullptr;
};

// Height of the taskbar window, 0 when there is none.
int MeasureTaskbarHeight();

}  // namespace zuno::osd::win32
