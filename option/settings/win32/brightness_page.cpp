/*
 * Runs the Brightness page. It has three level sliders over 0 to 5 and two timer sliders over 50
 * to 150, each timer slider paired with a box that shares its identifier. Reload copies the
 * working settings into all seven controls. A move on either control of a pair writes the setting
 * and sets the other control, which keeps the pair in step.
 */
#include "option/settings/win32/brightness_page.h"

#include "core/trace.h"
#include "skin/skin_resources.h"

namespace zuno::option::win32 {

bool BrightnessPage::CreateControls() {
  using skin::win32::CreateSlider;
  // Level sliders share the small thumb and the 0 to 5 range; the timer sliders share the large
  // thumb and the 50 to 150 range.
  const skin::win32::SliderOptions level{
      skin::kBmpSliderThumbSmall, 0, 5, true, background(), help_};
  const skin::win32::SliderOptions minutes{
      skin::kBmpSliderThumbLarge, 50, 150, false, background(), help_};
  if (!CreateSlider(hwnd_, logo_, "logo-light,20,68,200,20,Adjust logo brightness", kLogoSliderId,
                    level) ||
      !CreateSlider(hwnd_, lcd_, "LCD-Display,20,175,200,20,Adjust display brightness",
                    kLcdSliderId, level) ||
      !CreateSlider(hwnd_, key_, "Key-EL Backlight,18,282,200,20,Adjust key brightness",
                    kKeySliderId, level) ||
      !CreateSlider(hwnd_, saving_,
                    "Key-Light Energy Saving,415,113,264,25,Automatically dim key lighting to 50%",
                    kSavingId, minutes) ||
      !CreateSlider(hwnd_, timeout_,
                    "Key-Light Timeout,415,272,264,25,Automatically turn off key lighting",
                    kTimeoutId, minutes))
    return false;
  // The boxes reuse the sliders' identifiers, so kSavingId and kTimeoutId match in both
  // OnSliderChanged and OnSpinChanged.
  return CreateTenthsBox(savingBox_, "Key-Light Energy Saving,409,72,50,19,", kSavingId, 50, 150) &&
         CreateTenthsBox(timeoutBox_, "Key-Light Timeout,409,231,50,19,", kTimeoutId, 50, 150);
}

void BrightnessPage::Reload() {
  if (!hwnd_) return;
  const GlobalSettings& settings = working_.settings;
  logo_.SetValue(settings[Setting::LogoBrightness]);
  lcd_.SetValue(settings[Setting::LCDBrightness]);
  key_.SetValue(settings[Setting::KeyBrightness]);
  saving_.SetValue(settings[Setting::KeyLightSaving]);
  timeout_.SetValue(settings[Setting::KeyLightTimeout]);
  savingBox_.SetValue(settings[Setting::KeyLightSaving]);
  timeoutBox_.SetValue(settings[Setting::KeyLightTimeout]);
}

// A timer slider's value is also copied into its box; the level sliders have no partner. Unknown
// identifiers change nothing.
void BrightnessPage::OnSliderChanged(int id, int value) {
  GlobalSettings& settings = working_.settings;
  switch (id) {
    case kLogoSliderId:
      settings[Setting::LogoBrightness] = value;
      break;
    case kLcdSliderId:
      settings[Setting::LCDBrightness] = value;
      break;
    case kKeySliderId:
      settings[Setting::KeyBrightness] = value;
      break;
    case kSavingId:
      settings[Setting::KeyLightSaving] = value;
      savingBox_.SetValue(value);
      break;
    case kTimeoutId:
      settings[Setting::KeyLightTimeout] = value;
      timeoutBox_.SetValue(value);
      break;
    default:
      break;
  }
}

// Mirrors OnSliderChanged: a box's value writes the setting and moves its slider. Other
// identifiers are only traced.
void BrightnessPage::OnSpinChanged(int id, int value) {
  char line[32];
  wsprintfA(line, "lParam = %d\n", id);
  Trace(line);
  if (id == kSavingId) {
    working_.settings[Setting::KeyLightSaving] = value;
    saving_.SetValue(value);
  } else if (id == kTimeoutId) {
    working_.settings[Setting::KeyLightTimeout] = value;
    timeout_.SetValue(value);
  }
}

}  // namespace zuno::option::win32
