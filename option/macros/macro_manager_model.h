// `MacroManagerModel`: the macro manager's choices, apart from its window: which set and which
// macro are chosen, what the set menu offers, and where the choice goes as sets and macros
// come and go. The manager's window shows the choice and asks the user; every rule is here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_model.h"
#include "option/macros/macro_library.h"
#include "skin/skin_menu_model.h"

namespace zuno::option {

// The set menu's commands: one per set from the first, then adding and deleting a set.
inline constexpr unsigned kCommandFirstSet = 2000, kCommandAddSet = 2998, kCommandDeleteSet = 2999;

class MacroManagerModel {
 public:
  // `editingKey` is the record of the key whose menu opened the manager.
  MacroManagerModel(MacroLibrary& library, const KeyRecord& editingKey)
      : library_(library), editingKey_(editingKey) {}

  // The choice the manager opens with: no set for a new macro (`newMacro`) or an empty
  // library, else the set of the key's own macro, or `preferredSet` when the key carries
  // none. An empty library asks for a set at once (true).
  bool Open(int preferredSet, bool newMacro);
  // Chooses a set (an index out of range chooses none) and in it the key's own macro, or
  // the first.
  void ChooseSet(int set);
  void ChooseMacro(int macro) { macro_ = macro; }

  int set() const { return set_; }
  int macro() const { return macro_; }
  const MacroSet* chosenSet() const { return library_.FindMacroSet(set_); }
  // The chosen set's name, empty when none is chosen.
  std::string SetCaption() const;
  // The chosen set's macro names, as the list shows them.
  std::vector<std::string> MacroNames() const;

  // One entry per set (the set of the key's macro lit) as far as the commands reach, a
  // separator, "[+]Add Macro Set" and "[x]Delete Macro Set".
  std::vector<skin::MenuEntry> SetMenu() const;
  // The set of a menu command, or -1 when the command chooses none.
  static int SetOfCommand(unsigned command);

  // A set the name dialog took: false when the library is full or refuses the name; chosen
  // when added.
  bool AddSet(std::string_view name);
  // Deletes the chosen set; the choice goes to the set now in its place, else the last one.
  bool DeleteChosenSet();
  // Whether a new macro may be started in a list of `count` names.
  static bool RoomForMacro(int count) { return count < kMaxMacrosPerSet; }
  // The New button, with `count` names in the list and a name being typed or not: nothing
  // when the set is full or a name is being typed, a question for a set when none is chosen,
  // else a new name to type at the end of the list.
  enum class NewMacroStep { kNone, kAskForMacroSet, kTypeName };
  NewMacroStep NewMacro(int count, bool typing) const;
  // The name typed at `index` of the list's `items` (the new macro's row, the last) for a new
  // macro: the name as the set took it (the macro is then chosen); nothing when refused, and
  // the choice stays within the set.
  std::optional<std::string> TakeNewMacro(const std::vector<std::string>& items, int index);
  // Deletes macro `item` of the chosen set; the choice stays within the set.
  bool DeleteMacro(int item);

  // The label beside the editor switch names the editor it switches to.
  static const char* EditorSwitchText(bool basicShown) {
    return basicShown ? "SWITCH TO ADVANCED EDIT" : "SWITCH TO BASIC EDIT";
  }

 private:
  // After a name left the set: none when it is empty, else at most its last.
  void KeepMacroInSet();

  MacroLibrary& library_;
  KeyRecord editingKey_;
  int set_ = -1;
  int macro_ = -1;
};

}  // namespace zuno::option
