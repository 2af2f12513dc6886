/*
 * Checks how LcdContent turns slot assignments and received text lines into the two-row LCD image,
 * and when it sends that image. Each test assigns items to the model's slots, feeds lines through
 * TakeLcdLine and calls ComposeAndSendLcd. It then compares the rig's snapshot with an image built
 * by Expected, and Show renders both as text so a mismatch is readable. FramesSent counts the LCD
 * text frames the rig recorded, and the expectations below treat it as a running total.
 */
#include "monitor/lcd_content.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/process_links.h"
#include "monitor/tests/fakes.h"

namespace zuno::monitor {
namespace {

using Image = std::array<std::uint8_t, kLcdImageSize>;

// An image written out by hand: per row, the row number and three (tag, text) slots.
struct RowBytes {
  // The tag byte of a field holds the slot's position in its row (0 to 2) when the slot has
  // content, and 255 when the field is empty. A row with no content at all has 0xAA in its first
  // tag, as the tests expect.
  std::uint8_t tags[3];
  const char* texts[3];
};
// Each row takes 52 bytes: the row number, then three fields of one tag byte and 16 text bytes (1
// + 3 * 17 = 52), so row 2 starts at byte 52. The text is copied without its terminator, and the
// rest of the field is spaces.
Image Expected(const RowBytes& row1, const RowBytes& row2) {
  Image image{};
  const RowBytes* rows[2] = {&row1, &row2};
  for (int r = 0; r < 2; ++r) {
    std::uint8_t* at = image.data() + 52 * r;
    at[0] = static_cast<std::uint8_t>(r);
    for (int s = 0; s < 3; ++s) {
      at[1 + 17 * s] = rows[r]->tags[s];
      std::memset(at + 2 + 17 * s, ' ', 16);
      std::memcpy(at + 2 + 17 * s, rows[r]->texts[s], std::strlen(rows[r]->texts[s]));
    }
  }
  return image;
}

// The image as text, every byte that is not a printable character as <hex>, so a failure
// shows where the images differ.
std::string Show(const Image& image) {
  std::string text;
  for (std::uint8_t b : image) {
    if (b >= 32 && b < 127) {
      text += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      text += hex;
    }
  }
  return text;
}

class LcdContentTest : public ::testing::Test {
 protected:
  LcdContentTest() {
    // Slot i starts as {i, kLcdItemNone}, so every slot is numbered and empty and a test only
    // assigns the slots it uses.
    for (int i = 0; i < kLcdSlotCount; ++i)
      model().lcd[i] = LcdItemPair{std::uint8_t(i), kLcdItemNone};
  }
  ConfigModel& model() { return rig.Model(); }
  void Assign(int slot, std::uint8_t item) { model().lcd[slot].item = item; }
  void Line(std::uint8_t item, const char* text) {
    LcdLineRecord record = MakeLcdLine(item, text, std::strlen(text));
    EXPECT_TRUE(rig.lcd.TakeLcdLine(&record, sizeof record));
  }
  Image Shown() { return rig.engine.Snapshot().lcdImage; }
  int FramesSent() {
    int frames = 0;
    // rfind with position 0 is a prefix test: only names that start with the frame name count.
    for (const std::string& name : rig.SentSince()) frames += name.rfind("LCD text part", 0) == 0;
    return frames;
  }

