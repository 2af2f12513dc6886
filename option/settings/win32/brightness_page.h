// `BrightnessPage`: the three backlight levels (logo, LCD, keys) and the two key-light timers
// (dimmed to half after, switched off after, in tenths of a minute), each timer a slider and
// a box kept in step. Every move writes the working copy at once.
#pragma once

#include "option/win32/option_pages.h"
#include "skin/win32/slider.h"
#include "skin/win32/spin_box.h"

namespace zuno::option::win32 {

inline constexpr int kLogoSliderId = 300, kLcdSliderId = 301, kKeySliderId = 302;
inline constexpr int kSavingId = 303, kTimeoutId = 304;  // each a slider and a box

class BrightnessPage : public OptionPage {
 public:
  explicit BrightnessPage(const PageContext& context) : OptionPage(kBmpBrightnessPage, context) {}
  void Reload() override;

 protected:
  bool CreateControls() override;
  void OnSliderChanged(int id, int value) override;
  void OnSpinChanged(int id, int value) override;

 private:
  skin::win32::CclickHSlider logo_, lcd_, key_, saving_, timeout_;
  skin::win32::SpinBox savingBox_, timeoutBox_;
};

}  // namespace zuno::option::win32
