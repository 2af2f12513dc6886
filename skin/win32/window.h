// The window base class of the toolkit and the programs built on it: one static window
// procedure per kind of window binds the object, decodes each message once and hands it to
// one named handler. Owner-drawn controls get their draw and colour requests reflected
// back from the parent; click commands are routed to actions by the control's handle.
#pragma once

#include <windows.h>

#include <functional>
#include <map>

namespace zuno::skin::win32 {

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The object bound to a window of this framework, or null.
  static Window* FromHandle(HWND window);

  // A window of a private class (registered on first use) bound to this object. Only a class
  // that asks for double clicks gets them; elsewhere a quick second click stays a click.
  bool Create(const char* className, DWORD style, DWORD exStyle, HWND parent, const RECT& rect,
              int id = 0, const char* title = "", bool doubleClicks = false);
  // A platform control (a "BUTTON", an "EDIT") created and subclassed by this object.
  bool CreateControl(const char* platformClass, DWORD style, DWORD exStyle, HWND parent,
                     const RECT& rect, int id = 0, const char* text = "");
  // Subclasses an existing window; its previous procedure does the default handling.
  bool Attach(HWND window);
  void Destroy();

  // Command routing by control handle: the action runs when that control sends a click.
  void OnClicked(HWND control, std::function<void()> action);

 protected:
  // Default handling of the message being handled now.
  virtual LRESULT Default();
  // The dispatch: one case per message, each decoded once into a named handler.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Called on WM_NCDESTROY after the window is gone; the object may then be reused.
  virtual void OnFinalDestroy() {}

  virtual LRESULT OnCreate() { return Default(); }
  virtual void OnDestroy() { Default(); }
  virtual void OnPaint() { Default(); }
  // True when the background counts as erased.
  virtual bool OnEraseBackground(HDC) { return Default() != 0; }
  virtual void OnSize(int, int) { Default(); }
  virtual void OnMouseMove(POINT, UINT) { Default(); }
  virtual void OnMouseLeave() { Default(); }
  virtual void OnLeftButtonDown(POINT, UINT) { Default(); }
  virtual void OnLeftButtonUp(POINT, UINT) { Default(); }
  virtual void OnLeftButtonDoubleClick(POINT, UINT) { Default(); }
  virtual void OnCaptureChanged(HWND) { Default(); }
  virtual void OnSetFocus(HWND) { Default(); }
  virtual void OnKillFocus(HWND) { Default(); }
  virtual void OnKeyDown(UINT) { Default(); }
  virtual void OnKeyUp(UINT) { Default(); }
  virtual void OnTimer(UINT_PTR) { Default(); }
  virtual bool OnSetCursor(HWND, UINT) { return Default() != 0; }
  // A command from a menu or a control whose handle has no routed action.
  virtual void OnCommand(int, int, HWND) { Default(); }
  virtual void OnScroll(bool /*vertical*/, int /*code*/, int /*position*/, HWND) { Default(); }
  // Owner-drawn menu items (controls' own items are reflected to the controls).
  virtual bool OnMeasureMenuItem(MEASUREITEMSTRUCT*) { return Default() != 0; }
  virtual bool OnDrawMenuItem(const DRAWITEMSTRUCT*) { return Default() != 0; }
  // Private and registered messages (WM_USER and above).
  virtual LRESULT OnUserMessage(UINT, WPARAM, LPARAM) { return Default(); }

  // Requests reflected from the parent to the control they concern.
  virtual bool OnReflectedDrawItem(const DRAWITEMSTRUCT*) { return false; }
  // The brush to paint a control with, or null for the default.
  virtual HBRUSH OnReflectedColour(HDC) { return nullptr; }
  // A notification the control sent its parent (EN_CHANGE, ...); true when it is handled.
  virtual bool OnReflectedCommand(int /*code*/) { return false; }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Runs one message through the dispatch with the current message recorded for Default.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void Bind(HWND window);
  void Unbind();

  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const CurrentMessage* current_ = nullptr;
  HWND hwnd_ = nullptr;
  WNDPROC previousProc_ = nullptr;

 private:
  std::map<HWND, std::function<void()>> clickActions_;
};

}  // namespace zuno::skin::win32
