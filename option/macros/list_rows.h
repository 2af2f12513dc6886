// The rows of one of the macro manager's lists (a macro's events with their icons, a set's
// macro names), apart from the platform list, which only counts, scrolls and selects them;
// and the in-place edit of one row, which ends taken as typed or dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "option/macros/macro_recording.h"

namespace zuno::option {

class ListRows {
 public:
  // Every row replaced; an edit still open belongs to a row that is gone, and ends.
  void Assign(std::vector<EventRow> rows);
  // Inserts at `index`, or at the end for an index out of range; the index taken.
  int Insert(int index, EventRow row);
  // False, nothing removed, for an index out of range.
  bool Erase(int index);
  int count() const { return static_cast<int>(rows_.size()); }
  // A row's data and text; 0 and empty out of range.
  std::uint32_t Data(int index) const;
  std::string Text(int index) const;
  // Whether a row's data carries an icon (the low 16 bits).
  static bool HasIcon(std::uint32_t data) { return (data & 0xFFFF) != 0; }

  void BeginEdit(int index) { edited_ = index; }
  bool editing() const { return edited_ >= 0; }
  // Ends the edit: the edited row leaves, and comes back at its place with `text` when the
  // edit is taken and the text is not empty (`kept`). Row -1 when no edit was open.
  struct EditEnd {
    int row = -1;
    bool kept = false;
  };
  EditEnd EndEdit(bool take, std::string text);

 private:
  std::vector<EventRow> rows_;
  int edited_ = -1;
};

}  // namespace zuno::option
