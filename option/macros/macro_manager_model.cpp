/*
 * The macro manager's model over the library: which set and macro are chosen, and the captions,
 * name lists and set menu the manager shows. Opening and every change of set go through ChooseSet,
 * which takes the set and then the editing key's own macro in it, or else the first. Deletions and
 * refused new macros go through KeepMacroInSet, which keeps macro_ within the chosen set. macro_
 * is -1 when no set is found or the set has no macros.
 */
#include "option/macros/macro_manager_model.h"

#include <algorithm>
#include <cstring>

#include "option/keys/key_functions.h"
#include "option/macros/macro_names.h"

namespace zuno::option {
namespace {

// The name runs to its first NUL, or fills all 52 bytes of the field when it has none.
std::string NameOf(const MacroRecord& macro) {
  return std::string(macro.name, strnlen(macro.name, sizeof macro.name));
}

}  // namespace

// Returns whether the library is empty. An empty library, or a new macro, starts with no set (-1).
// Otherwise it starts with the set that holds the key's macro, or preferredSet when no set does.
bool MacroManagerModel::Open(int preferredSet, bool newMacro) {
  const bool empty = library_.SetCount() == 0;
  int set = -1;
  if (!empty && !newMacro) {
    set = LocateKeyMacro(library_, editingKey_).set;
    if (set == -1) set = preferredSet;
  }
  ChooseSet(set);
  return empty;
}

void MacroManagerModel::ChooseSet(int set) {
  set_ = set;
  macro_ = -1;
  const MacroSet* chosen = library_.FindMacroSet(set);
  if (chosen == nullptr || chosen->macros.empty()) return;
  macro_ = 0;
  // The key's own macro, by the names' one rule.
  for (std::size_t m = 0; m < chosen->macros.size(); ++m) {
    if (!CarriesMacro(editingKey_, chosen->name, NameOf(*chosen->macros[m]))) continue;
    macro_ = static_cast<int>(m);
    break;
  }
}

std::string MacroManagerModel::SetCaption() const {
  const MacroSet* chosen = chosenSet();
  return chosen != nullptr ? chosen->name : std::string();
}

std::vector<std::string> MacroManagerModel::MacroNames() const {
  std::vector<std::string> names;
  if (const MacroSet* chosen = chosenSet())
    for (const auto& macro : chosen->macros) names.push_back(NameOf(*macro));
  return names;
}

std::vector<skin::MenuEntry> MacroManagerModel::SetMenu() const {
  std::vector<skin::MenuEntry> entries;
  // Each listed set takes a command id below kCommandAddSet, so the menu shows at most that many
  // sets. SetOfCommand maps an id back, e.g. kCommandFirstSet + 2 to set 2.
  const int sets =
      std::min(library_.SetCount(), static_cast<int>(kCommandAddSet - kCommandFirstSet));
  for (int s = 0; s < sets; ++s) {
    const MacroSet& set = *library_.FindMacroSet(s);
    entries.push_back({kCommandFirstSet + static_cast<unsigned>(s),
                       set.name,
                       CarriesMacroOfSet(editingKey_, set.name),
                       {}});
  }
  entries.push_back({});
  entries.push_back({kCommandAddSet, "[+]Add Macro Set", false, {}});
  entries.push_back({kCommandDeleteSet, "[x]Delete Macro Set", false, {}});
  return entries;
}

int MacroManagerModel::SetOfCommand(unsigned command) {
  return command >= kCommandFirstSet && command < kCommandAddSet
             ? static_cast<int>(command - kCommandFirstSet)
             : -1;
}

bool MacroManagerModel::AddSet(std::string_view name) {
  // A name the dialog took may still be refused: the library is the judge of collisions.
  if (library_.SetCount() >= kMaxMacroSets || !library_.AddMacroSet(TrimmedName(name)))
    return false;
  ChooseSet(library_.SetCount() - 1);
  return true;
}

bool MacroManagerModel::DeleteChosenSet() {
  if (chosenSet() == nullptr) return false;
  library_.DeleteMacroSet(set_);
  // This chooses the set that took the deleted one's place, or the new last set. With four sets,
  // deleting set 3 chooses set 2; deleting the only set leaves -1.
  ChooseSet(std::min(set_, library_.SetCount() - 1));
  return true;
}

MacroManagerModel::NewMacroStep MacroManagerModel::NewMacro(int count, bool typing) const {
  if (!RoomForMacro(count) || typing) return NewMacroStep::kNone;
  return set_ == -1 ? NewMacroStep::kAskForMacroSet : NewMacroStep::kTypeName;
}

std::optional<std::string> MacroManagerModel::TakeNewMacro(const std::vector<std::string>& items,
                                                           int index) {
  if (index >= 0 && index < static_cast<int>(items.size())) {
    std::string name(TrimmedName(items[static_cast<std::size_t>(index)]));
    if (NewMacroNameAccepted(items, index, name) && library_.AddMacro(set_, name)) {
      macro_ = index;
      return name;
    }
  }
  // Refused without a word: the same name as one of the set's, the beginning of one, or no
  // name.
  KeepMacroInSet();
  return std::nullopt;
}

bool MacroManagerModel::DeleteMacro(int item) {
  if (library_.FindMacro(set_, item) == nullptr) return false;
  library_.DeleteMacro(set_, item);
  KeepMacroInSet();
  return true;
}

// This only lowers macro_: macro_ 4 in a set now holding 4 macros becomes 3. An empty set gives
// -1.
void MacroManagerModel::KeepMacroInSet() {
  const MacroSet* chosen = chosenSet();
  const int count = chosen != nullptr ? static_cast<int>(chosen->macros.size()) : 0;
  if (count == 0)
    macro_ = -1;
  else if (macro_ >= count)
    macro_ = count - 1;
}

}  // namespace zuno::option
