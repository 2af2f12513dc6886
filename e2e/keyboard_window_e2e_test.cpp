// The suite tried on the keyboard window: ZunoMonitor.exe on ZunoKeyboardSim.exe --window,
// the window worked with the real pointer as someone trying the suite without the hardware
// would. Screenshots land in this build folder's screenshots/.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "e2e/keyboard_window_pointer.h"
#include "e2e/service_harness.h"
#include "option/settings/main_window_layout.h"
#include "skin/skin_colours.h"
#include "tools/win32/input_recorder.h"

namespace zuno {
namespace {

using e2e::EmulatorSays;
using e2e::WaitFor;
using e2e::WindowLcd;
using sim::ControlKind;

class KeyboardWindowE2e : public ::testing::Test, public e2e::ServiceHarness {
 protected:
  // The service's periodic LCD send comes fifty times sooner.
  static void SetUpTestSuite() { SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50"); }
  void SetUp() override {
    ASSERT_TRUE(StartEmulator("--window"));
    ASSERT_TRUE(pointer.Find()) << "the keyboard window did not show";
  }
  void TearDown() override {
    pointer.Release();
    StopAll();
  }

  e2e::KeyboardWindowPointer pointer;
};

// The keys the service typed, as a low-level hook sees them.
std::vector<std::pair<DWORD, bool>> KeysTyped(tools::InputRecorder& recorder) {
  std::vector<std::pair<DWORD, bool>> keys;
  for (const tools::RecordedInput& input : recorder.Events())
    if (!input.mouse) keys.emplace_back(input.virtualKey, input.up);
  return keys;
}

// A click on Row1 - M13, the calculator key of a fresh keyboard: the service carries out its
// function as synthetic input that a low-level hook sees.
TEST_F(KeyboardWindowE2e, AClickOnAKeyIsCarriedOutByTheService) {
  ASSERT_TRUE(StartServiceOnKeyboard());
  tools::InputRecorder recorder;
  pointer.Click(ControlKind::kKey, 13);
  EXPECT_TRUE(WaitFor([&] { return KeysTyped(recorder).size() >= 2; }, 5000));
  Sleep(300);
  EXPECT_EQ(KeysTyped(recorder),
            (std::vector<std::pair<DWORD, bool>>{{0xB7, false}, {0xB7, true}}));
}

// A click on profile key 3: the service follows (its files say profile 3), and the window lights
// the new profile key.
TEST_F(KeyboardWindowE2e, AProfileKeyClickIsFollowedByTheService) {
  ASSERT_TRUE(StartServiceOnKeyboard());
  pointer.Click(ControlKind::kProfile, 2);
  EXPECT_TRUE(WaitFor([&] { return Setting("CurrentProfile") == 2; })) << Setting("CurrentProfile");
  EXPECT_TRUE(
      WaitFor([&] { return pointer.PixelOf(ControlKind::kProfile, 2, 0) == skin::kAccentColour; }));
  EXPECT_NE(pointer.PixelOf(ControlKind::kProfile, 0, 0), skin::kAccentColour);
}

// ZunoOption open beside the keyboard window follows a click on profile key 3: the layer
// buttons of profile 3 become the ones that can be pressed.
TEST_F(KeyboardWindowE2e, ZunoOptionFollowsAProfileKeyClick) {
  ASSERT_TRUE(StartServiceOnKeyboard());
  UniqueHandle option = install.Start("ZunoOption.exe");
  ASSERT_TRUE(option);
  HWND window = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (window = FindWindowA(nullptr, kOptionWindowTitle)) != nullptr &&
           IsWindowVisible(window);
  }));
  auto layerButtonOf = [&](int slot) {
    const POINT middle{option::kLayerX[slot][0] + option::kLayerWidth / 2,
                       option::kLayerY + option::kLayerHeight / 2};
    return ChildWindowFromPointEx(window, middle, CWP_ALL);
  };
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(layerButtonOf(0)) != 0; }));
  EXPECT_FALSE(IsWindowEnabled(layerButtonOf(2)));
  pointer.Click(ControlKind::kProfile, 2);
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(layerButtonOf(2)) != 0; }))
      << "ZunoOption did not follow the keyboard";
  EXPECT_FALSE(IsWindowEnabled(layerButtonOf(0)));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(option.Get(), 10000), WAIT_OBJECT_0);
}

// The cable switch pulled: the service reports the keyboard gone; plugged back in, it has it
// again.
TEST_F(KeyboardWindowE2e, TheCableSwitchTakesTheKeyboardAwayFromTheServiceAndBack) {
  ASSERT_TRUE(StartServiceOnKeyboard());
  pointer.Click(ControlKind::kPlug, 0);
  EXPECT_TRUE(WaitFor([&] { return Setting("Device") == 0; }))
      << "the service still has the keyboard";
  pointer.Click(ControlKind::kPlug, 0);
  EXPECT_TRUE(WaitFor([&] { return Setting("Device") == 1; }))
      << "the service did not take it back";
}

// With the clock and CPU applets running, the window's LCD reads what `lcd` prints: the
// applets' rows, as the service sends them.
TEST_F(KeyboardWindowE2e, TheWindowsLcdShowsTheAppletsRows) {
  IniFile config(ConfigIniPath(install.Directory()));
  // Row 1 shows the clock (item 0), row 2 the CPU load (item 1); the other slots nothing.
  const std::uint8_t items[kLcdSlotCount] = {0, 0xFF, 0xFF, 1, 0xFF, 0xFF};
  for (int slot = 0; slot < kLcdSlotCount; ++slot) {
    const LcdItemPair pair{static_cast<std::uint8_t>(slot), items[slot]};
    config.WriteStruct("LCDInfoSetting", ("LCD" + std::to_string(slot)).c_str(), &pair,
                       sizeof pair);
  }
  ASSERT_TRUE(StartServiceOnKeyboard());
  // The clock's row has its time in it ("12:30"), the CPU's its load.
  ASSERT_TRUE(WaitFor(
      [] {
        const std::string lcd = EmulatorSays("lcd");
        return lcd.size() > 20 && lcd.find(':') < 17 && lcd.find('%') != std::string::npos;
      },
      20000))
      << EmulatorSays("lcd");
  EXPECT_TRUE(WaitFor([] { return WindowLcd() == EmulatorSays("lcd"); }, 5000))
      << WindowLcd() << " / " << EmulatorSays("lcd");
  EXPECT_TRUE(pointer.Screenshot("applets"));
}

}  // namespace
}  // namespace zuno
