/*
 * An owner-drawn list box whose row texts and data live in rows_; the platform list holds no data,
 * only as many rows, so every insert, delete or reset is made in both. Rows are painted here, each
 * with its icon and with any test-play measurement on the right. One edit child, ListItemEdit,
 * edits a row in place. StartEdit opens it over the row and tells rows_. Enter or Escape released
 * in it, or the focus coming back to the list, closes it through FinishEdit. The parent learns of
 * a kept edit by UM_LIST_EDIT_DONE and of a right click by UM_LIST_CONTEXT.
 */
#include "option/macros/win32/macro_event_list.h"

#include <algorithm>
#include <vector>

#include "skin/control_messages.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"

namespace zuno::option::win32 {
namespace {

constexpr int kItemHeight = 20;
constexpr int kIconWidth = 16;
constexpr int kTextIndent = 5;
// The most text read back from the edit when it closes.
constexpr int kLongestEditText = 4096;
constexpr COLORREF kMeasuredColour = RGB(0x5C, 0xD6, 0x7A);  // a test play's green

}  // namespace

// Returns true, keeping the key from the dialog, only for Enter or Escape aimed at the edit
// itself. The key is remembered so its release can be told from one whose press began elsewhere.
bool ListItemEdit::OnKeyBeforeDialog(UINT key, HWND target) {
  // The release ends the edit; the press must not reach the dialog as OK or Cancel.
  if (target != hwnd_ || (key != VK_RETURN && key != VK_ESCAPE)) return false;
  pressed_ = key;
  return true;
}

void ListItemEdit::OnKeyUp(UINT key) {
  // Only a key pressed in the edit ends it: the release of the Enter that chose "Edit Delay"
  // in a menu arrives here too.
  const bool pressedHere = key == pressed_;
  pressed_ = 0;
  if (pressedHere && key == VK_RETURN)
    list_.FinishEdit(true, true);
  else if (pressedHere && key == VK_ESCAPE)
    list_.FinishEdit(false, false);
  else
    Default();
}

// A destroyed edit forgets a pending press, so the next edit does not act on a release that began
// in this one.
void ListItemEdit::OnFinalDestroy() { pressed_ = 0; }

// Adding DLGC_WANTALLKEYS to the default answer makes the dialog pass every key to the edit, Enter
// and Escape included.
UINT ListItemEdit::OnGetDialogCode(const MSG*) {
  return static_cast<UINT>(Default()) | DLGC_WANTALLKEYS;
}

MacroEventList::MacroEventList() : edit_(*this) {}

MacroEventList::~MacroEventList() = default;

// Rows have a fixed height of 20 and are drawn here. LBS_NODATA keeps no strings or data in the
// platform list; rows_ holds them instead. multiple allows extended selection, which Selection,
// Selections and SelectRows follow.
bool MacroEventList::Create(const RECT& rect, HWND parent, int id, bool multiple) {
  font_ = skin::win32::MakeFont(skin::win32::kSkinFace, 14, 0, 300);
  SetColours(0, 0);
  multiple_ = multiple;
  if (!CreateControl("LISTBOX",
                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NODATA |
                         LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | (multiple ? LBS_EXTENDEDSEL : 0),
                     0, parent, rect, id))
    return false;
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  SendMessageA(hwnd_, LB_SETITEMHEIGHT, 0, kItemHeight);
  return true;
}

void MacroEventList::SetItems(std::vector<Item> items) {
  // An edit still open belongs to an item that is going: it goes too, untaken.
  FinishEdit(false, false);
  SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
  rows_.Assign(std::move(items));
  // With LBS_NODATA the platform list is told only how many rows there are.
  SendMessageA(hwnd_, LB_SETCOUNT, static_cast<WPARAM>(rows_.count()), 0);
  // As many rows as before leave the list thinking nothing changed: their texts may have.
  InvalidateRect(hwnd_, nullptr, TRUE);
}

int MacroEventList::AddItem(std::string_view text, std::uint32_t data) {
  InsertItem(Count(), text, data);
  return Count() - 1;
}

void MacroEventList::InsertItem(int index, std::string_view text, std::uint32_t data) {
  // rows_.Insert reports the row where the item went, and the platform list inserts at that same
  // row, so the two keep one order.
  const int at = rows_.Insert(index, Item{std::string(text), data});
  SendMessageA(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(at), 0);
}

void MacroEventList::DeleteItem(int index) {
  // The platform row is deleted only when rows_ erased one, so an out-of-range index leaves both
  // counts equal.
  if (rows_.Erase(index)) SendMessageA(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void MacroEventList::Clear() { SetItems({}); }
int MacroEventList::Count() const { return rows_.count(); }
// With single selection, this is LB_GETCURSEL's row, or -1. With several, it is the caret row when
// that row is selected, otherwise the lowest selected row, otherwise -1.
int MacroEventList::Selection() const {
  if (!multiple_) return static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
  const int caret = static_cast<int>(SendMessageA(hwnd_, LB_GETCARETINDEX, 0, 0));
  if (caret >= 0 && SendMessageA(hwnd_, LB_GETSEL, static_cast<WPARAM>(caret), 0) > 0) return caret;
  const std::vector<int> rows = Selections();
  return rows.empty() ? -1 : rows.front();
}

std::vector<int> MacroEventList::Selections() const {
  if (!multiple_) {
    const int row = Selection();
    return row < 0 ? std::vector<int>{} : std::vector<int>{row};
  }
  const LRESULT count = SendMessageA(hwnd_, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return {};
  std::vector<int> rows(static_cast<std::size_t>(count));
  const LRESULT got =
      SendMessageA(hwnd_, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
  // LB_GETSELITEMS may fill fewer rows than asked for, or fail. The list is cut to what it
  // returned and sorted ascending.
  rows.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  std::sort(rows.begin(), rows.end());
  return rows;
}

void MacroEventList::Select(int index) {
  SelectRows(index < 0 ? std::vector<int>{} : std::vector<int>{index});
}

// In a multiple list every row is first deselected (index -1 means all). Then each in-range row is
// selected, and the caret goes to the first row given. In a single list only the first row counts,
// and an empty list clears the selection.
void MacroEventList::SelectRows(const std::vector<int>& rows) {
  if (!multiple_) {
    SendMessageA(hwnd_, LB_SETCURSEL, rows.empty() ? -1 : rows.front(), 0);
    return;
  }
  SendMessageA(hwnd_, LB_SETSEL, FALSE, -1);
  for (const int row : rows)
    if (row >= 0 && row < Count()) SendMessageA(hwnd_, LB_SETSEL, TRUE, row);
  if (!rows.empty()) SendMessageA(hwnd_, LB_SETCARETINDEX, rows.front(), FALSE);
}

std::uint32_t MacroEventList::ItemData(int index) const { return rows_.Data(index); }
std::string MacroEventList::ItemText(int index) const { return rows_.Text(index); }

void MacroEventList::SetCaret(int index) { SendMessageA(hwnd_, LB_SETCARETINDEX, index, FALSE); }

void MacroEventList::SetColours(COLORREF background, COLORREF selection) {
  backgroundColour_ = background;
  selection_ = selection;
  // This brush fills the list's background and each row before the row is drawn.
  background_ = winui::Brush(CreateSolidBrush(background));
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void MacroEventList::SetTextColours(COLORREF text, COLORREF selectedText) {
  text_ = text;
  selectedText_ = selectedText;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

HBITMAP MacroEventList::Icon(int id) {
  auto found = icons_.find(id);
  // Each bitmap id is loaded on first use and kept, whatever the load returned, so later rows
  // reuse it.
  if (found == icons_.end()) found = icons_.emplace(id, skin::win32::LoadBitmapResource(id)).first;
  return found->second.Get();
}

bool MacroEventList::OnReflectedMeasureItem(MEASUREITEMSTRUCT& item) {
  item.itemHeight = kItemHeight;
  return true;
}

bool MacroEventList::OnEraseBackground(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, background_.Get());
  return true;
}

bool MacroEventList::OnReflectedDrawItem(const DRAWITEMSTRUCT& item) {
  const HDC dc = item.hDC;
  RECT area = item.rcItem;
  FillRect(dc, &area, background_.Get());
  // An item ID of -1 means no row, as in an empty list with the focus, and only the background is
  // painted.
  if (item.itemID == static_cast<UINT>(-1)) return true;
  const int index = static_cast<int>(item.itemID);
  const std::uint32_t data = ItemData(index);
  // The low 16 bits of a row's data are its icon id; ListRows::HasIcon says whether the row has an
  // icon at all.
  const int icon = static_cast<int>(data & 0xFFFF);
  const bool hasIcon = ListRows::HasIcon(data);
  // A row's text may end in what a test play measured ("  played 100.21 (+0.21)"): that
  // part is drawn on the right in the played colour, losing its first words (down to the
  // error alone) where the row is too narrow for it.
  const std::string whole = ItemText(index);
  const std::size_t split = whole.find("  ");
  const std::string text = whole.substr(0, split);
  std::string measured = split == std::string::npos ? std::string() : whole.substr(split + 2);
  winui::Selection font(dc, font_.Get());
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  const int textLeft = area.left + kTextIndent + (hasIcon ? kIconWidth : 0);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  if (selected) {
    // The selection mark covers only the main text, four pixels wider than it, not the whole row.
    RECT mark = {textLeft, area.top, textLeft + extent.cx + 4, area.bottom};
    winui::Brush brush(CreateSolidBrush(selection_));
    FillRect(dc, &mark, brush.Get());
  }
  SetBkMode(dc, TRANSPARENT);
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  SetTextColor(dc, disabled ? GetSysColor(COLOR_BTNSHADOW) : selected ? selectedText_ : text_);
  TextOutA(dc, textLeft + 2, area.top + 2, text.c_str(), static_cast<int>(text.size()));
  if (!measured.empty()) {
    // The measurement may use the space from ten pixels past the main text to four pixels before
    // the right edge.
    const int room = area.right - 4 - (textLeft + extent.cx + 10);
    SIZE size{};
    GetTextExtentPoint32A(dc, measured.c_str(), static_cast<int>(measured.size()), &size);
    // Leading words are dropped until the text fits: "played 100.21 (+0.21)" becomes "100.21
    // (+0.21)", then "(+0.21)". If even that is too wide, nothing is drawn.
    while (size.cx > room && measured.find(' ') != std::string::npos) {
      measured = measured.substr(measured.find(' ') + 1);
      GetTextExtentPoint32A(dc, measured.c_str(), static_cast<int>(measured.size()), &size);
    }
    if (size.cx <= room) {
      SetTextColor(dc, disabled ? GetSysColor(COLOR_BTNSHADOW) : kMeasuredColour);
      TextOutA(dc, area.right - 4 - size.cx, area.top + 2, measured.c_str(),
               static_cast<int>(measured.size()));
    }
  }
  // An icon id of 1 is never drawn, though the text still leaves room for an icon.
  if (hasIcon && icon != 1) {
    if (HBITMAP bitmap = Icon(icon)) {
      const SIZE size = skin::win32::BitmapSize(bitmap);
      winui::MemoryDC source(dc);
      winui::Selection picture(source.Get(), bitmap);
      // Black pixels of the bitmap are left transparent.
      TransparentBlt(dc, area.left + kTextIndent, area.top + 2, size.cx, size.cy, source.Get(), 0,
                     0, size.cx, size.cy, RGB(0, 0, 0));
    }
  }
  return true;
}

void MacroEventList::OnRightButtonDown(POINT point, UINT keys) {
  // A right click on a row already among several selected rows keeps the selection and only moves
  // the caret there. Anywhere else it selects the row under the pointer. Off the rows,
  // LB_ITEMFROMPOINT sets the high word and the selection is cleared.
  if (selectOnRightClick_ && IsWindowEnabled(hwnd_)) {
    const LRESULT hit = SendMessageA(hwnd_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    const int row = HIWORD(hit) == 0 ? LOWORD(hit) : -1;
    const bool amongSelected =
        multiple_ && row >= 0 && SendMessageA(hwnd_, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0;
    if (amongSelected)
      SendMessageA(hwnd_, LB_SETCARETINDEX, static_cast<WPARAM>(row), FALSE);
    else
      Select(row);
  }
  // Posted even when the list is disabled or does not select on right click, so the parent handles
  // it after this click has changed the selection.
  PostMessageA(GetParent(hwnd_), UM_LIST_CONTEXT, 0, 0);
  Default();
  (void)keys;
}

void MacroEventList::OnMouseWheel(int delta, UINT, POINT) {
  // One line a wheel message, whatever part of a notch it reports.
  SendMessageA(hwnd_, WM_VSCROLL, delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}

void MacroEventList::OnSetFocus(HWND previous) {
  // A click into the list while an item is edited takes the edit as it stands.
  if (editing() && previous == edit_.hwnd()) FinishEdit(true, false);
  Default();
}

// The edit sits over the row to the right of its icon and takes digits only, at most 20 of them.
// Returns false when no row is selected.
bool MacroEventList::EditSelectedItem() {
  const int item = Selection();
  if (item < 0) return false;
  RECT place;
  SendMessageA(hwnd_, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&place));
  if (ListRows::HasIcon(ItemData(item))) place.left += kIconWidth + kTextIndent;
  StartEdit(item, place, true, 20);
  return true;
}

void MacroEventList::AppendAndEditItem() {
  const int item = AddItem("", 0);
  if (item < 0) return;
  Select(item);
  // The new row scrolls to the top so the edit placed over it is in view.
  SendMessageA(hwnd_, LB_SETTOPINDEX, item, 0);
  RECT place;
  SendMessageA(hwnd_, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&place));
  place.left += 1;
  place.right -= 2;
  // Any text, up to 15 characters, in a box just inside the row's edges.
  StartEdit(item, place, false, 15);
}

void MacroEventList::StartEdit(int item, RECT place, bool digits, int limit) {
  // Only one edit exists at a time, so an edit still open is taken before another starts.
  if (editing()) FinishEdit(true, false);
  const std::string text = ItemText(item);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_WANTRETURN;
  if (digits) style |= ES_NUMBER;
  // If the edit window cannot be made, rows_ is never told, and no edit is open.
  if (!edit_.CreateControl("EDIT", style, 0, hwnd_, place, 1, text.c_str())) return;
  rows_.BeginEdit(item);
  SendMessageA(edit_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  SendMessageA(edit_.hwnd(), EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  // All the text starts selected, so typing replaces it.
  SendMessageA(edit_.hwnd(), EM_SETSEL, 0, -1);
  SetFocus(edit_.hwnd());
}

void MacroEventList::FinishEdit(bool take, bool select) {
  if (!editing()) return;
  // A zero-filled buffer one larger than the longest text read keeps the result terminated.
  std::vector<char> buffer(kLongestEditText + 1, '\0');
  GetWindowTextA(edit_.hwnd(), buffer.data(), kLongestEditText);
  // Given the text when the edit is taken, rows_ decides which row the edit belonged to and
  // whether that row stays.
  const ListRows::EditEnd end = rows_.EndEdit(take, buffer.data());
  const int item = end.row;
  const bool kept = end.kept;
  // The platform list follows: the row left, and came back when kept.
  if (item >= 0) SendMessageA(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(item), 0);
  if (kept) {
    SendMessageA(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(item), 0);
    if (select) Select(item);
  }
  // The edit goes after the list has the focus back, so no focus change re-enters here.
  const HWND edit = edit_.hwnd();
  if (GetFocus() == edit) SetFocus(hwnd_);
  edit_.Destroy();
  InvalidateRect(hwnd_, nullptr, TRUE);
  // Posted only for a kept row, with its index.
  if (kept) PostMessageA(GetParent(hwnd_), UM_LIST_EDIT_DONE, static_cast<WPARAM>(item), 0);
}

}  // namespace zuno::option::win32
