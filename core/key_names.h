// The names the configuration application shows for keys. Letters, digits and punctuation
// (key codes 0x04..0x39) are named by what their position types in the user's current
// layout, asked of the layout at every call; the other keys have fixed names.
#pragma once

#include <cstdint>
#include <string>

#include "core/key_codes.h"

namespace zuno {

// A key code's name; empty for a code without one (0x32, 0x66 and the unused codes).
std::string KeyCodeName(std::uint8_t keyCode, KeyboardLayout& layout);

// A virtual key's name: "BackSpace", "Tab", "Enter", "Caps Lock", "Esc" and "Space" for
// those keys, otherwise the character it types, a letter in upper case; empty when it types
// none.
std::string VirtualKeyName(unsigned virtualKey, KeyboardLayout& layout);

}  // namespace zuno
