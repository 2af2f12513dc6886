/*
 * Builds the Main page's key function texts and its key menu, and turns the chosen commands into
 * writes to a key's record. Menu identifiers encode their action: 1001 to 1024 carry a function
 * code as their distance from 1001, 1050 onward a set and macro index, 3500 onward a set to edit.
 * DecodeKeyCommand inverts KeyFunctionMenu's numbering, so the two must change together.
 * EditedKeyRecord and MarkKeyChanged choose the keyboard's or the PC's array by the same storage
 * test, so an edit and its change flag stay paired.
 */
#include "option/keys/key_functions.h"

#include <algorithm>
#include <cstring>

#include "core/current_layer.h"
#include "core/key_names.h"

namespace zuno::option {
namespace {

// The shifted characters of the top row that the standard function types, as the page
// shows them; keys 11 and 12 show byte pairs.
constexpr const char* kTopRow[13] = {"^", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "\xA6\xC2", "\xA1\xE4"};
// Keys 18 to 30 form the second row; they reuse the top row's characters, shown with Ctrl instead
// of Shift.
constexpr int kRow2First = 18;

// Indexed by function code: codes 1 to 23 have names here. Code 0 is handled before the table is
// read, so its null entry is never returned.
const char* const kFunctionNames[] = {
    nullptr,      "Deactivate", "eMail",       "Calculator",  "My Computer", "Internet Explorer",
    "WWW Search", "WWW Home",   "WWW Back",    "WWW Forward", "WWW Stop",    "WWW Refresh",
    "WWW Favorites", "Open player", "Next Track", "Pre Track", "Play/Pause", "Stop",
    "Mute",       "Profile #1", "Profile #2",  "Profile #3",  "Profile #4",  "Profile #5"};

// The keys for which KeyFunctionText shows a Shift+ or Ctrl+ character.
bool HasStandardFunction(int key) { return (key >= 0 && key <= 12) || (key >= kRow2First && key <= kRow2First + 12); }

KeyMenuEntry Command(unsigned id, std::string text) { return KeyMenuEntry{id, std::move(text), false, {}}; }
// A default entry (identifier 0, no text) is a separator.
KeyMenuEntry Separator() { return KeyMenuEntry{}; }

}  // namespace

std::string KeyFunctionText(const KeyRecord& record, KeyboardLayout& layout) {
  const std::uint8_t code = record.functionCode;
  const int key = record.keyIndex;
  if (code == kFunctionStandard) {
    if (key >= 0 && key <= 12) return std::string("Shift+") + kTopRow[key];
    if (key >= kRow2First && key <= kRow2First + 12) return std::string("Ctrl+") + kTopRow[key - kRow2First];
    return "Standard";
  }
  // Codes 1 to 23 take their name from the table; only codes past it reach the shortcut and macro
  // tests.
  if (code < std::size(kFunctionNames)) return kFunctionNames[code];
  if (code == kFunctionShortcut) {
    if (record.eventCount == 0) return {};
    // A shortcut keeps its modifier byte in the first event's action and its key in that event's
    // key code; a record with no events shows no text.
    const std::uint8_t modifiers = record.events[0].action;
    std::string text;
    // The None bit hides every other modifier: a byte with both None and Ctrl set shows only the
    // key's name.
    if ((modifiers & kModifierNone) == 0) {
      if (modifiers & kModifierCtrl) text += "Ctrl+";
      if (modifiers & kModifierShift) text += "Shift+";
      if (modifiers & kModifierAlt) text += "Alt+";
      if (modifiers & kModifierWindows) text += "Win+";
    }
    return text + KeyCodeName(record.events[0].keyCode, layout);
  }
  if (code == kFunctionMacro) return std::string(FieldText(record.macroName));
  return {};
}

bool CarriesMacroOfSet(const KeyRecord& editing, std::string_view setName) {
  return editing.functionCode == kFunctionMacro && KeyNameMatches(setName, FieldText(editing.setName));
}

bool CarriesMacro(const KeyRecord& editing, std::string_view setName, std::string_view macroName) {
  return CarriesMacroOfSet(editing, setName) && KeyNameMatches(macroName, FieldText(editing.macroName));
}

KeyRecord& EditedKeyRecord(ConfigModel& model, int key) {
  const auto [slot, layerIndex] = ShownProfileLayer(model);
  LayerRecord& layer = model.profiles[slot].layers[layerIndex];
  // An out-of-range key edits key 0 instead of indexing past the arrays.
  const int k = key >= 0 && key < kKeyCount ? key : 0;
  return layer.hddKeyboard == 0 ? layer.macroKeyInfo[k] : layer.sMacroKeyInfo[k];
}

void MarkKeyChanged(ConfigModel& model, int key) {
  // Unlike EditedKeyRecord, an out-of-range key sets no flag at all.
  if (key < 0 || key >= kKeyCount) return;
  const auto [slot, layer] = ShownProfileLayer(model);
  const int index = KeyFlagIndex(slot, layer, key);
  // The same test as for the edited record: a layer not on the PC is the keyboard's.
  if (model.profiles[slot].layers[layer].hddKeyboard != 0)
    model.keyChangedB[index] = 1;
  else
    model.keyChangedA[index] = 1;
}

std::vector<KeyMenuEntry> KeyFunctionMenu(const KeyRecord& editing, int key, const MacroLibrary& library,
                                          KeyboardLayout& layout) {
  std::vector<KeyMenuEntry> menu;
  KeyMenuEntry current = Command(kKeyMenuCurrent, KeyFunctionText(editing, layout));
  current.highlighted = true;
  menu.push_back(std::move(current));
  menu.push_back(Separator());

  KeyMenuEntry macros{0, "Assign Macro", false, {Command(kKeyMenuNewMacro, "Create New Macro...")}};
  // The limits keep every macro identifier, 1050 + 50 × set + macro, unique and decodable. For
  // example, set 2, macro 7 gives 1050 + 100 + 7 = 1157.
  const int sets = std::min(library.SetCount(), kMaxMacroSets);
  if (sets > 0) macros.submenu.push_back(Separator());
  for (int s = 0; s < sets; ++s) {
    const MacroSet& set = *library.FindMacroSet(s);
    KeyMenuEntry entry{0, std::string(TrimmedName(set.name)), false, {}};
    // A set is highlighted when the key carries one of its macros; a macro is highlighted only
    // inside a highlighted set and when its own name matches too.
    entry.highlighted = CarriesMacroOfSet(editing, set.name);
    entry.submenu.push_back(Command(kKeyMenuFirstEditSet + static_cast<unsigned>(s), "Edit Macro..."));
    const int count = std::min(static_cast<int>(set.macros.size()), kMaxMacrosPerSet);
    if (count > 0) entry.submenu.push_back(Separator());
    for (int j = 0; j < count; ++j) {
      const std::string name(FieldText(set.macros[j]->name));
      KeyMenuEntry macro = Command(kKeyMenuFirstMacro + static_cast<unsigned>(kMaxMacrosPerSet * s + j), name);
      macro.highlighted = entry.highlighted && CarriesMacro(editing, set.name, name);
      entry.submenu.push_back(std::move(macro));
    }
    macros.submenu.push_back(std::move(entry));
  }
  menu.push_back(std::move(macros));

  // These identifiers are 1001 plus the code they write: 1007 writes 6, "WWW Search" in
  // kFunctionNames.
  menu.push_back({0, "Internet Explorer", false,
                  {Command(1007, "WWW Search"), Command(1008, "WWW Home"), Command(1009, "WWW Back"),
                   Command(1010, "WWW Forward"), Command(1011, "WWW Stop"), Command(1012, "WWW Refresh"),
                   Command(1013, "WWW Favorites")}});
  // Select Player takes 1019, the place code 18 (Mute) would have, so this menu offers no Mute;
  // DecodeKeyCommand tests 1019 before the code range.
  menu.push_back({0, "Multimedia", false,
                  {Command(1014, "Open player"), Command(1016, "Pre Track"), Command(1015, "Next Track"),
                   Command(1017, "Play/Pause"), Command(1018, "Stop"), Command(kKeyMenuMediaPlayer, "Select Player")}});
  menu.push_back({0, "Profile", false,
                  {Command(1020, "Profile #1"), Command(1021, "Profile #2"), Command(1022, "Profile #3"),
                   Command(1023, "Profile #4"), Command(1024, "Profile #5")}});
  menu.push_back(Command(kKeyMenuShortcut, "Assign a shortcut..."));
  // "Standard" (code 0) is offered only to keys that have a shifted character to type.
  if (HasStandardFunction(key)) menu.push_back(Command(1001, "Standard"));
  menu.push_back(Command(1002, "Deactivate"));
  menu.push_back(Command(1003, "EMail"));
  menu.push_back(Command(1004, "Calculator"));
  menu.push_back(Command(1005, "My Computer"));
  return menu;
}

KeyCommand DecodeKeyCommand(unsigned id) {
  KeyCommand command;
  if (id == kKeyMenuShortcut) {
    command.kind = KeyCommand::kShortcut;
  } else if (id == kKeyMenuMediaPlayer) {
    command.kind = KeyCommand::kMediaPlayer;
  } else if (id >= 1001 && id <= 1024 && id != 1006) {
    // The entries that write a code carry it as their distance from 1001: 1001 "Standard"
    // (0) to 1024 "Profile #5" (23).
    command = {KeyCommand::kWriteCode, static_cast<std::uint8_t>(id - 1001)};
  } else if (id == kKeyMenuNewMacro) {
    command.kind = KeyCommand::kMacroManager;
  } else if (id >= kKeyMenuFirstMacro && id < kKeyMenuFirstMacro + kMaxMacroSets * kMaxMacrosPerSet) {
    command.kind = KeyCommand::kMacro;
    // Division undoes the menu's numbering: 1157 gives set 2, macro 7.
    command.set = static_cast<int>(id - kKeyMenuFirstMacro) / kMaxMacrosPerSet;
    command.macro = static_cast<int>(id - kKeyMenuFirstMacro) % kMaxMacrosPerSet;
  } else if (id >= kKeyMenuFirstEditSet && id < kKeyMenuFirstEditSet + kMaxMacroSets) {
    command.kind = KeyCommand::kMacroManager;
    command.set = static_cast<int>(id - kKeyMenuFirstEditSet);
  }
  return command;
}

void WriteFunctionCode(KeyRecord& record, std::uint8_t code) {
  // Names and events are cleared so that no earlier macro or shortcut lingers behind the new code;
  // the key index is left alone.
  std::memset(record.setName, 0, sizeof record.setName);
  std::memset(record.macroName, 0, sizeof record.macroName);
  record.eventCount = 0;
  std::memset(record.events, 0, sizeof record.events);
  record.functionCode = code;
}

bool AssignMacro(KeyRecord& record, const MacroLibrary& library, int set, int macro) {
  const MacroSet* found = library.FindMacroSet(set);
  const MacroRecord* source = library.FindMacro(set, macro);
  // Both lookups are checked before any write, so a failed assignment leaves the record as it was.
  if (found == nullptr || source == nullptr) return false;
  // A damaged count in the library is bounded like everywhere else: a key never carries more
  // events than its record holds.
  record.eventCount = static_cast<std::uint16_t>(UsableEventCount(source->eventCount));
  // The names as the library compares them with a key's (KeyNameMatches).
  const std::string_view setName = KeyFieldName(found->name);
  SetText(record.setName, setName.data(), setName.size());
  const std::string macroName(FieldText(source->name));
  const std::string_view name = KeyFieldName(macroName);
  SetText(record.macroName, name.data(), name.size());
  std::memcpy(record.events, source->events, sizeof record.events);
  record.functionCode = kFunctionMacro;
  return true;
}

std::uint8_t ShortcutModifierBits(const ShortcutModifiers& choices) {
  // None wins over every other choice: {none, ctrl} gives kModifierNone alone.
  if (choices.none) return kModifierNone;
  return static_cast<std::uint8_t>((choices.ctrl ? kModifierCtrl : 0) | (choices.shift ? kModifierShift : 0) |
                                   (choices.alt ? kModifierAlt : 0) | (choices.windows ? kModifierWindows : 0));
}

bool& ShortcutChoice(ShortcutModifiers& choices, int box) {
  switch (box) {
    case 0:
      return choices.none;
    case 1:
      return choices.ctrl;
    case 2:
      return choices.shift;
    case 3:
      return choices.alt;
    // Any other number, negative ones included, selects Windows.
    default:
      return choices.windows;
  }
}

ShortcutModifiers ShortcutModifiersOf(std::uint8_t bits) {
  // Every set bit comes back checked, so a byte with None and others gives all of them.
  // ShortcutModifierBits then reduces that to None, while the other boxes keep their checks for
  // when None is cleared.
  return {(bits & kModifierNone) != 0, (bits & kModifierCtrl) != 0, (bits & kModifierShift) != 0,
          (bits & kModifierAlt) != 0, (bits & kModifierWindows) != 0};
}

}  // namespace zuno::option
