/*
 * Tests for the service's event dispatcher: each test shapes the configuration through the rig,
 * feeds one 32-bit event word to DispatchEvent (or calls CheckForegroundProgram) and compares the
 * ordered effects the fake ports recorded with an expected list. Besides effects, tests check the
 * model, the copy in the shared block and the INI files written into the rig's temporary
 * directory. The fixture starts every test with all companion windows present, the on-screen menu
 * on and profile 2's current layer at 3, and the cases rely on those starting values.
 */
#include "monitor/dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "core/current_layer.h"
#include "monitor/tests/fakes.h"

namespace zuno::monitor {
namespace {

using testing::Effects;
using testing::Rig;

// Packs the report type into the upper 16 bits and its value into the lower 16, e.g. Word(0x0100,
// 3) is 0x01000003.
constexpr std::uint32_t Word(std::uint16_t type, std::uint16_t value) {
  return static_cast<std::uint32_t>(type) << 16 | value;
}

// Prefixes of expected window posts; FakePorts writes "post <title> <message> <wParam> <lParam in
// hex>", so kOption + "1255 0 0" is message 1255 with both parameters zero.
const std::string kOption = std::string("post ") + kOptionWindowTitle + " ";
const std::string kOsd = std::string("post ") + kOsdWindowTitle + " ";

// eventCount keeps the requested number even beyond kMaxKeyEvents, while the loop fills at most
// kMaxKeyEvents slots, all with the same event, so a test can fake an oversized count.
KeyRecord Macro(int key, int eventCount, const char* setName, const char* macroName) {
  KeyRecord record = DefaultKeyRecord(key);
  record.functionCode = kFunctionMacro;
  SetText(record.setName, setName, std::strlen(setName));
  SetText(record.macroName, macroName, std::strlen(macroName));
  record.eventCount = static_cast<std::uint16_t>(eventCount);
  for (int e = 0; e < eventCount && e < kMaxKeyEvents; ++e)
    record.events[e] = KeyEvent{0x04, 1, 10};
  return record;
}

KeyRecord Shortcut(int key, std::uint8_t keyCode, std::uint8_t modifiers) {
  KeyRecord record = DefaultKeyRecord(key);
  SetShortcutRecord(record, zuno::Shortcut{keyCode, modifiers});
  return record;
}

// Only the function code changes; every other field keeps DefaultKeyRecord's value for that key.
KeyRecord Code(int key, std::uint8_t code) {
  KeyRecord record = DefaultKeyRecord(key);
  record.functionCode = code;
  return record;
}

class DispatchTest : public ::testing::Test {
 protected:
  // With every window present each post succeeds; in the OSD post "1324 50 20003" the hex lParam
  // pairs profile 2 in the upper half with the layer 3 set here in the lower half.
  DispatchTest() {
    rig.ports.windows = testing::kAllWindows;
    model().settings[Setting::OnScreenMenu] = 1;
    model().profiles[2].currentLayer = 3;
  }
  ConfigModel& model() { return rig.Model(); }
  LayerRecord& Layer(int profile, int layer) { return model().profiles[profile].layers[layer]; }
  void SetCurrent(int profile, int layer) {
    model().settings[Setting::CurrentProfile] = profile;
    model().profiles[profile].currentLayer = layer;
  }
  // Clearing first makes the returned list hold only this event's effects, not those of earlier
  // calls or of the rig's setup.
  Effects Dispatch(std::uint32_t word) {
    rig.ports.effects.clear();
    rig.dispatcher.DispatchEvent(word);
    return rig.ports.effects;
  }
  std::string Ini(const std::string& file, const char* section, const char* key) {
    return IniFile(file).ReadString(section, key, "<none>");
  }
  std::string ConfigIni() { return ConfigIniPath(rig.dir.Directory()); }

