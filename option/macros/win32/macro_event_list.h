// `MacroEventList`: the macro manager's owner-drawn list box, for a macro's events (with a
// row icon) and for the names of a set's macros. Each item's data holds its icon's resource
// number in the low 16 bits and the owner's number in the high 16. An item can be edited in
// place: Enter takes the text (UM_LIST_EDIT_DONE to the owner), Escape drops the item.
// The items live here, not in the platform list, which only counts, scrolls and selects
// them: a macro's 1,000 rows are shown at once instead of being added one by one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "option/macros/list_rows.h"
#include "option/macros/macro_recording.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::option::win32 {

class MacroEventList;

// The edit window of an in-place edit: it acts on the key's release, so the dialog under it
// never sees Enter or Escape.
class ListItemEdit : public winui::Window {
 public:
  explicit ListItemEdit(MacroEventList& list) : list_(list) {}

 protected:
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnKeyUp(UINT key) override;
  UINT OnGetDialogCode(const MSG* message) override;
  void OnFinalDestroy() override;

 private:
  MacroEventList& list_;
  UINT pressed_ = 0;  // Enter or Escape pressed while the edit had the keyboard
};

class MacroEventList : public winui::Window {
 public:
  MacroEventList();
  ~MacroEventList() override;
  // A list box at the rectangle, a child of `parent` that also hears its notifications;
  // with `multiple`, rows are chosen together with Shift and Ctrl.
  bool Create(const RECT& rect, HWND parent, int id, bool multiple = false);

  // A row's text and item data.
  using Item = EventRow;
  // Replaces every item, keeping no selection.
  void SetItems(std::vector<Item> items);
  int AddItem(std::string_view text, std::uint32_t data);
  void InsertItem(int index, std::string_view text, std::uint32_t data);
  void DeleteItem(int index);
  void Clear();
  int Count() const;
  // The selected row (in a list of several, the one with the caret, or else the first
  // selected); -1 for none.
  int Selection() const;
  // Every selected row, ascending.
  std::vector<int> Selections() const;
  // Selects that row alone (none for -1).
  void Select(int index);
  // Selects these rows alone, the caret on the first; one at most in a single-choice list.
  void SelectRows(const std::vector<int>& rows);
  std::uint32_t ItemData(int index) const;
  std::string ItemText(int index) const;
  // Moves the caret to the item and scrolls it into view.
  void SetCaret(int index);
  void SetColours(COLORREF background, COLORREF selection);
  void SetTextColours(COLORREF text, COLORREF selectedText);

  // An in-place edit of the selected item (digits only, 20 characters); false without one.
  bool EditSelectedItem();
  // A new empty item at the end, edited in place (any characters, 15 at most).
  void AppendAndEditItem();
  bool editing() const { return rows_.editing(); }
  // The item under a right click becomes the selection (none below the items), for a
  // context menu that acts on it; a click on a row already among several selected keeps
  // them.
  void SetSelectOnRightClick(bool on) { selectOnRightClick_ = on; }
  HWND editWindow() const { return edit_.hwnd(); }
  // Ends an in-place edit: taken as typed (an empty text drops the item), or dropped.
  void FinishEdit(bool take, bool select);

 protected:
  bool OnReflectedDrawItem(const DRAWITEMSTRUCT& item) override;
  bool OnReflectedMeasureItem(MEASUREITEMSTRUCT& item) override;
  HBRUSH OnReflectedColour(HDC) override { return background_.Get(); }
  bool OnEraseBackground(HDC dc) override;
  void OnRightButtonDown(POINT point, UINT keys) override;
  void OnMouseWheel(int delta, UINT keys, POINT screen) override;
  void OnSetFocus(HWND previous) override;

 private:
  HBITMAP Icon(int id);
  void StartEdit(int item, RECT place, bool digits, int limit);

  ListRows rows_;
  winui::Font font_;
  winui::Brush background_;
  COLORREF backgroundColour_ = 0;
  COLORREF selection_ = 0;
  COLORREF text_ = 0xFFFFFF, selectedText_ = 0xFFFFFF;
  std::map<int, winui::Bitmap> icons_;
  ListItemEdit edit_;
  bool selectOnRightClick_ = false;
  bool multiple_ = false;
};

}  // namespace zuno::option::win32
