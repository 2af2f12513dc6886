// The five pages of the main window: skinned modeless child dialogs placed in its page area,
// each with the page outline and its own face. The main window asks the Main, Brightness and
// Advanced pages to reload their controls from the working copy whenever the current
// profile or layer, or the configuration as a whole, changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/config_model.h"
#include "core/program_messages.h"
#include "option/settings/configuration.h"
#include "option/win32/option_resources.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/hover_help.h"
#include "skin/win32/skinned_dialog.h"
#include "skin/win32/spin_box.h"
#include "winui/gdi.h"

namespace zuno::option::win32 {

// The Main page's "Create New Macro..." command.
inline constexpr unsigned kCommandCreateMacro = 1030;

// What a page asks of the main window that holds it.
class PageHost {
 public:
  // Shows the working copy again: the profile slot bar and every page.
  virtual void RefreshViews() = 0;
  // Applies the working copy through the keyboard service.
  virtual void ApplySettings(ApplyMode mode) = 0;
  // A line in the quick help bar.
  virtual void ShowStatus(const std::string& text) = 0;

 protected:
  ~PageHost() = default;
};

// Everything a page is given, once, when it is made: the program's configuration (the
// working copy it shows and edits, the LCD options, the macro library), the hover help of its
// controls, and the main window.
struct PageContext {
  Configuration& configuration;
  skin::win32::HoverHelp& help;
  PageHost& host;
};

class OptionPage : public skin::win32::SkinnedDialog {
 public:
  OptionPage(int face, const PageContext& context)
      : SkinnedDialog(kBmpPageMask, face, Kind::kPage),
        configuration_(context.configuration),
        working_(context.configuration.working()),
        help_(&context.help),
        host_(context.host) {}
  // Shows the working copy's current values in the page's controls.
  virtual void Reload() {}

 protected:
  // A spin box with the skin's spin box pictures, each taken whole, showing tenths with one
  // decimal place.
  bool CreateTenthsBox(skin::win32::SpinBox& box, std::string_view spec, int id, int minimum, int maximum);

  Configuration& configuration_;
  ConfigModel& working_;
  skin::win32::HoverHelp* const help_;  // as the controls' makers take it
  PageHost& host_;

 private:
  std::optional<skin::win32::LoadedPagePictures> spinPictures_;
};

}  // namespace zuno::option::win32
