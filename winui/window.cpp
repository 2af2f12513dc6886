/*
 * Binds C++ objects to platform windows and turns each window message into a call on a virtual
 * handler. A window of a private class gets its object from the creation parameters at WM_NCCREATE
 * through WindowProc. A platform control gets its object through Attach, which swaps in
 * SubclassProc and keeps the old procedure for Default. Both procedures find the object in a
 * window property, run each message through Dispatch (which records the current message and
 * catches exceptions), and unbind at WM_NCDESTROY before OnFinalDestroy. The parent reflects
 * command, colour, draw and measure requests to the bound control they concern, and owner-drawn
 * menu items measure and draw themselves.
 */
#include "winui/window.h"

#include <windowsx.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "core/trace.h"
#include "winui/menu_items.h"

namespace zuno::winui {
namespace {

// The object of a window lives in a window property, so the platform controls' own window
// data stays untouched when they are subclassed.
constexpr const char* kObjectProperty = "ZunoWindowObject";
constexpr UINT kWmSessionChange = 0x02B1;  // WM_WTSSESSION_CHANGE

// Signed extraction: coordinates left of or above the origin, on a second monitor say, come out
// negative rather than as large 16-bit values.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Key offers climb only through child windows; the parent of a top-level window (its owner) is not
// followed.
bool IsChild(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0; }

void TraceException(UINT message) {
  char line[96];
  // snprintf truncates to the 96-byte buffer; the message number prints as at least four hex
  // digits.
  std::snprintf(line, sizeof line, "winui: exception in the handler of message 0x%04X\n", message);
  Trace(line);
}

}  // namespace

Window::~Window() {
  // An object never bound, or already unbound at WM_NCDESTROY, has nothing to undo.
  if (!hwnd_) return;
  // Kept in a local because Unbind clears hwnd_ while DestroyWindow still needs the handle.
  HWND window = hwnd_;
  // The object is going: the window must not call into it any more.
  if (previousProc_)
    SetWindowLongPtrA(window, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(std::exchange(previousProc_, nullptr)));
  // Unbinding before DestroyWindow sends the destruction messages to DefWindowProcA or the
  // restored procedure, so none of this object's handlers run on it while it is being destroyed.
  Unbind();
  if (IsWindow(window)) DestroyWindow(window);
}

Window* Window::FromHandle(HWND window) {
  // A null handle answers null without calling GetPropA; a window without the property, foreign or
  // already unbound, also gives null.
  return window ? static_cast<Window*>(GetPropA(window, kObjectProperty)) : nullptr;
}

bool Window::Create(const WindowClass& windowClass, const char* title, DWORD style, DWORD exStyle,
                    HWND parent, const RECT& rect, int id) {
  // One object binds one window at a time.
  if (hwnd_) return false;
  // Registered once per program; windows of several threads may ask at once.
  static std::mutex lock;
  // Keyed by string, so the same name coming from different WindowClass values matches.
  static std::set<std::string> registered;
  std::unique_lock hold(lock);
  if (!registered.count(windowClass.name)) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = windowClass.style;
    wc.lpfnWndProc = &Window::WindowProc;
    wc.hInstance = module;
    wc.hIcon = windowClass.icon ? LoadIconA(module, windowClass.icon) : nullptr;
    wc.hIconSm = windowClass.smallIcon ? LoadIconA(module, windowClass.smallIcon) : wc.hIcon;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = windowClass.background;
    wc.lpszClassName = windowClass.name;
    // ERROR_CLASS_ALREADY_EXISTS counts as success, so the name is recorded; on any other failure
    // it stays unrecorded and a later call tries again.
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered.insert(windowClass.name);
  }
  // The lock covers only registration: CreateWindowExA sends WM_NCCREATE and WM_CREATE
  // synchronously, and a handler that creates another window on this thread would otherwise block
  // on this non-recursive mutex.
  hold.unlock();
  // For a child window the menu parameter carries the control identifier; a top-level window gets
  // no menu, so id is ignored there.
  HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
  // `this` travels as lpCreateParams for WindowProc to bind at WM_NCCREATE; a WM_CREATE refusal
  // (-1) makes the result null and so false.
  return CreateWindowExA(exStyle, windowClass.name, title, style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent, menuOrId,
                         GetModuleHandleA(nullptr), this) != nullptr;
}

bool Window::Create(const char* className, DWORD style, DWORD exStyle, HWND parent,
                    const RECT& rect, int id, const char* title, bool doubleClicks) {
  // The class style is fixed at its first registration, so a later call with another doubleClicks
  // value for the same name does not change it.
  return Create(WindowClass{className, doubleClicks ? UINT{CS_DBLCLKS} : 0u}, title, style,
                exStyle, parent, rect, id);
}

