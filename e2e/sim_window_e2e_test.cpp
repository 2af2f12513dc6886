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
#include "core/process_links.h"
#include "core/win32/driver_win32.h"
#include "core/win32/handles.h"
#include "e2e/emulator_process.h"
#include "e2e/keyboard_window_pointer.h"
#include "sim/panel_layout.h"
#include "sim/win32/control_client.h"

namespace zuno {
namespace {

using e2e::WindowLcd;
using sim::ControlKind;

constexpr COLORREF kAccent = RGB(0x35, 0xA0, 0xDE);

std::string EmulatorSays(const std::string& command) {
  auto answer = sim::SendControlCommand(command);
  return answer && answer->ok ? answer->text
                              : "(refused: " + (answer ? answer->text : "no answer") + ")";
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

// A key of the computer's keyboard, as its driver would report it, or as the service sends
// its own with its mark.
void SendKey(WORD virtualKey, WORD scanCode, DWORD flags, ULONG_PTR extraInfo = 0) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = scanCode;
  input.ki.dwFlags = flags;
  input.ki.dwExtraInfo = extraInfo;
  SendInput(1, &input, sizeof input);
}

class SimWindowE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(emulator.Start("--window"));
    ASSERT_TRUE(pointer.Find()) << "the keyboard window did not show";
    window = pointer.window();
    percent = pointer.percent();
    // A client of the driver's port, as the service is, with its semaphore registered.
    semaphore = UniqueHandle(CreateSemaphoreA(nullptr, 0, 100, nullptr));
    ASSERT_TRUE(driver.Open());
    ASSERT_TRUE(driver.RegisterSemaphore(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(semaphore.Get()))));
  }
  void TearDown() override {
    pointer.Release();
    driver.Close();
    emulator.Stop();
  }

  void PointAt(ControlKind kind, int index) { pointer.PointAt(kind, index); }
  void Click(ControlKind kind, int index) { pointer.Click(kind, index); }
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
    return pointer.PixelOf(kind, index, dy);
  }
  void Screenshot(const char* name) { EXPECT_TRUE(pointer.Screenshot(name)) << name; }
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
  e2e::KeyboardWindowPointer pointer;
  HWND window = nullptr;
  int percent = 100;
  UniqueHandle semaphore;
  win32::Win32Driver driver;
};

// Holding M-1 down with the mouse holds the key: the client fetches its press at once and
// its release only when the button comes up.
TEST_F(SimWindowE2e, AHeldKeyIsPressedUntilTheButtonComesUp) {
  PointAt(ControlKind::kKey, 40);
  pointer.Press();
  EXPECT_EQ(Fetch(1), (std::vector<std::uint32_t>{0x03000029}));
  EXPECT_NE(EmulatorSays("window").find("held M-1\n"), std::string::npos) << EmulatorSays("window");
  EXPECT_TRUE(Quiet(400)) << "no release while the button is held";
  Screenshot("held");
  pointer.Release();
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
    return EmulatorSays("window").find("hover Row1 - M3 [4]: macro \"Recorded\"") !=
           std::string::npos;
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

// While the window has the focus the computer's keyboard types the keyboard's keys by
// position: "1" held down is Row1 - M0 held, however often the computer repeats it, and F1 is
// M-1. Keys that carry the service's mark type nothing, so a macro cannot press itself. The
// strip shows the newest event first.
TEST_F(SimWindowE2e, TheComputersKeyboardTypesTheKeyboardsKeys) {
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }));
  SendKey('1', 0x02, 0);
  EXPECT_EQ(Fetch(1), (std::vector<std::uint32_t>{0x03000001}));
  SendKey('1', 0x02, 0);  // the computer repeating the held key
  EXPECT_TRUE(Quiet(300)) << "a held key is one press";
  EXPECT_TRUE(WaitFor([] {
    return EmulatorSays("window").find("typed Row1 - M0\n") != std::string::npos;
  })) << EmulatorSays("window");
  Screenshot("typed");
  SendKey('1', 0x02, KEYEVENTF_KEYUP);
  EXPECT_EQ(Fetch(1), (std::vector<std::uint32_t>{0x03000101}));

  SendKey(VK_F1, 0x3B, 0);
  SendKey(VK_F1, 0x3B, KEYEVENTF_KEYUP);
  EXPECT_EQ(Fetch(2), (std::vector<std::uint32_t>{0x03000029, 0x03000129}));
  EXPECT_TRUE(WaitFor([] {
    return EmulatorSays("window").find("strip ") != std::string::npos &&
           EmulatorSays("window").find("event key up M-1\n") != std::string::npos;
  })) << EmulatorSays("window");

  SendKey('1', 0x02, 0, kServiceInputTag);
  SendKey('1', 0x02, KEYEVENTF_KEYUP, kServiceInputTag);
  EXPECT_TRUE(Quiet(500)) << "the service's own keys type nothing";
  SendKey('Q', 0x10, 0);
  SendKey('Q', 0x10, KEYEVENTF_KEYUP);
  EXPECT_EQ(Fetch(2), (std::vector<std::uint32_t>{0x03000013, 0x03000113}));
}

// The Packets switch hides the strip (the window gets shorter) and shows it again.
TEST_F(SimWindowE2e, ThePacketsSwitchHidesAndShowsTheStrip) {
  RECT shown{};
  GetClientRect(window, &shown);
  EXPECT_EQ(shown.bottom, sim::PanelHeight(true) * percent / 100);
  Click(ControlKind::kStrip, 0);
  EXPECT_TRUE(
      WaitFor([] { return EmulatorSays("window").find("strip hidden\n") != std::string::npos; }));
  RECT hidden{};
  GetClientRect(window, &hidden);
  EXPECT_EQ(hidden.bottom, sim::kPanelHeight * percent / 100);
  EXPECT_TRUE(Quiet(300)) << "the switch is the window's own: the keyboard sends nothing";
  Click(ControlKind::kStrip, 0);
  EXPECT_TRUE(
      WaitFor([] { return EmulatorSays("window").find("strip hidden") == std::string::npos; }));
  GetClientRect(window, &shown);
  EXPECT_EQ(shown.bottom, sim::PanelHeight(true) * percent / 100);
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
