/*
 * Holds a list's rows and the index of the row being edited. Out-of-range indexes are clamped or
 * give defaults rather than failing.
 */
#include "option/macros/list_rows.h"

#include <utility>

namespace zuno::option {

void ListRows::Assign(std::vector<EventRow> rows) {
  rows_ = std::move(rows);
  edited_ = -1;
}

int ListRows::Insert(int index, EventRow row) {
  // With 3 rows, index 7 or -1 inserts at 3.
  if (index < 0 || index > count()) index = count();
  rows_.insert(rows_.begin() + index, std::move(row));
  return index;
}

bool ListRows::Erase(int index) {
  if (index < 0 || index >= count()) return false;
  rows_.erase(rows_.begin() + index);
  return true;
}

std::uint32_t ListRows::Data(int index) const {
  return index >= 0 && index < count() ? rows_[static_cast<std::size_t>(index)].data : 0;
}

std::string ListRows::Text(int index) const {
  return index >= 0 && index < count() ? rows_[static_cast<std::size_t>(index)].text
                                       : std::string();
}

ListRows::EditEnd ListRows::EndEdit(bool take, std::string text) {
  const int row = edited_;
  edited_ = -1;
  if (row < 0 || row >= count()) return {};
  const std::uint32_t data = Data(row);
  // The row keeps its data: an edit of row 2 taken as "abc" puts "abc" back at 2 with the old
  // data, while an empty text leaves the list one row shorter.
  Erase(row);
  const bool kept = take && !text.empty();
  if (kept) Insert(row, {std::move(text), data});
  return {row, kept};
}

}  // namespace zuno::option