  Rig rig;
};

// Keyboard reports that change the configuration: what is stored, copied and announced.
TEST_F(DispatchTest, KeyboardReportsAreStoredCopiedAndAnnounced) {
  struct Case {
    std::uint32_t word;
    Effects effects;
  };
  // Rows run in order against one model, so settings such as brightness accumulate across rows and
  // are checked after the loop; only the profile and layer are reset before each row.
  const Case cases[] = {
      {Word(0x0100, 3), {"block in", kOption + "1255 0 0", kOsd + "1324 50 20003"}},
      {Word(0x0100, 0), {}},
      {Word(0x0100, 6), {}},
      {Word(0x0200, 2), {"block in", kOption + "1255 0 0", kOsd + "1324 50 20001"}},
      {Word(0x0200, 5), {}},
      {Word(0x0900, 0), {"block in", kOption + "1257 0 0"}},
      {Word(0x0900, 2), {}},
      {Word(0x0A00, 0x0107), {"block in", kOption + "1257 0 0"}},
      {Word(0x0A00, 0x0204), {"block in", kOption + "1257 0 0"}},
      {Word(0x0A00, 0x0305), {"block in", kOption + "1257 0 0"}},
      {Word(0x0A00, 0x0405), {}},
      {Word(0x0500, 1), {}},
      {Word(0x0600, 1), {"open configuration"}},
      {Word(0x0600, 2), {}},
      {Word(0x0700, 0x1203), {"job 4 1203"}},
      {Word(0x0800, 1), {}},
      {Word(0x0B00, 1), {}},
      {Word(0x0C00, 1), {"macro pause/resume"}},
      {Word(0x0C00, 0), {}},
      {Word(0x0D00, 1), {"macro stop"}},
      {Word(0x0D00, 0), {}},
      {Word(0x1234, 1), {}},
  };
  for (const Case& c : cases) {
    SetCurrent(2, 3);
    // On failure the word is printed in hex so the failing row can be found in the table.
    EXPECT_EQ(Dispatch(c.word), c.effects) << std::hex << c.word;
  }
  // What the valid reports left behind, in the model and in the files.
  const GlobalSettings& s = model().settings;
  // For 0x0A00 the value's upper byte picks the setting and the lower byte is its level: 0x0107
  // gives logo 7, 0x0204 LCD 4, 0x0305 keys 5, while 0x0405 is rejected and leaves nothing.
  EXPECT_EQ(s[Setting::LogoBrightness], 7);
  EXPECT_EQ(s[Setting::LCDBrightness], 4);
  EXPECT_EQ(s[Setting::KeyBrightness], 5);
  // 0x0900 with value 0 is the only accepted Windows-key row, and both keys read 0 after it.
  EXPECT_EQ(s[Setting::LeftWinKey], 0);
  EXPECT_EQ(s[Setting::RightWinKey], 0);
  // 0x0500 with value 1 gives no effect yet leaves the mode off; the next test shows value 2
  // turning it on.
  EXPECT_EQ(rig.state.lcdHostMode, kLcdHostModeOff);
  // Keyboard reports are written to the files, unlike switches made by the service itself.
  EXPECT_EQ(Ini(ConfigIni(), "Setting", "CurrentProfile"), "2");
  // The last valid layer report is 0x0200 with value 2, stored as layer 1; value 5 was rejected.
  EXPECT_EQ(Ini(ProfileFilePath(rig.dir.Directory(), 2), "Setting", "CurrentLayer"), "1");
}

// With the menu setting off only the block copy remains, and with the option window gone its post
// is dropped as well.
TEST_F(DispatchTest, ProfileReportWithoutOnScreenDisplayOnlyTellsTheConfiguration) {
  model().settings[Setting::OnScreenMenu] = 0;
  rig.ports.windows = {kOsdWindowTitle};
  EXPECT_EQ(Dispatch(Word(0x0100, 3)), (Effects{"block in"}));
  EXPECT_EQ(model().settings[Setting::CurrentProfile], 2);
}

TEST_F(DispatchTest, InvalidHostModeKeepsTheMode) {
  Dispatch(Word(0x0500, 1));
  Dispatch(Word(0x0500, 3));
  EXPECT_EQ(rig.state.lcdHostMode, kLcdHostModeOff);
  Dispatch(Word(0x0500, 2));
  EXPECT_EQ(rig.state.lcdHostMode, kLcdHostModeOn);
}

// Pressed keys of a layer stored on the PC: what each function sends.
TEST_F(DispatchTest, KeyFunctionsOfAPcLayer) {
  // Profile 0 layer 1 is stored on the PC; its media option 3 is the player every player case
  // expects, and the menu is off so macros post nothing to the display.
  SetCurrent(0, 1);
  Layer(0, 1).mediaOption = 3;
  model().settings[Setting::OnScreenMenu] = 0;
  struct Case {
    KeyRecord record;
    std::uint16_t value;
    Effects effects;
  };
  // The report value is the key index plus one (key 4 is value 5); 0 and 42 fall outside the keys,
  // and a non-zero upper byte such as 0x0105 produces nothing.
  const Case cases[] = {
      // Calculator: one extended press, nothing on release.
      {Code(4, kFunctionCalculator), 5, {"key B7 0 ext", "key B7 0 ext up"}},
      {Code(4, kFunctionCalculator), 0x0105, {}},
      {Code(17, 18), 18, {"key AD 0 ext", "key AD 0 ext up"}},
      // Standard: key 12 is Shift + equals, key 18 Ctrl + grave, key 13 nothing.
      {Code(12, kFunctionStandard), 13, {"key 10 2A", "key BB D", "key BB D up", "key 10 2A up"}},
      {Code(18, kFunctionStandard), 19, {"key 11 1D", "key C0 29", "key C0 29 up", "key 11 1D up"}},
      {Code(13, kFunctionStandard), 14, {}},
      // Shortcuts: Ctrl+Shift+F5; 0x08 drops the other modifier bits; Alt+Win+A.
      {Shortcut(20, 0x3E, 0x30),
       21,
       {"key 11 1D", "key 10 2A", "key 74 3F", "key 74 3F up", "key 10 2A up", "key 11 1D up"}},
      {Shortcut(20, 0x3E, 0x18), 21, {"key 74 3F", "key 74 3F up"}},
      {Shortcut(20, 0x04, 0xC0),
       21,
       {"key 12 38", "key 5B 5B", "key 41 1E", "key 41 1E up", "key 5B 5B up", "key 12 38 up"}},
      // A modifier as the main key goes out as the generic key.
      {Shortcut(20, 0xE1, 0x08), 21, {"key 10 2A", "key 10 2A up"}},
      // Players of the layer's MediaOption.
      {Code(33, kFunctionOpenPlayer), 34, {"open player 3"}},
      {Code(34, kFunctionNextTrack), 35, {"player 3 14"}},
      {Code(34, kFunctionStop), 35, {"player 3 17"}},
      // Macros: started with their events; an empty one does nothing.
      {Macro(40, 3, "Set", "Go"), 41, {"macro start 3"}},
      {Macro(40, 0, "Set", "Go"), 41, {}},
      // Codes without an effect, and out-of-range key numbers.
      {Code(5, kFunctionDeactivate), 6, {}},
      {Code(5, 25), 6, {}},
      {Code(5, 40), 6, {}},
      {Code(5, kFunctionCalculator), 0, {}},
      {Code(5, kFunctionCalculator), 42, {}},
  };
  // Each case installs its record, dispatches, then puts the default record back so the next case
  // starts from an unchanged layer.
  for (const Case& c : cases) {
    const int key = c.record.keyIndex;
    Layer(0, 1).macroKeyInfo[key] = c.record;
    EXPECT_EQ(Dispatch(Word(0x0300, c.value)), c.effects)
        << "key " << key << " code " << int(c.record.functionCode) << " value " << c.value;
    Layer(0, 1).macroKeyInfo[key] = DefaultKeyRecord(key);
  }
}

// The virtual clock stamps every SendKey; the six presses and releases of Ctrl+Shift+F5 must come
// exactly 100 ms apart.
TEST_F(DispatchTest, ShortcutStepsAreOneHundredMillisecondsApart) {
  SetCurrent(0, 0);
  Layer(0, 0).macroKeyInfo[20] = Shortcut(20, 0x3E, 0x30);
  Dispatch(Word(0x0300, 21));
  const std::uint64_t t0 = rig.ports.keyTimes.front();
  std::vector<std::uint64_t> offsets;
  for (std::uint64_t t : rig.ports.keyTimes) offsets.push_back(t - t0);
  EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 100, 200, 300, 400, 500}));
}

