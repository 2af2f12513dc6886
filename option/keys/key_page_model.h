// The Main page apart from its windows: where each key's button sits and what it is called,
// the Esc/MRec switch, and the key menu's session: the key whose menu is open, a copy of its
// record as it was then, and what each of the menu's commands does to the working copy.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_model.h"
#include "core/key_codes.h"
#include "option/keys/key_functions.h"
#include "option/macros/macro_library.h"

namespace zuno::option {

// Key k's control string: rows B and A of 15 keys and three C keys each, then the five M keys.
std::string KeyButtonSpec(int key);
inline constexpr std::array<const char*, kLayerCount> kKeyPageLayerSpecs = {
    "L1,583,23,28,25,Click here to activate layer slot 1",
    "L2,622,23,28,25,Click here to activate layer slot 2",
    "L3,661,23,28,25,Click here to activate layer slot 3",
    "L4,700,23,28,25,Click here to activate layer slot 4"};

// The Esc/MRec switch: any value but 0 is shown swapped, the menu's one command names the
// order it switches to, and the switch makes 1 of anything but 1 (a value read from the
// keyboard other than 0 or 1 stays swapped) and 0 of 1.
bool EscSwitched(const GlobalSettings& settings);
std::string_view EscSwitchCommandText(bool swapped);
void ToggleEscSwitch(GlobalSettings& settings);

class KeyMenuSession {
 public:
  // The menu of key `key` opens on its record as it is now, which is kept for the menu's
  // highlights and the macro manager.
  std::vector<KeyMenuEntry> Open(ConfigModel& working, int key, const MacroLibrary& library,
                                 KeyboardLayout& layout);
  int key() const { return key_; }
  const KeyRecord& editing() const { return editing_; }

  // What a command leaves to the page: a dialog to show.
  struct Step {
    enum Kind { kNone, kShortcutDialog, kMediaPlayerDialog, kMacroManager } kind = kNone;
    int set = -1;         // kMacroManager: the set to edit, -1 for a new macro
    Shortcut shortcut{};  // kShortcutDialog: the key's shortcut as the dialog opens on it
  };
  // Runs menu command `id`: a function code or a macro is written into the open key's record
  // at once, with its change flag. Nothing is written before a key's menu was opened.
  Step Run(unsigned id, ConfigModel& working, const MacroLibrary& library);
  // The shortcut dialog's choice, for the record the change flag will name: a reload while
  // the dialog was open may have changed the current layer.
  void TakeShortcut(ConfigModel& working, Shortcut shortcut);

 private:
  int key_ = -1;
  KeyRecord editing_{};
};

}  // namespace zuno::option
