// The toolkit's controls as real windows under Wine: the gallery is created, shown and driven
// with posted mouse and keyboard messages, and the tests look at the controls' state, the
// notifications the gallery received and the pixels on the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin/bitmap_button_model.h"
#include "skin/gallery/gallery_dialog.h"
#include "tools/win32/screenshot.h"
#include "skin/scroll_bar_model.h"
#include "skin/skin_resources.h"
#include "skin/slider_model.h"
#include "skin/spin_box_model.h"
#include "skin/timeline_grid_model.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/hover_help.h"
#include "winui/message_loop.h"

namespace zuno::skin::gallery {
namespace {

using winui::PumpMessages;
using winui::PumpMessagesFor;
using zuno::tools::SaveWindowScreenshot;
using zuno::tools::ScreenPixel;

constexpr const char* kScreenshotDir = "screenshots";

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

RECT RectInParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The pixels on the screen inside a window's client area, as 0x00RRGGBB, top row first.
std::vector<std::uint32_t> ScreenPixels(HWND window, int width, int height) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  winui::WindowDC screen(nullptr);
  winui::Bitmap copy(CreateCompatibleBitmap(screen.Get(), width, height));
  {
    winui::MemoryDC dc(screen.Get());
    winui::Selection selection(dc.Get(), copy.Get());
    BitBlt(dc.Get(), 0, 0, width, height, screen.Get(), origin.x, origin.y, SRCCOPY);
  }
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  GetDIBits(screen.Get(), copy.Get(), 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

std::vector<std::uint32_t> BitmapPixels(int id) {
  winui::Bitmap bitmap = win32::LoadBitmapResource(id);
  const SIZE size = win32::BitmapSize(bitmap.Get());
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * size.cy);
  winui::WindowDC screen(nullptr);
  GetDIBits(screen.Get(), bitmap.Get(), 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS);
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// The system's own input, as a user makes it: the pointer moved to a point of a window,
// buttons pressed, keys struck.
void SendPointerTo(HWND window, int x, int y) {
  POINT p{x, y};
  if (window) ClientToScreen(window, &p);  // without a window the point is on the screen
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((p.x * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = static_cast<LONG>((p.y * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

void SendPointerClick(bool right = false) {
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof inputs[0]);
}

// The same, followed by a while of this thread's messages.
void PointerTo(HWND window, int x, int y) {
  SendPointerTo(window, x, y);
  winui::PumpMessagesFor(150);
}

void PointerClick(bool right = false) {
  SendPointerClick(right);
  winui::PumpMessagesFor(150);
}

void PointerWheel(int notches) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
  SendInput(1, &input, sizeof input);
  winui::PumpMessagesFor(150);
}

void StrikeKeys(std::initializer_list<WORD> keys) {
  for (WORD key : keys) {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[0].ki.wScan = inputs[1].ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof inputs[0]);
    winui::PumpMessagesFor(60);
  }
}

class GalleryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win32::CoolMenu::Install();
    CreateDirectoryA(kScreenshotDir, nullptr);
  }
  static void TearDownTestSuite() { win32::CoolMenu::Uninstall(); }

  void SetUp() override {
    ASSERT_TRUE(gallery.CreateModeless(nullptr));
    ShowWindow(gallery.hwnd(), SW_SHOW);
    SetForegroundWindow(gallery.hwnd());
    SetActiveWindow(gallery.hwnd());
    UpdateWindow(gallery.hwnd());
    winui::PumpMessagesFor(300);
    gallery.notices.clear();
  }

  void Click(HWND window, int x, int y) {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, At(x, y));
    winui::PumpMessagesFor(50);
  }

  std::vector<Notice> NoticesOf(UINT message) const {
    std::vector<Notice> found;
    for (const Notice& n : gallery.notices)
      if (n.message == message) found.push_back(n);
    return found;
  }

  void Screenshot(const char* name) {
    winui::PumpMessagesFor(150);
    EXPECT_TRUE(SaveWindowScreenshot(gallery.hwnd(),
                                     std::string(kScreenshotDir) + "\\gallery-" + name + ".bmp"));
  }

  GalleryDialog gallery;
};

TEST_F(GalleryTest, WindowRegionIsTheMaskShape) {
  winui::Region region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(gallery.hwnd(), region.Get()), ERROR);
  winui::Bitmap mask = win32::LoadBitmapResource(kGalleryMask);
  const SIZE size = win32::BitmapSize(mask.Get());
  ASSERT_EQ(size.cx, 1000);
  ASSERT_EQ(size.cy, 600);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * size.cy);
  winui::WindowDC screen(nullptr);
  ASSERT_EQ(GetDIBits(screen.Get(), mask.Get(), 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS),
            size.cy);
  // Every pixel of the rounded corners, and a coarse grid over the rest.
  int inside = 0, outside = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const bool corner = (x < 16 || x >= size.cx - 16) && (y < 16 || y >= size.cy - 16);
      if (!corner && (x % 23 || y % 17)) continue;
      const bool white = (pixels[y * size.cx + x] & 0xFFFFFF) == 0xFFFFFF;
      ASSERT_EQ(PtInRegion(region.Get(), x, y) != FALSE, !white) << x << "," << y;
      (white ? outside : inside)++;
    }
  EXPECT_GT(outside, 40);  // the corners are cut away
  EXPECT_GT(inside, 1000);
}

