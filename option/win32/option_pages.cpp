#include "option/win32/option_pages.h"

#include "skin/skin_resources.h"
#include "skin/win32/bitmaps.h"

namespace zuno::option::win32 {

bool OptionPage::CreateTenthsBox(skin::win32::SpinBox& box, std::string_view spec, int id, int minimum,
                                 int maximum) {
  if (!spinPictures_[0]) {
    const int ids[4] = {skin::kBmpSpinNormal, skin::kBmpSpinOver, skin::kBmpSpinDown, skin::kBmpSpinDisabled};
    for (int i = 0; i < 4; ++i) spinPictures_[i] = skin::win32::LoadBitmapResource(ids[i]);
  }
  const SIZE size = skin::win32::BitmapSize(spinPictures_[0].Get());
  skin::win32::SpinBoxOptions options;
  options.pictures = {spinPictures_[0].Get(), spinPictures_[1].Get(), spinPictures_[2].Get(), spinPictures_[3].Get()};
  options.picture = {0, 0, size.cx, size.cy};
  options.minimum = minimum;
  options.maximum = maximum;
  options.decimal = true;
  options.help = help_;
  return skin::win32::CreateSpinBox(hwnd_, box, spec, id, options);
}

}  // namespace zuno::option::win32
