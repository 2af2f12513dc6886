/*
 * Builds the pages' spin boxes that show tenths, giving each the skin's spin pictures, the page's
 * hover help and the caller's range.
 */
#include "option/win32/option_pages.h"

#include "skin/skin_resources.h"
#include "skin/win32/bitmaps.h"

namespace zuno::option::win32 {

bool OptionPage::CreateTenthsBox(skin::win32::SpinBox& box, std::string_view spec, int id, int minimum,
                                 int maximum) {
  // Loaded on a page's first box and kept in the page, so its later boxes reuse the same pictures.
  if (!spinPictures_) spinPictures_.emplace(skin::kSpinFaces);
  skin::win32::SpinBoxOptions options;
  options.pictures = spinPictures_->get();
  const SIZE size = skin::win32::BitmapSize(options.pictures.normal);
  options.picture = {0, 0, size.cx, size.cy};
  options.minimum = minimum;
  options.maximum = maximum;
  options.decimal = true;
  options.help = help_;
  return skin::win32::CreateSpinBox(hwnd_, box, spec, id, options);
}

}  // namespace zuno::option::win32