TEST_F(DispatchTest, MacroHandsOverItsEventsAndNeverMoreThanTheBufferHolds) {
  SetCurrent(0, 0);
  model().settings[Setting::OnScreenMenu] = 0;
  KeyRecord record = Macro(40, 3, "Set", "Go");
  // A distinct third event shows the buffer carries each event's own key code and delay, not only
  // the count.
  record.events[2] = KeyEvent{0xF0, 2, 700};
  Layer(0, 0).macroKeyInfo[40] = record;
  Dispatch(Word(0x0300, 41));
  ASSERT_TRUE(rig.ports.lastMacro);
  EXPECT_EQ(rig.ports.lastMacro->events[2].keyCode, 0xF0);
  EXPECT_EQ(rig.ports.lastMacro->events[2].delayMs, 700);

  Layer(0, 0).macroKeyInfo[40].eventCount = 600;  // a damaged record
  // The buffer reports 500 events, not the record's 600.
  EXPECT_EQ(Dispatch(Word(0x0300, 41)), (Effects{"macro start 500"}));
}

// Key index 40 (value 41) is named "M-1" and key 39 "M-2", so the shown number counts down from
// the highest key.
TEST_F(DispatchTest, MacroKeyWithOnScreenDisplayWritesTheNamesAndShowsThem) {
  SetCurrent(0, 0);
  Layer(0, 0).macroKeyInfo[40] = Macro(40, 2, "Shooter", "Reload");
  EXPECT_EQ(Dispatch(Word(0x0300, 41)), (Effects{"macro start 2", kOsd + "1324 70 0"}));
  EXPECT_EQ(Ini(ConfigIni(), "MacroOSD", "KeyName"), "M-1");
  EXPECT_EQ(Ini(ConfigIni(), "MacroOSD", "SetName"), "Shooter");
  EXPECT_EQ(Ini(ConfigIni(), "MacroOSD", "SubName"), "Reload");

  // Without the display window the names are still written, nothing is posted.
  rig.ports.windows.erase(kOsdWindowTitle);
  Layer(0, 0).macroKeyInfo[39] = Macro(39, 2, "Other", "Name");
  EXPECT_EQ(Dispatch(Word(0x0300, 40)), (Effects{"macro start 2"}));
  EXPECT_EQ(Ini(ConfigIni(), "MacroOSD", "KeyName"), "M-2");
}

