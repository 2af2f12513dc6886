// The five pages of the main window: skinned modeless child dialogs placed in its page area,
// each with the page outline and its own face. The main window asks the Main, Brightness and
// Advanced pages to reload their controls from the working copy whenever the current
// profile or layer, or the configuration as a whole, changes.
#pragma once

#include "option/win32/option_resources.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

// The Main page's "Create New Macro..." command.
inline constexpr unsigned kCommandCreateMacro = 1030;

class OptionPage : public skin::win32::SkinnedDialog {
 public:
  explicit OptionPage(int face) : SkinnedDialog(kBmpPageMask, face, Kind::kPage) {}
  // Shows the working copy's current values in the page's controls.
  virtual void Reload() {}
};

// The key assignment page ("Main").
class KeyAssignmentPage : public OptionPage {
 public:
  KeyAssignmentPage() : OptionPage(kBmpMainPage) {}
};

class BrightnessPage : public OptionPage {
 public:
  BrightnessPage() : OptionPage(kBmpBrightnessPage) {}
};

class AdvancedPage : public OptionPage {
 public:
  AdvancedPage() : OptionPage(kBmpAdvancedPage) {}
};

class UpdatePage : public OptionPage {
 public:
  UpdatePage() : OptionPage(kBmpUpdatePage) {}
};

class HelpPage : public OptionPage {
 public:
  HelpPage() : OptionPage(kBmpHelpPage) {}
};

}  // namespace zuno::option::win32