bool Window::CreateControl(const char* platformClass, DWORD style, DWORD exStyle, HWND parent,
                           const RECT& rect, int id, const char* text) {
  // No creation parameter: the platform class's own procedure handles creation and the object is
  // bound afterwards by Attach, so this object never sees WM_CREATE.
  HWND window = CreateWindowExA(exStyle, platformClass, text, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) return false;
  if (Attach(window)) return true;
  // A window that cannot be subclassed is destroyed rather than left without its object.
  DestroyWindow(window);
  return false;
}

bool Window::Attach(HWND window) {
  if (!window || hwnd_) return false;
  // Bound before the procedure swap, so the first message reaching SubclassProc already finds the
  // object.
  Bind(window);
  previousProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::SubclassProc)));
  // SetWindowLongPtrA returns the old procedure, or null on failure; the binding is then undone.
  if (!previousProc_) {
    Unbind();
    return false;
  }
  return true;
}

void Window::Detach() {
  // Only a subclassed window can be detached; a window of a private class keeps WindowProc as its
  // class procedure.
  if (!hwnd_ || !previousProc_) return;
  SetWindowLongPtrA(hwnd_, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(std::exchange(previousProc_, nullptr)));
  Unbind();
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
  // DestroyWindow runs WM_DESTROY and WM_NCDESTROY through this object's handlers, and
  // WM_NCDESTROY unbinds it.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  // A window destroyed on another path has already unbound itself.
  hwnd_ = nullptr;
}

void Window::OnClicked(HWND control, std::function<void()> action) {
  // One action per control handle; a second call for the same control replaces the first.
  clickActions_[control] = std::move(action);
}

bool Window::OfferKeyBeforeDialog(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const UINT key = static_cast<UINT>(message.wParam);
  // Walks from the key's target up through each child's parent to the first top-level window,
  // skipping windows without an object.
  for (HWND window = message.hwnd; window; window = IsChild(window) ? GetParent(window) : nullptr) {
    Window* object = FromHandle(window);
    if (!object) continue;
    bool swallowed = false;
    // A throwing handler counts as not swallowing, and the walk goes on to the ancestors.
    try {
      swallowed = object->OnKeyBeforeDialog(key, message.hwnd);
    } catch (...) {
      TraceException(message.message);
    }
    if (swallowed) return true;
  }
  return false;
}

