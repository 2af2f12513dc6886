// The five pages of the main window: skinned modeless child dialogs placed in its page area,
// each with the page outline and its own face. The main window asks the Main, Brightness and
// Advanced pages to reload their controls from the working copy whenever the current
// profile or layer, or the configuration as a whole, changes.
#pragma once

#include <string_view>

#include "core/config_model.h"
#include "option/win32/option_resources.h"
#include "skin/win32/hover_help.h"
#include "skin/win32/skinned_dialog.h"
#include "skin/win32/spin_box.h"
#include "winui/gdi.h"

namespace zuno::option::win32 {

// The Main page's "Create New Macro..." command.
inline constexpr unsigned kCommandCreateMacro = 1030;

class OptionPage : public skin::win32::SkinnedDialog {
 public:
  explicit OptionPage(int face) : SkinnedDialog(kBmpPageMask, face, Kind::kPage) {}
  // The program's hover help, for the page's controls: given before the page is made.
  void SetHoverHelp(skin::win32::HoverHelp* help) { help_ = help; }
  // The working copy the page shows and edits, once it is loaded.
  void SetWorkingCopy(ConfigModel* working) { working_ = working; }
  // Shows the working copy's current values in the page's controls.
  virtual void Reload() {}

 protected:
  // A spin box with the skin's spin box pictures, each taken whole, showing tenths with one
  // decimal place.
  bool CreateTenthsBox(skin::win32::SpinBox& box, std::string_view spec, int id, int minimum, int maximum);

  skin::win32::HoverHelp* help_ = nullptr;
  ConfigModel* working_ = nullptr;

 private:
  winui::Bitmap spinPictures_[4];
};

}  // namespace zuno::option::win32
