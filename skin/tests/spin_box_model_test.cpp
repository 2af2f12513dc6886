#include "skin/spin_box_model.h"

#include <gtest/gtest.h>

namespace zuno::skin {
namespace {

TEST(BitmapEdit, NumericKeys) {
  const unsigned passed[] = {0x30, 0x39, 0x60, 0x69, 0x08, 0x0D, 0x23,
                             0x24, 0x25, 0x27, 0x2E, 0xBC, 0xBE};
  for (unsigned vk : passed) EXPECT_TRUE(IsNumericEditKey(vk)) << vk;
  // Letters, Up, Down, Tab, Space, keypad decimal and minus, Insert are swallowed.
  const unsigned swallowed[] = {0x41, 0x26, 0x28, 0x09, 0x20, 0x6E, 0xBD, 0x2D, 0x6D};
  for (unsigned vk : swallowed) EXPECT_FALSE(IsNumericEditKey(vk)) << vk;
}

TEST(BitmapEdit, NumericTextKeepsDigitsCommasAndPeriods) {
  EXPECT_EQ(FilterNumericText("12a3"), "123");
  EXPECT_EQ(FilterNumericText("-1,5 x.2"), "1,5.2");
  EXPECT_EQ(FilterNumericText("abc"), "");
  EXPECT_EQ(FilterNumericText("7,5"), std::nullopt);  // nothing to change
  EXPECT_EQ(FilterNumericText(""), std::nullopt);
}

TEST(SpinBox, ShowsValuesWithAndWithoutTenths) {
  const struct {
    int value;
    bool decimal;
    const char* text;
  } cases[] = {{25, false, "25"}, {25, true, "2,5"},   {5, true, ",5"},
               {0, true, ",0"},   {100, true, "10,0"}, {-3, false, "-3"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSpinValue(c.value, c.decimal), c.text) << c.value;
  EXPECT_EQ(FormatSpinValue(75, true, '.'), "7.5");
}

TEST(SpinBox, ArrowsStepWithinTheRange) {
  SpinBoxModel spin;
  spin.SetRange(0, 10);
  spin.SetStep(3);
  EXPECT_EQ(spin.Up("4"), (SpinUpdate{7, "7"}));
  EXPECT_EQ(spin.Up("9"), (SpinUpdate{10, "10"}));
  EXPECT_EQ(spin.Up("10"), (SpinUpdate{10, "10"}));  // at the maximum: posts it again
  EXPECT_EQ(spin.Up("11"), std::nullopt);            // above: nothing
  EXPECT_EQ(spin.Down("2"), (SpinUpdate{0, "0"}));
  EXPECT_EQ(spin.Down("0"), (SpinUpdate{0, "0"}));  // at the minimum: posts it again
  EXPECT_EQ(spin.Down("-1"), std::nullopt);
  EXPECT_EQ(spin.Down("abc"), (SpinUpdate{0, "0"}));  // not a number reads as 0

  SpinBoxModel tenths;
  tenths.SetRange(0, 100);
  tenths.SetDecimal(true);
  EXPECT_EQ(tenths.Up("7,5"), (SpinUpdate{76, "7,6"}));
  EXPECT_EQ(tenths.Up("7.5"), (SpinUpdate{76, "7,6"}));  // as shown after an Enter with a period
  EXPECT_EQ(tenths.value(), 76);
}

TEST(SpinBox, EnterInDecimalDisplay) {
  const struct {
    const char* typed;
    std::optional<SpinUpdate> result;
  } cases[] = {
      {"5", SpinUpdate{50, "5,0"}},  // whole units
      {"7,5", SpinUpdate{75, "7,5"}},
      {"7.5", SpinUpdate{75, "7.5"}},  // a period typed is shown back
      {"5,", SpinUpdate{50, "5,0"}},
      {"10,", SpinUpdate{100, "10,0"}},
      {"12", SpinUpdate{100, "10,0"}},     // 120 clamped to the maximum
      {"007,5", SpinUpdate{75, "7,5"}},    // leading zeros dropped
      {",5", SpinUpdate{50, "5,0"}},       // the text starts at its first significant digit
      {"1,2,3", SpinUpdate{100, "10,0"}},  // 123, at most the maximum
      {"0", std::nullopt},                 // not positive: the edit keeps the text
      {"", std::nullopt},
      {",", std::nullopt},
  };
  for (const auto& c : cases) {
    SpinBoxModel spin;
    spin.SetRange(0, 100);
    spin.SetDecimal(true);
    spin.SetValue(30);
    EXPECT_EQ(spin.Enter(c.typed), c.result) << c.typed;
  }

  SpinBoxModel wide;
  wide.SetRange(0, 1000);
  wide.SetDecimal(true);
  EXPECT_EQ(wide.Enter("12,3"), (SpinUpdate{123, "12,3"}));
  EXPECT_EQ(wide.Enter("12,"), (SpinUpdate{120, "12,0"}));
  EXPECT_EQ(wide.Enter("123"), (SpinUpdate{1000, "100,0"}));
  EXPECT_EQ(wide.Enter("1234"), (SpinUpdate{1000, "100,0"}));  // at most the maximum
}

TEST(SpinBox, EnterInWholeNumbers) {
  SpinBoxModel spin;
  spin.SetRange(2, 50);
  spin.SetValue(10);
  EXPECT_EQ(spin.Enter("10"), std::nullopt);  // unchanged value and text
  EXPECT_EQ(spin.Enter("010"), std::nullopt);
  EXPECT_EQ(spin.Enter("1"), (SpinUpdate{2, "2"}));  // below the minimum
  EXPECT_EQ(spin.Enter("75"), (SpinUpdate{50, "50"}));
  EXPECT_EQ(spin.Enter("3,7"), (SpinUpdate{3, "3"}));  // the number ends at the separator
  EXPECT_EQ(spin.value(), 3);
  EXPECT_EQ(spin.Enter("3"), std::nullopt);
  EXPECT_EQ(spin.Enter("99999999999999"), (SpinUpdate{50, "50"}));
}

}  // namespace
}  // namespace zuno::skin
