// The emulator window's model: the face's controls, what their presses queue (through the
// same control commands a user types), the pointer's hold, the picture read from the engine,
// the hover texts and the parts drawn again after a change.
#include "sim/panel_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/lcd_image.h"
#include "core/loader_packets.h"
#include "core/tests/virtual_clock.h"
#include "sim/control_command.h"
#include "sim/panel_layout.h"

namespace zuno::sim {
namespace {

using zuno::testing::VirtualClock;

PanelRect Centre(const PanelRect& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, 0};
}

const PanelControl& Control(ControlKind kind, int index) {
  auto position = FindControl(kind, index);
  EXPECT_TRUE(position) << static_cast<int>(kind) << " " << index;
  return PanelControls()[position.value_or(0)];
}

class PanelTest : public ::testing::Test {
 protected:
  // The event words a control command queued.
  std::vector<std::uint32_t> Run(const std::string& command) {
    if (command.empty()) return {};
    const std::uint64_t before = engine.QueuedTotal();
    const ControlReply reply = RunControlCommand(engine, command);
    EXPECT_TRUE(reply.ok) << command << ": " << reply.text;
    return engine.QueuedSince(before);
  }
  Indicators Keyboard() const { return engine.ShownIndicators(); }
  // Shows `row1` and `row2` (a slot each, or two slots for row 1) on the LCD as the host sends it.
  void ShowOnLcd(const std::vector<std::string>& row1, const std::string& row2) {
    LcdSlotTable slots = EmptyLcdSlots();
    for (std::size_t i = 0; i < row1.size(); ++i) {
      slots[i].item = 0;
      std::memset(slots[i].text, ' ', 16);
      std::memcpy(slots[i].text, row1[i].data(), row1[i].size());
    }
    slots[3].item = 0;
    std::memset(slots[3].text, ' ', 16);
    std::memcpy(slots[3].text, row2.data(), row2.size());
    LcdImage image{};
    ASSERT_TRUE(BuildLcdImage(slots, image));
    std::vector<std::uint8_t> part1{0x01, 0x5B, 0x03, 0}, part2{0x02, 0x5B, 0x03, 0};
    part1.insert(part1.end(), image, image + 64);
    part2.insert(part2.end(), image + 64, image + kLcdImageSize);
    ASSERT_TRUE(engine.Send(part1.data(), part1.size()));
    ASSERT_TRUE(engine.Send(part2.data(), part2.size()));
  }

  VirtualClock clock;
  KeyboardEngine engine{clock};
};

// Every programmable key sits at the position of its key index, every control is on the
// face, and no two overlap: a point belongs to one control at most.
TEST(PanelLayout, EveryControlHasItsOwnPlaceOnTheFace) {
  const auto controls = PanelControls();
  for (int key = 0; key < kKeyCount; ++key) {
    EXPECT_EQ(controls[key].kind, ControlKind::kKey);
    EXPECT_EQ(controls[key].index, key);
    EXPECT_EQ(controls[key].name, KeyServiceName(key));
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const PanelRect& r = controls[i].rect;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kPanelWidth && r.bottom <= kPanelHeight)
        << i;
    const PanelRect c = Centre(r);
    EXPECT_EQ(ControlAt(c.left, c.top), static_cast<int>(i)) << controls[i].name;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const PanelRect& o = controls[j].rect;
      EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
          << controls[i].name << " overlaps " << controls[j].name;
    }
  }
  // Between two keys, on the LCD and off the face there is nothing to press.
  const PanelRect& m0 = controls[0].rect;
  EXPECT_EQ(ControlAt(m0.right + 1, m0.top + 5), std::nullopt);
  EXPECT_EQ(ControlAt(kLcdRect.left + 10, kLcdRect.top + 10), std::nullopt);
  EXPECT_EQ(ControlAt(-1, -1), std::nullopt);
  EXPECT_EQ(ControlAt(kPanelWidth, kPanelHeight), std::nullopt);
}

