/*
 * Keeps undo and redo stacks of whole macro states. Callers snapshot a macro with MacroState::Of
 * before a change and pass it to Changed afterwards. Undo and Redo each save the current state on
 * the other stack before applying one.
 */
#include "option/macros/macro_history.h"

#include <algorithm>
#include <cstring>

namespace zuno::option {

MacroState MacroState::Of(const MacroRecord& macro) {
  MacroState state;
  state.count = macro.eventCount;
  std::copy(std::begin(macro.events), std::end(macro.events), state.events.begin());
  return state;
}

void MacroState::ApplyTo(MacroRecord& macro) const {
  macro.eventCount = count;
  std::copy(events.begin(), events.end(), std::begin(macro.events));
}

bool operator==(const MacroState& a, const MacroState& b) {
  // The whole event array is compared, including events past count.
  return a.count == b.count && std::memcmp(a.events.data(), b.events.data(), sizeof a.events) == 0;
}

void MacroHistory::Changed(const MacroState& before, const MacroRecord& now) {
  if (before == MacroState::Of(now)) return;
  undo_.push_back(before);
  // Past kMaxSteps the oldest step is dropped, and any new change empties the redo stack.
  if (undo_.size() > kMaxSteps) undo_.pop_front();
  redo_.clear();
}

bool MacroHistory::Undo(MacroRecord& macro) {
  if (undo_.empty()) return false;
  redo_.push_back(MacroState::Of(macro));
  undo_.back().ApplyTo(macro);
  undo_.pop_back();
  return true;
}

bool MacroHistory::Redo(MacroRecord& macro) {
  if (redo_.empty()) return false;
  undo_.push_back(MacroState::Of(macro));
  redo_.back().ApplyTo(macro);
  redo_.pop_back();
  return true;
}

void MacroHistories::ForgetSet(const MacroSet& set) {
  for (const auto& macro : set.macros) Forget(macro.get());
}

}  // namespace zuno::option
