/*
 * Checks the row list behind the macro editor. Insert puts a row at its index, or appends it when
 * the index is out of range, and returns where it landed. Reads outside the list answer 0 or an
 * empty text. An edit ends with its row kept only when taken with a non-empty text, and new rows
 * close an open edit.
 */
#include "option/macros/list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuno::option {
namespace {

using Names = std::vector<std::string>;

// Reads the texts in row order through count() and Text(), so a whole list can be compared at
// once.
Names Texts(const ListRows& rows) {
  Names texts;
  for (int i = 0; i < rows.count(); ++i) texts.push_back(rows.Text(i));
  return texts;
}

TEST(ListRows, InsertsAtTheIndexOrTheEndAndReadsNothingOutOfRange) {
  ListRows rows;
  EXPECT_EQ(rows.Insert(0, {"b", 2}), 0);
  EXPECT_EQ(rows.Insert(0, {"a", 1}), 0);
  // Index 7 is past the two rows and -1 is negative, so both append, at positions 2 and 3. The
  // later insert at 2 then puts c between b and d.
  EXPECT_EQ(rows.Insert(7, {"d", 4}), 2);
  EXPECT_EQ(rows.Insert(-1, {"e", 5}), 3);
  EXPECT_EQ(rows.Insert(2, {"c", 3}), 2);
  EXPECT_EQ(Texts(rows), (Names{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(rows.Data(2), 3u);
  // -1, the count 5 and a far index are all outside: Data gives 0, Text gives empty and Erase
  // refuses.
  for (int outside : {-1, 5, 1000}) {
    EXPECT_EQ(rows.Data(outside), 0u);
    EXPECT_EQ(rows.Text(outside), "");
    EXPECT_FALSE(rows.Erase(outside));
  }
  EXPECT_TRUE(rows.Erase(0));
  EXPECT_EQ(Texts(rows), (Names{"b", "c", "d", "e"}));
}

// An edit ends with its row back at its place and its data kept when taken with a text, and
// without the row when dropped or emptied; a second end finds no edit.
TEST(ListRows, AnEditKeepsItsRowOnlyWhenTakenWithAText) {
  struct Case {
    bool take;
    const char* text;
    bool kept;
    Names after;
  };
  for (const Case& c : {Case{true, "250 ms", true, {"A Press", "250 ms", "A Release"}},
                        Case{true, "", false, {"A Press", "A Release"}},
                        Case{false, "250 ms", false, {"A Press", "A Release"}}}) {
    SCOPED_TRACE(c.text);
    ListRows rows;
    // HasIcon below reads the low bits of a row's data; the high bits differ from row to row.
    rows.Assign({{"A Press", 0x10001}, {"10 ms", 0x10087}, {"A Release", 0x20089}});
    rows.BeginEdit(1);
    EXPECT_TRUE(rows.editing());
    const ListRows::EditEnd end = rows.EndEdit(c.take, c.text);
    EXPECT_EQ(end.row, 1);
    EXPECT_EQ(end.kept, c.kept);
    EXPECT_FALSE(rows.editing());
    EXPECT_EQ(Texts(rows), c.after);
    if (c.kept) {
      EXPECT_EQ(rows.Data(1), 0x10087u);
    }
    // With no edit open, EndEdit answers row -1, whatever it is given.
    EXPECT_EQ(rows.EndEdit(true, "x").row, -1);
  }
}

TEST(ListRows, NewRowsEndAnOpenEditAndIconsAreTheLowBits) {
  ListRows rows;
  rows.Assign({{"Dash", 0}});
  rows.BeginEdit(0);
  // Assigning rows, even an empty list, closes the open edit, so the EndEdit that follows finds
  // nothing.
  rows.Assign({});
  EXPECT_FALSE(rows.editing());
  EXPECT_EQ(rows.EndEdit(true, "Jump").row, -1);
  EXPECT_EQ(rows.count(), 0);
  // Only the low bits count: 0x30000 has none set and no icon.
  EXPECT_FALSE(ListRows::HasIcon(0x30000));
  EXPECT_TRUE(ListRows::HasIcon(0x30089));
}

}  // namespace
}  // namespace zuno::option