// A script names a control by its name or its cap, without spaces, any case.
TEST(PanelLayout, ScriptsFindControlsByName) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"M-1", FindControl(ControlKind::kKey, 40)},
      {"row2-m4", FindControl(ControlKind::kKey, 22)},
      {"Row1 - M17", FindControl(ControlKind::kKey, 17)},
      {"Profile3", FindControl(ControlKind::kProfile, 2)},
      {"P3", FindControl(ControlKind::kProfile, 2)},
      {"layer2", FindControl(ControlKind::kLayer, 1)},
      {"LogoLight", FindControl(ControlKind::kLight, 1)},
      {"keys", FindControl(ControlKind::kLight, 3)},
      {"StopTheMacro", FindControl(ControlKind::kStop, 0)},
      {"Stop", FindControl(ControlKind::kMedia, 17)},  // the first cap so labelled
      {"cable", FindControl(ControlKind::kPlug, 0)},
      {"Packets", FindControl(ControlKind::kStrip, 0)},
      {"M0", FindControl(ControlKind::kKey, 0)},
  };
  for (const auto& [word, position] : cases) {
    ASSERT_TRUE(position.has_value()) << word;
    EXPECT_EQ(FindControlByName(word), position) << word;
  }
  for (const char* word : {"", " ", "M-6", "Profile6", "Row3-M0"})
    EXPECT_EQ(FindControlByName(word), std::nullopt) << word;
}

// A press and a release of each kind of control queue exactly what the control commands
// queue: the words a host reading the driver sees.
TEST_F(PanelTest, EachControlQueuesTheWordsOfItsControlCommand) {
  ASSERT_TRUE(RunControlCommand(engine, "light logo 3").ok);
  ASSERT_TRUE(RunControlCommand(engine, "light key 5").ok);
  struct Case {
    ControlKind kind;
    int index;
    std::vector<std::uint32_t> press, release;
  };
  const Case cases[] = {
      {ControlKind::kKey, 0, {0x03000001}, {0x03000101}},
      {ControlKind::kKey, 17, {0x03000012}, {0x03000112}},
      {ControlKind::kKey, 18, {0x03000013}, {0x03000113}},
      {ControlKind::kKey, 40, {0x03000029}, {0x03000129}},  // M-1
      {ControlKind::kKey, 36, {0x03000025}, {0x03000125}},  // M-5
      {ControlKind::kProfile, 2, {0x01000003}, {}},
      {ControlKind::kLayer, 3, {0x02000004}, {}},
      {ControlKind::kLight, 1, {0x0A000104}, {}},  // logo 3 -> 4
      {ControlKind::kLight, 2, {0x0A000204}, {}},  // LCD 3 (fresh) -> 4
      {ControlKind::kLight, 3, {0x0A000300}, {}},  // keys 5 -> off
      {ControlKind::kWinLock, 0, {0x09000000}, {}},
      {ControlKind::kMedia, 13, {0xF000000D}, {}},
      {ControlKind::kMedia, 17, {0xF0000011}, {}},
      {ControlKind::kPause, 0, {0x0C000001}, {}},
      {ControlKind::kStop, 0, {0x0D000001}, {}},
      {ControlKind::kConfigure, 0, {0x06000001}, {}},
  };
  for (const Case& c : cases) {
    const PanelControl& control = Control(c.kind, c.index);
    const Indicators before = Keyboard();
    EXPECT_EQ(Run(PressCommand(control, before)), c.press) << control.name;
    EXPECT_EQ(Run(ReleaseCommand(control)), c.release) << control.name;
  }
  // The presses changed what the keyboard shows, and the next press follows it.
  const Indicators after = Keyboard();
  EXPECT_EQ(after.profile, 2);
  EXPECT_EQ(after.layer, 3);
  EXPECT_EQ(after.lights, (std::array<int, 3>{4, 4, 0}));
  EXPECT_TRUE(after.windowsKeysLocked);
  EXPECT_EQ(Run(PressCommand(Control(ControlKind::kWinLock, 0), after)),
            (std::vector<std::uint32_t>{0x09000001}));
  EXPECT_EQ(Run(PressCommand(Control(ControlKind::kLight, 3), after)),
            (std::vector<std::uint32_t>{0x0A000301}));

  // Every programmable key: 0x0300 with its key number, the release with 0x0100 added.
  for (int key = 0; key < kKeyCount; ++key) {
    const auto number = static_cast<std::uint32_t>(key + 1);
    EXPECT_EQ(Run(PressCommand(PanelControls()[key], after)),
              (std::vector<std::uint32_t>{0x03000000 | number}));
    EXPECT_EQ(Run(ReleaseCommand(PanelControls()[key])),
              (std::vector<std::uint32_t>{0x03000100 | number}));
  }
}

