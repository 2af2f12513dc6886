// The Advanced page's key settings apart from its window: the five keys that can be locked,
// each box with the setting it writes (1 checked, 0 not), and what the Windows key does:
// 0 acts as the Windows key, any other value opens the driver's menu.
#pragma once

#include <array>

#include "core/config_model.h"

namespace zuno::option {

struct LockKeyBox {
  const char* spec;
  Setting field;
};
inline constexpr std::array<LockKeyBox, 5> kLockKeyBoxes = {{
    {"Left windows key,550,45,130,16,Enable/disable key function", Setting::LeftWinKey},
    {"Right windows key,550,63,130,16,Enable/disable key function", Setting::RightWinKey},
    {"Context key,550,82,100,16,Enable/disable key function", Setting::ContextKey},
    {"Caps Lock,550,100,105,16,Enable/disable key function", Setting::CapsLockKey},
    {"Tab,550,117,70,16,Enable/disable key function", Setting::TabKey},
}};

// The two choices of the Windows key's mode, and the picture beside them (1: the key acts as
// the Windows key).
struct WindowsKeyView {
  bool actsAsWindowsKey;
  bool opensDriverMenu;
  int flagPicture;
  friend bool operator==(const WindowsKeyView&, const WindowsKeyView&) = default;
};
inline WindowsKeyView WindowsKeyViewOf(int mode) {
  return {mode == 0, mode != 0, mode == 0 ? 1 : 0};
}

}  // namespace zuno::option
