// The emulated keyboard as a window: its face drawn from the engine, its keys pressed with
// the mouse (held while the button is held) or typed on the computer's keyboard while the
// window has the focus, tooltips saying what each does, and a strip of the last packets and
// events that can be hidden. It draws only
// what changed, when the engine says something may have changed or when an LCD row is due
// to turn; idle, it does nothing at all.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "sim/host_keys.h"
#include "sim/keyboard_engine.h"
#include "sim/panel_model.h"
#include "sim/win32/panel_painter.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::sim::win32 {

inline constexpr const char* kKeyboardWindowTitle = "Zuno Keyboard";

class KeyboardWindow : public winui::Window {
 public:
  explicit KeyboardWindow(KeyboardEngine& engine, bool stripShown = true);
  ~KeyboardWindow() override;

  // Creates and shows the window; false when it could not be made.
  bool Open(int showCommand);
  // What the window shows now, for the `window` control command: the LCD rows as `lcd`
  // prints them, the lit profile and layer, the key held and the text under the pointer.
  // Any thread; the window's own thread answers.
  std::string Describe() const;
  // The middle of a control (its position in PanelControls) in the client area.
  POINT ControlCentre(int position) const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCreate() override;
  void OnDestroy() override;
  void OnPaint() override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnMouseMove(POINT point, UINT keys) override;
  void OnMouseLeave() override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  void OnLeftButtonUp(POINT point, UINT keys) override;
  void OnCaptureChanged(HWND window) override;
  void OnKillFocus(HWND window) override;
  void OnTimer(UINT_PTR id) override;
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Run(const std::string& command);
  void ReleaseHeld();
  // A key message: true when the key stands for one of the keyboard's.
  bool OnHostKey(bool down, WPARAM virtualKey, LPARAM flags);
  void ShowStrip(bool shown);
  SIZE FrameSize() const;
  // Reads the picture, draws again what changed and wakes for the next LCD turn.
  void Refresh();
  void AddTooltips();
  std::string DescribeHere() const;

  KeyboardEngine& engine_;
  PanelScale scale_;
  std::unique_ptr<PanelPainter> painter_;
  // The picture painted last, kept between paints: a paint draws into it and copies it out
  // instead of making an image the window's size each time.
  std::unique_ptr<winui::MemoryCanvas> canvas_;
  PanelPointer pointer_;
  HostKeys typed_;
  bool stripShown_;
  PanelPicture shown_;
  int hovered_ = -1;
  bool trackingLeave_ = false;
  // Set while a change note is on its way, so a burst of packets posts one note. Shared
  // with the engine's watcher, which may run on another thread as the window goes.
  std::shared_ptr<std::atomic<bool>> notePending_;
  // The window while it is open, for Describe on other threads.
  std::atomic<HWND> handle_{nullptr};
  HWND tooltip_ = nullptr;
  std::string tipText_;
};

}  // namespace zuno::sim::win32
