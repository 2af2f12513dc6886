/*
 * Binds each C++ window object to its HWND through a window property and sends that window's
 * messages to virtual handlers. Create registers a private class once per name with WindowProc and
 * passes the object as the creation parameter, so WM_NCCREATE binds it before WM_CREATE arrives;
 * CreateControl and Attach instead replace a platform control's procedure with SubclassProc. Both
 * procedures go through Dispatch, which records the current message so Default can forward it to
 * the control's previous procedure or DefWindowProcA, and then HandleMessage decodes it. On
 * WM_NCDESTROY the object is unbound and OnFinalDestroy runs, after which the object can be
 * created again.
 */
#include "skin/win32/window.h"

#include <windowsx.h>

#include <set>
#include <string>

namespace zuno::skin::win32 {
namespace {

// The object of a window lives in a window property, so the platform controls' own window
// data stays untouched when they are subclassed.
constexpr const char* kObjectProperty = "ZunoSkinWindow";

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a point left of or above the window (as under
// mouse capture) stays negative; LOWORD would turn -1 into 65535.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

// A virtual call made during this base destructor reaches only the base handlers, because the
// derived part is already destroyed.
Window::~Window() { Destroy(); }

Window* Window::FromHandle(HWND window) {
  return window ? static_cast<Window*>(GetPropA(window, kObjectProperty)) : nullptr;
}

bool Window::Create(const char* className, DWORD style, DWORD exStyle, HWND parent,
                    const RECT& rect, int id, const char* title, bool doubleClicks) {
  // The set is per process and keyed by class name, so the first Create of a name fixes its class
  // style; a later call with the same name that asks for double clicks does not get CS_DBLCLKS.
  static std::set<std::string> registered;
  if (!registered.count(className)) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = doubleClicks ? CS_DBLCLKS : 0;
    wc.lpfnWndProc = &Window::WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = className;
    // A name already registered elsewhere in the process counts as success and is recorded, so
    // registration is not tried again.
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered.insert(className);
  }
  // A child's id travels in the menu parameter; a top-level window would read that value as a menu
  // handle, so it gets none.
  HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
  return CreateWindowExA(exStyle, className, title, style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent, menuOrId,
                         GetModuleHandleA(nullptr), this) != nullptr;
}

bool Window::CreateControl(const char* platformClass, DWORD style, DWORD exStyle, HWND parent,
                           const RECT& rect, int id, const char* text) {
  HWND window = CreateWindowExA(exStyle, platformClass, text, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) return false;
  // When subclassing fails, the new control is destroyed so that no window is left without its
  // object.
  if (Attach(window)) return true;
  DestroyWindow(window);
  return false;
}

bool Window::Attach(HWND window) {
  // A null handle is refused, and so is an object already bound, so one object never serves two
  // windows.
  if (!window || hwnd_) return false;
  // The binding comes before the procedure is swapped, so SubclassProc finds the object from the
  // first message it receives.
  Bind(window);
  previousProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::SubclassProc)));
  // SetWindowLongPtrA returns zero on failure; the property is then removed again.
  if (!previousProc_) {
    Unbind();
    return false;
  }
  return true;
}

void Window::Bind(HWND window) {
  hwnd_ = window;
  SetPropA(window, kObjectProperty, this);
}

void Window::Unbind() {
  if (hwnd_) RemovePropA(hwnd_, kObjectProperty);
  hwnd_ = nullptr;
}

void Window::Destroy() {
  // DestroyWindow sends WM_NCDESTROY through this object's procedure, which calls Unbind.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  // A window destroyed on another path has already unbound itself.
  hwnd_ = nullptr;
}

void Window::OnClicked(HWND control, std::function<void()> action) {
  // Registering a second action for the same control replaces the first.
  clickActions_[control] = std::move(action);
}

