/*
 * Shows the engine's keyboard state in a window and turns mouse presses and typed keys into
 * control commands. The engine's change watcher posts one coalesced kNoteChanged to this thread.
 * Refresh then reads a new PanelPicture, invalidates only the areas that differ from shown_, and
 * arms a one-shot timer for the next LCD turn. OnPaint draws shown_ into a cached canvas and
 * copies it to the screen. Presses go through pointer_ (mouse) or typed_ (host keys), which return
 * command strings that Run passes to RunControlCommand. Other threads read the window's state
 * through Describe, which the window's own thread answers.
 */
#include "sim/win32/keyboard_window.h"

#include <commctrl.h>

#include <cstdint>
#include <cstdio>

#include "core/process_links.h"
#include "core/trace.h"
#include "sim/control_command.h"
#include "sim/panel_layout.h"
#include "winui/gdi.h"

namespace zuno::sim::win32 {
namespace {

// The engine's note that something may have changed, posted from whichever thread made it.
constexpr UINT kNoteChanged = WM_APP + 1;
// Another thread asks what the window shows: lParam points to the string to fill.
constexpr UINT kDescribe = WM_APP + 2;
// One-shot: OnTimer kills it before Refresh decides whether to arm it again.
constexpr UINT_PTR kLcdTimer = 1;

// Shared by Create and FrameSize, so the client area comes out at exactly the scaled panel size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Logical DPI as a percentage of 96. For example, 144 dpi gives 150; a failed query gives 100.
int ScreenPercent() {
  winui::WindowDC screen(nullptr);
  const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSX);
  return dpi > 0 ? dpi * 100 / 96 : 100;
}

}  // namespace

// The flag is heap-shared so the watcher lambda can hold its own copy and outlive this object
// safely.
KeyboardWindow::KeyboardWindow(KeyboardEngine& engine, bool stripShown)
    : engine_(engine),
      stripShown_(stripShown),
      notePending_(std::make_shared<std::atomic<bool>>(false)) {}

// Clears the watcher even when OnDestroy never ran, so the engine keeps no lambda for this window.
KeyboardWindow::~KeyboardWindow() { engine_.SetChangeWatcher(nullptr); }

// scale_ and painter_ must be set before Create, because FrameSize and OnCreate's tooltips already
// use scale_.
bool KeyboardWindow::Open(int showCommand) {
  scale_ = PanelScale{ScreenPercent()};
  painter_ = std::make_unique<PanelPainter>(scale_);
  const SIZE size = FrameSize();
  const RECT frame{40, 40, 40 + size.cx, 40 + size.cy};
  if (!Create(winui::WindowClass{"ZunoKeyboardWindow"}, kKeyboardWindowTitle, kStyle, 0, nullptr,
              frame))
    return false;
  ShowWindow(hwnd_, showCommand);
  UpdateWindow(hwnd_);
  return true;
}

SIZE KeyboardWindow::FrameSize() const {
  RECT frame{0, 0, scale_(kPanelWidth), scale_(PanelHeight(stripShown_))};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void KeyboardWindow::ShowStrip(bool shown) {
  stripShown_ = shown;
  const SIZE size = FrameSize();
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Refresh();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// The first picture has nothing held or hovered, and Refresh diffs against it. handle_ is stored
// last, so Describe only reaches a window that is fully set up.
bool KeyboardWindow::OnCreate() {
  shown_ = ReadPicture(engine_, -1, -1);
  const HWND window = hwnd_;
  auto pending = notePending_;
  // Captures the handle and the shared flag, not this. exchange(true) makes only the first change
  // since the last handled note post a message.
  engine_.SetChangeWatcher([window, pending] {
    // A window already gone just does not get the note.
    if (!pending->exchange(true)) PostMessageA(window, kNoteChanged, 0, 0);
  });
  AddTooltips();
  Refresh();
  handle_.store(hwnd_);
  return true;
}

// Each control's tool id is its PanelControls position plus one. The text is asked for on hover,
// so it always reflects the current state.
void KeyboardWindow::AddTooltips() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, hwnd_, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  // Without tooltips the text under the keys still says what each does.
  if (!tooltip_) return;
  const auto all = PanelControls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = i + 1;
    tool.rect = scale_.Rect(all[i].rect);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, scale_(420));
}

