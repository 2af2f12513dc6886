// `OptionMainDialog`: the configuration application's one main window. It holds the five
// page tabs and the page area, the profile slot bar (slot buttons, profile names, layer
// buttons, the slot 5 storage type button), the profile buttons, the quick help bar and
// OK, Apply, Cancel, Exit and Min. It owns the two copies of the configuration, applies the
// working copy through the service, and reloads when the service says the keyboard changed
// something.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "core/win32/process_ports_win32.h"
#include "option/keys/win32/key_assignment_page.h"
#include "option/settings/configuration.h"
#include "option/settings/win32/advanced_page.h"
#include "option/settings/win32/brightness_page.h"
#include "option/settings/win32/game_profile_dialog.h"
#include "option/settings/win32/support_page.h"
#include "option/win32/option_pages.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/display_controls.h"
#include "skin/win32/hover_help.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

inline constexpr const char* kSoftwareVersionText = "1.67";

class OptionMainDialog : public skin::win32::SkinnedDialog, private PageHost {
 public:
  enum Page { kMainPage, kBrightnessPage, kAdvancedPage, kUpdatePage, kHelpPage, kPageCount };

  // `directory` is the installation directory with its trailing separator.
  explicit OptionMainDialog(std::string directory);
  ~OptionMainDialog() override;

  // The operations the pages and dialogs use.
  void ShowPage(Page page);
  void RefreshViews() override;
  void ApplySettings(ApplyMode mode) override;
  void ShowStatus(const std::string& text) override;
  Configuration& configuration() { return configuration_; }
  skin::win32::HoverHelp& help() { return help_; }

 protected:
  winui::DialogTemplate MakeTemplate() const override;
  bool CreateControls() override;
  bool OnInitDialog() override;
  void OnPaintFace(HDC dc) override;
  void OnTimer(UINT_PTR id) override;
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  bool OnSetCursor(HWND window, UINT hitTest) override;
  void OnQuickHelp(bool entering) override;
  LRESULT OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  bool CreatePages();
  // Makes the page unless it is made already, showing the working copy's values.
  bool MakePage(Page page);
  void SlotClicked(int slot);
  void LayerClicked(int button);
  void CloseWithoutApplying();
  void EditProfile(GameProfileDialog::Mode mode);
  void LoadProfile();
  void SaveProfile();
  void ChangeStorageType();
  void EnterBusy();
  void LeaveBusy();
  void RepaintFirmwareVersion();
  void SetSupportAddresses();
  PageContext PageContextOf() { return {configuration_, help_, *this}; }

  std::string directory_;
  zuno::win32::Win32Windows windows_;
  zuno::win32::Win32ServiceBlock block_;
  Configuration configuration_;
  std::string firmwareVersion_;
  bool libraryAsked_ = false;  // the library's read is posted, at the first paint
  std::string supportHost_;
  ApplyProgress applyProgress_;

  skin::win32::HoverHelp help_;
  std::array<skin::win32::BitmapButton, kPageCount> tabs_;
  skin::win32::BitmapButton create_, load_, save_, edit_;
  std::array<skin::win32::BitmapButton, kProfileCount> slots_;
  std::array<skin::win32::BitmapButton, kProfileCount> storeTypes_;
  skin::win32::BitmapButton minimize_, exit_, ok_, apply_, cancel_;
  std::array<skin::win32::TextLabel, kProfileCount> profileNames_;
  std::array<skin::win32::BitmapButton, kProfileCount * kLayerCount> layers_;
  skin::win32::QuickHelpBar helpBar_;

  // Made last: each page is given the configuration and the hover help above.
  KeyAssignmentPage mainPage_{PageContextOf()};
  BrightnessPage brightnessPage_{PageContextOf()};
  AdvancedPage advancedPage_{PageContextOf()};
  UpdatePage updatePage_{PageContextOf()};
  HelpPage helpPage_{PageContextOf()};
  std::array<OptionPage*, kPageCount> pages_{&mainPage_, &brightnessPage_, &advancedPage_,
                                             &updatePage_, &helpPage_};
  Page currentPage_ = kMainPage;
};

}  // namespace zuno::option::win32