TEST_F(GalleryTest, ButtonsTakeTheirBitmapsSizeAtTheSpecPosition) {
  // "BUTTON_OK,20,70,55,28," and "BUTTON_CANCEL,85,70,100,0," (height 0 in its spec string).
  const RECT ok = RectInParent(gallery.ok.hwnd());
  EXPECT_EQ(ok.left, 20);
  EXPECT_EQ(ok.top, 70);
  EXPECT_EQ(ok.right - ok.left, 55);
  EXPECT_EQ(ok.bottom - ok.top, 28);
  const RECT cancel = RectInParent(gallery.cancel.hwnd());
  EXPECT_EQ(cancel.left, 85);
  EXPECT_EQ(cancel.right - cancel.left, 80);
  EXPECT_EQ(cancel.bottom - cancel.top, 28);
  EXPECT_EQ(GetDlgCtrlID(gallery.ok.hwnd()), 0);
  EXPECT_EQ(GetWindowLongA(gallery.ok.hwnd(), GWL_STYLE) & 0x0F, BS_OWNERDRAW);
  EXPECT_EQ(GetWindowLongA(gallery.ok.hwnd(), GWL_STYLE) & WS_TABSTOP, 0);
}

TEST_F(GalleryTest, PushButtonClickIsRoutedByItsHandle) {
  Click(gallery.ok.hwnd(), 10, 10);
  ASSERT_EQ(gallery.clicks.size(), 1u);
  EXPECT_EQ(gallery.clicks[0], gallery.ok.hwnd());
  EXPECT_FALSE(gallery.ok.checked());
}

TEST_F(GalleryTest, ToggleButtonFlipsOnceAndSendsOneCommandPerClick) {
  HWND check = gallery.delayCheck.hwnd();
  // Hovered, a check box still shows its plain face: it never shows the over image.
  PostMessageA(check, WM_MOUSEMOVE, 0, At(5, 5));
  winui::PumpMessagesFor(50);
  ASSERT_TRUE(gallery.delayCheck.hover());
  EXPECT_EQ(ScreenPixels(check, 16, 16), BitmapPixels(kBmpCheckNormal));
  Click(check, 5, 5);
  EXPECT_TRUE(gallery.delayCheck.checked());
  EXPECT_EQ(std::count(gallery.clicks.begin(), gallery.clicks.end(), check), 1);
  winui::PumpMessagesFor(50);
  EXPECT_EQ(ScreenPixels(check, 16, 16), BitmapPixels(kBmpCheckChecked));
  Click(check, 5, 5);
  EXPECT_FALSE(gallery.delayCheck.checked());
  EXPECT_EQ(std::count(gallery.clicks.begin(), gallery.clicks.end(), check), 2);
}

TEST_F(GalleryTest, RadioGroupIsKeptByItsOwner) {
  Click(gallery.fastRadio.hwnd(), 10, 10);
  EXPECT_TRUE(gallery.fastRadio.checked());
  EXPECT_FALSE(gallery.slowRadio.checked());
}

TEST_F(GalleryTest, MovingFromOneButtonOntoAnotherPostsLeaveThenEnter) {
  HWND ok = gallery.ok.hwnd();
  HWND cancel = gallery.cancel.hwnd();
  PostMessageA(ok, WM_MOUSEMOVE, 0, At(10, 10));
  winui::PumpMessagesFor(50);
  EXPECT_TRUE(gallery.ok.hover());
  EXPECT_EQ(GetCapture(), ok);
  Screenshot("hovered");
  // The capture brings the next move to the first button, with the pointer over the second.
  POINT overCancel{10, 10};
  MapWindowPoints(cancel, ok, &overCancel, 1);
  PostMessageA(ok, WM_MOUSEMOVE, 0, At(overCancel.x, overCancel.y));
  PostMessageA(cancel, WM_MOUSEMOVE, 0, At(10, 10));
  winui::PumpMessagesFor(50);

  const auto hovers = NoticesOf(UM_CONTROL_HOVER);
  ASSERT_EQ(hovers.size(), 3u);
  EXPECT_EQ(hovers[0].wParam, 1u);
  EXPECT_EQ(hovers[1].wParam, 0u);
  EXPECT_EQ(hovers[2].wParam, 1u);
  EXPECT_FALSE(gallery.ok.hover());
  EXPECT_TRUE(gallery.cancel.hover());
  EXPECT_EQ(gallery.help.text(), "Leave the dialog without changes");
  EXPECT_EQ(gallery.helpBar.text(), "Leave the dialog without changes");
  EXPECT_EQ(NoticesOf(UM_QUICK_HELP).size(), 3u);
  ReleaseCapture();
}

TEST_F(GalleryTest, DraggingOutOfAPressedButtonKeepsTheCapture) {
  HWND ok = gallery.ok.hwnd();
  PostMessageA(ok, WM_MOUSEMOVE, 0, At(10, 10));
  PostMessageA(ok, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  winui::PumpMessagesFor(50);
  Screenshot("pressed");
  POINT outside{10, 10};
  MapWindowPoints(gallery.profileLabel.hwnd(), ok, &outside, 1);
  PostMessageA(ok, WM_MOUSEMOVE, MK_LBUTTON, At(outside.x, outside.y));
  winui::PumpMessagesFor(50);
  EXPECT_FALSE(gallery.ok.hover());
  EXPECT_EQ(GetCapture(), ok);
  PostMessageA(ok, WM_LBUTTONUP, 0, At(outside.x, outside.y));
  winui::PumpMessagesFor(50);
  EXPECT_TRUE(gallery.clicks.empty());  // released outside: no click
}

TEST_F(GalleryTest, DraggingTheThumbPostsValuesAndSnapsOnRelease) {
  // Logo slider: range 0 to 5, track 200 wide, thumb 12 wide: 188 pixels of travel.
  HWND thumb = gallery.logoSlider.thumb().hwnd();
  // The thumb is cut to its picture: the colour of its top-left pixel lies outside.
  winui::Region shape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(thumb, shape.Get()), ERROR);
  EXPECT_FALSE(PtInRegion(shape.Get(), 0, 0));
  EXPECT_TRUE(PtInRegion(shape.Get(), 6, 10));
  PostMessageA(thumb, WM_LBUTTONDOWN, MK_LBUTTON, At(6, 10));
  PostMessageA(thumb, WM_MOUSEMOVE, MK_LBUTTON, At(6 + 94, 10));
  winui::PumpMessagesFor(50);
  // The thumb moved to 94: 94 × 5 / 188 = 2 while dragging.
  EXPECT_EQ(RectInParent(thumb).left, 94);
  PostMessageA(thumb, WM_LBUTTONUP, 0, At(6, 10));
  winui::PumpMessagesFor(50);
  const auto changes = NoticesOf(UM_SLIDER_CHANGED);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].wParam, 2u);
  EXPECT_EQ(changes[0].lParam, kLogoSliderId);
  // 2.5 on release; snap rounds it to 3 and the thumb jumps to 188 × 3 / 5 = 112.
  EXPECT_EQ(changes[1].wParam, 3u);
  EXPECT_EQ(gallery.logoSlider.value(), 3);
  EXPECT_EQ(RectInParent(thumb).left, 112);
  EXPECT_NE(GetCapture(), thumb);
}

