/*
 * Builds the toolkit gallery from spec strings and wires each control the way the application
 * wires it. CreateControls makes the controls in order and stops at the first one that fails.
 * Click actions record the button's handle in clicks. Every notification handler appends a Notice
 * through Note, stamped with GetTickCount, so tests can read the order and timing. The saving
 * slider and spin box mirror each other through their change handlers. GalleryList writes its own
 * pointer and key messages into the same notices vector and then lets the list box go on with
 * them.
 */
#include "skin/gallery/gallery_dialog.h"

#include "skin/bitmap_button_model.h"
#include "skin/control_spec.h"
#include "skin/skin_colours.h"
#include "skin/skin_resources.h"
#include "skin/slider_model.h"
#include "skin/spin_box_model.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"

namespace zuno::skin::gallery {
namespace {

// Turns a spec's rectangle into a RECT for controls created from a rectangle rather than from a
// spec string; the tip and name are dropped.
RECT SpecRect(const char* spec) {
  const Rect r = ParseControlSpec(spec).rect;
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// Every button made here records one entry in clicks per click, before any action added later by
// CreateControls. It also passes the hover help so its tip reaches the help bar.
bool GalleryDialog::CreateButton(win32::BitmapButton& button, const char* spec,
                                 const ButtonFaces& faces, bool toggle) {
  if (!win32::CreateBitmapButton(hwnd_, button, spec, faces, toggle, &help)) return false;
  OnClicked(button.hwnd(), [this, &button] { clicks.push_back(button.hwnd()); });
  return true;
}

bool GalleryDialog::CreateControls() {
  // The gallery plays the application's main window: hover help comes here.
  help.SetTarget(hwnd_);

  // The && chain stops at the first button that fails, and the gallery is then not created.
  bool made =
      CreateButton(close, "BUTTON_EXIT,970,7,22,22,Close the gallery", kCloseFaces, false) &&
      CreateButton(ok, "BUTTON_OK,20,70,55,28,Confirm the dialog", kOkFaces, false) &&
      CreateButton(cancel, "BUTTON_CANCEL,85,70,100,0,Leave the dialog without changes",
                   kCancelFaces, false) &&
      CreateButton(yes, "BUTTON_YES,175,70,60,28,Answer yes", kYesFaces, false) &&
      CreateButton(no, "BUTTON_NO,245,70,60,28,Answer no", kNoFaces, false) &&
      CreateButton(browse, "browser1,315,74,25,20,Browse for a program", kBrowseFaces, false) &&
      CreateButton(disabledOk, "BUTTON_OK_OFF,350,70,55,28,A button that cannot be pressed now",
                   kOkFaces, false);
  if (!made) return false;
  OnClicked(close.hwnd(), [this] { OnCancel(); });
  // Disabled after creation: the button shows its disabled face from then on.
  EnableWindow(disabledOk.hwnd(), FALSE);

  made =
      CreateButton(delayCheck, "BUTTON_Delay_ON_OFF,20,140,16,16,Record the delays between keys",
                   kCheckFaces, true) &&
      CreateButton(ctrlCheck, "Ctrl,110,140,16,16,Hold Ctrl with the key", kCheckFaces, true) &&
      CreateButton(disabledCheck, "Disabled,200,140,16,16,", kCheckFaces, true) &&
      CreateButton(slowRadio, "Slow,20,172,20,20,Cycle the LCD lines slowly", kRadioFaces, false) &&
      CreateButton(fastRadio, "Fast,110,172,20,20,Cycle the LCD lines fast", kRadioFaces, false);
  if (!made) return false;
  // The check box is checked before it is disabled, so it is both at once, and the disabled face
  // wins.
  disabledCheck.SetCheck(true);
  EnableWindow(disabledCheck.hwnd(), FALSE);
  // Slow starts chosen; SelectRadio then keeps exactly one of the two radio buttons checked.
  slowRadio.SetCheck(true);
  OnClicked(slowRadio.hwnd(), [this] { SelectRadio(slowRadio); });
  OnClicked(fastRadio.hwnd(), [this] { SelectRadio(fastRadio); });

  // The logo slider covers 0 to 5 and the saving slider 50 to 150; both report hover help.
  made = win32::CreateSlider(hwnd_, logoSlider, "logo-light,20,230,200,20,Adjust logo brightness",
                             kLogoSliderId, {kBmpSliderThumbSmall, 0, 5, true, background(), &help}) &&
         win32::CreateSlider(hwnd_, savingSlider,
                             "Key-Light Energy Saving,20,268,264,25,Automatically dim key lighting to 50%",
                             kSavingSliderId, {kBmpSliderThumbLarge, 50, 150, false, background(), &help});
  if (!made) return false;
  // The saving slider starts at its minimum.
  savingSlider.SetValue(50);

  // The loaded pictures are kept in the dialog, so the handles copied into spin.pictures stay
  // valid while the spin box lives.
  spinPages_.emplace(kSpinFaces);
  win32::SpinBoxOptions spin;
  spin.pictures = spinPages_->get();
  const SIZE spinSize = win32::BitmapSize(spin.pictures.normal);
  // The spin box's picture is the whole normal bitmap.
  spin.picture = {0, 0, spinSize.cx, spinSize.cy};
  spin.minimum = 50;
  spin.maximum = 150;
  // The value is shown in tenths: 120 reads "12,0", so 50 to 150 shows as 5,0 to 15,0.
  spin.decimal = true;
  spin.help = &help;
  if (!win32::CreateSpinBox(hwnd_, savingBox,
                            "Key-Light Energy Saving,300,271,50,19,Minutes before the key lighting dims",
                            kSavingBoxId, spin))
    return false;

  win32::EditOptions number;
  number.numeric = true;
  // COLORREFs: white text on a black background.
  number.text = 0xFFFFFF;
  number.background = 0x000000;
  win32::EditOptions name;
  // The name edit takes at most 20 characters.
  name.limit = 20;
  if (!win32::CreateEdit(hwnd_, numberEdit, "Number,20,357,120,16,", 501, number) ||
      !win32::CreateEdit(hwnd_, nameEdit, "Name,160,357,200,16,", 502, name))
    return false;
  SetWindowTextA(nameEdit.hwnd(), "Layer 1");

  if (!win32::CreateLabel(hwnd_, profileLabel,
                          "Profile 1 name,20,410,152,21,Profile assigned to profile slot #1", &help) ||
      !win32::CreateLabel(hwnd_, compactLabel,
                          "Profile 2 name,180,410,152,21,Profile assigned to profile slot #2", &help))
    return false;
  profileLabel.SetText("Default1", true);
  compactLabel.SetCompact(true);
  compactLabel.SetText("Default2 (compact)", false);

  {
    // The state image's three pictures, placed where its spec puts it.
    const winui::Bitmap pictures[3] = {win32::LoadBitmapResource(kBmpCheckNormal),
                                       win32::LoadBitmapResource(kBmpCheckOver),
                                       win32::LoadBitmapResource(kBmpCheckChecked)};
    if (!stateImage.Create(SpecRect("State,350,412,16,16,"), hwnd_, 0)) return false;
    stateImage.SetPictures(0, 0, 16, 16, pictures[0].Get(), pictures[1].Get(), pictures[2].Get());
  }
  made = CreateButton(stateButton, "Next state,20,445,160,18,Show the state image's next state",
                      kCaptionFaces, false) &&
         CreateButton(menuButton, "Menu,200,445,160,18,Open a skinned popup menu", kCaptionFaces,
                      false) &&
         CreateButton(messageButton, "Message,20,470,160,18,Open a modal message dialog",
                      kCaptionFaces, false);
  if (!made) return false;
  stateButton.SetCaption("Next state");
  // Cycles the state image through 0, 1, 2, then back to 0.
  OnClicked(stateButton.hwnd(), [this] { stateImage.SetState((stateImage.state() + 1) % 3); });
  menuButton.SetCaption("Open menu");
  OnClicked(menuButton.hwnd(), [this] { OpenMenu(); });
  messageButton.SetCaption("Message");
  OnClicked(messageButton.hwnd(), [this] { OpenMessage(); });

  // The submenu is filled first so the "More" item can carry its handle.
  submenu.AppendItem(kMenuNested, "Nested item", nullptr, 0);
  menu.AppendItem(kMenuFirst, "Date/Time", nullptr, 0);
  menu.AppendItem(kMenuSecond, "CPU Load", nullptr, 0);
  // Both separators have empty text, which OnCommand uses to tell them from commands.
  menu.AppendItem(kMenuSeparatorId, "", nullptr, 0);
  menu.AppendItem(kMenuHighlighted, "Profile/Layer", nullptr, kMenuStateHighlighted);
  menu.AppendItem(0, "", nullptr, 0);  // a separator as the application writes them
  menu.AppendItem(kHiddenItemId, "hidden", nullptr, 0);
  menu.AppendItem(kMenuNested + 1, "More", submenu.handle(), 0);
  // Widens the menu by 24 pixels beyond the width its model works out.
  menu.SetMenuWidth(menu.model().menuWidth() + 24);

  // The skin is loaded once and shared by the scroll bar and the time line grid.
  win32::LoadScrollSkin(scrollSkin_);
  if (!scrollBar.Create(WS_VISIBLE | SBS_VERT, SpecRect("Scroll,470,70,20,327,"), hwnd_, kScrollBarId))
    return false;
  scrollBar.SetSkin(scrollSkin_.skin);
  // The range is 0 to 99 with a page of 19, so the furthest position is 99 − 19 + 1 = 81.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 19, 0, 0};
  SendMessageA(scrollBar.hwnd(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));

  if (!grid.Create(SpecRect("Timeline,500,70,479,327,"), hwnd_, 130, scrollSkin_.skin, nullptr))
    return false;
  // Each bar is a key and its start and end in milliseconds. The last has key -1, so its row
  // header shows a placeholder.
  const TimelineBar bars[] = {{0x04, 0, 400}, {0x05, 250, 900}, {0x06, 1500, 3000}, {-1, 600, 700}};
  grid.SetBars(bars);
  made =
      CreateButton(zoomInButton, "Zoom in,500,410,160,18,Show a shorter time span", kCaptionFaces,
                   false) &&
      CreateButton(zoomOutButton, "Zoom out,670,410,160,18,Show a longer time span", kCaptionFaces,
                   false) &&
      CreateButton(addBarButton, "Add bar,500,435,160,18,Add a key press", kCaptionFaces, false) &&
      CreateButton(deleteBarButton, "Delete bar,670,435,160,18,Delete the selected key press",
                   kCaptionFaces, false);
  if (!made) return false;
  zoomInButton.SetCaption("Zoom in");
  OnClicked(zoomInButton.hwnd(), [this] { grid.ZoomIn(); });
  zoomOutButton.SetCaption("Zoom out");
  OnClicked(zoomOutButton.hwnd(), [this] { grid.ZoomOut(); });
  addBarButton.SetCaption("Add bar");
  OnClicked(addBarButton.hwnd(), [this] { grid.AddBar(); });
  deleteBarButton.SetCaption("Delete bar");
  OnClicked(deleteBarButton.hwnd(), [this] { grid.DeleteSelectedBar(); });

  if (!list.Create(hwnd_, SpecRect("Events,720,474,259,80,"))) return false;
  // The list is owner drawn, so OnMeasureItem and OnDrawItem give these items their height and
  // looks.
  for (const char* event : {"A down", "A up", "Delay 100 ms", "B down", "B up", "Left click"})
    SendMessageA(list.hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(event));

  if (!helpBar.Create({20, 568, 580, 588}, hwnd_)) return false;

  // The main window places its pages; this one sits below the menu button.
  if (!page.CreateModeless(hwnd_)) return false;
  // Only moved: the page keeps the size it was created with.
  SetWindowPos(page.hwnd(), nullptr, 200, 475, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(page.hwnd(), SW_SHOW);
  return true;
}

void GalleryDialog::SelectRadio(win32::BitmapButton& chosen) {
  clicks.push_back(chosen.hwnd());
  // Chosen by address, so exactly one of the two ends checked.
  slowRadio.SetCheck(&chosen == &slowRadio);
  fastRadio.SetCheck(&chosen == &fastRadio);
}

unsigned GalleryDialog::OpenMenu() {
  RECT r;
  // GetWindowRect gives screen coordinates, so the menu opens under the button's bottom-left
  // corner.
  GetWindowRect(menuButton.hwnd(), &r);
  const unsigned chosen = menu.TrackPopup(hwnd_, r.left, r.bottom);
  // The button is repainted after the menu closes, since the menu may have covered it.
  InvalidateRect(menuButton.hwnd(), nullptr, FALSE);
  return chosen;
}

INT_PTR GalleryDialog::OpenMessage() { return message.RunModal(hwnd_); }

void GalleryDialog::Note(UINT message, WPARAM wParam, LPARAM lParam) {
  // The tick count lets tests measure delays between notifications, such as scroll repeats.
  notices.push_back({message, wParam, lParam, GetTickCount()});
}

void GalleryDialog::OnPaintFace(HDC dc) {
  winui::Font font = win32::MakeFont(win32::kSkinFace, 14, 0, FW_BOLD);
  winui::Selection selection(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kHighlightColour);
  // Drawn right-aligned in this strip, transparent so the face shows through.
  RECT line{600, 12, 950, 30};
  DrawTextA(dc, faceText.c_str(), static_cast<int>(faceText.size()), &line,
            DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

bool GalleryDialog::OnKeyBeforeDialog(UINT key, HWND) {
  // Returning true swallows Escape and Enter before the dialog manager could close the gallery;
  // other keys go on.
  if (key != VK_ESCAPE && key != VK_RETURN) return false;
  Note(WM_KEYDOWN, key, 0);
  return true;
}

void GalleryDialog::OnCommand(int id, int code, HWND control) {
  // A menu choice comes with no control and code 0. A non-empty item text tells a command from
  // separators and other ids, which fall to the base class.
  if (!control && code == 0 && !menu.ItemText(static_cast<unsigned>(id)).empty()) {
    // The popup menu's choice, delivered as a menu command.
    Note(WM_COMMAND, static_cast<WPARAM>(id), 0);
    lastMenuCommand = static_cast<unsigned>(id);
    // The menu button's caption becomes the chosen item's text.
    menuButton.SetCaption(menu.ItemText(lastMenuCommand));
    InvalidateRect(menuButton.hwnd(), nullptr, FALSE);
    return;
  }
  SkinnedDialog::OnCommand(id, code, control);
}

void GalleryDialog::OnSliderChanged(int id, int value) {
  Note(UM_SLIDER_CHANGED, static_cast<WPARAM>(value), id);
  // The slider and the box show one setting.
  if (id == kSavingSliderId) savingBox.SetValue(value);
}

void GalleryDialog::OnSpinChanged(int id, int value) {
  Note(UM_SPIN_CHANGED, static_cast<WPARAM>(value), id);
  // The only spin box is the saving box, so any change moves the saving slider.
  savingSlider.SetValue(value);
}

void GalleryDialog::OnControlHover(bool entering, int helpId) {
  Note(UM_CONTROL_HOVER, entering ? 1 : 0, helpId);
}

void GalleryDialog::OnQuickHelp(bool entering) {
  Note(UM_QUICK_HELP, entering ? 1 : 0, 0);
  // The bar takes the current hover help text, which the last hover set.
  helpBar.SetText(help.text());
}

void GalleryDialog::OnEditEnter() { Note(UM_EDIT_ENTER, 13, 0); }

// The kill-focus message is registered by name, so its number is asked for at run time.
void GalleryDialog::OnEditKillFocus() { Note(win32::BitmapEdit::KillFocusMessage(), 0, 0); }

LRESULT GalleryDialog::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Private messages with no handler of their own are recorded and answered with 0.
  Note(message, wParam, lParam);
  return 0;
}

bool GalleryDialog::OnMeasureItem(int controlId, MEASUREITEMSTRUCT& item) {
  // Any other control is left to the base class by returning false.
  if (controlId != kListId) return false;
  Note(WM_MEASUREITEM, static_cast<WPARAM>(controlId), 0);
  item.itemHeight = kListItemHeight;
  return true;
}

bool GalleryDialog::OnDrawItem(int controlId, const DRAWITEMSTRUCT& item) {
  // An item id of -1 means there is no item to draw.
  if (controlId != kListId || item.itemID == static_cast<UINT>(-1)) return false;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  winui::Brush fill(CreateSolidBrush(selected ? kAccentColour : kBlack));
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, fill.Get());
  char text[64] = {};
  const LRESULT length = SendMessageA(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
  // Text is read only if it fits the buffer with its terminator; longer items draw as empty.
  if (length > 0 && length < static_cast<LRESULT>(sizeof text))
    SendMessageA(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, 0xFFFFFF);
  // Text is indented 4 pixels from the item's left edge.
  r.left += 4;
  DrawTextA(item.hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  return true;
}

bool GalleryList::Create(HWND parent, const RECT& rect) {
  // Fixed owner-drawn items ask the parent for one height while the list is being made. Stored
  // strings let LB_GETTEXT work, and no integral height keeps the spec's 80 pixels exact.
  return CreateControl("LISTBOX",
                       WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                           LBS_NOINTEGRALHEIGHT,
                       0, parent, rect, kListId);
}

void GalleryList::Note(UINT message, WPARAM wParam, LPARAM lParam) {
  notices_.push_back({message, wParam, lParam, GetTickCount()});
}

void GalleryList::OnRightButtonDown(POINT point, UINT keys) {
  Note(WM_RBUTTONDOWN, keys, MAKELPARAM(point.x, point.y));
  // After recording, Default lets the list box still act on the press; the context menu is only
  // recorded.
  Default();
}

void GalleryList::OnContextMenu(HWND window, POINT screen) {
  Note(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(screen.x, screen.y));
}

void GalleryList::OnMouseWheel(int delta, UINT keys, POINT) {
  // Recorded in notches: a delta of −120 is stored as −1.
  Note(WM_MOUSEWHEEL, keys, delta / WHEEL_DELTA);
  Default();
}

void GalleryList::OnChar(UINT character) {
  Note(WM_CHAR, character, 0);
  Default();
}

void GalleryDialog::OnScroll(bool vertical, int code, int position, HWND bar) {
  Note(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
       reinterpret_cast<LPARAM>(bar));
  // Every scroll is recorded, but only the gallery's own bar is moved; the grid's bar is left
  // alone.
  if (bar != scrollBar.hwnd()) return;
  // A parent as the platform's scroll bar expects: it moves the position itself.
  const ScrollBarModel& m = scrollBar.model();
  int pos = m.position();
  switch (code) {
    case SB_LINEUP:
      pos -= 1;
      break;
    case SB_LINEDOWN:
      pos += 1;
      break;
    case SB_PAGEUP:
      // A page step moves by the bar's page: from 0, page down with page 19 gives 19.
      pos -= m.page();
      break;
    case SB_PAGEDOWN:
      pos += m.page();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      pos = position;
      break;
    default:
      // End-of-scroll and other codes leave the position as it is.
      return;
  }
  // Only the position is set; the range and page stay as they were.
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
  SendMessageA(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
}

}  // namespace zuno::skin::gallery
