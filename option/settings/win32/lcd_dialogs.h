// The dialogs of the Advanced page's LCD settings: the date format and the time format
// (radio buttons for the format the clock applet uses) and the mail account the POP3 applet
// checks. Each ends with IDOK or IDCANCEL (the close button counts as Cancel); the caller
// takes the values after OK.
#pragma once

#include <array>

#include "core/config_model.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/bitmap_edit.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

enum class LcdFormat { kDate, kTime };

class LcdFormatDialog : public skin::win32::SkinnedDialog {
 public:
  // `value`: the format shown checked at first; a value outside the formats shows none.
  LcdFormatDialog(LcdFormat format, int value);
  int value() const { return value_; }

 protected:
  bool CreateControls() override;

 private:
  void Choose(int value);

  LcdFormat format_;
  int value_;
  skin::win32::BitmapButton ok_, cancel_, close_;
  std::array<skin::win32::BitmapButton, 4> radios_;
};

class Pop3Dialog : public skin::win32::SkinnedDialog {
 public:
  explicit Pop3Dialog(const LcdOptions& options);
  // After OK: the options with the account as typed (no field is checked beyond the edits'
  // limits: an empty server or a port of 0 are kept as they are).
  const LcdOptions& options() const { return options_; }

 protected:
  bool CreateControls() override;

 private:
  void Take();

  LcdOptions options_;
  skin::win32::BitmapEdit server_, port_, user_, password_, interval_;
  skin::win32::BitmapButton ok_, cancel_, close_;
};

}  // namespace zuno::option::win32
