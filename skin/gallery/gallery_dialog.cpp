#include "skin/gallery/gallery_dialog.h"

#include "skin/bitmap_button_model.h"
#include "skin/control_spec.h"
#include "skin/skin_resources.h"
#include "skin/slider_model.h"
#include "skin/spin_box_model.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/hover_help.h"

namespace zuno::skin::gallery {
namespace {

RECT SpecRect(const char* spec) {
  const Rect r = ParseControlSpec(spec).rect;
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

GalleryDialog::~GalleryDialog() {
  win32::SetHelpWindow(nullptr);
  Destroy();
}

void GalleryDialog::CreateButton(win32::BitmapButton& button, const char* spec, int normal,
                                 int over, int down, int disabled, bool toggle) {
  win32::CreateBitmapButton(hwnd_, button, spec, normal, over, down, disabled, toggle);
  OnClicked(button.hwnd(), [this, &button] { clicks.push_back(button.hwnd()); });
}

void GalleryDialog::CreateControls() {
  // The gallery plays the application's main window: hover help comes here.
  win32::SetHelpWindow(hwnd_);

  CreateButton(close, "BUTTON_EXIT,970,7,22,22,Close the gallery", kBmpCloseNormal, kBmpCloseOver,
               kBmpCloseDown, kBmpCloseNormal, false);
  OnClicked(close.hwnd(), [this] { OnCancel(); });
  CreateButton(ok, "BUTTON_OK,20,70,55,28,Confirm the dialog", kBmpOkNormal, kBmpOkOver, kBmpOkDown,
               kBmpOkNormal, false);
  CreateButton(cancel, "BUTTON_CANCEL,85,70,100,0,Leave the dialog without changes",
               kBmpCancelNormal, kBmpCancelOver, kBmpCancelDown, kBmpCancelNormal, false);
  CreateButton(yes, "BUTTON_YES,175,70,60,28,Answer yes", kBmpYesNormal, kBmpYesOver, kBmpYesDown,
               kBmpYesNormal, false);
  CreateButton(no, "BUTTON_NO,245,70,60,28,Answer no", kBmpNoNormal, kBmpNoOver, kBmpNoDown,
               kBmpNoNormal, false);
  CreateButton(browse, "browser1,315,74,25,20,Browse for a program", kBmpBrowseNormal,
               kBmpBrowseOver, kBmpBrowseDown, kBmpBrowseDisabled, false);
  CreateButton(disabledOk, "BUTTON_OK_OFF,350,70,55,28,A button that cannot be pressed now",
               kBmpOkNormal, kBmpOkOver, kBmpOkDown, kBmpOkNormal, false);
  EnableWindow(disabledOk.hwnd(), FALSE);

  CreateButton(delayCheck, "BUTTON_Delay_ON_OFF,20,140,16,16,Record the delays between keys",
               kBmpCheckNormal, kBmpCheckOver, kBmpCheckChecked, kBmpCheckNormal, true);
  CreateButton(ctrlCheck, "Ctrl,110,140,16,16,Hold Ctrl with the key", kBmpCheckNormal,
               kBmpCheckOver, kBmpCheckChecked, kBmpCheckDisabled, true);
  CreateButton(disabledCheck, "Disabled,200,140,16,16,", kBmpCheckNormal, kBmpCheckOver,
               kBmpCheckChecked, kBmpCheckDisabled, true);
  disabledCheck.SetCheck(true);
  EnableWindow(disabledCheck.hwnd(), FALSE);
  CreateButton(slowRadio, "Slow,20,172,20,20,Cycle the LCD lines slowly", kBmpRadioNormal,
               kBmpRadioOver, kBmpRadioChecked, kBmpRadioNormal, false);
  CreateButton(fastRadio, "Fast,110,172,20,20,Cycle the LCD lines fast", kBmpRadioNormal,
               kBmpRadioOver, kBmpRadioChecked, kBmpRadioNormal, false);
  slowRadio.SetCheck(true);
  OnClicked(slowRadio.hwnd(), [this] { SelectRadio(slowRadio); });
  OnClicked(fastRadio.hwnd(), [this] { SelectRadio(fastRadio); });

  constexpr const char* kLogoSpec = "logo-light,20,230,200,20,Adjust logo brightness";
  const RECT logo = SpecRect(kLogoSpec);
  logoSlider.Create(kBmpSliderThumbSmall, logo, hwnd_, kLogoSliderId);
  logoSlider.SetTrackPicture(logo.left, logo.top, logo.right, logo.bottom, background());
  logoSlider.SetHelpText(ParseControlSpec(kLogoSpec).tip);
  logoSlider.SetRange(0, 5);
  logoSlider.SetSnap(true);

  constexpr const char* kSavingSpec =
      "Key-Light Energy Saving,20,268,264,25,Automatically dim key lighting to 50%";
  const RECT saving = SpecRect(kSavingSpec);
  savingSlider.Create(kBmpSliderThumbLarge, saving, hwnd_, kSavingSliderId);
  savingSlider.SetTrackPicture(saving.left, saving.top, saving.right, saving.bottom, background());
  savingSlider.SetHelpText(ParseControlSpec(kSavingSpec).tip);
  savingSlider.SetRange(50, 150);
  savingSlider.SetValue(50);

  savingBox.Create(SpecRect("Key-Light Energy Saving,300,271,50,19,"), hwnd_, kSavingBoxId);
  const int spinIds[4] = {kBmpSpinNormal, kBmpSpinOver, kBmpSpinDown, kBmpSpinDisabled};
  for (int i = 0; i < 4; ++i) spinPages_[i] = win32::LoadBitmapResource(spinIds[i]);
  const SIZE spinSize = win32::BitmapSize(spinPages_[0].Get());
  savingBox.SetPictures(0, 0, spinSize.cx, spinSize.cy, spinPages_[0].Get(), spinPages_[1].Get(),
                        spinPages_[2].Get(), spinPages_[3].Get());
  savingBox.SetDecimal(true);
  savingBox.SetRange(50, 150);
  savingBox.SetValue(50);
  savingBox.SetHelpText("Minutes before the key lighting dims");

  numberEdit.Create(WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, SpecRect("Number,20,357,120,16,"),
                    hwnd_, 501);
  numberEdit.SetNumeric(true);
  numberEdit.SetColours(0xFFFFFF, 0x000000);
  numberEdit.ApplyFont();
  nameEdit.Create(WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, SpecRect("Name,160,357,200,16,"), hwnd_,
                  502);
  nameEdit.ApplyFont();
  SendMessageA(nameEdit.hwnd(), EM_LIMITTEXT, 20, 0);
  SetWindowTextA(nameEdit.hwnd(), "Layer 1");

  constexpr const char* kLabelSpec =
      "Profile 1 name,20,410,152,21,Profile assigned to profile slot #1";
  profileLabel.Create(SpecRect(kLabelSpec), hwnd_);
  profileLabel.SetText("Default1", true);
  profileLabel.SetHelpText(ParseControlSpec(kLabelSpec).tip);
  compactLabel.Create(SpecRect("Profile 2 name,180,410,152,21,Profile assigned to slot #2"), hwnd_);
  compactLabel.SetCompact(true);
  compactLabel.SetText("Default2 (compact)", false);
  compactLabel.SetHelpText("Profile assigned to profile slot #2");

  stateImage.Create(SpecRect("State,350,412,16,16,"), hwnd_, 0);
  {
    win32::Bitmap pictures[3] = {win32::LoadBitmapResource(kBmpCheckNormal),
                                 win32::LoadBitmapResource(kBmpCheckOver),
                                 win32::LoadBitmapResource(kBmpCheckChecked)};
    stateImage.SetPictures(0, 0, 16, 16, pictures[0].Get(), pictures[1].Get(), pictures[2].Get());
  }
  CreateButton(stateButton, "Next state,20,445,160,18,Show the state image's next state",
               kCaptionNormal, kCaptionOver, kCaptionDown, kCaptionNormal, false);
  stateButton.SetCaption("Next state");
  OnClicked(stateButton.hwnd(), [this] { stateImage.SetState((stateImage.state() + 1) % 3); });
  CreateButton(menuButton, "Menu,200,445,160,18,Open a skinned popup menu", kCaptionNormal,
               kCaptionOver, kCaptionDown, kCaptionNormal, false);
  menuButton.SetCaption("Open menu");
  OnClicked(menuButton.hwnd(), [this] { OpenMenu(); });

  CreateButton(messageButton, "Message,20,470,160,18,Open a modal message dialog", kCaptionNormal,
               kCaptionOver, kCaptionDown, kCaptionNormal, false);
  messageButton.SetCaption("Message");
  OnClicked(messageButton.hwnd(), [this] { OpenMessage(); });

  submenu.AppendItem(kMenuNested, "Nested item", nullptr, 0);
  menu.AppendItem(kMenuFirst, "Date/Time", nullptr, 0);
  menu.AppendItem(kMenuSecond, "CPU Load", nullptr, 0);
  menu.AppendItem(kMenuSeparatorId, "", nullptr, 0);
  menu.AppendItem(kMenuHighlighted, "Profile/Layer", nullptr, kMenuStateHighlighted);
  menu.AppendItem(kHiddenItemId, "hidden", nullptr, 0);
  menu.AppendItem(kMenuNested + 1, "More", submenu.handle(), 0);
  menu.SetMenuWidth(menu.model().menuWidth() + 24);

  win32::LoadScrollSkin(scrollSkin_);
  scrollBar.Create(WS_VISIBLE | SBS_VERT, SpecRect("Scroll,470,70,20,327,"), hwnd_, kScrollBarId);
  scrollBar.SetSkin(scrollSkin_.skin);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 19, 0, 0};
  SendMessageA(scrollBar.hwnd(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));

  grid.Create(SpecRect("Timeline,500,70,479,327,"), hwnd_, 130, scrollSkin_.skin, nullptr);
  const TimelineBar bars[] = {{0x04, 0, 400}, {0x05, 250, 900}, {0x06, 1500, 3000}, {-1, 600, 700}};
  grid.SetBars(bars);
  CreateButton(zoomInButton, "Zoom in,500,410,160,18,Show a shorter time span", kCaptionNormal,
               kCaptionOver, kCaptionDown, kCaptionNormal, false);
  zoomInButton.SetCaption("Zoom in");
  OnClicked(zoomInButton.hwnd(), [this] { grid.ZoomIn(); });
  CreateButton(zoomOutButton, "Zoom out,670,410,160,18,Show a longer time span", kCaptionNormal,
               kCaptionOver, kCaptionDown, kCaptionNormal, false);
  zoomOutButton.SetCaption("Zoom out");
  OnClicked(zoomOutButton.hwnd(), [this] { grid.ZoomOut(); });
  CreateButton(addBarButton, "Add bar,500,435,160,18,Add a key press", kCaptionNormal, kCaptionOver,
               kCaptionDown, kCaptionNormal, false);
  addBarButton.SetCaption("Add bar");
  OnClicked(addBarButton.hwnd(), [this] { grid.AddBar(); });
  CreateButton(deleteBarButton, "Delete bar,670,435,160,18,Delete the selected key press",
               kCaptionNormal, kCaptionOver, kCaptionDown, kCaptionNormal, false);
  deleteBarButton.SetCaption("Delete bar");
  OnClicked(deleteBarButton.hwnd(), [this] { grid.DeleteSelectedBar(); });

  helpBar.Create({20, 568, 580, 588}, hwnd_);

  // The main window places its pages; this one sits below the menu button.
  if (page.CreateModeless(hwnd_)) {
    SetWindowPos(page.hwnd(), nullptr, 200, 475, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(page.hwnd(), SW_SHOW);
  }
}

void GalleryDialog::SelectRadio(win32::BitmapButton& chosen) {
  clicks.push_back(chosen.hwnd());
  slowRadio.SetCheck(&chosen == &slowRadio);
  fastRadio.SetCheck(&chosen == &fastRadio);
}

unsigned GalleryDialog::OpenMenu() {
  RECT r;
  GetWindowRect(menuButton.hwnd(), &r);
  lastMenuCommand = menu.TrackPopup(hwnd_, r.left, r.bottom);
  if (lastMenuCommand) menuButton.SetCaption(menu.ItemText(lastMenuCommand));
  InvalidateRect(menuButton.hwnd(), nullptr, FALSE);
  return lastMenuCommand;
}

INT_PTR GalleryDialog::OpenMessage() { return message.RunModal(hwnd_); }

void GalleryDialog::Note(UINT message, WPARAM wParam, LPARAM lParam) {
  notices.push_back({message, wParam, lParam, GetTickCount()});
}

LRESULT GalleryDialog::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  Note(message, wParam, lParam);
  switch (message) {
    case UM_QUICK_HELP:
      helpBar.SetText(win32::CurrentHelpText());
      return 0;
    case UM_SLIDER_CHANGED:
      // The slider and the box show one setting.
      if (static_cast<int>(lParam) == kSavingSliderId) savingBox.SetValue(static_cast<int>(wParam));
      return 0;
    case UM_SPIN_CHANGED:
      savingSlider.SetValue(static_cast<int>(wParam));
      return 0;
    default:
      return 0;
  }
}

void GalleryDialog::OnScroll(bool vertical, int code, int position, HWND bar) {
  Note(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
       reinterpret_cast<LPARAM>(bar));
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
      return;
  }
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
  SendMessageA(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
}

bool GalleryDialog::OnMeasureMenuItem(MEASUREITEMSTRUCT* item) {
  return win32::SkinMenu::Measure(item) || Default() != 0;
}

bool GalleryDialog::OnDrawMenuItem(const DRAWITEMSTRUCT* item) {
  return win32::SkinMenu::Draw(item) || Default() != 0;
}

}  // namespace zuno::skin::gallery
