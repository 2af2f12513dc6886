// `ShortcutDialog`: composes a key's shortcut from five modifier choices (None, Ctrl, Shift,
// Alt, Win; None set disables the other four without clearing them) and one key captured
// with the capture hook, named in the layout of the moment. While it is open every key of
// the system goes to it, so it is closed with the mouse only.
#pragma once

#include <array>
#include <cstdint>

#include "core/key_codes.h"
#include "option/keys/key_functions.h"
#include "option/keys/win32/key_capture_hook.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/bitmap_edit.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

inline constexpr const char* kShortcutDialogTitle = "Zuno Key Shortcut Dialog";

class ShortcutDialog : public skin::win32::SkinnedDialog {
 public:
  ShortcutDialog(std::uint8_t keyCode, const ShortcutModifiers& choices, KeyboardLayout& layout);
  std::uint8_t keyCode() const { return keyCode_; }
  const ShortcutModifiers& choices() const { return choices_; }

 protected:
  bool CreateControls() override;
  bool OnInitDialog() override;
  void OnHookKey(UINT virtualKey, bool released) override;
  void OnDestroy() override;

 private:
  void Toggle(int box);
  void RefreshChoices();
  void ShowKeyName();

  std::uint8_t keyCode_;
  ShortcutModifiers choices_;
  KeyboardLayout& layout_;
  skin::win32::BitmapEdit keyName_;
  skin::win32::BitmapButton ok_, cancel_, close_;
  std::array<skin::win32::BitmapButton, 5> boxes_;  // None, Ctrl, Shift, Alt, Win
  KeyCapture capture_;                              // while the dialog is open
};

}  // namespace zuno::option::win32