TEST_F(GalleryTest, ClickingTheTrackSetsTheValueThere) {
  struct Case {
    win32::CclickHSlider* slider;
    int x;
    int expected;
    int id;
  };
  // Three quarters of the logo track: 3.75, snapped to 4. The saving slider does not snap:
  // 198 × 100 / 264 + 50 = 125.
  const Case cases[] = {{&gallery.logoSlider, 150, 4, kLogoSliderId},
                        {&gallery.savingSlider, 198, 125, kSavingSliderId}};
  for (const Case& c : cases) {
    gallery.notices.clear();
    PostMessageA(c.slider->hwnd(), WM_LBUTTONUP, 0, At(c.x, 22));
    winui::PumpMessagesFor(50);
    const auto changes = NoticesOf(UM_SLIDER_CHANGED);
    ASSERT_EQ(changes.size(), 1u) << c.x;
    EXPECT_EQ(static_cast<int>(changes[0].wParam), c.expected);
    EXPECT_EQ(changes[0].lParam, c.id);
    EXPECT_EQ(c.slider->value(), c.expected);
  }
  // The gallery shows the saving slider's value in its box, in tenths.
  EXPECT_EQ(winui::WindowText(gallery.savingBox.edit().hwnd()), "12,5");
}

TEST_F(GalleryTest, NumericEditKeepsOnlyNumberCharacters) {
  HWND edit = gallery.numberEdit.hwnd();
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("12a3"));
  winui::PumpMessages();
  EXPECT_EQ(winui::WindowText(edit), "123");
  SetFocus(edit);
  // A letter key is swallowed before it types anything; a digit passes.
  for (UINT key : {UINT{'A'}, UINT{'4'}}) {
    const LPARAM lParam = 1 | (MapVirtualKeyA(key, MAPVK_VK_TO_VSC) << 16);
    PostMessageA(edit, WM_KEYDOWN, key, lParam);
    winui::PumpMessagesFor(30);
  }
  EXPECT_EQ(winui::WindowText(edit), "1234");
  // Releasing Enter tells the parent.
  PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
  winui::PumpMessagesFor(30);
  const auto enters = NoticesOf(UM_EDIT_ENTER);
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(enters[0].wParam, 13u);
  // Losing the focus posts the registered message.
  SetFocus(gallery.nameEdit.hwnd());
  winui::PumpMessagesFor(30);
  EXPECT_EQ(NoticesOf(win32::BitmapEdit::KillFocusMessage()).size(), 1u);
}

TEST_F(GalleryTest, SpinBoxEnterTakesWholeUnitsOrTenths) {
  struct Case {
    const char* typed;
    int value;
    const char* shown;
  };
  const Case cases[] = {{"5", 50, "5,0"}, {"7,5", 75, "7,5"}, {"12", 120, "12,0"}};
  HWND edit = gallery.savingBox.edit().hwnd();
  for (const Case& c : cases) {
    gallery.notices.clear();
    SetWindowTextA(edit, c.typed);
    PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
    winui::PumpMessagesFor(50);
    EXPECT_EQ(gallery.savingBox.value(), c.value) << c.typed;
    EXPECT_EQ(winui::WindowText(edit), c.shown) << c.typed;
    const auto changes = NoticesOf(UM_SPIN_CHANGED);
    ASSERT_EQ(changes.size(), 1u) << c.typed;
    EXPECT_EQ(static_cast<int>(changes[0].wParam), c.value);
    EXPECT_EQ(changes[0].lParam, kSavingBoxId);
  }
  // The slider follows the box.
  EXPECT_EQ(gallery.savingSlider.value(), 120);
}

TEST_F(GalleryTest, SpinBoxButtonsStepAndStopAtTheEnds) {
  gallery.savingBox.SetValue(149);
  for (int press = 0; press < 2; ++press) Click(gallery.savingBox.upButton().hwnd(), 3, 3);
  const auto ups = NoticesOf(UM_SPIN_CHANGED);
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[0].wParam, 150u);
  EXPECT_EQ(ups[1].wParam, 150u);  // at the maximum the maximum is posted again
  EXPECT_EQ(winui::WindowText(gallery.savingBox.edit().hwnd()), "15,0");
  gallery.notices.clear();
  gallery.savingBox.SetValue(50);
  Click(gallery.savingBox.downButton().hwnd(), 3, 3);
  const auto downs = NoticesOf(UM_SPIN_CHANGED);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].wParam, 50u);
}

// The menu runs its own modal loop: a timer inside it looks at the menu window, takes the
// screenshot and chooses the second item with the keyboard.
struct MenuProbe {
  HWND menuWindow = nullptr;
  bool handled = false;
  bool hooked = false;
  COLORREF corner = CLR_INVALID;
  COLORREF inner = CLR_INVALID;
  GalleryDialog* gallery = nullptr;
};
MenuProbe probe;

