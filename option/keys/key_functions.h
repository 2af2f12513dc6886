// The Main page's key assignment, apart from its windows: the text that shows a key's
// function, the record a key edits in the working copy and its change flag, the nested menu
// offered for a key, and what each of the menu's commands writes into the key's record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_model.h"
#include "core/key_codes.h"
#include "option/macros/macro_library.h"
#include "skin/skin_menu_model.h"

namespace zuno::option {

// The text of a record's function: "Standard" or its shifted top-row character for code 0,
// the function's name, the shortcut with its modifiers, or the macro's name. Keys 11, 12, 29
// and 30 show their characters as the byte pairs 0xA6 0xC2 and 0xA1 0xE4.
std::string KeyFunctionText(const KeyRecord& record, KeyboardLayout& layout);

// The record key `key` edits: of the current profile's current layer, in the keyboard's
// array (sMacroKeyInfo) when that layer is stored in the keyboard, otherwise in the PC's
// (MacroKeyInfo). A damaged current profile or layer reads as the first.
KeyRecord& EditedKeyRecord(ConfigModel& model, int key);
// Sets the key's change flag: KeyChangedB for a layer stored in the keyboard (any storage
// value but 0, as for the edited record), else KeyChangedA.
void MarkKeyChanged(ConfigModel& model, int key);

// One entry of the key's menu: a command, a separator (identifier 0, no text) or a submenu.
using KeyMenuEntry = skin::MenuEntry;

inline constexpr unsigned kKeyMenuCurrent = 1000;
inline constexpr unsigned kKeyMenuShortcut = 1025;
inline constexpr unsigned kKeyMenuMediaPlayer = 1019;
inline constexpr unsigned kKeyMenuNewMacro = 1030;
inline constexpr unsigned kKeyMenuFirstMacro = 1050;
inline constexpr unsigned kKeyMenuFirstEditSet = 3500;

// The menu for key `key` whose record is `editing`: the current function first, then the
// macros of the library (at most 39 sets of at most 50 macros, the key's own highlighted:
// names compared without regard to case, as far as the key's name fields hold them),
// the web, media and profile functions, the shortcut, and "Standard" only for the keys that
// have a standard function.
std::vector<KeyMenuEntry> KeyFunctionMenu(const KeyRecord& editing, int key, const MacroLibrary& library,
                                          KeyboardLayout& layout);

// What a menu command asks for.
struct KeyCommand {
  enum Kind { kNothing, kWriteCode, kShortcut, kMacro, kMediaPlayer, kMacroManager } kind = kNothing;
  std::uint8_t code = 0;  // kWriteCode
  int set = -1;           // kMacro; kMacroManager (-1: a new macro)
  int macro = -1;         // kMacro
};
KeyCommand DecodeKeyCommand(unsigned id);

// Clears the record's names and events (its key index stays) and writes `code`.
void WriteFunctionCode(KeyRecord& record, std::uint8_t code);
// Copies macro `macro` of set `set` into the record: its count (bounded to 0..500), the set's
// and the macro's names (trimmed, cut at their fields) and all 500 events; code 32. False (the record unchanged) when
// the library has no such macro.
bool AssignMacro(KeyRecord& record, const MacroLibrary& library, int set, int macro);

// Whether `editing` carries a macro (code 32) of the set named `setName`, and whether that
// macro is named `macroName`: names compared as everywhere (SameMacroName), as far as the
// record's fields hold them (KeyNameMatches).
bool CarriesMacroOfSet(const KeyRecord& editing, std::string_view setName);
bool CarriesMacro(const KeyRecord& editing, std::string_view setName, std::string_view macroName);

// The modifier choices of the shortcut dialog and the byte they make: None alone gives
// 0x08, whatever else is chosen; otherwise each chosen modifier adds its bit.
struct ShortcutModifiers {
  bool none = false, ctrl = false, shift = false, alt = false, windows = false;
  friend bool operator==(const ShortcutModifiers&, const ShortcutModifiers&) = default;
};
std::uint8_t ShortcutModifierBits(const ShortcutModifiers& choices);
ShortcutModifiers ShortcutModifiersOf(std::uint8_t bits);
// The dialog's five boxes, in order None, Ctrl, Shift, Alt, Win (a number past them is Win).
inline constexpr int kShortcutBoxes = 5;
bool& ShortcutChoice(ShortcutModifiers& choices, int box);
// While None is chosen only its own box can be changed: the others keep their choices for
// when None is cleared again.
inline bool ShortcutBoxEnabled(const ShortcutModifiers& choices, int box) {
  return !choices.none || box == 0;
}

}  // namespace zuno::option
