// Key codes through the session's real layout (US under Wine): letters and punctuation come
// from the layout's scan codes, the other rows from the table.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/key_codes.h"
#include "core/key_names.h"
#include "core/win32/keyboard_layout_win32.h"

namespace zuno {
namespace {

TEST(KeyboardLayout, KeyCodesBecomeTheLayoutsVirtualKeys) {
  win32::Win32KeyboardLayout layout;
  struct Case {
    std::uint8_t keyCode;
    unsigned virtualKey;
  };
  const Case cases[] = {
      {0x04, 'A'},  {0x1D, 'Z'},  {0x1E, '1'},  {0x27, '0'},  {0x28, VK_RETURN},
      {0x2D, VK_OEM_MINUS},       {0x2E, VK_OEM_PLUS},       {0x35, VK_OEM_3},
      {0x3A, VK_F1},              {0x45, VK_F12},            {0x4F, VK_RIGHT},
      {0x59, VK_NUMPAD1},         {0xE1, VK_LSHIFT},         {0xF0, 0xF0},
      {0x32, 0},                  {0xA0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeToVirtualKey(c.keyCode, layout), c.virtualKey) << int(c.keyCode);
  EXPECT_EQ(layout.VirtualKeyToScan('A'), 0x1Eu);
  EXPECT_EQ(VirtualKeyToKeyCode('Q', layout), 0x14);
}

// Names of the layout-dependent keys are what the layout types there, asked at every call.
TEST(KeyboardLayout, KeysAreNamedByWhatTheyType) {
  win32::Win32KeyboardLayout layout;
  EXPECT_EQ(KeyCodeName(0x04, layout), "A");
  EXPECT_EQ(KeyCodeName(0x1E, layout), "1");
  EXPECT_EQ(KeyCodeName(0x2D, layout), "-");
  EXPECT_EQ(KeyCodeName(0x28, layout), "Enter");
  EXPECT_EQ(VirtualKeyName('Q', layout), "Q");
  EXPECT_EQ(VirtualKeyName(VK_F5, layout), "");
  EXPECT_EQ(KeyCodeName(0x3E, layout), "F5");
}

}  // namespace
}  // namespace zuno
