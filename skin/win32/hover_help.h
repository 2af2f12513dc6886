// The application's hover help: one current help text shared by the controls of a program,
// and the main window that is told (`UM_QUICK_HELP`) to show it in its quick help bar. The
// application owns one and hands it to its controls; a program without a help bar (the
// firmware updater) hands none, and its controls post no help.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zuno::skin::win32 {

class HoverHelp {
 public:
  explicit HoverHelp(HWND target = nullptr) : target_(target) {}

  void SetTarget(HWND mainWindow) { target_ = mainWindow; }
  HWND target() const { return target_; }
  const std::string& text() const { return text_; }

  void SetText(std::string_view text) { text_.assign(text); }
  // Posts `UM_QUICK_HELP` (wParam 1 entering, 0 leaving) to the target, if there is one.
  void Post(bool entering) const;
  // A control under the pointer: its text becomes current and the target hears of it, once
  // per change of text.
  void Hover(std::string_view text);

 private:
  HWND target_;
  std::string text_;
};

}  // namespace zuno::skin::win32
