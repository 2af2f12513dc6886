// The keyboard as a window (ZunoKeyboardSim.exe --window), worked with the real pointer:
// what a key press on the window queues is what a client reading the driver's port fetches,
// a profile key lights the new profile, the window's LCD reads what `lcd` prints, hovering
// says what a key does, the cable switch unplugs. Screenshots land in this build folder's
// screenshots/.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/lcd_image.h"
#include "core/loader_packets.h"
#include "core/win32/driver_win32.h"
#include "core/win32/handles.h"
#include "e2e/emulator_process.h"
#include "sim/panel_layout.h"
#include "sim/win32/control_client.h"
#include "tools/win32/screenshot.h"

namespace zuno {
namespace {

using sim::ControlKind;

constexpr COLORREF kAccent = RGB(0x35, 0xA0, 0xDE);

std::string EmulatorSays(const std::string& command) {
  auto answer = sim::SendControlCommand(command);
  return answer && answer->ok ? answer->text
                              : "(refused: " + (answer ? answer->text : "no answer") + ")";
}

// The two LCD lines of the window's own account of what it shows.
std::string WindowLcd() {
  const std::string shown = EmulatorSays("window");
  const std::size_t second = shown.find('\n', shown.find('\n') + 1);
  return second == std::string::npos ? shown : shown.substr(0, second + 1);
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

void SendMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

class SimWindowE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(emulator.Start("--window"));
    ASSERT_TRUE(WaitFor([&] {
      return (window = FindWindowA(nullptr, "Zuno Keyboard")) && IsWindowVisible(window);
    })) << "the keyboard window did not show";
    RECT client{};
    GetClientRect(window, &client);
    percent = client.right * 100 / sim::kPanelWidth;
    ASSERT_GE(percent, 100);
    SetForegroundWindow(window);
    // A client of the driver's port, as the service is, with its semaphore registered.
    semaphore = UniqueHandle(CreateSemaphoreA(nullptr, 0, 100, nullptr));
    ASSERT_TRUE(driver.Open());
    ASSERT_TRUE(driver.RegisterSemaphore(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(semaphore.Get()))));
  }
  void TearDown() override {
    SendMouse(MOUSEEVENTF_LEFTUP);
    driver.Close();
    emulator.Stop();
  }

  // The window point at the middle of a control.
  POINT Centre(ControlKind kind, int index) const {
    const auto position = sim::FindControl(kind, index);
    EXPECT_TRUE(position);
    const sim::PanelRect& r = sim::PanelControls()[position.value_or(0)].rect;
    POINT point{(r.left + r.right) / 2 * percent / 100, (r.top + r.bottom) / 2 * percent / 100};
    ClientToScreen(window, &point);
    return point;
  }
  void PointAt(ControlKind kind, int index) {
    const POINT at = Centre(kind, index);
    SetCursorPos(at.x, at.y);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;  // a move of nothing: the window hears where the pointer is
    SendInput(1, &move, sizeof move);
    Sleep(80);
  }
  void Click(ControlKind kind, int index) {
    PointAt(kind, index);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Sleep(60);
    SendMouse(MOUSEEVENTF_LEFTUP);
    Sleep(60);
  }
  // The event words the client fetches within the time: one per wake-up of its semaphore.
  std::vector<std::uint32_t> Fetch(std::size_t count, DWORD timeoutMs = 3000) {
    std::vector<std::uint32_t> words;
    const DWORD start = GetTickCount();
    while (words.size() < count && GetTickCount() - start < timeoutMs) {
      if (WaitForSingleObject(semaphore.Get(), 50) != WAIT_OBJECT_0) continue;
      std::uint32_t word = 0;
      if (driver.FetchEvent(word)) words.push_back(word);
    }
    return words;
  }
  // Nothing more arrives for a while.
  bool Quiet(DWORD ms) { return WaitForSingleObject(semaphore.Get(), ms) == WAIT_TIMEOUT; }
  COLORREF PixelOf(ControlKind kind, int index, int dy) const {
    const POINT at = Centre(kind, index);
    return tools::ScreenPixel(at.x - 12 * percent / 100, at.y + dy * percent / 100);
  }
  void Screenshot(const char* name) {
    CreateDirectoryA("screenshots", nullptr);
    EXPECT_TRUE(
        tools::SaveWindowScreenshot(window, std::string("screenshots\\keyboard-") + name + ".bmp"))
        << name;
  }
  // The LCD text the service would send: `row1` and `row2` in the first slot of each row.
  bool SendLcd(const char* row1, const char* row2) {
    LcdSlotTable slots = EmptyLcdSlots();
    for (int row = 0; row < 2; ++row) {
      LcdSlotText& slot = slots[row * 3];
      slot.item = 0;
      std::memset(slot.text, ' ', sizeof slot.text);
      const char* text = row == 0 ? row1 : row2;
      std::memcpy(slot.text, text, std::strlen(text));
    }
    LcdImage image{};
    if (!BuildLcdImage(slots, image)) return false;
    std::vector<std::uint8_t> part1{0x01, 0x5B, 0x03, 0}, part2{0x02, 0x5B, 0x03, 0};
    part1.insert(part1.end(), image, image + 64);
    part2.insert(part2.end(), image + 64, image + kLcdImageSize);
    return driver.Send(part1.data(), part1.size()) && driver.Send(part2.data(), part2.size());
  }

