#include "osd/win32/osd_window.h"

#include "core/process_links.h"
#include "core/trace.h"

namespace zuno::osd::win32 {
namespace {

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

OsdWindow::~OsdWindow() {
  if (font_) DeleteObject(font_);
}

bool OsdWindow::Create() {
  HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSEXA mainClass{};
  mainClass.cbSize = sizeof mainClass;
  mainClass.style = CS_HREDRAW | CS_VREDRAW;
  mainClass.lpfnWndProc = &OsdWindow::MainProc;
  mainClass.hInstance = module;
  mainClass.hIcon = LoadIconA(module, MAKEINTRESOURCEA(kMainIconId));
  mainClass.hIconSm = LoadIconA(module, "SMALL");
  mainClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  mainClass.lpszClassName = kOsdWindowTitle;
  if (!RegisterClassExA(&mainClass)) return false;

  WNDCLASSEXA textClass{};
  textClass.cbSize = sizeof textClass;
  textClass.lpfnWndProc = &DefWindowProcA;
  textClass.hInstance = module;
  textClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  textClass.lpszClassName = kTextWindowClass;
  if (!RegisterClassExA(&textClass)) return false;

  // Hidden, topmost and a tool window from its creation on.
  main_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kOsdWindowTitle,
                          kOsdWindowTitle, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, module, this);
  if (!main_) return false;
  ShowWindow(main_, SW_HIDE);
  font_ = CreateFontA(applets::kOsdFontHeight, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, nullptr);
  return true;
}

LRESULT CALLBACK OsdWindow::MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* self = static_cast<OsdWindow*>(create->lpCreateParams);
    self->main_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<OsdWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  try {
    return self->Handle(message, wParam, lParam);
  } catch (...) {
    Trace("ZunoOSD: exception in a message handler\n");
    return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT OsdWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_OSD_SHOW:
      OnShowRequest(wParam, lParam);
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return DefWindowProcA(main_, message, wParam, lParam);
  }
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
  if (effects.createWindow || !text_) CreateTextWindow();
  if (!text_) return;
  if (kind == OsdKind::kProfileLayer) {
    placed_ = applets::OsdFirstPlacement(screenWidth_, screenHeight_, taskbarHeight_);
    SetWindowPos(text_, HWND_TOPMOST, placed_.x, placed_.y, placed_.width, placed_.height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }
  // Setting a running timer again restarts it: a new request of the kind on screen keeps
  // the box for another two seconds.
  SetTimer(main_, effects.paintTimerId, 1, nullptr);
  SetTimer(main_, effects.endTimerId, applets::kOsdShowMs, nullptr);
}

void OsdWindow::CreateTextWindow() {
  screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
  // Made where a box first shows, not over the whole screen: nothing is ever drawn at the
  // full size, and a full-screen popup counts as an application window to a window
  // manager (under Wine without one, destroying it then stalls for two seconds).
  placed_ = applets::OsdFirstPlacement(screenWidth_, screenHeight_, taskbarHeight_);
  text_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, kTextWindowClass, "",
                          WS_POPUP | WS_CLIPSIBLINGS, placed_.x, placed_.y, placed_.width,
                          placed_.height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!text_) return;
  // A layered window without its attributes is never drawn, so the style goes on only
  // when the function is there to set them.
  if (auto setAttributes = FindSetLayeredWindowAttributes()) {
    SetWindowLongPtrA(text_, GWL_EXSTYLE, GetWindowLongPtrA(text_, GWL_EXSTYLE) | WS_EX_LAYERED);
    setAttributes(text_, 0, applets::kOsdAlpha, LWA_ALPHA);
  }
}

void OsdWindow::DestroyTextWindow() {
  if (text_) DestroyWindow(text_);
  text_ = nullptr;
}

void OsdWindow::StopTimers() {
  for (UINT_PTR id : kAllTimers) KillTimer(main_, id);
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
      SetTimer(main_, id, static_cast<UINT>(left), nullptr);
    } else {
      StopTimers();
    }
  } else {
    KillTimer(main_, id);  // a timer of the kind no longer shown
  }
}

void OsdWindow::Paint() {
  if (!text_ || !display_.Visible()) return;
  HDC dc = GetDC(text_);
  if (!dc) return;
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  int textWidth = 0;
  int textHeight = 0;
  for (const std::string& line : display_.Lines()) {
    SIZE size{};
    GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
    if (size.cx > textWidth) textWidth = size.cx;
    textHeight = size.cy;
  }
  const OsdRect box = applets::OsdBoxPlacement(screenWidth_, screenHeight_, taskbarHeight_, textWidth);
  if (!(box == placed_) || !IsWindowVisible(text_)) {
    SetWindowPos(text_, HWND_TOPMOST, box.x, box.y, box.width, box.height,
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
  if (oldFont) SelectObject(dc, oldFont);
  ReleaseDC(text_, dc);
}

void OsdWindow::OnClose() {
  // The box may have left traces on windows below it.
  RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  DestroyWindow(main_);
}

void OsdWindow::OnDestroy() {
  StopTimers();
  DestroyTextWindow();
  SetWindowLongPtrA(main_, GWLP_USERDATA, 0);
  PostQuitMessage(0);
}

}  // namespace zuno::osd::win32