// Describe is cut off first and the watcher removed. Then the mouse hold and typed keys are
// released through commands, so the engine is not left with keys down. PostQuitMessage ends the
// message loop.
void KeyboardWindow::OnDestroy() {
  handle_.store(nullptr);
  engine_.SetChangeWatcher(nullptr);
  KillTimer(hwnd_, kLcdTimer);
  ReleaseHeld();
  for (const std::string& release : typed_.ReleaseAll()) Run(release);
  if (tooltip_) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  PostQuitMessage(0);
}

LRESULT KeyboardWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_KEYDOWN || message == WM_KEYUP) &&
      OnHostKey(message == WM_KEYDOWN, wParam, lParam))
    return 0;
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom == tooltip_ && header->code == TTN_GETDISPINFOA) {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
      const auto all = PanelControls();
      // idFrom is unsigned, so an id of 0 wraps past the bounds check and gets empty text. The
      // text lives in tipText_ because the tooltip reads the pointer after the handler returns.
      const std::size_t position = header->idFrom - 1;
      tipText_ = position < all.size() ? HoverText(engine_, all[position], shown_.keyboard) : "";
      info->lpszText = tipText_.data();
      return 0;
    }
  }
  return Window::HandleMessage(message, wParam, lParam);
}

// The canvas is rebuilt only when the client size changes, for example after ShowStrip. One
// BitBlt, with background erasing suppressed, avoids flicker.
void KeyboardWindow::OnPaint() {
  winui::PaintDC paint(hwnd_);
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (!canvas_ || canvas_->width() != client.right || canvas_->height() != client.bottom)
    canvas_ = std::make_unique<winui::MemoryCanvas>(paint.Get(), client.right, client.bottom);
  painter_->Paint(canvas_->Get(), shown_);
  BitBlt(paint.Get(), 0, 0, client.right, client.bottom, canvas_->Get(), 0, 0, SRCCOPY);
}

// TME_LEAVE fires once, so tracking is requested again only after OnMouseLeave resets the flag.
void KeyboardWindow::OnMouseMove(POINT point, UINT) {
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
  }
  // Converts client pixels to unscaled panel coordinates, the space ControlAt and pointer_ work
  // in.
  const POINT at = scale_.Face(point);
  const int hovered = ControlAt(at.x, at.y).value_or(-1);
  if (hovered == hovered_) return;
  hovered_ = hovered;
  Refresh();
}

void KeyboardWindow::OnMouseLeave() {
  trackingLeave_ = false;
  if (hovered_ < 0) return;
  hovered_ = -1;
  Refresh();
}

void KeyboardWindow::OnLeftButtonDown(POINT point, UINT) {
  const POINT at = scale_.Face(point);
  // The strip control toggles the strip instead of pressing anything.
  if (const auto control = ControlAt(at.x, at.y);
      control && PanelControls()[*control].kind == ControlKind::kStrip) {
    ShowStrip(!stripShown_);
    return;
  }
  const std::string command = pointer_.Down(at.x, at.y, shown_.keyboard);
  if (command.empty()) return;
  // The release comes to this window wherever the pointer is then.
  SetCapture(hwnd_);
  Run(command);
  Refresh();
}

void KeyboardWindow::OnLeftButtonUp(POINT, UINT) {
  ReleaseHeld();
  if (GetCapture() == hwnd_) ReleaseCapture();
  Refresh();
}

// Capture taken away (another window, a system key) ends the hold like the button would.
void KeyboardWindow::OnCaptureChanged(HWND) {
  ReleaseHeld();
  Refresh();
}

// The scan code sits in bits 16-23 of the key message's lParam. Keys that stand for none of the
// keyboard's keys return false and get default handling.
bool KeyboardWindow::OnHostKey(bool down, WPARAM virtualKey, LPARAM flags) {
  // The service's own synthetic keys reach this window when it has the focus: taken for
  // typing, a macro that types a key standing for its own would press itself again.
  if (static_cast<std::uintptr_t>(GetMessageExtraInfo()) == kServiceInputTag) return false;
  const auto scanCode = static_cast<unsigned>((flags >> 16) & 0xFF);
  const auto key = static_cast<unsigned>(virtualKey);
  if (!KeyForHostKey(scanCode, key)) return false;
  const std::string command =
      down ? typed_.Down(scanCode, key, shown_.keyboard) : typed_.Up(scanCode, key);
  if (!command.empty()) {
    Run(command);
    Refresh();
  }
  // A keyboard key is consumed even when typed_ yields no command.
  return true;
}

