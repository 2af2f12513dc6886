// `AdvancedPage`: the lockable keys (left and right Windows key, context key, Caps Lock,
// Tab), what the Windows key does, the on-screen display, Restore Defaults, and the LCD
// settings: the item of each of the six row slots, the two rows' cycle speeds, the date,
// time and mail dialogs, and a preview of the display. Every click writes the working copy
// (or the program's LCD options) at once; Restore Defaults also applies.
#pragma once

#include <array>

#include "core/config_model.h"
#include "core/lcd_image.h"
#include "option/settings/lcd_settings.h"
#include "option/settings/win32/lcd_dialogs.h"
#include "option/win32/option_pages.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/display_controls.h"
#include "skin/win32/spin_box.h"
#include "winui/window.h"

namespace zuno::option::win32 {

inline constexpr int kRow1SpeedId = 400, kRow2SpeedId = 401;

// The keyboard's display as the service would fill it from the page's settings, the rows
// cycling at their speeds, with sample lines for the applets' items. Its window text is the
// two rows shown, one per line.
class LcdPreview : public winui::Window {
 public:
  bool Create(const RECT& rect, HWND parent);
  // Shows the rows for these settings from the first item of each row on.
  void Restart(const ConfigModel& working, const LcdOptions& options);

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  void Update();

  const ConfigModel* working_ = nullptr;
  const LcdOptions* options_ = nullptr;
  DWORD since_ = 0;
  LcdRows rows_;
};

class AdvancedPage : public OptionPage {
 public:
  explicit AdvancedPage(const PageContext& context);
  void Reload() override;

 protected:
  bool CreateControls() override;
  void OnCommand(int id, int code, HWND control) override;
  void OnSpinChanged(int id, int value) override;

 private:
  void ShowWindowsKeyMode(int mode);
  void RefreshLcdControls();
  void ChooseItem(int slot);
  void EditFormat(LcdFormat format);
  void EditMailAccount();
  void RestoreDefaults();
  void RestartPreview();

  std::array<skin::win32::BitmapButton, 5> keys_;
  skin::win32::BitmapButton actAsWindows_, openDriverMenu_, onScreenMenu_;
  std::array<skin::win32::BitmapButton, kLcdSlotCount> selectors_;
  skin::win32::SpinBox row1Speed_, row2Speed_;
  skin::win32::BitmapButton date_, time_, mail_, restore_;
  skin::win32::StateImage windowsKeyFlag_;
  LcdPreview preview_;
  LcdItemChoice itemChoice_;
};

}  // namespace zuno::option::win32