// With hddKeyboard set, the PC record's calculator is never sent; only the keyboard's copy in
// sMacroKeyInfo is read, and only when it is a macro, to fill the display names.
TEST_F(DispatchTest, KeyboardStoredLayerSendsNothingButShowsTheKeyboardsMacro) {
  SetCurrent(4, 2);
  Layer(4, 2).hddKeyboard = 1;
  Layer(4, 2).macroKeyInfo[4] = Code(4, kFunctionCalculator);
  Layer(4, 2).sMacroKeyInfo[4] = Macro(4, 5, "Board", "Combo");
  EXPECT_EQ(Dispatch(Word(0x0300, 5)), (Effects{kOsd + "1324 70 0"}));
  EXPECT_EQ(Ini(ConfigIni(), "MacroOSD", "KeyName"), "Row1 - M4");
  EXPECT_EQ(Ini(ConfigIni(), "MacroOSD", "SetName"), "Board");

  // A non-macro key of the keyboard's copy shows nothing.
  Layer(4, 2).sMacroKeyInfo[4] = Code(4, kFunctionCalculator);
  EXPECT_EQ(Dispatch(Word(0x0300, 5)), Effects{});
}

// Key 40 picks profile 0, which is already current, so nothing happens; key 38 picks profile 2, a
// new slot, which posts device job 3, copies the block and tells the option window.
TEST_F(DispatchTest, ProfileKeysSwitchOnlyToAnotherSlot) {
  SetCurrent(0, 0);
  model().profiles[2].currentLayer = 1;
  Layer(0, 0).macroKeyInfo[38] = Code(38, kFunctionProfile1 + 2);
  Layer(0, 0).macroKeyInfo[40] = Code(40, kFunctionProfile1);
  model().settings[Setting::OnScreenMenu] = 0;
  EXPECT_EQ(Dispatch(Word(0x0300, 41)), Effects{});
  EXPECT_EQ(Dispatch(Word(0x0300, 39)), (Effects{"block in", "job 3 0", kOption + "1255 0 0"}));
  EXPECT_EQ(model().settings[Setting::CurrentProfile], 2);
  // The shared block copy holds the same profile as the model.
  EXPECT_EQ(rig.ports.block->settings[Setting::CurrentProfile], 2);
  // Switches made by the service live in memory only.
  EXPECT_EQ(Ini(ConfigIni(), "Setting", "CurrentProfile"), "<none>");
}