void CALLBACK ProbeMenu(HWND owner, UINT, UINT_PTR id, DWORD) {
  KillTimer(owner, id);
  probe.menuWindow = FindWindowA("#32768", nullptr);
  if (probe.menuWindow) {
    probe.hooked = win32::CoolMenu::Hooked();
    probe.handled = win32::CoolMenu::Handles(probe.menuWindow) &&
                    GetPropA(probe.menuWindow, win32::CoolMenu::kOldProcProperty) != nullptr;
    RECT r;
    GetWindowRect(probe.menuWindow, &r);
    probe.corner = ScreenPixel(r.left, r.top);
    probe.inner = ScreenPixel(r.left + 1, r.top + 5);
    SaveWindowScreenshot(probe.gallery->hwnd(),
                         std::string(kScreenshotDir) + "\\gallery-menu-dialog.bmp");
    SaveWindowScreenshot(probe.menuWindow, std::string(kScreenshotDir) + "\\gallery-menu.bmp");
  }
  for (UINT key : {UINT{VK_DOWN}, UINT{VK_DOWN}, UINT{VK_RETURN}})
    PostMessageA(probe.menuWindow ? probe.menuWindow : owner, WM_KEYDOWN, key, 1);
}

TEST_F(GalleryTest, SkinMenuOpensWithTheBorderAndReturnsTheChosenCommand) {
  probe = MenuProbe{};
  probe.gallery = &gallery;
  EXPECT_FALSE(win32::CoolMenu::Hooked()) << "the hook taxes every message: menus only";
  SetTimer(gallery.hwnd(), 77, 400, &ProbeMenu);
  const unsigned chosen = gallery.OpenMenu();
  ASSERT_NE(probe.menuWindow, nullptr);
  EXPECT_TRUE(probe.hooked);
  EXPECT_TRUE(probe.handled);
  EXPECT_FALSE(win32::CoolMenu::Hooked());
  EXPECT_EQ(probe.corner, COLORREF{0xDEA035});
  EXPECT_EQ(probe.inner, COLORREF{0x000000});
  EXPECT_EQ(chosen, kMenuSecond);
  EXPECT_EQ(gallery.menu.ItemText(chosen), "CPU Load");
  // Once the menu is gone its window is no longer handled.
  winui::PumpMessagesFor(100);
  EXPECT_FALSE(win32::CoolMenu::Handles(probe.menuWindow));
}

// Every popup menu window of the thread, in the order the window list gives.
std::vector<HWND> MenuWindows() {
  std::vector<HWND> found;
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr))
    if (IsWindowVisible(w)) found.push_back(w);
  return found;
}

struct SubmenuProbe {
  int stage = 0;
  std::size_t menusOpen = 0;
  bool allHandled = false;
  COLORREF corners[2] = {CLR_INVALID, CLR_INVALID};
};
SubmenuProbe subprobe;

void CALLBACK ProbeSubmenu(HWND owner, UINT, UINT_PTR id, DWORD) {
  const std::vector<HWND> menus = MenuWindows();
  if (subprobe.stage++ == 0) {
    // Up from nothing selects the last item, "More"; Right opens its submenu.
    for (HWND m : menus)
      for (UINT key : {UINT{VK_UP}, UINT{VK_RIGHT}}) PostMessageA(m, WM_KEYDOWN, key, 1);
    return;
  }
  KillTimer(owner, id);
  subprobe.menusOpen = menus.size();
  subprobe.allHandled = !menus.empty();
  for (std::size_t i = 0; i < menus.size(); ++i) {
    subprobe.allHandled = subprobe.allHandled && win32::CoolMenu::Handles(menus[i]);
    RECT r;
    GetWindowRect(menus[i], &r);
    if (i < 2) subprobe.corners[i] = ScreenPixel(r.right - 1, r.bottom - 1);
  }
  for (HWND m : menus) PostMessageA(m, WM_KEYDOWN, VK_RETURN, 1);
}

TEST_F(GalleryTest, SubmenuWindowsGetTheBorderToo) {
  subprobe = SubmenuProbe{};
  SetTimer(gallery.hwnd(), 79, 400, &ProbeSubmenu);
  const unsigned chosen = gallery.OpenMenu();
  EXPECT_EQ(subprobe.menusOpen, 2u);
  EXPECT_TRUE(subprobe.allHandled);
  EXPECT_EQ(subprobe.corners[0], COLORREF{0xDEA035});
  EXPECT_EQ(subprobe.corners[1], COLORREF{0xDEA035});
  EXPECT_EQ(chosen, kMenuNested);
}

