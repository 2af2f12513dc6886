// ZunoOSD.exe under Xvfb: its box found by its window class, its place above the taskbar,
// its size from the names in the profile files and [MacroOSD], its two seconds, and the
// pixels on the screen (kept as bitmaps in the build tree).
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "e2e/applet_observers.h"
#include "e2e/emulator_process.h"
#include "e2e/installation.h"
#include "winui/gdi.h"

namespace zuno {
namespace {

using e2e::PumpFor;
using e2e::PumpUntil;

// The box's fixed height in pixels; both the two-line profile box and the one-line macro box are
// checked against it.
constexpr int kBoxHeight = 56;

// Null means no box window exists, which the tests use to tell a destroyed box from a hidden one.
HWND TextBox() { return FindWindowA("ZunoOSDTEXT", nullptr); }

// With no taskbar window, or a failed GetWindowRect, this gives 0, so the expected bottom edge
// becomes the full screen height.
int TaskbarHeight() {
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  RECT rect;
  return taskbar && GetWindowRect(taskbar, &rect) ? rect.bottom - rect.top : 0;
}

// The widest line in the box's font: height 25, default face, weight and character set.
int TextWidth(const std::vector<std::string>& lines) {
  winui::WindowDC screenDc(nullptr);
  HDC screen = screenDc.Get();
  winui::Font font(CreateFontA(25, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, nullptr));
  winui::Selection selection(screen, font.Get());
  // Each line is measured on its own, so the result is the longest line's extent, not the sum of
  // all lines; an empty list gives 0.
  int widest = 0;
  for (const std::string& line : lines) {
    SIZE size{};
    GetTextExtentPoint32A(screen, line.c_str(), static_cast<int>(line.size()), &size);
    widest = std::max<int>(widest, size.cx);
  }
  return widest;
}

// A pixel never counts as both text and dark, because text needs blue above 110 and dark needs
// every channel below 40.
struct Pixels {
  int text = 0;  // the light blue of the text, whatever shows through
  int dark = 0;  // the black of the box
  int total = 0;
};

// Copies the screen under `rect`, saves it as a bitmap file beside this program and counts
// its text and background pixels.
Pixels Screenshot(const RECT& rect, const std::string& name) {
  // A positive height makes a bottom-up bitmap, the row order a bitmap file expects; the counting
  // loop visits every pixel, so row order does not affect the counts.
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  // At 32 bits per pixel each row is exactly width * 4 bytes with no padding, so the loop and the
  // file sizes can use width * height * 4.
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // Makes sure the BitBlt has reached the section's memory before `bits` is read.
  GdiFlush();
  Pixels pixels;
  const auto* data = static_cast<const std::uint8_t*>(bits);
  for (int i = 0; i < width * height; ++i) {
    // Bytes come in blue, green, red, unused order. For example, r 60, g 170, b 230 counts as
    // text: 230 > 110, 230 > 60 + 50 and 170 > 60.
    const int b = data[i * 4], g = data[i * 4 + 1], r = data[i * 4 + 2];
    ++pixels.total;
    if (b > 110 && b > r + 50 && g > r) ++pixels.text;
    if (r < 40 && g < 40 && b < 40) ++pixels.dark;
  }
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string file(path);
  // Keeps the directory with its trailing backslash. If the path has no backslash, npos + 1 wraps
  // to 0 and the bare name is used.
  file = file.substr(0, file.find_last_of('\\') + 1) + name;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  // Pixel data starts after the 14-byte file header and the 40-byte info header, at offset 54. A
  // 300 by 56 box then gives a bfSize of 54 + 67,200 = 67,254.
  header.bfOffBits = sizeof header + sizeof info.bmiHeader;
  header.bfSize = header.bfOffBits + width * height * 4;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), width * height * 4);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

class OsdE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names are written before the program starts. ShowProfile(1, 2) later expects "Profile 2
    // : Gaming" and "Layer 3 : Raid night", so index 1 reads file 1 and both numbers are shown one
    // higher.
    IniFile profile(ProfileFilePath(install.Directory(), 1));
    profile.WriteString("Setting", "ProFileName", "Gaming");
    profile.WriteString("Layer2", "LayerName", "Raid night");
    IniFile config(ConfigIniPath(install.Directory()));
    config.WriteString("MacroOSD", "SetName", "Set");
    config.WriteString("MacroOSD", "KeyName", "M-1");
    config.WriteString("MacroOSD", "SubName", "Hello world");
    osd = install.Start("ZunoOSD.exe");
    // The lambda captures nothing, so the window is looked up again once it is known to exist.
    ASSERT_TRUE(PumpUntil([] { return FindWindowA(nullptr, kOsdWindowTitle) != nullptr; }));
    main = FindWindowA(nullptr, kOsdWindowTitle);
  }
  void TearDown() override { e2e::CloseProgramWindow(kOsdWindowTitle); }

  void ShowProfile(int profile, int layer) {
    PostMessageA(main, UM_OSD_SHOW, kOsdShowProfileLayer, OsdProfileLayerParam(profile, layer));
  }
  // Waits until the box has been fitted to `width` and returns its rectangle.
  bool WaitForBox(int width, RECT& rect) {
    // Requiring the exact width keeps a box still sized for an earlier request from matching. On a
    // timeout, `rect` holds the last size read, which the failure message prints.
    return PumpUntil([&] {
      HWND box = TextBox();
      return box && IsWindowVisible(box) && GetWindowRect(box, &rect) && rect.right - rect.left == width;
    }, 5000);
  }
  // A zero timeout makes this a poll that never blocks.
  bool Ended() { return WaitForSingleObject(osd.Get(), 0) == WAIT_OBJECT_0; }

  e2e::Installation install;
  UniqueHandle osd;
  HWND main = nullptr;
};

