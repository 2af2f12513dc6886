#include "core/lcd_image.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zuno {
namespace {

// An image whose slots hold `texts`; an empty text leaves its slot empty.
void MakeImage(LcdImage& image, const char* const (&texts)[6]) {
  LcdSlotTable slots = EmptyLcdSlots();
  for (int i = 0; i < kLcdSlotCount; ++i) {
    if (texts[i][0] == '\0') continue;
    slots[i].item = 0;
    std::memset(slots[i].text, ' ', sizeof slots[i].text);
    std::memcpy(slots[i].text, texts[i], std::strlen(texts[i]));
  }
  ASSERT_TRUE(BuildLcdImage(slots, image));
}

std::string Row(const char* text) {
  std::string row(text);
  row.resize(kLcdRowLength, ' ');
  return row;
}

// Each row cycles over its slots with content only, at its own speed in tenths of a second.
TEST(LcdImage, RowsCycleOverTheirSlotsWithContentAtTheirOwnSpeed) {
  LcdImage image{};
  MakeImage(image, {"one", "", "three", "", "", "only"});
  struct Case {
    std::uint64_t ms;
    const char* row1;
  };
  for (const Case& c : {Case{0, "one"}, Case{999, "one"}, Case{1000, "three"}, Case{1999, "three"},
                        Case{2000, "one"}, Case{7000, "three"}}) {
    const LcdRows rows = ShownLcdRows(image, 10, 30, c.ms);
    EXPECT_EQ(rows[0], Row(c.row1)) << c.ms;
    EXPECT_EQ(rows[1], Row("only")) << c.ms;
  }
  // A speed of 0 keeps the first text.
  EXPECT_EQ(ShownLcdRows(image, 0, 0, 123456)[0], Row("one"));
}

// A display wakes when a row turns to its next slot: the sooner of the two rows' turns, and
// never while neither row has two texts to cycle or its speed is 0.
TEST(LcdImage, TheNextChangeIsTheSoonerTurnOfARowThatCycles) {
  LcdImage image{};
  MakeImage(image, {"one", "", "three", "a", "b", "c"});
  struct Case {
    unsigned row1Speed, row2Speed;
    std::uint64_t ms;
    std::optional<std::uint64_t> wait;
  };
  for (const Case& c :
       {Case{10, 30, 0, 1000}, Case{10, 30, 999, 1}, Case{10, 30, 1000, 1000}, Case{50, 7, 650, 50},
        Case{0, 30, 2500, 500}, Case{0, 0, 2500, std::nullopt}}) {
    EXPECT_EQ(MsUntilLcdRowsChange(image, c.row1Speed, c.row2Speed, c.ms), c.wait)
        << c.row1Speed << "/" << c.row2Speed << " at " << c.ms;
    // Just before the wait ends the rows are as they were; at its end one has turned.
    if (!c.wait) continue;
    const LcdRows now = ShownLcdRows(image, c.row1Speed, c.row2Speed, c.ms);
    EXPECT_EQ(ShownLcdRows(image, c.row1Speed, c.row2Speed, c.ms + *c.wait - 1), now);
    EXPECT_NE(ShownLcdRows(image, c.row1Speed, c.row2Speed, c.ms + *c.wait), now);
  }
  LcdImage single{};
  MakeImage(single, {"one", "", "", "two", "", ""});
  EXPECT_EQ(MsUntilLcdRowsChange(single, 10, 10, 0), std::nullopt) << "one text a row never turns";
}

TEST(LcdImage, AnEmptyRowIsBlankAndOddCharactersShowAsTheKeyboardShowsThem) {
  LcdImage image{};
  MakeImage(image, {"", "", "", "a\tb\xE4", "", ""});
  const LcdRows rows = ShownLcdRows(image, 10, 10, 0);
  EXPECT_EQ(rows[0], Row(""));
  EXPECT_EQ(rows[1], Row("a?b?"));
  EXPECT_EQ(ShownLcdChar(0), ' ');
}

TEST(LcdImage, TheIdleScreenShowsTheBrand) {
  LcdImage image{};
  BuildIdleLcdImage(image);
  const LcdRows rows = ShownLcdRows(image, 10, 10, 5000);
  EXPECT_EQ(rows[0], Row("KORVAN"));
  EXPECT_EQ(rows[1], Row("SET THE RULES"));
}

}  // namespace
}  // namespace zuno