// The caption clicks that reach the windows, seen as the thread retrieves its messages. They
// are recorded and then dropped: without a real button held the window system's move would
// wait for a release that never comes.
std::vector<MSG> captionClicks;
LRESULT CALLBACK RecordCaptionClicks(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_NCLBUTTONDOWN) {
    captionClicks.push_back(*msg);
    msg->message = WM_NULL;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(GalleryTest, DraggingTheFaceMovesTheWindowAndAPageMovesItsMainWindow) {
  captionClicks.clear();
  InstalledHook hook(
      SetWindowsHookExA(WH_GETMESSAGE, &RecordCaptionClicks, nullptr, GetCurrentThreadId()));
  ASSERT_TRUE(hook);
  ASSERT_TRUE(IsWindowVisible(gallery.page.hwnd()));
  struct Case {
    HWND clicked;
    POINT at;
  };
  const Case cases[] = {{gallery.page.hwnd(), {30, 40}}, {gallery.hwnd(), {700, 520}}};
  for (const Case& c : cases) {
    captionClicks.clear();
    PostMessageA(c.clicked, WM_LBUTTONDOWN, MK_LBUTTON, At(c.at.x, c.at.y));
    PostMessageA(c.clicked, WM_LBUTTONUP, 0, At(c.at.x, c.at.y));
    winui::PumpMessagesFor(100);
    ASSERT_EQ(captionClicks.size(), 1u);
    EXPECT_EQ(captionClicks[0].hwnd, gallery.hwnd());  // never the page itself
    EXPECT_EQ(captionClicks[0].wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(captionClicks[0].lParam, At(c.at.x, c.at.y));
  }
}

// Inside the modal dialog's loop a timer looks at the dialog and presses one of its buttons.
enum class Press { kOk, kClose, kCancel };
struct ModalProbe {
  GalleryDialog* gallery = nullptr;
  Press press = Press::kOk;
  bool shaped = false;
  SIZE size{};
  POINT centreOffset{};
  bool screenshot = false;
};
ModalProbe modal;

void CALLBACK ProbeMessage(HWND owner, UINT, UINT_PTR id, DWORD) {
  KillTimer(owner, id);
  MessageDialog& dialog = modal.gallery->message;
  if (!dialog.hwnd()) return;
  RECT r;
  GetWindowRect(dialog.hwnd(), &r);
  modal.size = {r.right - r.left, r.bottom - r.top};
  RECT o;
  GetWindowRect(owner, &o);
  modal.centreOffset = {(r.left + r.right) / 2 - (o.left + o.right) / 2,
                        (r.top + r.bottom) / 2 - (o.top + o.bottom) / 2};
  winui::Region region(CreateRectRgn(0, 0, 0, 0));
  modal.shaped = GetWindowRgn(dialog.hwnd(), region.Get()) != ERROR &&
                 !PtInRegion(region.Get(), 0, 0) && PtInRegion(region.Get(), 8, 8) &&
                 PtInRegion(region.Get(), 150, 100) && !PtInRegion(region.Get(), 302, 199);
  if (modal.screenshot)
    SaveWindowScreenshot(dialog.hwnd(), std::string(kScreenshotDir) + "\\gallery-message.bmp");
  HWND button = modal.press == Press::kOk      ? dialog.ok.hwnd()
                : modal.press == Press::kClose ? dialog.close.hwnd()
                                               : dialog.cancel.hwnd();
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  PostMessageA(button, WM_LBUTTONUP, 0, At(5, 5));
}

TEST_F(GalleryTest, ModalMessageDialogIsShapedCentredAndEndsByItsButtons) {
  struct Case {
    Press press;
    INT_PTR result;
  };
  // The close button acts exactly like Cancel.
  const Case cases[] = {{Press::kOk, IDOK}, {Press::kClose, IDCANCEL}, {Press::kCancel, IDCANCEL}};
  for (const Case& c : cases) {
    modal = ModalProbe{&gallery, c.press, false, {}, {}, c.press == Press::kOk};
    SetTimer(gallery.hwnd(), 78, 300, &ProbeMessage);
    EXPECT_EQ(gallery.OpenMessage(), c.result);
    EXPECT_EQ(modal.size.cx, 303);
    EXPECT_EQ(modal.size.cy, 200);
    EXPECT_TRUE(modal.shaped);
    EXPECT_LE(std::abs(modal.centreOffset.x), 1);
    EXPECT_LE(std::abs(modal.centreOffset.y), 1);
    EXPECT_EQ(gallery.message.hwnd(), nullptr);  // gone, and ready to run again
  }
}

TEST_F(GalleryTest, HoldingTheDownArrowRepeatsAfterADelay) {
  HWND bar = gallery.scrollBar.hwnd();
  RECT client;
  GetClientRect(bar, &client);
  PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(10, client.bottom - 5));
  winui::PumpMessagesFor(1300);
  PostMessageA(bar, WM_LBUTTONUP, 0, At(10, client.bottom - 5));
  winui::PumpMessagesFor(50);
  const auto scrolls = NoticesOf(WM_VSCROLL);
  ASSERT_GE(scrolls.size(), 5u);
  for (const Notice& n : scrolls) EXPECT_EQ(LOWORD(n.wParam), SB_LINEDOWN);
  // A timer is never early, but a busy machine may deliver it late: the delay has a floor,
  // and the repeats are judged by their mean interval (a late tick is followed by a short
  // gap when the timer catches up).
  const DWORD firstDelay = scrolls[1].time - scrolls[0].time;
  EXPECT_GE(firstDelay, 450u);
  EXPECT_LE(firstDelay, 900u);
  const DWORD repeating = scrolls.back().time - scrolls[1].time;
  const DWORD meanGap = repeating / static_cast<DWORD>(scrolls.size() - 2);
  EXPECT_GE(meanGap, 80u);
  EXPECT_LE(meanGap, 200u);
  // Released: no more notifications.
  const std::size_t count = scrolls.size();
  winui::PumpMessagesFor(300);
  EXPECT_EQ(NoticesOf(WM_VSCROLL).size(), count);
  EXPECT_EQ(gallery.scrollBar.model().position(), static_cast<int>(count));
}

TEST_F(GalleryTest, DraggingTheThumbOfTheScrollBarTracksAndEndsWithThePosition) {
  HWND bar = gallery.scrollBar.hwnd();
  const ScrollBarModel& m = gallery.scrollBar.model();
  const int thumbMiddle = m.PartRect(kScrollThumb).top + 5;
  PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(10, thumbMiddle));
  PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, At(10, thumbMiddle + 1000));
  PostMessageA(bar, WM_LBUTTONUP, 0, At(10, thumbMiddle + 1000));
  winui::PumpMessagesFor(50);
  const auto scrolls = NoticesOf(WM_VSCROLL);
  ASSERT_EQ(scrolls.size(), 2u);
  EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_THUMBTRACK);
  // Beyond the end the track position stops at maximum − minimum − page + 1 = 81.
  EXPECT_EQ(HIWORD(scrolls[0].wParam), 81);
  EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_THUMBPOSITION);
  EXPECT_EQ(HIWORD(scrolls[1].wParam), 81);
  EXPECT_EQ(m.position(), 81);
}

