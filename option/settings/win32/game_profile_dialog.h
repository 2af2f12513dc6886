// The game profile dialog (Create and Edit): the profile's name, its four layers' names and
// the program each layer belongs to, with a browse button per program. OK stores all nine
// texts in the profile; Cancel and the close button leave it as it was.
#pragma once

#include <array>

#include "option/settings/profile_slots.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/bitmap_edit.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

class GameProfileDialog : public skin::win32::SkinnedDialog {
 public:
  enum class Mode { kCreate, kEdit };
  GameProfileDialog(ProfileRecord& profile, Mode mode);

 protected:
  bool CreateControls() override;

 private:
  void Browse(int layer);
  void Store();

  ProfileRecord& profile_;
  Mode mode_;
  skin::win32::BitmapEdit name_;
  std::array<skin::win32::BitmapEdit, kLayerCount> layerNames_;
  std::array<skin::win32::BitmapEdit, kLayerCount> paths_;
  std::array<skin::win32::BitmapButton, kLayerCount> browse_;
  skin::win32::BitmapButton ok_, cancel_, close_;
};

}  // namespace zuno::option::win32
