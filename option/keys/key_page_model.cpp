/*
 * Turns a key number into the button spec the Main page parses, reads and flips the Esc/MRec
 * setting, and runs the key menu session. Open must come first: it records the key and copies its
 * record. After that, Run turns menu ids into writes with a change flag, or into a Step the page
 * turns into a dialog, and a chosen shortcut comes back through TakeShortcut.
 */
#include "option/keys/key_page_model.h"

#include <string>

namespace zuno::option {

std::string KeyButtonSpec(int key) {
  static const char* const kCNames[] = {"C3", "C4", "C5", "C0", "C1", "C2"};
  std::string name;
  int x = 0, y = 0, w = 25, h = 19;
  if (key < 15) {
    name = "B" + std::to_string(key);
    // Row B: key 3 gives "B3,192,133,25,19,..." since 114 + 26 * 3 = 192.
    x = 114 + 26 * key, y = 133;
  } else if (key < 18) {
    name = kCNames[key - 15];
    x = 514 + 26 * (key - 15), y = 133;
  } else if (key < 33) {
    name = "A" + std::to_string(key - 18);
    x = 114 + 26 * (key - 18), y = 153;
  } else if (key < 36) {
    // Keys 33..35 index 3..5 and get C0..C2, while keys 15..17 index 0..2 and get C3..C5; both
    // groups start at x 514.
    name = kCNames[key - 30];
    x = 514 + 26 * (key - 33), y = 153;
  } else {
    // The M keys count down: key 36 is M-5 at y 182, and key 40 is M-1 at y 182 + 26 * 4 = 286.
    name = "M-" + std::to_string(41 - key);
    x = 79, y = 182 + 26 * (key - 36), w = 28, h = 24;
  }
  return name + "," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
         std::to_string(h) + ",Set the functions of the individual keys here";
}

bool EscSwitched(const GlobalSettings& settings) { return settings[Setting::SwitchEscFlag] != 0; }

std::string_view EscSwitchCommandText(bool swapped) {
  return swapped ? "MRec/ESC Switch" : "ESC/MRec Switch";
}

void ToggleEscSwitch(GlobalSettings& settings) {
  std::int32_t& flag = settings[Setting::SwitchEscFlag];
  flag = flag != 1 ? 1 : 0;
}

std::vector<KeyMenuEntry> KeyMenuSession::Open(ConfigModel& working, int key,
                                               const MacroLibrary& library,
                                               KeyboardLayout& layout) {
  key_ = key;
  // editing_ is a value member, so it keeps the record as it was when the menu opened, whatever
  // later commands write.
  editing_ = EditedKeyRecord(working, key);
  return KeyFunctionMenu(editing_, key, library, layout);
}

KeyMenuSession::Step KeyMenuSession::Run(unsigned id, ConfigModel& working,
                                         const MacroLibrary& library) {
  const KeyCommand command = DecodeKeyCommand(id);
  // The media player and the macro manager belong to the layer and the library, not to the
  // key: the key stays as it is.
  if (command.kind == KeyCommand::kMediaPlayer) return {Step::kMediaPlayerDialog};
  if (command.kind == KeyCommand::kMacroManager) return {Step::kMacroManager, command.set};
  if (key_ < 0 || key_ >= kKeyCount) return {};
  KeyRecord& record = EditedKeyRecord(working, key_);
  switch (command.kind) {
    case KeyCommand::kWriteCode:
      WriteFunctionCode(record, command.code);
      break;
    case KeyCommand::kShortcut:
      // No change flag is set here: the dialog's answer arrives later through TakeShortcut, which
      // writes and flags the record.
      return {Step::kShortcutDialog, -1, {record.events[0].keyCode, record.events[0].action}};
    case KeyCommand::kMacro:
      if (!AssignMacro(record, library, command.set, command.macro)) return {};
      break;
    default:
      return {};
  }
  MarkKeyChanged(working, key_);
  return {};
}

void KeyMenuSession::TakeShortcut(ConfigModel& working, Shortcut shortcut) {
  if (key_ < 0 || key_ >= kKeyCount) return;
  SetShortcutRecord(EditedKeyRecord(working, key_), shortcut);
  MarkKeyChanged(working, key_);
}

}  // namespace zuno::option