TEST_F(GalleryTest, DraggingABarStartPostsTheEdgeAndUpdatesTheTime) {
  // Row 3 holds 1500..3000 ms: drawn from x 190 to 380 at span 3000.
  win32::TimelineRowBar& row = gallery.grid.rowBar(3);
  EXPECT_EQ(row.model().startX(), 190);
  EXPECT_EQ(row.model().endX(), 380);
  PostMessageA(row.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(190, 5));
  PostMessageA(row.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, At(100, 5));
  PostMessageA(row.hwnd(), WM_LBUTTONUP, 0, At(100, 5));
  winui::PumpMessagesFor(50);
  EXPECT_EQ(row.model().startX(), 100);
  // 100 × 3000 / 380 = 789 ms.
  EXPECT_EQ(gallery.grid.model().bars()[2].start, 789);
  EXPECT_EQ(gallery.grid.model().bars()[2].end, 3000);
  EXPECT_NE(GetCapture(), row.hwnd());
}

TEST_F(GalleryTest, HeaderClicksSelectRowsAndClearBeyondTheCount) {
  Click(gallery.grid.rowHeader(2).hwnd(), 10, 5);
  EXPECT_EQ(gallery.grid.model().selected(), 1);
  EXPECT_TRUE(gallery.grid.rowHeader(2).highlighted());
  EXPECT_EQ(gallery.grid.rowHeader(2).text(), "0x05");
  EXPECT_TRUE(gallery.grid.rowHeader(4).placeholder());  // no key chosen yet
  Click(gallery.grid.rowHeader(10).hwnd(), 10, 5);
  EXPECT_EQ(gallery.grid.model().selected(), -1);
  EXPECT_FALSE(gallery.grid.rowHeader(2).highlighted());
}

TEST_F(GalleryTest, TheGridScrollsInTimeByItsScrollBar) {
  Click(gallery.zoomInButton.hwnd(), 10, 5);  // span 1500 of the 3000 ms the bars cover
  HWND bar = gallery.grid.horizontalBar().hwnd();
  RECT client;
  GetClientRect(bar, &client);
  // One press of the right arrow moves the view by the line step of span 1500: 40 ms.
  Click(bar, client.right - 5, 10);
  EXPECT_EQ(gallery.grid.model().offset(), 40);
  EXPECT_EQ(gallery.grid.horizontalBar().model().position(), 40);
  EXPECT_EQ(gallery.grid.model().TimeLabels()[0], 40);
  // Row 3 (1500..3000 ms) now starts at (1500 − 40) × 380 / 1500 = 369 and runs out of view.
  EXPECT_EQ(gallery.grid.rowBar(3).model().startX(), 369);
  EXPECT_EQ(gallery.grid.rowBar(3).model().endX(), 380);
  EXPECT_FALSE(gallery.grid.rowBar(3).model().EndHandle().has_value());
}

TEST_F(GalleryTest, ZoomButtonsChangeTheSpan) {
  Click(gallery.zoomInButton.hwnd(), 10, 5);
  EXPECT_EQ(gallery.grid.model().span(), 1500);
  Click(gallery.zoomInButton.hwnd(), 10, 5);
  EXPECT_EQ(gallery.grid.model().span(), 750);
  Click(gallery.zoomOutButton.hwnd(), 10, 5);
  EXPECT_EQ(gallery.grid.model().span(), 1500);
}

TEST_F(GalleryTest, StateImageShowsItsPicturesInStateOrder) {
  // Pictures given: unchecked box, hovered box, checked box. State 1 shows the third,
  // state 2 the second, state 0 the first.
  const int expected[] = {kBmpCheckChecked, kBmpCheckOver, kBmpCheckNormal};
  for (int id : expected) {
    Click(gallery.stateButton.hwnd(), 10, 5);
    winui::PumpMessagesFor(50);
    EXPECT_EQ(ScreenPixels(gallery.stateImage.hwnd(), 16, 16), BitmapPixels(id))
        << "state " << gallery.stateImage.state();
  }
}

TEST_F(GalleryTest, HoveringLabelsAndTracksFeedsTheHelpBarOnceEach) {
  struct Case {
    HWND window;
    const char* help;
  };
  const Case cases[] = {{gallery.profileLabel.hwnd(), "Profile assigned to profile slot #1"},
                        {gallery.logoSlider.hwnd(), "Adjust logo brightness"}};
  for (const Case& c : cases) {
    gallery.notices.clear();
    PostMessageA(c.window, WM_MOUSEMOVE, 0, At(3, 3));
    PostMessageA(c.window, WM_MOUSEMOVE, 0, At(4, 3));
    winui::PumpMessagesFor(50);
    EXPECT_EQ(gallery.help.text(), c.help);
    EXPECT_EQ(gallery.helpBar.text(), c.help);
    // Only a change of the text is announced.
    EXPECT_EQ(NoticesOf(UM_QUICK_HELP).size(), 1u) << c.help;
  }
}

