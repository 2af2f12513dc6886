/*
 * Tests the on-screen display's model without windows. The tests check the message decoding table,
 * the line texts, names read from files written into a temporary installation, and the placement
 * arithmetic. A virtual clock drives OsdDisplay so the two-second limit can be tested to the
 * millisecond.
 */
#include "osd/osd_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/process_links.h"
#include "core/tests/temp_dir.h"
#include "core/tests/virtual_clock.h"

namespace zuno::applets {
namespace {

using Lines = std::vector<std::string>;

TEST(OsdRequest, DecodedFromTheMessage) {
  using Action = OsdRequest::Action;
  struct Case {
    std::uint32_t wParam;
    std::uint32_t lParam;
    Action action;
    int profile;
    int layer;
  };
  // Only wParam 50, 70 and 30 mean anything, so 31 and 0 are ignored whatever lParam holds. The
  // 0xFFFF0003 case shows the full 16 bits of the profile.
  const Case cases[] = {
      {50, OsdProfileLayerParam(1, 2), Action::kShowProfileLayer, 1, 2},
      {50, 0, Action::kShowProfileLayer, 0, 0},
      {50, 0xFFFF0003, Action::kShowProfileLayer, 65535, 3},
      {70, 0, Action::kShowMacro, 0, 0},
      {30, 0, Action::kClose, 0, 0},
      {31, 0, Action::kIgnore, 0, 0},
      {0, 5, Action::kIgnore, 0, 0},
  };
  for (const Case& c : cases) {
    const OsdRequest request = DecodeOsdShow(c.wParam, c.lParam);
    EXPECT_EQ(request.action, c.action) << c.wParam;
    EXPECT_EQ(request.profile, c.profile) << c.wParam;
    EXPECT_EQ(request.layer, c.layer) << c.wParam;
  }
}

TEST(OsdTexts, LinesFromNames) {
  EXPECT_EQ(ProfileLineText(1, "P"), "Profile 2 : P");
  EXPECT_EQ(LayerLineText(2, "L"), "Layer 3 : L");
  EXPECT_EQ(ProfileLineText(0, ""), "Profile 1 : ");
  EXPECT_EQ(MacroLineText("M-1", "Reload"), "M-1: Reload");
  EXPECT_EQ(MacroLineText("", ""), ": ");
}

TEST(OsdTexts, ReadFromTheInstallation) {
  zuno::testing::TempDir dir;
  // The layer name is 150 characters long, so reading it shows the 99-character cut.
  std::ofstream(ProfileFilePath(dir.Directory(), 1))
      << "[Setting]\nProFileName=Racing\n[Layer2]\nLayerName=" << std::string(150, 'n') << "\n";
  std::ofstream(ConfigIniPath(dir.Directory()))
      << "[MacroOSD]\nSetName=Set\nKeyName=M-1\nSubName=Boost\n";

  EXPECT_EQ(ReadProfileLayerLines(dir.Directory(), 1, 2),
            (Lines{"Profile 2 : Racing", "Layer 3 : " + std::string(99, 'n')}));
  // Profile 4 has no file, so both names are empty while the numbers are still shown.
  EXPECT_EQ(ReadProfileLayerLines(dir.Directory(), 4, 0), (Lines{"Profile 5 : ", "Layer 1 : "}));
  EXPECT_EQ(ReadMacroLine(dir.Directory()), Lines{"M-1: Boost"});

  zuno::testing::TempDir empty;
  // With no config file both names are empty, leaving only the separator.
  EXPECT_EQ(ReadMacroLine(empty.Directory()), Lines{": "});
}

TEST(OsdPlacement, AboveTheTaskbarAtTheRightEdge) {
  EXPECT_EQ(OsdFirstPlacement(1280, 1024, 30), (OsdRect{1044, 938, 236, 56}));
  EXPECT_EQ(OsdBoxPlacement(1280, 1024, 30, 180), (OsdRect{1040, 938, 240, 56}));
  EXPECT_EQ(OsdBoxPlacement(800, 600, 0, 100), (OsdRect{640, 544, 160, 56}));
  EXPECT_EQ(OsdLinePositions(OsdKind::kProfileLayer, 24),
            (std::vector<OsdPoint>{{30, 4}, {30, 28}}));
  EXPECT_EQ(OsdLinePositions(OsdKind::kMacro, 25), (std::vector<OsdPoint>{{30, 15}}));
}

TEST(OsdDisplay, TwoSecondsRestartedBySameKindReplacedByOther) {
  zuno::testing::VirtualClock clock;
  OsdDisplay display(clock);
  EXPECT_EQ(display.KindShown(), OsdKind::kNone);

  auto effects = display.Show(OsdKind::kProfileLayer, {"Profile 1 : A", "Layer 1 : B"});
  EXPECT_TRUE(effects.createWindow);
  EXPECT_FALSE(effects.destroyWindow);
  EXPECT_EQ(effects.paintTimerId, 3u);
  EXPECT_EQ(effects.endTimerId, 5u);

  // A second profile change a second later keeps the box and restarts its two seconds.
  clock.SleepMs(1000);
  // The second Show at 1000 ms moves the deadline to 3000 ms.
  effects = display.Show(OsdKind::kProfileLayer, {"Profile 2 : C", "Layer 1 : D"});
  EXPECT_FALSE(effects.createWindow);
  EXPECT_FALSE(effects.destroyWindow);
  EXPECT_EQ(display.Lines()[0], "Profile 2 : C");
  // At 2999 ms the box stays; one more millisecond reaches the deadline, and the end timer removes
  // it.
  clock.SleepMs(1999);
  EXPECT_FALSE(display.OnEndTimer());
  EXPECT_TRUE(display.Visible());
  clock.SleepMs(1);
  EXPECT_TRUE(display.OnEndTimer());
  EXPECT_FALSE(display.Visible());
  EXPECT_EQ(display.KindShown(), OsdKind::kProfileLayer);

  // After it ended, the same kind simply creates a new box.
  effects = display.Show(OsdKind::kProfileLayer, {"Profile 1 : A", "Layer 1 : B"});
  EXPECT_TRUE(effects.createWindow);
  EXPECT_FALSE(effects.destroyWindow);

  // A macro key within the two seconds replaces the profile box at once.
  clock.SleepMs(500);
  // The profile box shown 500 ms earlier is still visible, so the macro request both destroys it
  // and creates a new box.
  effects = display.Show(OsdKind::kMacro, {"M-1: Boost"});
  EXPECT_TRUE(effects.destroyWindow);
  EXPECT_TRUE(effects.createWindow);
  EXPECT_EQ(effects.paintTimerId, 7u);
  EXPECT_EQ(effects.endTimerId, 8u);
  EXPECT_EQ(display.KindShown(), OsdKind::kMacro);
  EXPECT_EQ(display.EndsAtMs(), clock.NowMs() + kOsdShowMs);
}

}  // namespace
}  // namespace zuno::applets