LRESULT Window::Default() {
  // Outside Dispatch there is no message to default, so the answer is 0.
  if (!current_ || !hwnd_) return 0;
  // A subclassed control's own procedure supplies the default; a private class falls to
  // DefWindowProcA.
  if (previousProc_)
    return CallWindowProcA(previousProc_, hwnd_, current_->message, current_->wParam,
                           current_->lParam);
  return DefWindowProcA(hwnd_, current_->message, current_->wParam, current_->lParam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // A message sent from inside a handler gets its own frame, and the outer one is restored
  // afterwards, so Default answers for the innermost message.
  const CurrentMessage here{message, wParam, lParam};
  const CurrentMessage* outer = current_;
  current_ = &here;
  LRESULT result = 0;
  try {
    result = HandleMessage(message, wParam, lParam);
  } catch (...) {
    // No exception crosses the window procedure. A window whose creation failed this way
    // is refused; any other message counts as handled.
    TraceException(message);
    // -1 from WM_CREATE makes CreateWindowExA fail.
    result = message == WM_CREATE ? -1 : 0;
  }
  current_ = outer;
  return result;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_NCPAINT:
      OnNonClientPaint(reinterpret_cast<HRGN>(wParam));
      return 0;
    case WM_PRINT:
      OnPrint(reinterpret_cast<HDC>(wParam), static_cast<UINT>(lParam));
      return 0;
    case WM_SHOWWINDOW:
      OnShowWindow(wParam != 0);
      return 0;
    case WM_ERASEBKGND:
      // Nonzero tells the platform the background needs no more erasing.
      return OnEraseBackground(reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_SIZE:
      // Client width and height: an lParam of 0x01E00280 gives 640 by 480.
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
    case WM_RBUTTONDOWN:
      OnRightButtonDown(PointOf(lParam), static_cast<UINT>(wParam));
      return 0;
    case WM_RBUTTONUP:
      OnRightButtonUp(PointOf(lParam), static_cast<UINT>(wParam));
      return 0;
    case WM_CONTEXTMENU:
      OnContextMenu(reinterpret_cast<HWND>(wParam), PointOf(lParam));
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam),
                   PointOf(lParam));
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
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam));
      return 0;
    case WM_GETDLGCODE:
      return OnGetDialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_SETCURSOR:
      // TRUE stops further processing, so the class cursor is not set over the handler's choice.
      return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)) ? TRUE : FALSE;
    case WM_COMMAND:
      return HandleCommand(wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL: {
      const bool vertical = message == WM_VSCROLL;
      HWND bar = reinterpret_cast<HWND>(lParam);
      OnScroll(vertical, LOWORD(wParam), ScrollPosition(vertical, wParam, bar), bar);
      return 0;
    }
    case WM_MEASUREITEM:
      return HandleMeasureItem(static_cast<int>(wParam), *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
      return HandleDrawItem(static_cast<int>(wParam), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      // The control's own object, not the parent, picks the brush; an unbound control or a null
      // brush leaves the default colours.
      if (Window* control = FromHandle(reinterpret_cast<HWND>(lParam)); control && control != this)
        if (HBRUSH brush = control->OnReflectedColour(reinterpret_cast<HDC>(wParam)))
          return reinterpret_cast<LRESULT>(brush);
      return Default();
    case WM_COPYDATA:
      // A WM_COPYDATA without data is not dereferenced and gets the default answer.
      if (!lParam) return Default();
      return OnCopyData(reinterpret_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_DEVICECHANGE:
      OnDeviceChange(wParam);
      // TRUE grants device requests that wait for an answer.
      return TRUE;
    case kWmSessionChange:
      OnSessionChange(wParam);
      return 0;
    default:
      // Messages below WM_USER without a case take default handling directly.
      if (message >= WM_USER) return OnUserMessage(message, wParam, lParam);
      return Default();
  }
}

int Window::ScrollPosition(bool vertical, WPARAM wParam, HWND bar) const {
  const int code = LOWORD(wParam);
  // Only the two thumb codes take the full-width position; any other code passes the high word
  // unchanged.
  if (code != SB_THUMBTRACK && code != SB_THUMBPOSITION) return HIWORD(wParam);
  // The message has room for 16 bits only; the bar itself knows the whole 32-bit position.
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  // A bar control answers SBM_GETSCROLLINFO; a null bar means the window's own standard bar. A
  // thumb dragged to 70000 arrives as 70000 - 65536 = 4464 in the message, and nTrackPos supplies
  // 70000.
  const BOOL known = bar ? static_cast<BOOL>(SendMessageA(bar, SBM_GETSCROLLINFO, 0,
                                                          reinterpret_cast<LPARAM>(&info)))
                         : GetScrollInfo(hwnd_, vertical ? SB_VERT : SB_HORZ, &info);
  return known ? info.nTrackPos : HIWORD(wParam);
}

LRESULT Window::HandleCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  const int code = HIWORD(wParam);
  // The control's own object sees its notification first, and true ends the command there; this
  // window itself is excluded.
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
  // Menu and accelerator commands (null control) and unrouted notifications reach OnCommand with
  // identifier, code and control.
  OnCommand(LOWORD(wParam), code, control);
  return 0;
}

LRESULT Window::HandleMeasureItem(int controlId, MEASUREITEMSTRUCT& item) {
  if (item.CtlType == ODT_MENU) {
    // itemData identifies the menu item; one that FindMenuItem does not know falls to the default.
    if (const OwnerDrawnMenuItem* menuItem = FindMenuItem(item.itemData)) {
      menuItem->Measure(item);
      return TRUE;
    }
    return Default();
  }
  // Measure requests carry no control handle, so the control is found by identifier among this
  // window's children.
  if (Window* control = FromHandle(GetDlgItem(hwnd_, controlId)); control && control != this)
    if (control->OnReflectedMeasureItem(item)) return TRUE;
  return OnMeasureItem(controlId, item) ? TRUE : FALSE;
}

LRESULT Window::HandleDrawItem(int controlId, const DRAWITEMSTRUCT& item) {
  if (item.CtlType == ODT_MENU) {
    if (const OwnerDrawnMenuItem* menuItem = FindMenuItem(item.itemData)) {
      menuItem->Draw(item);
      return TRUE;
    }
    return Default();
  }
  // Draw requests carry the control's handle directly.
  if (Window* control = FromHandle(item.hwndItem); control && control != this)
    if (control->OnReflectedDrawItem(item)) return TRUE;
  return OnDrawItem(controlId, item) ? TRUE : FALSE;
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // Only a window made by Create passes its object here. Messages before WM_NCCREATE, or a
    // window with a null parameter, find no object and get DefWindowProcA.
    if (auto* self = static_cast<Window*>(create->lpCreateParams)) self->Bind(window);
  }
  Window* self = FromHandle(window);
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The object may be gone after this message, so it is unbound first.
    LRESULT result = DefWindowProcA(window, message, wParam, lParam);
    self->Unbind();
    // Runs last, after unbinding, so it may delete or reuse the object.
    self->OnFinalDestroy();
    return result;
  }
  return self->Dispatch(message, wParam, lParam);
}

LRESULT CALLBACK Window::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = FromHandle(window);
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    WNDPROC previous = self->previousProc_;
    // The previous procedure goes back before it handles WM_NCDESTROY itself; it is held in a
    // local because the object is cleared and may be gone after OnFinalDestroy.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    self->Unbind();
    self->previousProc_ = nullptr;
    self->OnFinalDestroy();
    return CallWindowProcA(previous, window, message, wParam, lParam);
  }
  return self->Dispatch(message, wParam, lParam);
}

}  // namespace zuno::winui