TEST_F(GalleryTest, ScrollBarArrowLightsUnderThePointer) {
  HWND bar = gallery.scrollBar.hwnd();
  // The pointer is really there: the bar asks to hear when it leaves.
  auto pointAt = [bar](int x, int y) {
    POINT p{x, y};
    ClientToScreen(bar, &p);
    SetCursorPos(p.x, p.y);
    PostMessageA(bar, WM_MOUSEMOVE, 0, At(x, y));
  };
  pointAt(10, 10);
  winui::PumpMessagesFor(50);
  EXPECT_EQ(gallery.scrollBar.model().hotPart(), kScrollArrowBack);
  EXPECT_EQ(ScreenPixels(bar, 20, 20), BitmapPixels(kBmpScrollUpHover));
  pointAt(10, 100);
  winui::PumpMessagesFor(50);
  EXPECT_NE(gallery.scrollBar.model().hotPart(), kScrollArrowBack);
  EXPECT_EQ(ScreenPixels(bar, 20, 20), BitmapPixels(kBmpScrollUpNormal));
}

// The same hover and click through the system's own pointer input rather than posted
// messages: the pointer moves over OK, on to Cancel, then clicks the toggle button.
TEST_F(GalleryTest, RealPointerInputHoversAndClicks) {
  PointerTo(gallery.ok.hwnd(), 10, 10);
  EXPECT_TRUE(gallery.ok.hover());
  PointerTo(gallery.cancel.hwnd(), 10, 10);
  EXPECT_FALSE(gallery.ok.hover());
  EXPECT_TRUE(gallery.cancel.hover());
  std::vector<WPARAM> hovers;
  for (const Notice& n : NoticesOf(UM_CONTROL_HOVER)) hovers.push_back(n.wParam);
  EXPECT_EQ(hovers, (std::vector<WPARAM>{1, 0, 1}));
  EXPECT_EQ(gallery.helpBar.text(), "Leave the dialog without changes");

  const bool before = gallery.delayCheck.checked();
  PointerTo(gallery.delayCheck.hwnd(), 5, 5);
  PointerClick();
  EXPECT_NE(gallery.delayCheck.checked(), before);
  EXPECT_EQ(std::count(gallery.clicks.begin(), gallery.clicks.end(), gallery.delayCheck.hwnd()), 1);
  PointerTo(gallery.hwnd(), 1, 1);
  ReleaseCapture();
}

// Keys reach the dialog's and the controls' filters before the dialog manager acts on them:
// the number edit lets only number keys in (Tab, Up and Down do not move the focus or the
// text), and Escape and Enter never close the gallery.
TEST_F(GalleryTest, RealKeysPassTheFiltersBeforeTheDialogManager) {
  HWND edit = gallery.numberEdit.hwnd();
  SetWindowTextA(edit, "");
  PointerTo(edit, 5, 5);
  PointerClick();
  ASSERT_EQ(GetFocus(), edit);
  StrikeKeys({'A', '7', VK_TAB, VK_UP, VK_DOWN, VK_OEM_COMMA, '5'});
  EXPECT_EQ(winui::WindowText(edit), "7,5");
  EXPECT_EQ(GetFocus(), edit);

  // The name edit filters nothing: a letter goes in, and Tab leaves it.
  HWND name = gallery.nameEdit.hwnd();
  SetFocus(name);
  SendMessageA(name, EM_SETSEL, 0, -1);
  StrikeKeys({'B'});
  EXPECT_EQ(winui::WindowText(name), "b");

  gallery.notices.clear();
  StrikeKeys({VK_ESCAPE, VK_RETURN});
  EXPECT_TRUE(IsWindowVisible(gallery.hwnd()));
  std::vector<WPARAM> swallowed;
  for (const Notice& n : NoticesOf(WM_KEYDOWN)) swallowed.push_back(n.wParam);
  EXPECT_EQ(swallowed, (std::vector<WPARAM>{VK_ESCAPE, VK_RETURN}));

  // Enter still reaches a spin box's edit: its release takes the typed value.
  HWND spinEdit = gallery.savingBox.edit().hwnd();
  SetFocus(spinEdit);
  SetWindowTextA(spinEdit, "9");
  StrikeKeys({VK_RETURN});
  EXPECT_EQ(gallery.savingBox.value(), 90);
}

// The popup menu chosen with the pointer: the command arrives as a command message. The
// input is sent from a timer inside the menu's own loop, which must handle it: nothing here
// may take messages from that loop. Should the click miss, the menu is closed after a while.
void CALLBACK EndMenuAfterAWhile(HWND owner, UINT, UINT_PTR id, DWORD) {
  KillTimer(owner, id);
  EndMenu();
}

void CALLBACK ClickSecondMenuItem(HWND owner, UINT, UINT_PTR id, DWORD) {
  KillTimer(owner, id);
  SetTimer(owner, id + 1, 3000, &EndMenuAfterAWhile);
  auto* gallery = static_cast<GalleryDialog*>(winui::Window::FromHandle(owner));
  RECT item{};
  if (!gallery || !GetMenuItemRect(nullptr, gallery->menu.handle(), 1, &item)) return;
  SendPointerTo(nullptr, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendPointerClick();
}

TEST_F(GalleryTest, RealPointerChoosesFromThePopupMenu) {
  SetTimer(gallery.hwnd(), 78, 400, &ClickSecondMenuItem);
  const unsigned chosen = gallery.OpenMenu();
  EXPECT_EQ(chosen, kMenuSecond);
  winui::PumpMessagesFor(100);
  const auto commands = NoticesOf(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, kMenuSecond);
  EXPECT_EQ(gallery.lastMenuCommand, kMenuSecond);
  KillTimer(gallery.hwnd(), 79);
  // The item appended as identifier 0 with no text is a separator, not a command.
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfoA(gallery.menu.handle(), 4, TRUE, &info));
  EXPECT_TRUE(info.fType & MFT_SEPARATOR);
}

