/*
 * Produces display names for key codes and virtual keys. `KeyCodeName` sends codes 0x04..0x39
 * through `KeyCodeToVirtualKey` and then `VirtualKeyName`, so their names come from the layout.
 * All other codes are looked up in fixed tables. The layout is asked again at every call, so names
 * change as soon as the user switches layouts.
 */
#include "core/key_names.h"

#include <array>
#include <cctype>
#include <string_view>

namespace zuno {
namespace {

constexpr std::array<std::string_view, 12> kFunctionKeys = {"F1", "F2", "F3", "F4", "F5",  "F6",
                                                            "F7", "F8", "F9", "F10", "F11", "F12"};
// 0x46..0x65, one after the other.
constexpr std::array<std::string_view, 32> kNavigationAndKeypad = {
    "Print Screen", "Scroll Lock", "Break",   "Insert",      "Home",       "Page Up",  "Delete",
    "End",          "Page Down",   "Right Arrow", "Left Arrow", "Down Arrow", "Up Arrow", "Num Lock",
    "Num_/",        "Num_*",       "Num_-",   "Num_+",       "Num_Enter",  "Num_1",    "Num_2",
    "Num_3",        "Num_4",       "Num_5",   "Num_6",       "Num_7",      "Num_8",    "Num_9",
    "Num_0",        "Num_.",       "Europe 2", "APP"};
constexpr std::array<std::string_view, 8> kModifiers = {"Left Control",  "Left Shift",  "Left Alt",  "Left GUI",
                                                        "Right Control", "Right Shift", "Right Alt", "Right GUI"};
constexpr std::array<std::string_view, 5> kMouseButtons = {"Left Button", "Right Button", "Wheel", "Side Button 1",
                                                           "Side Button 2"};

// The ranges are checked in order, and any code outside them, such as 0x66 or 0x83, gives an empty
// name. F1..F12 have fixed names here even though their key codes also follow the layout when they
// are sent.
std::string FixedKeyName(std::uint8_t code) {
  if (code >= 0x3A && code <= 0x45) return std::string(kFunctionKeys[code - 0x3A]);
  if (code >= 0x46 && code <= 0x65) return std::string(kNavigationAndKeypad[code - 0x46]);
  if (code == 0x82) return "Sleep";
  if (code >= 0xE0 && code <= 0xE7) return std::string(kModifiers[code - 0xE0]);
  if (code >= 0xF0 && code <= 0xF4) return std::string(kMouseButtons[code - 0xF0]);
  return {};
}

}  // namespace

std::string VirtualKeyName(unsigned virtualKey, KeyboardLayout& layout) {
  switch (virtualKey) {
    case 0x08:
      return "BackSpace";
    case 0x09:
      return "Tab";
    case 0x0D:
      return "Enter";
    case 0x14:
      return "Caps Lock";
    case 0x1B:
      return "Esc";
    case 0x20:
      return "Space";
    default:
      break;
  }
  // First asks the layout where the virtual key sits, then what that position types. The byte is
  // cast to unsigned char before `toupper`, because a negative char value is not a valid argument.
  // For example, a key typing 'q' is named "Q".
  const char typed = layout.Character(virtualKey, layout.VirtualKeyToScan(virtualKey));
  if (typed == '\0') return {};
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(typed))));
}

std::string KeyCodeName(std::uint8_t keyCode, KeyboardLayout& layout) {
  // Key code 0x32 falls inside the layout range but has no table row. `KeyCodeToVirtualKey`
  // therefore gives 0 and the name is empty.
  if (keyCode < 0x04 || keyCode > 0x39) return FixedKeyName(keyCode);
  const unsigned virtualKey = KeyCodeToVirtualKey(keyCode, layout);
  return virtualKey == 0 ? std::string() : VirtualKeyName(virtualKey, layout);
}

}  // namespace zuno
