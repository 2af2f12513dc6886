// The window base class of every program of the suite: one static window procedure binds
// the object at creation, decodes each message once into a named handler, catches every
// exception at its edge, and unbinds before the object can go. Owner-drawn controls get
// their draw, measure and colour requests reflected back from the parent; click commands are
// routed to actions by the control's handle; owner-drawn menu items draw themselves.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>

namespace zuno::winui {

// A window's whole text (of a window of this process: another's controls answer WM_GETTEXT).
inline std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// How a private window class is registered (once, on the first window of the class).
struct WindowClass {
  const char* name;
  UINT style = 0;                   // CS_DBLCLKS for double clicks, CS_HREDRAW | CS_VREDRAW
  const char* icon = nullptr;       // a resource of the program (MAKEINTRESOURCEA(id))
  const char* smallIcon = nullptr;  // the caption and task bar icon
  HBRUSH background = nullptr;      // null: the window paints its whole background
};

class Window {
 public:
  Window() = default;
  // A window still open when its object goes is unbound first, so that no handler runs on
  // an object already half destroyed, and then destroyed. Handlers of the close (OnDestroy)
  // run on the normal paths: a modal dialog ends before RunModal returns, a child goes with
  // its parent's window, a top-level window is closed by WM_CLOSE or Destroy.
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The object bound to a window of this framework, or null.
  static Window* FromHandle(HWND window);

  // A window of a private class bound to this object. False when it could not be made
  // (the handler of WM_CREATE may refuse it).
  bool Create(const WindowClass& windowClass, const char* title, DWORD style, DWORD exStyle,
              HWND parent, const RECT& rect, int id = 0);
  // A child control of a private class; only a class that asks for double clicks gets them,
  // elsewhere a quick second click stays a click.
  bool Create(const char* className, DWORD style, DWORD exStyle, HWND parent, const RECT& rect,
              int id = 0, const char* title = "", bool doubleClicks = false);
  // A platform control (a "BUTTON", an "EDIT", a "LISTBOX") created and subclassed.
  bool CreateControl(const char* platformClass, DWORD style, DWORD exStyle, HWND parent,
                     const RECT& rect, int id = 0, const char* text = "");
  // Subclasses an existing window; its previous procedure does the default handling.
  bool Attach(HWND window);
  // Gives a subclassed window back its previous procedure and unbinds it; the window lives on.
  void Detach();
  // Whether a message of this object's window is being handled now (it may not go yet).
  bool InDispatch() const { return current_ != nullptr; }
  // Destroys the window now, with every handler of the close running on this object.
  void Destroy();
  // Paints the window now rather than at the next paint (a face that must change before a
  // modal loop or a long step runs).
  void RedrawNow() const {
    if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }

  // Command routing by control handle: the action runs when that control sends a click.
  void OnClicked(HWND control, std::function<void()> action);

  // The message loops offer every key-down (WM_KEYDOWN, WM_SYSKEYDOWN) to the window it is
  // for and then to each of its ancestors, before the dialog manager acts on it: true
  // swallows the key (no dialog navigation, no character). Decoded here, once.
  static bool OfferKeyBeforeDialog(const MSG& message);

 protected:
  // Default handling of the message being handled now.
  virtual LRESULT Default();
  // The dispatch: one case per message, each decoded once into a named handler.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Called on WM_NCDESTROY after the window is gone; the object may then be reused.
  virtual void OnFinalDestroy() {}

  // A key-down on its way to `target` (this window or one of its descendants); true swallows
  // it before the dialog manager and the target see it.
  virtual bool OnKeyBeforeDialog(UINT /*key*/, HWND /*target*/) { return false; }