// Without its cable the keyboard sends nothing; only the cable acts, and plugs it back in.
TEST_F(PanelTest, UnpluggedOnlyTheCableActs) {
  const PanelControl& cable = Control(ControlKind::kPlug, 0);
  EXPECT_EQ(Run(PressCommand(cable, Keyboard())), (std::vector<std::uint32_t>{0x70000002}));
  ASSERT_FALSE(Keyboard().present);
  for (const PanelControl& control : PanelControls()) {
    if (control.kind != ControlKind::kPlug) {
      EXPECT_EQ(PressCommand(control, Keyboard()), "") << control.name;
    }
  }
  EXPECT_EQ(Run(PressCommand(cable, Keyboard())), (std::vector<std::uint32_t>{0x70000001}));
  EXPECT_TRUE(Keyboard().present);
}

// A button press holds the key under the pointer until the button comes up, wherever the
// pointer is then; a press on no key holds nothing.
TEST_F(PanelTest, APressHoldsItsKeyUntilTheButtonComesUp) {
  PanelPointer pointer;
  const PanelRect m1 = Centre(Control(ControlKind::kKey, 40).rect);
  const PanelRect m0 = Centre(Control(ControlKind::kKey, 0).rect);
  EXPECT_EQ(pointer.Down(m1.left, m1.top, Keyboard()), "press M-1");
  EXPECT_EQ(pointer.Held(), 40);
  EXPECT_EQ(pointer.Up(), "release M-1")
      << "released where it was pressed, not where the pointer is";
  EXPECT_EQ(pointer.Held(), -1);
  EXPECT_EQ(pointer.Up(), "") << "one release per press";

  EXPECT_EQ(pointer.Down(m0.left, m0.top, Keyboard()), "press Row1-M0");
  EXPECT_EQ(Run("press Row1-M0"), (std::vector<std::uint32_t>{0x03000001}));
  EXPECT_EQ(pointer.Up(), "release Row1-M0");

  EXPECT_EQ(pointer.Down(kLcdRect.left + 5, kLcdRect.top + 5, Keyboard()), "");
  EXPECT_EQ(pointer.Held(), -1);
  const PanelRect p2 = Centre(Control(ControlKind::kProfile, 1).rect);
  EXPECT_EQ(pointer.Down(p2.left, p2.top, Keyboard()), "profile 2");
  EXPECT_EQ(pointer.Up(), "") << "a profile key has no release";
}