// A profile switched to on the keyboard whose current layer a damaged file left out of range:
// the switch is stored and the configuration application told, the display shows nothing.
TEST_F(DispatchTest, AProfileWithADamagedCurrentLayerStillTellsTheConfiguration) {
  // The profile is stored and announced to the configuration, but the OSD post is skipped even
  // though the menu setting is on.
  model().profiles[1].currentLayer = 9;
  EXPECT_EQ(Dispatch(Word(0x0100, 2)), (Effects{"block in", kOption + "1255 0 0"}));
  EXPECT_EQ(model().settings[Setting::CurrentProfile], 1);
}

// With the stored profile out of range, key, media and layer reports are all ignored.
TEST_F(DispatchTest, OutOfRangeCurrentProfileFromAFileDoesNothing) {
  model().settings[Setting::CurrentProfile] = 9;
  Layer(0, 0).macroKeyInfo[4] = Code(4, kFunctionCalculator);
  EXPECT_EQ(Dispatch(Word(0x0300, 5)), Effects{});
  EXPECT_EQ(Dispatch(Word(0xF000, 14)), Effects{});
  EXPECT_EQ(Dispatch(Word(0x0200, 2)), Effects{});
}

// Media keys drive the layer's player even when the layer lives on the keyboard; values 12 and 18
// produce nothing.
TEST_F(DispatchTest, MediaKeysOfTheKeyboardUseTheLayersPlayerEvenInAKeyboardLayer) {
  SetCurrent(4, 0);
  Layer(4, 0).hddKeyboard = 1;
  Layer(4, 0).mediaOption = 2;
  EXPECT_EQ(Dispatch(Word(0xF000, 13)), (Effects{"open player 2"}));
  EXPECT_EQ(Dispatch(Word(0xF000, 16)), (Effects{"player 2 16"}));
  EXPECT_EQ(Dispatch(Word(0xF000, 12)), Effects{});
  EXPECT_EQ(Dispatch(Word(0xF000, 18)), Effects{});
}

// 0x7000 with value 1 reports the keyboard present and 2 reports it gone; the dispatcher advances
// the virtual clock by at least kPresenceSettleMs before acting.
TEST_F(DispatchTest, PresenceActionsRunOncePerChange) {
  const std::string dir = rig.dir.Directory();
  model().lcd[0].item = 1;  // the CPU/RAM applet is needed
  rig.ports.windows.clear();
  const std::uint64_t before = rig.clock.NowMs();
  Effects present = Dispatch(Word(0x7000, 1));
  EXPECT_GE(rig.clock.NowMs() - before, kPresenceSettleMs);
  // No FWUpdate\config.ini: its version counts as the highest, so the updater starts.
  const Effects expected = {"start " + dir + "FWUpdate" + kPathSeparator + "ZunoUpdate.exe 1",
                            "job 2 0",
                            "tray add",
                            "timer start",
                            "start " + dir + "ZunoOSD.exe",
                            "start " + dir + "Applets" + kPathSeparator + "ZunoLCDCpu.exe"};
  EXPECT_EQ(present, expected);
  EXPECT_EQ(Ini(ConfigIni(), "Setting", "Device"), "1");
  // A repeated present report does nothing, since the presence did not change.
  EXPECT_EQ(Dispatch(Word(0x7000, 1)), Effects{});

  // With every window present, the gone report posts message 16 to each companion window.
  rig.ports.windows = testing::kAllWindows;
  const Effects gone = {"tray remove",
                        "timer stop",
                        kOption + "16 0 0",
                        std::string("post ") + kCpuRamWindowTitle + " 16 0 0",
                        std::string("post ") + kPop3WindowTitle + " 16 0 0",
                        std::string("post ") + kSkypeWindowTitle + " 16 0 0",
                        std::string("post ") + kClockWindowTitle + " 16 0 0",
                        kOsd + "16 0 0",
                        // a companion started too late for its close message is ended
                        "end companions 1000"};
  EXPECT_EQ(Dispatch(Word(0x7000, 2)), gone);
  EXPECT_EQ(Ini(ConfigIni(), "Setting", "Device"), "0");
  EXPECT_EQ(Dispatch(Word(0x7000, 2)), Effects{});
}