  testing::Rig rig;
};

TEST_F(LcdContentTest, ClockLineAndProfileLayerSlot) {
  Assign(0, 0);
  Assign(3, kLcdItemProfileLayer);
  // Profile 1 with layer 2 shows as Profile2/Layer3, both numbered from 1, and the expected text
  // ends in a space.
  model().settings[Setting::CurrentProfile] = 1;
  model().profiles[1].currentLayer = 2;
  Line(0, "Mon 12:00");  // the record holds NULs after the text
  rig.lcd.ComposeAndSendLcd(true);
  EXPECT_EQ(Show(Shown()), Show(Expected({{0, 255, 255}, {"Mon 12:00", "", ""}},
                                         {{0, 255, 255}, {"Profile2/Layer3 ", "", ""}})));
}

TEST_F(LcdContentTest, TagsFollowTheSlotsWithContent) {
  struct Case {
    std::array<std::uint8_t, kLcdSlotCount> items;
    Image expected;
  };
  // Lines arrive for items 0 ("12:00"), 1 ("CPU 5%") and 5 ("Mail 2"); 3 and 7 get none.
  const Case cases[] = {
      // Row 2 without content: its first tag says so.
      {{255, 1, 255, 255, 255, 255},
       Expected({{255, 1, 255}, {"", "CPU 5%", ""}}, {{0xAA, 255, 255}, {"", "", ""}})},
      {{255, 255, 255, 0, 5, 1},
       Expected({{0xAA, 255, 255}, {"", "", ""}}, {{0, 1, 2}, {"12:00", "Mail 2", "CPU 5%"}})},
      // An item that never receives text leaves its slot empty.
      {{3, 0, 7, 255, 1, 255},
       Expected({{255, 1, 255}, {"", "12:00", ""}}, {{255, 1, 255}, {"", "CPU 5%", ""}})},
  };
  for (const Case& c : cases) {
    // The content keeps its own slots apart from the model's assignments, so they are cleared
    // between cases to keep one case's lines out of the next.
    rig.lcd.ClearSlots();
    for (int i = 0; i < kLcdSlotCount; ++i) Assign(i, c.items[i]);
    Line(0, "12:00");
    Line(1, "CPU 5%");
    Line(5, "Mail 2");
    rig.lcd.ComposeAndSendLcd(false);
    EXPECT_EQ(Show(Shown()), Show(c.expected));
  }
}

TEST_F(LcdContentTest, IdleScreenIsSentOnceUntilReset) {
  const Image idle =
      Expected({{0, 255, 255}, {"KORVAN", "", ""}}, {{0, 255, 255}, {"SET THE RULES", "", ""}});
  rig.lcd.ComposeAndSendLcd(true);
  EXPECT_EQ(Show(Shown()), Show(idle));
  // The idle image goes out as two frames, and a second periodic compose adds none until
  // ResetIdleScreen.
  EXPECT_EQ(FramesSent(), 2);
  rig.lcd.ComposeAndSendLcd(true);
  EXPECT_EQ(FramesSent(), 2);
  rig.lcd.ResetIdleScreen();
  rig.lcd.ComposeAndSendLcd(true);
  EXPECT_EQ(FramesSent(), 4);
  // Content in between lets the idle screen come back once it is gone.
  Assign(2, 0);
  Line(0, "12:00");
  rig.lcd.ComposeAndSendLcd(true);
  Assign(2, kLcdItemNone);
  rig.lcd.ComposeAndSendLcd(true);
  // Four more frames: two for the content and two for the idle screen coming back.
  EXPECT_EQ(FramesSent(), 8);
  EXPECT_EQ(Show(Shown()), Show(idle));
}

TEST_F(LcdContentTest, SkypeLinesAreSentAtOnceAndABlankOneEmptiesTheSlot) {
  Assign(1, kLcdItemSkype);
  Assign(4, 0);
  Line(0, "12:00");
  EXPECT_EQ(FramesSent(), 0);  // other items wait for the periodic send
  Line(kLcdItemSkype, "Call from Bob");
  // The Skype line alone triggers a compose, so the waiting clock line goes out with it.
  EXPECT_EQ(Show(Shown()), Show(Expected({{255, 1, 255}, {"", "Call from Bob", ""}},
                                         {{255, 1, 255}, {"", "12:00", ""}})));
  Line(kLcdItemSkype, "");
  // A blank Skype line clears the content's slot, and row 1 falls back to the no-content tag.
  EXPECT_EQ(rig.lcd.Slots()[1].item, kLcdItemNone);
  EXPECT_EQ(Show(Shown()),
            Show(Expected({{0xAA, 255, 255}, {"", "", ""}}, {{255, 1, 255}, {"", "12:00", ""}})));
}

TEST_F(LcdContentTest, NothingIsSentWhileTheKeyboardShowsItsOwnText) {
  Assign(0, 0);
  rig.state.lcdHostMode = kLcdHostModeOff;
  Line(0, "12:00");
  rig.lcd.ComposeAndSendLcd(false);
  Assign(0, kLcdItemSkype);
  Line(kLcdItemSkype, "Chat");
  // With the host mode off, neither the explicit compose nor the immediate Skype send produced a
  // frame.
  EXPECT_EQ(FramesSent(), 0);
  rig.state.lcdHostMode = kLcdHostModeOn;
  rig.lcd.ComposeAndSendLcd(false);
  EXPECT_EQ(FramesSent(), 2);
}

TEST_F(LcdContentTest, PeriodicSendsGiveWayToARunningJob) {
  Assign(0, 0);
  Line(0, "12:00");
  rig.state.workerBusy = true;
  rig.lcd.ComposeAndSendLcd(true);
  EXPECT_EQ(FramesSent(), 0);
  rig.lcd.ComposeAndSendLcd(false);  // the job's own refresh
  EXPECT_EQ(FramesSent(), 2);
}

TEST_F(LcdContentTest, RecordsOfAnotherSizeAreIgnored) {
  Assign(0, 0);
  LcdLineRecord record = MakeLcdLine(0, "12:00", 5);
  // Only a non-null record of exactly sizeof(LcdLineRecord) bytes is accepted.
  EXPECT_FALSE(rig.lcd.TakeLcdLine(&record, 20));
  EXPECT_FALSE(rig.lcd.TakeLcdLine(nullptr, sizeof record));
  // The rejected records leave the content's own slot empty, although the model assigns item 0 to
  // slot 0.
  EXPECT_EQ(rig.lcd.Slots()[0].item, kLcdItemNone);
}

}  // namespace
}  // namespace zuno::monitor
