#include "osd/win32/osd_window.h"

#include "core/process_links.h"
#include "core/trace.h"

namespace zuno::osd::win32 {
namespace {

// The window icon's resource number; the artwork's build reads it from here.
constexpr int kMainIconId = 101;
constexpr UINT_PTR kAllTimers[] = {3, 5, 7, 8};

using SetLayeredWindowAttributesFunction = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Looked up at run time: systems without layered windows show an opaque box.
SetLayeredWindowAttributesFunction FindSetLayeredWindowAttributes() {
  HMODULE user32 = GetModuleHandleA("User32.DLL");
  if (!user32) user32 = LoadLibraryA("User32.DLL");
  if (!user32) return nullptr;
  return reinterpret_cast<SetLayeredWindowAttributesFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetLayeredWindowAttributes")));
}

}  // namespace

int MeasureTaskbarHeight() {
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  RECT rect;
  if (!taskbar || !GetWindowRect(taskbar, &rect)) return 0;
  return rect.bottom - rect.top;
}

OsdWindow::OsdWindow(std::string directory, int taskbarHeight)
    : directory_(std::move(directory)), taskbarHeight_(taskbarHeight) {}

bool OsdWindow::Create() {
  const winui::WindowClass mainClass{kOsdWindowTitle, CS_HREDRAW | CS_VREDRAW,
                                     MAKEINTRESOURCEA(kMainIconId), "SMALL"};
  // Hidden, topmost and a tool window from its creation on.
  if (!winui::Window::Create(mainClass, kOsdWindowTitle, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                             nullptr, {0, 0, 0, 0}))
    return false;
  ShowWindow(hwnd_, SW_HIDE);
  font_ = winui::Font(CreateFontA(applets::kOsdFontHeight, 0, 0, 0, FW_DONTCARE, FALSE, FALSE,
                                  FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr));
  return true;
}

LRESULT OsdWindow::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != UM_OSD_SHOW) return Default();
  OnShowRequest(wParam, lParam);
  return 0;
}

void OsdWindow::OnShowRequest(WPARAM wParam, LPARAM lParam) {
  const applets::OsdRequest request =
      applets::DecodeOsdShow(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
  switch (request.action) {
    case applets::OsdRequest::Action::kShowProfileLayer:
      Show(OsdKind::kProfileLayer,
           applets::ReadProfileLayerLines(directory_, request.profile, request.layer));
      break;
    case applets::OsdRequest::Action::kShowMacro:
      Show(OsdKind::kMacro, applets::ReadMacroLine(directory_));
      break;
    case applets::OsdRequest::Action::kClose:
      OnClose();
      break;
    case applets::OsdRequest::Action::kIgnore:
      break;
  }
}

void OsdWindow::Show(OsdKind kind, std::vector<std::string> lines) {
  const OsdDisplay::ShowEffects effects = display_.Show(kind, std::move(lines));
  if (effects.destroyWindow) {
    StopTimers();
    DestroyTextWindow();
  }
  if (effects.createWindow || !text_.hwnd()) CreateTextWindow();
  if (!text_.hwnd()) return;
  if (kind == OsdKind::kProfileLayer) {
    placed_ = applets::OsdFirstPlacement(screenWidth_, screenHeight_, taskbarHeight_);
    SetWindowPos(text_.hwnd(), HWND_TOPMOST, placed_.x, placed_.y, placed_.width, placed_.height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }
  // Setting a running timer again restarts it: a new request of the kind on screen keeps
  // the box for another two seconds.
  SetTimer(hwnd_, effects.paintTimerId, 1, nullptr);
  SetTimer(hwnd_, effects.endTimerId, applets::kOsdShowMs, nullptr);
}

void OsdWindow::CreateTextWindow() {
  screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
  // Made where a box first shows, not over the whole screen: nothing is ever drawn at the
  // full size, and a full-screen popup counts as an application window to a window
  // manager (under Wine without one, destroying it then stalls for two seconds).
  placed_ = applets::OsdFirstPlacement(screenWidth_, screenHeight_, taskbarHeight_);
  const RECT rect{placed_.x, placed_.y, placed_.x + placed_.width, placed_.y + placed_.height};
  if (!text_.Create(winui::WindowClass{kTextWindowClass}, "", WS_POPUP | WS_CLIPSIBLINGS,
                    WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, nullptr, rect))
    return;
  // A layered window without its attributes is never drawn, so the style goes on only
  // when the function is there to set them.
  if (auto setAttributes = FindSetLayeredWindowAttributes()) {
    HWND text = text_.hwnd();
    SetWindowLongPtrA(text, GWL_EXSTYLE, GetWindowLongPtrA(text, GWL_EXSTYLE) | WS_EX_LAYERED);
    setAttributes(text, 0, applets::kOsdAlpha, LWA_ALPHA);
  }
}

void OsdWindow::DestroyTextWindow() { text_.Destroy(); }

void OsdWindow::StopTimers() {
  for (UINT_PTR id : kAllTimers) KillTimer(hwnd_, id);
}

void OsdWindow::OnTimer(UINT_PTR id) {
  const OsdKind kind = display_.KindShown();
  if (id == OsdDisplay::PaintTimerId(kind)) {
    Paint();
  } else if (id == OsdDisplay::EndTimerId(kind)) {
    if (display_.OnEndTimer()) {
      StopTimers();
      DestroyTextWindow();
    } else if (display_.Visible()) {
      // The timer came a tick early by the clock: wait out the rest.
      const std::uint64_t now = clock_.NowMs();
      const std::uint64_t left = display_.EndsAtMs() > now ? display_.EndsAtMs() - now : 1;
      SetTimer(hwnd_, id, static_cast<UINT>(left), nullptr);
    } else {
      StopTimers();
    }
  } else {
    KillTimer(hwnd_, id);  // a timer of the kind no longer shown
  }
}

void OsdWindow::Paint() {
  HWND text = text_.hwnd();
  if (!text || !display_.Visible()) return;
  winui::WindowDC windowDc(text);
  HDC dc = windowDc.Get();
  if (!dc) return;
  winui::Selection font(dc, font_.Get());
  int textWidth = 0;
  int textHeight = 0;
  for (const std::string& line : display_.Lines()) {
    SIZE size{};
    GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
    if (size.cx > textWidth) textWidth = size.cx;
    textHeight = size.cy;
  }
  const OsdRect box = applets::OsdBoxPlacement(screenWidth_, screenHeight_, taskbarHeight_, textWidth);
  if (!(box == placed_) || !IsWindowVisible(text)) {
    SetWindowPos(text, HWND_TOPMOST, box.x, box.y, box.width, box.height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    placed_ = box;
  }
  RECT client{0, 0, box.width, box.height};
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(applets::kOsdTextRed, applets::kOsdTextGreen, applets::kOsdTextBlue));
  const auto positions = applets::OsdLinePositions(display_.KindShown(), textHeight);
  const auto& lines = display_.Lines();
  for (std::size_t i = 0; i < lines.size() && i < positions.size(); ++i)
    TextOutA(dc, positions[i].x, positions[i].y, lines[i].c_str(), static_cast<int>(lines[i].size()));
}

void OsdWindow::OnClose() {
  // The box may have left traces on windows below it.
  RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  Destroy();
}

void OsdWindow::OnDestroy() {
  StopTimers();
  DestroyTextWindow();
  PostQuitMessage(0);
}

}  // namespace zuno::osd::win32