  // False refuses the window.
  virtual bool OnCreate() { return Default() != -1; }
  virtual void OnDestroy() { Default(); }
  virtual void OnClose() { Default(); }
  virtual void OnPaint() { Default(); }
  virtual void OnNonClientPaint(HRGN) { Default(); }
  // WM_PRINT: draw the window into `dc`.
  virtual void OnPrint(HDC /*dc*/, UINT /*flags*/) { Default(); }
  virtual void OnShowWindow(bool /*shown*/) { Default(); }
  // True when the background counts as erased.
  virtual bool OnEraseBackground(HDC) { return Default() != 0; }
  virtual void OnSize(int, int) { Default(); }
  virtual void OnMouseMove(POINT, UINT) { Default(); }
  virtual void OnMouseLeave() { Default(); }
  virtual void OnLeftButtonDown(POINT, UINT) { Default(); }
  virtual void OnLeftButtonUp(POINT, UINT) { Default(); }
  virtual void OnLeftButtonDoubleClick(POINT, UINT) { Default(); }
  virtual void OnRightButtonDown(POINT, UINT) { Default(); }
  virtual void OnRightButtonUp(POINT, UINT) { Default(); }
  // `screen` is (-1, -1) when the menu key asked for it.
  virtual void OnContextMenu(HWND /*window*/, POINT /*screen*/) { Default(); }
  // `delta` as the wheel reports it (WHEEL_DELTA a notch; finer wheels send parts of one),
  // positive away from the user.
  virtual void OnMouseWheel(int /*delta*/, UINT /*keys*/, POINT /*screen*/) { Default(); }
  virtual void OnCaptureChanged(HWND) { Default(); }
  virtual void OnSetFocus(HWND) { Default(); }
  virtual void OnKillFocus(HWND) { Default(); }
  virtual void OnKeyDown(UINT) { Default(); }
  virtual void OnKeyUp(UINT) { Default(); }
  virtual void OnChar(UINT) { Default(); }
  // WM_GETDLGCODE: the keys the control wants from the dialog manager; `message` is the key
  // message being asked about, or null.
  virtual UINT OnGetDialogCode(const MSG* /*message*/) { return static_cast<UINT>(Default()); }
  virtual void OnTimer(UINT_PTR) { Default(); }
  virtual bool OnSetCursor(HWND, UINT) { return Default() != 0; }
  // A command from a menu or a control whose handle has no routed action.
  virtual void OnCommand(int, int, HWND) { Default(); }
  // WM_HSCROLL and WM_VSCROLL from a bar control (or the window's own bar when null); while
  // the thumb is dragged `position` is the bar's 32-bit track position.
  virtual void OnScroll(bool /*vertical*/, int /*code*/, int /*position*/, HWND) { Default(); }
  // Owner-drawn items of controls that are not bound here (a list box asks for its item
  // height while it is being created, before anything can be bound to it), by identifier.
  virtual bool OnMeasureItem(int /*controlId*/, MEASUREITEMSTRUCT&) { return Default() != 0; }
  virtual bool OnDrawItem(int /*controlId*/, const DRAWITEMSTRUCT&) { return Default() != 0; }
  // WM_COPYDATA; the result goes back to the sender.
  virtual LRESULT OnCopyData(HWND /*sender*/, const COPYDATASTRUCT&) { return Default(); }
  virtual void OnDeviceChange(WPARAM /*event*/) { Default(); }
  // WM_WTSSESSION_CHANGE: WTS_CONSOLE_CONNECT (1), WTS_CONSOLE_DISCONNECT (2), ...
  virtual void OnSessionChange(WPARAM /*event*/) { Default(); }
  // Private messages (WM_USER and above) the class does not decode itself.
  virtual LRESULT OnUserMessage(UINT, WPARAM, LPARAM) { return Default(); }

  // Requests reflected from the parent to the control they concern.
  virtual bool OnReflectedDrawItem(const DRAWITEMSTRUCT&) { return false; }
  virtual bool OnReflectedMeasureItem(MEASUREITEMSTRUCT&) { return false; }
  // The brush to paint a control with, or null for the default.
  virtual HBRUSH OnReflectedColour(HDC) { return nullptr; }
  // A notification the control sent its parent (EN_CHANGE, ...); true when it is handled.
  virtual bool OnReflectedCommand(int /*code*/) { return false; }

  // Runs one message through the dispatch inside the exception barrier, with the current
  // message recorded for Default.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void Bind(HWND window);
  void Unbind();

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleCommand(WPARAM wParam, LPARAM lParam);
  int ScrollPosition(bool vertical, WPARAM wParam, HWND bar) const;
  LRESULT HandleMeasureItem(int controlId, MEASUREITEMSTRUCT& item);
  LRESULT HandleDrawItem(int controlId, const DRAWITEMSTRUCT& item);

  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const CurrentMessage* current_ = nullptr;
  WNDPROC previousProc_ = nullptr;
  std::map<HWND, std::function<void()>> clickActions_;
};

}  // namespace zuno::winui
