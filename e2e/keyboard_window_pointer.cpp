/*
 * Drives the keyboard window from a test through the real pointer and screen. Find locates the
 * visible window and sets window_ and percent_ from its client width against the panel width.
 * Centre, PointAt, Click, PixelOf and Screenshot all depend on those two fields, so Find has to
 * succeed first. WindowSays and WindowLcd skip the screen and ask the emulator through a control
 * command.
 */
#include "e2e/keyboard_window_pointer.h"

#include "sim/win32/control_client.h"
#include "sim/win32/keyboard_window.h"
#include "tools/win32/program_windows.h"
#include "tools/win32/screenshot.h"

namespace zuno::e2e {
// A missing or refused answer becomes a "(refused: …)" text rather than an empty string, so a
// comparison with it fails and the failure message shows why.
std::string WindowSays() {
  auto answer = sim::SendControlCommand("window");
  return answer && answer->ok ? answer->text
                              : "(refused: " + (answer ? answer->text : "no answer") + ")";
}

std::string WindowLcd() {
  const std::string shown = WindowSays();
  // Finds the second newline: for "a\nb\nc" the first is at 1 and the second at 3, giving
  // "a\nb\n". With fewer than two newlines the whole text comes back.
  const std::size_t second = shown.find('\n', shown.find('\n') + 1);
  return second == std::string::npos ? shown : shown.substr(0, second + 1);
}

bool KeyboardWindowPointer::Find(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!(window_ = FindWindowA(nullptr, sim::win32::kKeyboardWindowTitle)) ||
         !IsWindowVisible(window_)) {
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps.
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  RECT client{};
  GetClientRect(window_, &client);
  percent_ = client.right * 100 / sim::kPanelWidth;
  SetForegroundWindow(window_);
  // The window counts as found only at 100 per cent or more.
  return percent_ >= 100;
}

POINT KeyboardWindowPointer::Centre(sim::ControlKind kind, int index) const {
  const auto position = sim::FindControl(kind, index);
  const sim::PanelRect& r = sim::PanelControls()[position.value_or(0)].rect;
  // Integer arithmetic halves before scaling: left 10 and right 31 give 20, which becomes 30 at
  // 150 per cent.
  POINT point{(r.left + r.right) / 2 * percent_ / 100, (r.top + r.bottom) / 2 * percent_ / 100};
  ClientToScreen(window_, &point);
  return point;
}

void KeyboardWindowPointer::PointAt(sim::ControlKind kind, int index) {
  // In front of any other window of the suite that may cover it.
  if (GetForegroundWindow() != window_) {
    SetForegroundWindow(window_);
    Sleep(100);
  }
  const POINT at = Centre(kind, index);
  SetCursorPos(at.x, at.y);
  INPUT move = {};
  move.type = INPUT_MOUSE;
  move.mi.dwFlags = MOUSEEVENTF_MOVE;  // a move of nothing: the window hears where the pointer is
  SendInput(1, &move, sizeof move);
  Sleep(80);
}

void KeyboardWindowPointer::Click(sim::ControlKind kind, int index) {
  PointAt(kind, index);
  Press();
  // The pauses keep the press and release apart and give the window time to handle each before the
  // test goes on.
  Sleep(60);
  Release();
  Sleep(60);
}

void KeyboardWindowPointer::Press() { tools::SendMouse(MOUSEEVENTF_LEFTDOWN); }
void KeyboardWindowPointer::Release() { tools::SendMouse(MOUSEEVENTF_LEFTUP); }

COLORREF KeyboardWindowPointer::PixelOf(sim::ControlKind kind, int index, int dy) const {
  const POINT at = Centre(kind, index);
  // The sample point sits 12 face units left of the centre, scaled to the window: 18 pixels at 150
  // per cent.
  return tools::ScreenPixel(at.x - 12 * percent_ / 100, at.y + dy * percent_ / 100);
}

bool KeyboardWindowPointer::Screenshot(const char* name) const {
  // Failing because the folder already exists does no harm, so the result is ignored.
  CreateDirectoryA("screenshots", nullptr);
  return tools::SaveWindowScreenshot(window_,
                                     std::string("screenshots\\keyboard-") + name + ".bmp");
}

}  // namespace zuno::e2e