LRESULT Window::Default() {
  // Outside a dispatched message there is nothing to forward, so the result is 0.
  if (!current_ || !hwnd_) return 0;
  // A subclassed control's own procedure supplies its native behaviour; a window of a private
  // class falls back to DefWindowProcA.
  if (previousProc_)
    return CallWindowProcA(previousProc_, hwnd_, current_->message, current_->wParam,
                           current_->lParam);
  return DefWindowProcA(hwnd_, current_->message, current_->wParam, current_->lParam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // The outer pointer is saved and restored so that a handler can send a message to its own
  // window: Default sees the inner message while it runs, and the outer handler's Default sees its
  // own message again afterwards.
  const CurrentMessage here{message, wParam, lParam};
  const CurrentMessage* outer = current_;
  current_ = &here;
  LRESULT result = 0;
  try {
    result = HandleMessage(message, wParam, lParam);
  } catch (...) {
    // No exception crosses the window procedure: the message counts as handled.
    result = 0;
  }
  current_ = outer;
  return result;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      // A nonzero result tells the system that the background is erased.
      return OnEraseBackground(reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_SIZE:
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(PointOf(lParam), static_cast<UINT>(wParam));
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(PointOf(lParam), static_cast<UINT>(wParam));
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp(PointOf(lParam), static_cast<UINT>(wParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      OnLeftButtonDoubleClick(PointOf(lParam), static_cast<UINT>(wParam));
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureChanged(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam));
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_SETCURSOR:
      return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)) ? TRUE : FALSE;
    case WM_COMMAND: {
      HWND control = reinterpret_cast<HWND>(lParam);
      const int code = HIWORD(wParam);
      // A command from a control of this framework first goes to that control's
      // OnReflectedCommand, and the this check keeps a window from reflecting to itself. If the
      // control declines, a BN_CLICKED with a routed action runs that action; every other command
      // reaches OnCommand.
      if (Window* object = FromHandle(control); object && object != this)
        if (object->OnReflectedCommand(code)) return 0;
      if (control && code == BN_CLICKED) {
        auto found = clickActions_.find(control);
        if (found != clickActions_.end()) {
          // A copy: the action may replace the routing table.
          auto action = found->second;
          action();
          return 0;
        }
      }
      OnCommand(LOWORD(wParam), code, control);
      return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The high word is cast to short, so the position is read as a signed 16-bit value.
      OnScroll(message == WM_VSCROLL, LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
               reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Menu items have no window to reflect to, so the owner handles them; measure requests for
      // controls go straight to Default.
      if (item->CtlType == ODT_MENU) return OnMeasureMenuItem(item) ? TRUE : FALSE;
      return Default();
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlType == ODT_MENU) return OnDrawMenuItem(item) ? TRUE : FALSE;
      if (Window* control = FromHandle(item->hwndItem); control && control != this)
        if (control->OnReflectedDrawItem(item)) return TRUE;
      return Default();
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // A null brush from the control leaves the choice to Default.
      if (Window* control = FromHandle(reinterpret_cast<HWND>(lParam)); control && control != this)
        if (HBRUSH brush = control->OnReflectedColour(reinterpret_cast<HDC>(wParam)))
          return reinterpret_cast<LRESULT>(brush);
      return Default();
    default:
      if (message >= WM_USER) return OnUserMessage(message, wParam, lParam);
      return Default();
  }
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries the creation parameter. Messages that come
  // before it, and windows created without an object, find no binding and get DefWindowProcA.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    if (auto* self = static_cast<Window*>(create->lpCreateParams)) self->Bind(window);
  }
  Window* self = FromHandle(window);
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The object may be gone after this message, so it is unbound first.
    LRESULT result = DefWindowProcA(window, message, wParam, lParam);
    self->Unbind();
    self->OnFinalDestroy();
    return result;
  }
  return self->Dispatch(message, wParam, lParam);
}

LRESULT CALLBACK Window::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = FromHandle(window);
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The original procedure is put back and the object unbound before the control handles its own
    // WM_NCDESTROY, so nothing after that point reaches this object; previousProc_ is cleared so
    // that a reused object starts unsubclassed.
    WNDPROC previous = self->previousProc_;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    self->Unbind();
    self->previousProc_ = nullptr;
    self->OnFinalDestroy();
    return CallWindowProcA(previous, window, message, wParam, lParam);
  }
  return self->Dispatch(message, wParam, lParam);
}

}  // namespace zuno::skin::win32