// The window's LCD reads what the `lcd` command prints, turning with the rows; in host mode 1
// it is blank, and while the firmware loader runs it shows the blocks taken.
TEST_F(PanelTest, TheLcdShowsWhatTheLcdCommandPrints) {
  ShowOnLcd({"12:30 Mon", "CPU 7%"}, "Profile1/Layer1");
  auto printed = [&] {
    const PanelPicture picture = ReadPicture(engine, -1, -1);
    return "|" + picture.lcd[0] + "|\n|" + picture.lcd[1] + "|\n";
  };
  EXPECT_EQ(printed(), "|12:30 Mon       |\n|Profile1/Layer1 |\n");
  EXPECT_EQ(printed(), RunControlCommand(engine, "lcd").text);
  ASSERT_EQ(engine.MsUntilLcdChange(), 20000u);  // Row1Speed 200
  clock.SleepMs(20000);
  EXPECT_EQ(printed(), "|CPU 7%          |\n|Profile1/Layer1 |\n");
  EXPECT_EQ(printed(), RunControlCommand(engine, "lcd").text);

  ASSERT_TRUE(RunControlCommand(engine, "hostmode 1").ok);
  EXPECT_EQ(printed(), "|                |\n|                |\n");
  EXPECT_EQ(engine.MsUntilLcdChange(), std::nullopt) << "a blank LCD never turns";
  ASSERT_TRUE(RunControlCommand(engine, "hostmode 2").ok);

  const Packet start = BuildLoaderStart();
  ASSERT_TRUE(engine.Send(start.data(), start.size()));
  EXPECT_EQ(ReadPicture(engine, -1, -1).lcd[0], "FIRMWARE UPDATE ");
  const Packet size = BuildLoaderSize(64 * 3 + 1);
  ASSERT_TRUE(engine.Send(size.data(), size.size()));
  const Packet prepare = BuildLoaderPrepare();
  ASSERT_TRUE(engine.Send(prepare.data(), prepare.size()));
  std::uint8_t block[64] = {};
  block[0] = 7;
  const Packet header = BuildLoaderBlockHeader(0, 7);
  const Packet data = BuildLoaderBlockData(block);
  ASSERT_TRUE(engine.Send(header.data(), header.size()));
  ASSERT_TRUE(engine.Send(data.data(), data.size()));
  const PanelPicture loading = ReadPicture(engine, -1, -1);
  EXPECT_EQ(loading.lcd[1], "block 1/4       ");
  EXPECT_NE(StatusText(loading.keyboard).find("loader"), std::string::npos);
}

// Hovering a programmable key says what it does in the current profile and layer: its
// function from the key table, or the uploaded macro's name.
TEST_F(PanelTest, HoverTextNamesTheKeysFunctionOrItsMacro) {
  const PanelControl& m1 = Control(ControlKind::kKey, 40);
  const PanelControl& calculator = Control(ControlKind::kKey, 13);
  const PanelControl& row2m4 = Control(ControlKind::kKey, 22);
  EXPECT_EQ(HoverText(engine, m1, Keyboard()), "M-1 [F1]: Profile #1 (profile 1, layer 1)");
  EXPECT_EQ(HoverText(engine, calculator, Keyboard()),
            "Row1 - M13 [F14]: Calculator (profile 1, layer 1)");

  ASSERT_TRUE(RunControlCommand(engine, "record 2 3 Row2-M4").ok);
  EXPECT_EQ(HoverText(engine, row2m4, Keyboard()), "Row2 - M4 [T]: Standard (profile 1, layer 1)")
      << "the macro is in another layer";
  ASSERT_TRUE(RunControlCommand(engine, "profile 2").ok);
  ASSERT_TRUE(RunControlCommand(engine, "layer 3").ok);
  EXPECT_EQ(HoverText(engine, row2m4, Keyboard()),
            "Row2 - M4 [T]: macro \"Recorded\" (profile 2, layer 3)");

  // The picture carries the hovered control's text, so a change of it is drawn.
  const auto at = FindControl(ControlKind::kKey, 22);
  EXPECT_EQ(ReadPicture(engine, -1, *at).hoverText, HoverText(engine, row2m4, Keyboard()));
  EXPECT_EQ(ReadPicture(engine, -1, -1).hoverText, "");
}

