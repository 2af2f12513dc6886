// The toolkit gallery: one skinned dialog holding every control of the toolkit, wired the way
// the application's dialogs wire them. The GUI tests drive it, and it is the place to look at
// the skin. It is a tool of the build, never installed with the product.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "skin/gallery/message_dialog.h"
#include "skin/skin_resources.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/bitmap_edit.h"
#include "skin/win32/display_controls.h"
#include "skin/win32/hover_help.h"
#include "skin/win32/skin_menu.h"
#include "skin/win32/skin_scroll_bar.h"
#include "skin/win32/skinned_dialog.h"
#include "skin/win32/slider.h"
#include "skin/win32/spin_box.h"
#include "skin/win32/timeline_grid.h"

namespace zuno::skin::gallery {

inline constexpr int kGalleryFace = 900;
inline constexpr int kGalleryMask = 901;
inline constexpr int kCaptionNormal = 902;
inline constexpr int kCaptionOver = 903;
inline constexpr int kCaptionDown = 904;
inline constexpr int kPageFace = 906;  // also its own mask: no white, a plain rectangle
inline constexpr ButtonFaces kCaptionFaces{kCaptionNormal, kCaptionOver, kCaptionDown,
                                           kCaptionNormal};

// A page embedded in the gallery as the settings pages are in the main window.
class GalleryPage : public win32::SkinnedDialog {
 public:
  GalleryPage() : SkinnedDialog(kPageFace, kPageFace, Kind::kPage) {}
};

inline constexpr int kLogoSliderId = 300;
inline constexpr int kSavingSliderId = 303;
inline constexpr int kSavingBoxId = 303;
inline constexpr int kScrollBarId = 120;
inline constexpr int kListId = 140;
inline constexpr int kListItemHeight = 16;

// Menu commands of the gallery's popup menu.
inline constexpr unsigned kMenuFirst = 1000;
inline constexpr unsigned kMenuSecond = 1001;
inline constexpr unsigned kMenuHighlighted = 1002;
inline constexpr unsigned kMenuNested = 1010;

// A notification the gallery received, in arrival order, for the tests to read.
struct Notice {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // GetTickCount when it arrived
};

// An owner-drawn list box as the macro lists use one: the gallery measures and draws its
// items (routed by the list's identifier); the list's own right-button, context-menu, wheel
// and character messages reach its handlers, which tell the gallery.
class GalleryList : public winui::Window {
 public:
  explicit GalleryList(std::vector<Notice>& notices) : notices_(notices) {}
  bool Create(HWND parent, const RECT& rect);

 protected:
  void OnRightButtonDown(POINT point, UINT keys) override;
  void OnContextMenu(HWND window, POINT screen) override;
  void OnMouseWheel(int delta, UINT keys, POINT screen) override;
  void OnChar(UINT character) override;

 private:
  void Note(UINT message, WPARAM wParam, LPARAM lParam);
  std::vector<Notice>& notices_;
};

class GalleryDialog : public win32::SkinnedDialog {
 public:
  GalleryDialog() : SkinnedDialog(kGalleryMask, kGalleryFace) {}

  std::vector<Notice> notices;
  // Clicks routed to the buttons' actions, one entry per click command.
  std::vector<HWND> clicks;

  win32::BitmapButton ok, cancel, yes, no, browse, close, disabledOk;
  win32::BitmapButton delayCheck, ctrlCheck, disabledCheck;
  win32::BitmapButton slowRadio, fastRadio;
  win32::CclickHSlider logoSlider, savingSlider;
  win32::SpinBox savingBox;
  win32::BitmapEdit numberEdit, nameEdit;
  win32::TextLabel profileLabel, compactLabel;
  win32::StateImage stateImage;
  win32::BitmapButton stateButton, menuButton, messageButton;
  MessageDialog message;
  GalleryPage page;
  win32::BitmapButton zoomInButton, zoomOutButton, addBarButton, deleteBarButton;
  win32::QuickHelpBar helpBar;
  win32::SkinScrollBar scrollBar;
  win32::TimelineGrid grid;
  win32::SkinMenu submenu;
  win32::SkinMenu menu;
  GalleryList list{notices};
  // The application-wide hover help: the gallery plays the main window.
  win32::HoverHelp help;
  // The command last delivered by the popup menu.
  unsigned lastMenuCommand = 0;
  // Drawn over the face, as a dialog draws its variable texts.
  std::string faceText = "winui gallery";

  // Opens the popup menu under its button; returns the chosen command, which also arrives
  // as a command message.
  unsigned OpenMenu();
  // Runs the message dialog modally; returns how it ended (IDOK or IDCANCEL).
  INT_PTR OpenMessage();

 protected:
  bool CreateControls() override;
  void OnPaintFace(HDC dc) override;
  // Escape and Enter never close the gallery, as in the application's main window.
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnCommand(int id, int code, HWND control) override;
  void OnScroll(bool vertical, int code, int position, HWND bar) override;
  bool OnMeasureItem(int controlId, MEASUREITEMSTRUCT& item) override;
  bool OnDrawItem(int controlId, const DRAWITEMSTRUCT& item) override;
  void OnSliderChanged(int id, int value) override;
  void OnSpinChanged(int id, int value) override;
  void OnControlHover(bool entering, int helpId) override;
  void OnQuickHelp(bool entering) override;
  void OnEditEnter() override;
  void OnEditKillFocus() override;
  LRESULT OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Note(UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateButton(win32::BitmapButton& button, const char* spec, const ButtonFaces& faces,
                    bool toggle);
  void SelectRadio(win32::BitmapButton& chosen);

  win32::LoadedScrollSkin scrollSkin_;
  std::optional<win32::LoadedPagePictures> spinPages_;
};

}  // namespace zuno::skin::gallery
