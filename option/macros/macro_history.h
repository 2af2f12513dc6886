// Undo and redo for the macro editors: the states a library macro had before each change,
// kept per macro for as long as the macro manager is open.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>

#include "option/macros/macro_library.h"

namespace zuno::option {

struct MacroState {
  std::int32_t count = 0;
  std::array<KeyEvent, kMaxKeyEvents> events{};
  static MacroState Of(const MacroRecord& macro);
  void ApplyTo(MacroRecord& macro) const;
  friend bool operator==(const MacroState& a, const MacroState& b);
};

class MacroHistory {
 public:
  // The oldest states go first beyond this many steps.
  static constexpr std::size_t kMaxSteps = 200;

  // A change of the macro from `before` to what it holds now; nothing when it is the same.
  void Changed(const MacroState& before, const MacroRecord& now);
  // Puts the macro back one step (or forward one undone step); false when there is none.
  bool Undo(MacroRecord& macro);
  bool Redo(MacroRecord& macro);
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

 private:
  std::deque<MacroState> undo_;
  std::deque<MacroState> redo_;
};

// One history per library macro. A deleted macro's history must be forgotten: a new macro
// may come to live at its address.
class MacroHistories {
 public:
  MacroHistory& For(const MacroRecord* macro) { return histories_[macro]; }
  void Forget(const MacroRecord* macro) { histories_.erase(macro); }
  void ForgetSet(const MacroSet& set);

 private:
  std::map<const MacroRecord*, MacroHistory> histories_;
};

}  // namespace zuno::option
