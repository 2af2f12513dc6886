// The programmable keys and what they can do: key names, function codes, the standard
// shortcuts, and the conversion between the keyboard's key codes (USB HID usages plus five
// mouse buttons) and the platform's virtual keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/config_model.h"

namespace zuno {

// Function codes (byte 1 of a KeyRecord).
inline constexpr std::uint8_t kFunctionStandard = 0;
inline constexpr std::uint8_t kFunctionDeactivate = 1;
inline constexpr std::uint8_t kFunctionEmail = 2;
inline constexpr std::uint8_t kFunctionCalculator = 3;
inline constexpr std::uint8_t kFunctionMyComputer = 4;
inline constexpr std::uint8_t kFunctionInternetExplorer = 5;
inline constexpr std::uint8_t kFunctionWwwSearch = 6;
inline constexpr std::uint8_t kFunctionWwwHome = 7;
inline constexpr std::uint8_t kFunctionWwwBack = 8;
inline constexpr std::uint8_t kFunctionWwwForward = 9;
inline constexpr std::uint8_t kFunctionWwwStop = 10;
inline constexpr std::uint8_t kFunctionWwwRefresh = 11;
inline constexpr std::uint8_t kFunctionWwwFavorites = 12;
inline constexpr std::uint8_t kFunctionOpenPlayer = 13;
inline constexpr std::uint8_t kFunctionNextTrack = 14;
inline constexpr std::uint8_t kFunctionPreviousTrack = 15;
inline constexpr std::uint8_t kFunctionPlayPause = 16;
inline constexpr std::uint8_t kFunctionStop = 17;
inline constexpr std::uint8_t kFunctionMute = 18;
inline constexpr std::uint8_t kFunctionProfile1 = 19;  // .. kFunctionProfile5 = 23
inline constexpr std::uint8_t kFunctionProfile5 = 23;
inline constexpr std::uint8_t kFunctionShortcut = 24;
inline constexpr std::uint8_t kFunctionMacro = 32;

// Modifier bits of a shortcut (byte 1 of event 0 of a shortcut record).
inline constexpr std::uint8_t kModifierNone = 0x08;  // the other bits are then ignored
inline constexpr std::uint8_t kModifierCtrl = 0x10;
inline constexpr std::uint8_t kModifierShift = 0x20;
inline constexpr std::uint8_t kModifierAlt = 0x40;
inline constexpr std::uint8_t kModifierWindows = 0x80;

// Key event actions.
inline constexpr std::uint8_t kActionPress = 1;
inline constexpr std::uint8_t kActionRelease = 2;

// Pseudo key codes of the mouse buttons.
inline constexpr std::uint8_t kKeyCodeMouseLeft = 0xF0;
inline constexpr std::uint8_t kKeyCodeMouseRight = 0xF1;
inline constexpr std::uint8_t kKeyCodeMouseMiddle = 0xF2;
inline constexpr std::uint8_t kKeyCodeMouseExtra2 = 0xF3;  // labelled "Side Button 1"
inline constexpr std::uint8_t kKeyCodeMouseExtra1 = 0xF4;  // labelled "Side Button 2"

// The name the service gives key 0..40 ("Row1 - M0", ..., "M-1"); empty outside that range.
std::string_view KeyServiceName(int keyIndex);
// The key whose service name is exactly `name`.
std::optional<int> KeyIndexFromServiceName(std::string_view name);

// The text with which the configuration application shows a function code. Empty for the
// codes without a fixed text: 25..31 and above 32, and 32 itself, which shows the macro's name.
std::string_view FunctionCodeLabel(std::uint8_t code);

// The virtual key pressed as one extended key for the launch and web functions (2..12) and
// mute (18); 0 for every other code.
std::uint8_t ExtendedPressVirtualKey(std::uint8_t code);

struct Shortcut {
  std::uint8_t keyCode;
  std::uint8_t modifiers;
  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// What the "Standard" function presses: Shift (keys 0..12) or Ctrl (keys 18..30) plus one key
// of the top row of a US keyboard, by position; none for the other keys.
std::optional<Shortcut> StandardShortcut(int keyIndex);

// Turns a record into a shortcut. Only the first event's key code and modifier bytes are
// written: the rest of the event area, including event 0's delay, stays as it was, like
// the key assignment page leaves it.
void SetShortcutRecord(KeyRecord& record, Shortcut shortcut);

// One row of the key code table. The scan code (set 1, US arrangement) is given only for key
// codes 0x04..0x45, whose virtual key follows the user's layout; it is 0 for the other rows.
struct KeyCodeRow {
  std::uint8_t keyCode;
  std::uint8_t virtualKey;
  std::uint8_t scanCode;
};

inline constexpr std::size_t kKeyCodeRowCount = 110;

// All rows in their search order. Key code 0x32 (non-US hash) has no row.
std::span<const KeyCodeRow> KeyCodeTable();
const KeyCodeRow* FindKeyCodeRow(std::uint8_t keyCode);

// The platform's keyboard layout services, so letters and punctuation follow the user's layout.
class KeyboardLayout {
 public:
  virtual ~KeyboardLayout() = default;
  // The virtual key the active layout gives a scan code, left and right keys distinct; 0 for none.
  virtual unsigned ScanToVirtualKey(unsigned scanCode) = 0;
  // The scan code of the key position that produces a virtual key; 0 for none.
  virtual unsigned VirtualKeyToScan(unsigned virtualKey) = 0;
  // The character the key at `scanCode` producing `virtualKey` types with no other key held;
  // 0 when it types none.
  virtual char Character(unsigned virtualKey, unsigned scanCode) = 0;
};

// The virtual key a key code plays as; 0 (nothing is sent) for a code without a row. Codes
// 0x04..0x45 name key positions, so they go through their scan code and the layout.
unsigned KeyCodeToVirtualKey(std::uint8_t keyCode, KeyboardLayout& layout);

// The key code a captured virtual key is recorded as; 0 when it has no row. Layout-dependent
// keys are recorded by position: the A key of a French layout records as the US Q position.
std::uint8_t VirtualKeyToKeyCode(unsigned virtualKey, KeyboardLayout& layout);

// Left and right Shift, Ctrl and Alt become the generic keys before they are sent, so
// applications that check the generic state see them.
unsigned FoldModifierVirtualKey(unsigned virtualKey);

}  // namespace zuno