TEST_F(OsdE2e, TheProfileBoxSitsAboveTheTaskbarForTwoSecondsAfterTheLastRequest) {
  // Before any request the main window stays hidden and no box exists.
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_TRUE(GetWindowLongPtrA(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongPtrA(main, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(TextBox(), nullptr) << "no box before a request";

  // Measured first: a program's first use of a font takes Wine a few seconds.
  const int width = TextWidth({"Profile 2 : Gaming", "Layer 3 : Raid night"}) + 60;
  ShowProfile(1, 2);
  RECT rect{};
  ASSERT_TRUE(WaitForBox(width, rect)) << rect.right - rect.left << " wide, wanted " << width;
  // The two-second timing is measured from when the box appears, not from when the message was
  // posted.
  const DWORD first = GetTickCount();
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN) - TaskbarHeight());
  EXPECT_EQ(rect.bottom - rect.top, kBoxHeight);

  HWND box = TextBox();
  const LONG_PTR style = GetWindowLongPtrA(box, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_EX_TOPMOST);
  EXPECT_TRUE(style & WS_EX_TOOLWINDOW) << "no taskbar button";
  ASSERT_TRUE(style & WS_EX_LAYERED);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(box, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 175);
  EXPECT_TRUE(flags & LWA_ALPHA);
  EXPECT_NE(GetForegroundWindow(), box) << "the box never takes the focus";

  PumpFor(150);
  const Pixels pixels = Screenshot(rect, "osd_profile_box.bmp");
  EXPECT_GT(pixels.text, 100) << "two lines of light-blue text";
  EXPECT_GT(pixels.dark, pixels.total / 2) << "on a black box";

  // A second request one second later keeps the box until two seconds after it.
  PumpUntil([&] { return GetTickCount() - first >= 1000; });
  ShowProfile(1, 2);
  const DWORD second = GetTickCount();
  PumpUntil([&] { return GetTickCount() - second >= 1500; });
  EXPECT_TRUE(TextBox() && IsWindowVisible(TextBox())) << "still shown 2.5 s after the first request";
  ASSERT_TRUE(PumpUntil([] { return TextBox() == nullptr; }, 5000));
  const DWORD shown = GetTickCount() - second;
  // The range allows for time lost while pumping messages on both sides of the two seconds.
  EXPECT_GE(shown, 1800u);
  EXPECT_LE(shown, 3000u);
  // IsWindow false means the box was destroyed, not merely hidden.
  EXPECT_FALSE(IsWindow(box));

  // Missing names show the numbers alone.
  const int bare = TextWidth({"Profile 4 : ", "Layer 1 : "}) + 60;
  // No profile file was written for index 3 and no layer name for index 0, so both names come out
  // empty.
  ShowProfile(3, 0);
  EXPECT_TRUE(WaitForBox(bare, rect));
}

TEST_F(OsdE2e, AMacroRequestReplacesTheProfileBoxAtOnce) {
  const int profileWidth = TextWidth({"Profile 2 : Gaming", "Layer 3 : Raid night"}) + 60;
  // Only KeyName and SubName make up the expected line; SetName does not appear in it.
  const int macroWidth = TextWidth({"M-1: Hello world"}) + 60;
  const int bareWidth = TextWidth({"Profile 1 : ", "Layer 1 : "}) + 60;
  ShowProfile(1, 2);
  RECT rect{};
  ASSERT_TRUE(WaitForBox(profileWidth, rect));
  HWND profileBox = TextBox();

  PostMessageA(main, UM_OSD_SHOW, kOsdShowMacro, 0);
  const DWORD asked = GetTickCount();
  ASSERT_TRUE(WaitForBox(macroWidth, rect));
  // One second is well under the profile box's two seconds, so the replacement cannot be the old
  // box timing out.
  EXPECT_LT(GetTickCount() - asked, 1000u) << "at once";
  EXPECT_FALSE(IsWindow(profileBox)) << "the profile box went at once";
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.bottom - rect.top, kBoxHeight);
  PumpFor(150);
  const Pixels pixels = Screenshot(rect, "osd_macro_box.bmp");
  // The threshold is lower than the profile box's 100 because only one line of text is drawn.
  EXPECT_GT(pixels.text, 50);
  EXPECT_GT(pixels.dark, pixels.total / 2);

  // A profile request now replaces the macro box the same way.
  HWND macroBox = TextBox();
  // Index 0 has no profile file, so the bare width applies.
  ShowProfile(0, 0);
  ASSERT_TRUE(WaitForBox(bareWidth, rect));
  EXPECT_FALSE(IsWindow(macroBox));
}