// The sleep hook sets the stopping flag once 1000 ms of virtual time have passed; the dispatcher
// must notice it during the wait, return within 1200 ms and write no Device setting.
TEST_F(DispatchTest, AServiceClosingDuringThePresenceWaitStartsNothing) {
  model().lcd[0].item = 1;
  rig.ports.windows.clear();
  const std::uint64_t before = rig.clock.NowMs();
  rig.clock.onSleep = [&](std::uint64_t now) {
    if (now - before >= 1000) rig.state.stopping = true;
  };
  EXPECT_EQ(Dispatch(Word(0x7000, 1)), Effects{});
  EXPECT_LT(rig.clock.NowMs() - before, 1200u);
  EXPECT_EQ(Ini(ConfigIni(), "Setting", "Device"), "<none>");
}

// Adds a helper that writes a program path into a layer's gameFile.
class ForegroundTest : public DispatchTest {
 protected:
  void Name(int profile, int layer, const char* path) {
    SetText(Layer(profile, layer).gameFile, path, std::strlen(path));
  }
};

// Matching ignores case and surrounding whitespace; profile 1 layer 2 wins over profile 3 layer 0
// for game.exe, a whitespace-only name matches nothing, and ZunoOSD.exe causes no switch even
// though profile 2 layer 1 names it.
TEST_F(ForegroundTest, SwitchesToTheFirstLayerNamingTheForegroundProgram) {
  model().settings[Setting::OnScreenMenu] = 0;
  Name(1, 2, "  C:\\Games\\Game.exe \t");
  Name(3, 0, "D:\\other\\GAME.EXE");
  Name(2, 0, "   ");
  Name(2, 1, "C:\\Zuno\\zunoosd.exe");
  struct Case {
    std::optional<std::string> module;
    int profile, layer;  // current before
    const char* currentGameFile;
    std::optional<ProfileLayer> switchedTo;
  };
  const Case cases[] = {
      {"game.exe", 0, 0, "", ProfileLayer{1, 2}},
      // The current profile's layer already names the program (any case): stay.
      {"game.exe", 1, 0, "E:\\x\\GAME.exe", std::nullopt},
      // Another profile's layer naming it does not hold the switch back.
      {"game.exe", 3, 1, "E:\\x\\GAME.exe", ProfileLayer{1, 2}},
      {"game.exe", 1, 2, nullptr, std::nullopt},
      {"ZunoOSD.exe", 0, 0, "", std::nullopt},
      {"notepad.exe", 0, 0, "", std::nullopt},
      {std::nullopt, 0, 0, "", std::nullopt},
      {"", 0, 0, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SetCurrent(c.profile, c.layer);
    // The whole record is copied, but only gameFile is restored afterwards, since it is the only
    // field a case changes.
    LayerRecord saved = Layer(c.profile, c.layer);
    if (c.currentGameFile) Name(c.profile, c.layer, c.currentGameFile);
    rig.ports.foreground = c.module;
    rig.ports.effects.clear();
    rig.dispatcher.CheckForegroundProgram();
    std::string what = c.module.value_or("<none>") + " from " + std::to_string(c.profile);
    if (c.switchedTo) {
      EXPECT_EQ(rig.ports.effects, (Effects{"block in", "job 3 0", kOption + "1255 0 0"})) << what;
      EXPECT_EQ(model().settings[Setting::CurrentProfile], c.switchedTo->profile) << what;
      EXPECT_EQ(model().profiles[c.switchedTo->profile].currentLayer, c.switchedTo->layer) << what;
    } else {
      EXPECT_EQ(rig.ports.effects, Effects{}) << what;
    }
    // Putting the original name back keeps one case's current-layer name from affecting later
    // cases.
    std::memcpy(Layer(c.profile, c.layer).gameFile, saved.gameFile, sizeof saved.gameFile);
  }
}

// The fixture's menu setting is on, so the switch to profile 2 layer 3 also posts "20003" to the
// display.
TEST_F(ForegroundTest, SwitchAnnouncesTheNewLayerOnTheDisplay) {
  Name(2, 3, "game.exe");
  SetCurrent(0, 0);
  rig.ports.foreground = "GAME.exe";
  rig.dispatcher.CheckForegroundProgram();
  EXPECT_EQ(rig.ports.effects,
            (Effects{"block in", "job 3 0", kOption + "1255 0 0", kOsd + "1324 50 20003"}));
}

}  // namespace
}  // namespace zuno::monitor