// Only what changed is drawn again: nothing when nothing changed, the two profile keys and
// the status line after a profile key, the LCD when a row turned, the whole face when the
// cable moved.
TEST_F(PanelTest, OnlyWhatChangedIsDrawnAgain) {
  ShowOnLcd({"one", "two"}, "row 2");
  const PanelPicture start = ReadPicture(engine, -1, -1);
  EXPECT_TRUE(ChangedAreas(start, ReadPicture(engine, -1, -1)).empty());

  ASSERT_TRUE(RunControlCommand(engine, "profile 3").ok);
  EXPECT_EQ(ChangedAreas(start, ReadPicture(engine, -1, -1)),
            (std::vector<PanelRect>{Control(ControlKind::kProfile, 0).rect,
                                    Control(ControlKind::kProfile, 2).rect, kStatusRect}));
  const PanelPicture profile3 = ReadPicture(engine, -1, -1);

  clock.SleepMs(20000);
  EXPECT_EQ(ChangedAreas(profile3, ReadPicture(engine, -1, -1)),
            (std::vector<PanelRect>{kLcdRect}));
  const PanelPicture turned = ReadPicture(engine, -1, -1);

  // The pointer: the key it holds and the key it is on, and the text under the keys.
  const PanelPicture held = ReadPicture(engine, 40, 40);
  EXPECT_EQ(ChangedAreas(turned, held),
            (std::vector<PanelRect>{Control(ControlKind::kKey, 40).rect, kInfoRect}));

  // Keys held on the computer's keyboard are drawn down like the one the pointer holds.
  const std::uint64_t typed = std::uint64_t{1} << 18 | std::uint64_t{1} << 40;
  EXPECT_EQ(ChangedAreas(turned, ReadPicture(engine, -1, -1, typed)),
            (std::vector<PanelRect>{Control(ControlKind::kKey, 18).rect,
                                    Control(ControlKind::kKey, 40).rect}));

  // The strip is drawn again when its lines change, and only while it is shown.
  const PanelPicture strip = ReadPicture(engine, -1, -1, 0, true);
  EXPECT_TRUE(ChangedAreas(strip, ReadPicture(engine, -1, -1, 0, true)).empty());
  ASSERT_TRUE(RunControlCommand(engine, "pause").ok);
  EXPECT_EQ(ChangedAreas(strip, ReadPicture(engine, -1, -1, 0, true)),
            (std::vector<PanelRect>{kStripRect}));
  EXPECT_TRUE(ChangedAreas(turned, ReadPicture(engine, -1, -1)).empty());

  ASSERT_TRUE(RunControlCommand(engine, "light key 1").ok);
  const std::vector<PanelRect> lit = ChangedAreas(turned, ReadPicture(engine, -1, -1));
  EXPECT_EQ(lit.size(), PanelControls().size()) << "the key light lights every key";

  ASSERT_TRUE(RunControlCommand(engine, "unplug").ok);
  EXPECT_EQ(ChangedAreas(turned, ReadPicture(engine, -1, -1)),
            (std::vector<PanelRect>{PanelRect{0, 0, kPanelWidth, kPanelHeight}}));
}

// The window learns of every change from the engine itself, outside the engine's lock (the
// watcher reads the engine back), whether a command, a packet or a new version made it.
TEST_F(PanelTest, TheEngineTellsItsWatcherOfEveryChange) {
  int notes = 0;
  Indicators seen{};
  engine.SetChangeWatcher([&] {
    ++notes;
    seen = engine.ShownIndicators();
  });
  ASSERT_TRUE(RunControlCommand(engine, "profile 4").ok);
  EXPECT_EQ(seen.profile, 3);
  const int afterProfile = notes;
  EXPECT_GE(afterProfile, 1);
  ShowOnLcd({"hello"}, "there");
  EXPECT_GT(notes, afterProfile);
  EXPECT_EQ(seen.lcdRows[0], "hello           ");
  const int afterLcd = notes;
  engine.ForceFirmwareVersion(250);
  EXPECT_GT(notes, afterLcd);
  EXPECT_EQ(seen.firmwareVersion, 250);
  engine.SetChangeWatcher(nullptr);
  const int cleared = notes;
  ASSERT_TRUE(RunControlCommand(engine, "profile 1").ok);
  EXPECT_EQ(notes, cleared);
}

TEST(PanelLight, LevelsGiveRisingBrightnessAndOffIsDark) {
  EXPECT_EQ(LightIntensity(0), 0);
  for (int level = 1; level <= kMaxLightLevel; ++level)
    EXPECT_GT(LightIntensity(level), LightIntensity(level - 1));
  EXPECT_EQ(LightIntensity(kMaxLightLevel), 255);
  EXPECT_EQ(LightIntensity(200), 255) << "a level a host wrote beyond the top";
  EXPECT_EQ(LightIntensity(-3), 0);
}

}  // namespace
}  // namespace zuno::sim