TEST_F(OsdE2e, OneCopyRunsAndItEndsOnCloseOrOnRequest30) {
  UniqueHandle second = install.Start("ZunoOSD.exe");
  ASSERT_TRUE(second);
  // The second copy exits by itself with code 1 while the first keeps running.
  ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(second.Get(), 0) == WAIT_OBJECT_0; }));
  DWORD exitCode = 0;
  GetExitCodeProcess(second.Get(), &exitCode);
  EXPECT_EQ(exitCode, 1u);
  EXPECT_FALSE(Ended());

  PostMessageA(main, UM_OSD_SHOW, kOsdClose, 0);
  EXPECT_TRUE(PumpUntil([&] { return Ended(); }, 5000)) << "wParam 30 ends the program";

  // The first copy has ended, so a new one is started and its main window is found again.
  osd = install.Start("ZunoOSD.exe");
  ASSERT_TRUE(PumpUntil([] { return FindWindowA(nullptr, kOsdWindowTitle) != nullptr; }));
  main = FindWindowA(nullptr, kOsdWindowTitle);
  ShowProfile(0, 0);
  // A box is shown first, so the final check also proves that WM_CLOSE removes it.
  ASSERT_TRUE(PumpUntil([] { return TextBox() != nullptr; }));
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return Ended(); }, 5000)) << "WM_CLOSE ends the program";
  EXPECT_EQ(TextBox(), nullptr);
}

}  // namespace
}  // namespace zuno