// An owner-drawn list box: its items are measured by the dialog by the list's identifier
// (asked while the list is still being made), and the list's own right-button, context
// menu, wheel and character messages reach its handlers.
TEST_F(GalleryTest, OwnerDrawnListIsMeasuredByIdentifierAndHearsPointerAndKeys) {
  HWND list = gallery.list.hwnd();
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), kListItemHeight);
  // The dialog drew the first item: white text on black.
  const auto pixels = ScreenPixels(list, 100, kListItemHeight);
  EXPECT_EQ(pixels[0], 0x000000u);
  EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), 0);

  PointerTo(list, 20, 20);
  PointerClick(/*right=*/true);
  EXPECT_EQ(NoticesOf(WM_RBUTTONDOWN).size(), 1u);
  EXPECT_EQ(NoticesOf(WM_CONTEXTMENU).size(), 1u);
  SetFocus(list);
  PointerWheel(-1);
  const auto wheels = NoticesOf(WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_EQ(wheels[0].lParam, -1);
  StrikeKeys({'B'});
  const auto characters = NoticesOf(WM_CHAR);
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0].wParam, static_cast<WPARAM>('b'));
}

// The dialog's variable text is drawn over its face, in the same off-screen paint.
TEST_F(GalleryTest, TextIsPaintedOverTheFace) {
  constexpr int kLeft = 600, kTop = 12, kWidth = 350, kHeight = 18;
  auto area = [&](const std::vector<std::uint32_t>& whole, int wholeWidth) {
    std::vector<std::uint32_t> part;
    for (int y = kTop; y < kTop + kHeight; ++y)
      for (int x = kLeft; x < kLeft + kWidth; ++x) part.push_back(whole[static_cast<std::size_t>(y) * wholeWidth + x]);
    return part;
  };
  const auto face = area(BitmapPixels(kGalleryFace), 1000);
  gallery.faceText = "";
  InvalidateRect(gallery.hwnd(), nullptr, FALSE);
  winui::PumpMessagesFor(100);
  EXPECT_EQ(area(ScreenPixels(gallery.hwnd(), 1000, 40), 1000), face);
  gallery.faceText = "Firmware 1.07";
  InvalidateRect(gallery.hwnd(), nullptr, FALSE);
  winui::PumpMessagesFor(100);
  const auto drawn = area(ScreenPixels(gallery.hwnd(), 1000, 40), 1000);
  EXPECT_NE(drawn, face);
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0x44BFFFu), 0);  // the highlight colour
}

// Scroll positions travel as 32-bit values: the time line scrolls past 65,535 ms.
TEST_F(GalleryTest, TheTimelineThumbWorksPastSixteenBits) {
  const TimelineBar bars[] = {{0x04, 0, 400}, {0x05, 99000, 100000}};
  gallery.grid.SetBars(bars);
  HWND bar = gallery.grid.horizontalBar().hwnd();
  const ScrollBarModel& m = gallery.grid.horizontalBar().model();
  const int thumbMiddle = m.PartRect(kScrollThumb).left + 3;
  PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(thumbMiddle, 10));
  PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, At(thumbMiddle + 2000, 10));
  PostMessageA(bar, WM_LBUTTONUP, 0, At(thumbMiddle + 2000, 10));
  winui::PumpMessagesFor(100);
  EXPECT_GT(gallery.grid.model().offset(), 65535);
  EXPECT_EQ(gallery.grid.model().offset(), m.position());
}

// A dialog object that goes while its window is open takes the window with it, safely:
// the window is unbound before the object goes.
TEST_F(GalleryTest, AWindowGoesWithItsObject) {
  HWND window = nullptr;
  {
    MessageDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(gallery.hwnd()));
    window = dialog.hwnd();
    ASSERT_TRUE(IsWindow(window));
  }
  winui::PumpMessagesFor(50);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(winui::Window::FromHandle(window), nullptr);
}

TEST_F(GalleryTest, ScreenshotsOfTheNormalAndDisabledFaces) {
  Screenshot("normal");
  // The edits paint in their own colours: white on black for the number, the default dark
  // grey on white for the name.
  const auto number = ScreenPixels(gallery.numberEdit.hwnd(), 120, 16);
  const auto name = ScreenPixels(gallery.nameEdit.hwnd(), 200, 16);
  EXPECT_EQ(number[15 * 120 + 119], 0x000000u);
  EXPECT_EQ(name[15 * 200 + 199], 0xFFFFFFu);
  // The disabled check box shows its disabled image although it is checked.
  EXPECT_FALSE(IsWindowEnabled(gallery.disabledCheck.hwnd()));
  EXPECT_TRUE(gallery.disabledCheck.checked());
  EXPECT_EQ(ScreenPixels(gallery.disabledCheck.hwnd(), 16, 16), BitmapPixels(kBmpCheckDisabled));
  // A disabled push button shows its disabled image, not the over image.
  EXPECT_EQ(ScreenPixels(gallery.disabledOk.hwnd(), 55, 28), BitmapPixels(kBmpOkNormal));
  for (win32::BitmapButton* button : {&gallery.ok, &gallery.cancel, &gallery.yes, &gallery.no,
                                      &gallery.browse, &gallery.delayCheck, &gallery.ctrlCheck})
    EnableWindow(button->hwnd(), FALSE);
  // A checked push button shows its down image, but its disabled image once disabled.
  EXPECT_EQ(ScreenPixels(gallery.slowRadio.hwnd(), 20, 20), BitmapPixels(kBmpRadioChecked));
  EnableWindow(gallery.slowRadio.hwnd(), FALSE);
  Screenshot("disabled");
  EXPECT_EQ(ScreenPixels(gallery.slowRadio.hwnd(), 20, 20), BitmapPixels(kBmpRadioNormal));
  EXPECT_EQ(ScreenPixels(gallery.browse.hwnd(), 25, 20), BitmapPixels(kBmpBrowseDisabled));
  EXPECT_EQ(ScreenPixels(gallery.ctrlCheck.hwnd(), 16, 16), BitmapPixels(kBmpCheckDisabled));
}

}  // namespace
}  // namespace zuno::skin::gallery