// Keys held on the computer's keyboard come up where the window no longer hears them.
void KeyboardWindow::OnKillFocus(HWND) {
  for (const std::string& release : typed_.ReleaseAll()) Run(release);
  Refresh();
}

void KeyboardWindow::ReleaseHeld() {
  const std::string release = pointer_.Up();
  if (!release.empty()) Run(release);
}

// A refused command is only traced; the input handlers carry on regardless.
void KeyboardWindow::Run(const std::string& command) {
  const ControlReply reply = RunControlCommand(engine_, command);
  if (!reply.ok) Trace("ZunoKeyboardSim: " + command + " refused: " + reply.text);
}

void KeyboardWindow::OnTimer(UINT_PTR id) {
  if (id != kLcdTimer) {
    Default();
    return;
  }
  KillTimer(hwnd_, kLcdTimer);
  Refresh();
}

// The flag is cleared before Refresh, so a change that arrives during the refresh posts a fresh
// note instead of being lost.
LRESULT KeyboardWindow::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kNoteChanged) {
    notePending_->store(false);
    Refresh();
    return 0;
  }
  if (message == kDescribe) {
    *reinterpret_cast<std::string*>(lParam) = DescribeHere();
    return 1;
  }
  return Window::OnUserMessage(message, wParam, lParam);
}

// Each changed area is widened by two scaled pixels before it is invalidated.
void KeyboardWindow::Refresh() {
  PanelPicture picture =
      ReadPicture(engine_, pointer_.Held(), hovered_, typed_.DownKeys(), stripShown_);
  for (const PanelRect& area : ChangedAreas(shown_, picture)) {
    RECT rect = scale_.Rect(area);
    InflateRect(&rect, scale_(2), scale_(2));  // a held cap is drawn a pixel lower
    InvalidateRect(hwnd_, &rect, FALSE);
  }
  shown_ = std::move(picture);
  // Wake when an LCD row turns; a row that does not cycle needs no timer at all.
  if (const auto wait = engine_.MsUntilLcdChange(); wait && shown_.keyboard.present)
    SetTimer(hwnd_, kLcdTimer, static_cast<UINT>(*wait + 1), nullptr);
  else
    KillTimer(hwnd_, kLcdTimer);
}

// Blocks the caller for up to 3 s. It gives an empty string when the window is closed, hung or too
// slow, which WindowCommand reports as no window.
std::string KeyboardWindow::Describe() const {
  std::string text;
  DWORD_PTR result = 0;
  const HWND window = handle_.load();
  if (!window || !SendMessageTimeoutA(window, kDescribe, 0, reinterpret_cast<LPARAM>(&text),
                                      SMTO_ABORTIFHUNG, 3000, &result))
    return "";
  return text;
}

// The integer midpoint is taken in panel units, then scaled. For example, left 10 and right 31
// give 20.
POINT KeyboardWindow::ControlCentre(int position) const {
  const PanelRect& r = PanelControls()[static_cast<std::size_t>(position)].rect;
  return POINT{scale_((r.left + r.right) / 2), scale_((r.top + r.bottom) / 2)};
}

std::string KeyboardWindow::DescribeHere() const {
  const Indicators& k = shown_.keyboard;
  const auto all = PanelControls();
  char line[160];
  std::snprintf(line, sizeof line, "profile %d layer %d lights %d %d %d winlock %d plugged %d\n",
                k.profile + 1, k.layer + 1, k.lights[0], k.lights[1], k.lights[2],
                k.windowsKeysLocked ? 0 : 1, k.present ? 1 : 0);
  // shown_.typed is a bitmask over key indices. For example, 0b101 lists the names of controls 0
  // and 2, comma-separated.
  const std::string held = shown_.held >= 0 ? all[shown_.held].name : "-";
  std::string typed;
  for (int key = 0; key < kKeyCount; ++key)
    if ((shown_.typed >> key) & 1) typed += (typed.empty() ? "" : ",") + all[key].name;
  return "|" + shown_.lcd[0] + "|\n|" + shown_.lcd[1] + "|\n" + line + "held " + held + "\ntyped " +
         (typed.empty() ? "-" : typed) + "\nhover " + shown_.hoverText + "\nstrip " +
         (!shown_.stripShown     ? "hidden"
          : shown_.strip.empty() ? "-"
                                 : shown_.strip.front()) +
         "\n";
}

}  // namespace zuno::sim::win32