  e2e::EmulatorProcess emulator;
  HWND window = nullptr;
  int percent = 100;
  UniqueHandle semaphore;
  win32::Win32Driver driver;
};

// Holding M-1 down with the mouse holds the key: the client fetches its press at once and
// its release only when the button comes up.
TEST_F(SimWindowE2e, AHeldKeyIsPressedUntilTheButtonComesUp) {
  PointAt(ControlKind::kKey, 40);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  EXPECT_EQ(Fetch(1), (std::vector<std::uint32_t>{0x03000029}));
  EXPECT_NE(EmulatorSays("window").find("held M-1\n"), std::string::npos) << EmulatorSays("window");
  EXPECT_TRUE(Quiet(400)) << "no release while the button is held";
  Screenshot("held");
  SendMouse(MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(Fetch(1), (std::vector<std::uint32_t>{0x03000129}));
  EXPECT_NE(EmulatorSays("window").find("held -\n"), std::string::npos);

  // A tap of a key of each row: press and release, in order.
  Click(ControlKind::kKey, 0);
  Click(ControlKind::kKey, 35);
  EXPECT_EQ(Fetch(4), (std::vector<std::uint32_t>{0x03000001, 0x03000101, 0x03000024, 0x03000124}));
}

// A profile key click switches the keyboard's profile: the client hears of it, the window
// lights the new profile key (in the accent blue) and no longer the old one; a layer key and
// a light key likewise.
TEST_F(SimWindowE2e, AProfileKeyLightsTheNewProfile) {
  EXPECT_EQ(PixelOf(ControlKind::kProfile, 0, 0), kAccent) << "profile 1 is lit at the start";
  Click(ControlKind::kProfile, 2);
  EXPECT_EQ(Fetch(1), (std::vector<std::uint32_t>{0x01000003}));
  EXPECT_NE(EmulatorSays("window").find("profile 3 layer 1 "), std::string::npos)
      << EmulatorSays("window");
  EXPECT_NE(EmulatorSays("state").find("CurrentProfile=2"), std::string::npos);
  EXPECT_TRUE(WaitFor([&] { return PixelOf(ControlKind::kProfile, 2, 0) == kAccent; }));
  EXPECT_NE(PixelOf(ControlKind::kProfile, 0, 0), kAccent);

  Click(ControlKind::kLayer, 1);
  Click(ControlKind::kLight, 1);  // logo 3 -> 4
  EXPECT_EQ(Fetch(2), (std::vector<std::uint32_t>{0x02000002, 0x0A000104}));
  EXPECT_NE(EmulatorSays("window").find("profile 3 layer 2 lights 4 3 0 "), std::string::npos);

  // A command typed at the emulator shows on the window too.
  ASSERT_EQ(EmulatorSays("profile 5"), "queued 0x01000005\n");
  EXPECT_TRUE(WaitFor([&] { return PixelOf(ControlKind::kProfile, 4, 0) == kAccent; }));
  EXPECT_NE(PixelOf(ControlKind::kProfile, 2, 0), kAccent);
  Screenshot("profile5");
}

// The LCD on the window reads what `lcd` prints, whether the host's text or a blank in host
// mode 1; hovering a key says what it does now.
TEST_F(SimWindowE2e, TheWindowsLcdReadsWhatTheLcdCommandPrints) {
  ASSERT_TRUE(SendLcd("12:30 Sun 13 Dec", "CPU 12% RAM 40%"));
  EXPECT_TRUE(WaitFor([] { return WindowLcd() == "|12:30 Sun 13 Dec|\n|CPU 12% RAM 40% |\n"; }))
      << WindowLcd();
  EXPECT_EQ(WindowLcd(), EmulatorSays("lcd"));
  ASSERT_EQ(EmulatorSays("record 1 1 Row1-M3"), "queued 0x07000003\n");
  PointAt(ControlKind::kKey, 3);
  EXPECT_TRUE(WaitFor([] {
    return EmulatorSays("window").find("hover Row1 - M3: macro \"Recorded\"") != std::string::npos;
  })) << EmulatorSays("window");
  Sleep(900);  // the tooltip shows after its delay
  Screenshot("lcd-hover");

  ASSERT_EQ(EmulatorSays("hostmode 1"), "queued 0x05000001\n");
  EXPECT_TRUE(WaitFor([] { return WindowLcd() == EmulatorSays("lcd"); }));
  EXPECT_EQ(WindowLcd(), "|                |\n|                |\n");
}

// While the firmware loader takes a new image the LCD shows how many blocks it has taken.
TEST_F(SimWindowE2e, TheLcdShowsTheFirmwareLoadersProgress) {
  auto send = [&](const Packet& packet) { return driver.Send(packet.data(), packet.size()); };
  ASSERT_TRUE(send(BuildLoaderStart()));
  ASSERT_TRUE(send(BuildLoaderSize(64 * 5)));
  ASSERT_TRUE(send(BuildLoaderPrepare()));
  std::uint8_t block[64] = {};
  for (std::uint16_t index = 0; index < 2; ++index) {
    block[0] = static_cast<std::uint8_t>(index + 1);
    ASSERT_TRUE(send(BuildLoaderBlockHeader(index, block[0])));
    ASSERT_TRUE(send(BuildLoaderBlockData(block)));
  }
  EXPECT_TRUE(WaitFor([] { return WindowLcd() == "|FIRMWARE UPDATE |\n|block 2/5       |\n"; }))
      << WindowLcd();
  Screenshot("firmware-update");
}

// The cable switch pulls the keyboard out and plugs it back in: the client hears both, and
// while it is out the keys send nothing.
TEST_F(SimWindowE2e, TheCableSwitchUnplugsAndPlugs) {
  Click(ControlKind::kPlug, 0);
  EXPECT_EQ(Fetch(1), (std::vector<std::uint32_t>{0x70000002}));
  EXPECT_NE(EmulatorSays("state").find("present=0"), std::string::npos);
  Click(ControlKind::kKey, 40);
  EXPECT_TRUE(Quiet(400)) << "an unplugged keyboard sends no keys";
  Screenshot("unplugged");
  Click(ControlKind::kPlug, 0);
  EXPECT_EQ(Fetch(1), (std::vector<std::uint32_t>{0x70000001}));
  EXPECT_NE(EmulatorSays("window").find("plugged 1\n"), std::string::npos);
}

}  // namespace
}  // namespace zuno
