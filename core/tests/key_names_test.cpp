#include "core/key_names.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/tests/us_layout.h"

namespace zuno {
namespace {

constexpr unsigned kScanY = 0x15, kScanZ = 0x2C;  // the US Y and Z positions

TEST(KeyNames, LettersAreRecordedByPositionAndNamedByTheLayout) {
  testing::UsLayout us;
  EXPECT_EQ(VirtualKeyToKeyCode(0x41, us), 0x04);
  EXPECT_EQ(KeyCodeName(0x04, us), "A");
  EXPECT_EQ(KeyCodeName(0x1D, us), "Z");

  // A German layout: Y and Z change places. The key labelled Y is the US Z position.
  testing::UsLayout german;
  german.Exchange(kScanY, kScanZ);
  EXPECT_EQ(VirtualKeyToKeyCode(0x59, german), 0x1D);
  EXPECT_EQ(KeyCodeName(0x1D, german), "Y");
  EXPECT_EQ(KeyCodeName(0x1C, german), "Z");

  // Nothing is kept between calls: a layout change shows at the next one.
  german.Exchange(kScanY, kScanZ);
  EXPECT_EQ(KeyCodeName(0x1D, german), "Z");
}

TEST(KeyNames, FixedAndListedNames) {
  testing::UsLayout us;
  struct Case {
    int code;
    const char* name;
  };
  for (const Case& c : {Case{0x28, "Enter"}, Case{0x29, "Esc"}, Case{0x2A, "BackSpace"}, Case{0x2B, "Tab"},
                        Case{0x2C, "Space"}, Case{0x39, "Caps Lock"}, Case{0x1E, "1"}, Case{0x2D, "-"},
                        Case{0x34, "'"}, Case{0x32, ""}, Case{0x3A, "F1"}, Case{0x45, "F12"},
                        Case{0x46, "Print Screen"}, Case{0x4E, "Page Down"}, Case{0x52, "Up Arrow"},
                        Case{0x58, "Num_Enter"}, Case{0x62, "Num_0"}, Case{0x63, "Num_."}, Case{0x65, "APP"},
                        Case{0x66, ""}, Case{0x82, "Sleep"}, Case{0xE3, "Left GUI"}, Case{0xE7, "Right GUI"},
                        Case{0xF0, "Left Button"}, Case{0xF4, "Side Button 2"}, Case{0x00, ""}, Case{0xFF, ""}})
    EXPECT_EQ(KeyCodeName(static_cast<std::uint8_t>(c.code), us), c.name) << std::hex << c.code;
  // The keypad's Enter arrives as the Enter virtual key and is recorded as Enter.
  EXPECT_EQ(VirtualKeyToKeyCode(0x0D, us), 0x28);
  // A key that types nothing has no name.
  EXPECT_EQ(VirtualKeyName(0xB3, us), "");
}

}  // namespace
}  // namespace zuno
