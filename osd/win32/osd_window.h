// ZunoOSD's two windows: the hidden topmost main window that takes the service's requests
// and runs the timers, and the translucent text box shown above the taskbar.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/win32/system_clock.h"
#include "osd/osd_model.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::osd::win32 {

using applets::OsdDisplay;
using applets::OsdKind;
using applets::OsdRect;

inline constexpr const char* kTextWindowClass = "ZunoOSDTEXT";

class OsdWindow : public winui::Window {
 public:
  // `directory` is the installation directory with its trailing separator.
  OsdWindow(std::string directory, int taskbarHeight);

  // Creates the hidden main window; the text window comes with the first box.
  bool Create();

 private:
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnClose() override;
  void OnDestroy() override;

  void OnShowRequest(WPARAM wParam, LPARAM lParam);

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
  // Painted from the main window's timers; it handles nothing itself.
  winui::Window text_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  OsdRect placed_{};
  winui::Font font_;
};

// Height of the taskbar window, 0 when there is none.
int MeasureTaskbarHeight();

}  // namespace zuno::osd::win32
