// `StorageTypeDialog`: where each layer of profile slot 5 keeps its keys, on the computer
// (HDD) or in the keyboard (KEYBOARD). A click on the other choice of a layer asks first
// (the keyboard or the HDD macro warning); confirmed, the dialog ends at once with that one
// change, which the main window applies.
#pragma once

#include <array>

#include "option/settings/profile_slots.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

class StorageTypeDialog : public skin::win32::SkinnedDialog {
 public:
  explicit StorageTypeDialog(const StorageChoice& choice);
  const StorageChoice& choice() const { return choice_; }

 protected:
  bool CreateControls() override;

 private:
  void Choose(int layer, int value);
  void ShowChoice(int layer);

  StorageChoice choice_;
  skin::win32::BitmapButton ok_, cancel_, close_;
  // Per layer: HDD, then KEYBOARD.
  std::array<std::array<skin::win32::BitmapButton, 2>, kLayerCount> radios_;
};

}  // namespace zuno::option::win32
