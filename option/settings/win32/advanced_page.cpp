/*
 * Runs the Advanced settings page and its LCD preview. CreateControls builds the buttons, spin
 * boxes, flag image and preview, and wires each click to write working_.settings or the program's
 * LCD options at once. Reload and RefreshLcdControls push those values back into the controls and
 * restart the preview. The preview keeps pointers to the working copy and the LCD options,
 * recomputes its two rows on a timer and repaints only when they change. ChooseItem opens
 * itemChoice_ for a slot and shows a menu; OnCommand hands the menu's command back to itemChoice_.
 */
#include "option/settings/win32/advanced_page.h"

#include <memory>

#include "option/settings/key_locks.h"
#include "option/settings/lcd_settings.h"
#include "option/settings/win32/lcd_dialogs.h"
#include "option/win32/option_dialogs.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"
#include "skin/win32/skin_menu.h"

namespace zuno::option::win32 {
namespace {

using skin::win32::BitmapButton;

// The preview sits in the frame the face keeps for it, between the LCD dialogs' buttons and
// Restore Defaults, clear of every control.
constexpr RECT kPreviewRect = {312, 160, 500, 220};

// Timer identifier and the period, in milliseconds, at which Update recomputes the preview rows.
constexpr UINT_PTR kPreviewTimer = 1;
constexpr UINT kPreviewTickMs = 200;

// The local time to the minute, used as the sample clock for the preview's date and time items.
applets::LocalTime Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

}  // namespace

// The timer is started only once the window exists, and it keeps firing until OnDestroy kills it.
bool LcdPreview::Create(const RECT& rect, HWND parent) {
  if (!winui::Window::Create("ZunoLcdPreview", WS_CHILD | WS_VISIBLE, 0, parent, rect, 0))
    return false;
  SetTimer(hwnd_, kPreviewTimer, kPreviewTickMs, nullptr);
  return true;
}

// Only pointers are kept, so working and options must outlive the preview or be replaced by a
// later Restart. Resetting since_ makes the elapsed time start from zero, so each row starts again
// from its first item.
void LcdPreview::Restart(const ConfigModel& working, const LcdOptions& options) {
  working_ = &working;
  options_ = &options;
  since_ = GetTickCount();
  Update();
}

// Does nothing until Restart has supplied settings and the window exists. The milliseconds elapsed
// since Restart decide which item each cycling row shows.
void LcdPreview::Update() {
  if (working_ == nullptr || options_ == nullptr || !hwnd_) return;
  LcdSamples samples;
  samples.now = Now();
  const LcdRows rows = PreviewLcdRows(*working_, *options_, samples, GetTickCount() - since_);
  // Unchanged rows return early, so the timer causes a repaint only when the shown text changes.
  if (rows == rows_) return;
  rows_ = rows;
  // The window text holds the two shown rows joined by a newline.
  SetWindowTextA(hwnd_, (rows_[0] + "\n" + rows_[1]).c_str());
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void LcdPreview::OnTimer(UINT_PTR id) {
  if (id == kPreviewTimer) Update();
}

void LcdPreview::OnDestroy() {
  KillTimer(hwnd_, kPreviewTimer);
  winui::Window::OnDestroy();
}

void LcdPreview::OnPaint() {
  // A backlit dot-matrix display: a dim cell for each of the 16 × 2 characters, the
  // characters centred in their cells.
  winui::BufferedPaint canvas(hwnd_);
  const HDC dc = canvas.Get();
  const RECT client = canvas.Client();
  winui::Brush frame(CreateSolidBrush(0x3A2A10));
  winui::Brush glass(CreateSolidBrush(0x201406));
  winui::Brush cell(CreateSolidBrush(0x2E1E0A));
  FillRect(dc, &client, frame.Get());
  RECT inner = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  FillRect(dc, &inner, glass.Get());
  const int pitch = 11, cellWidth = 10, cellHeight = 18;
  // Centres the cells horizontally. For the 188-pixel-wide preview frame: (188 - 11 * 16 + 1) / 2
  // = 6, and the last cell ends at 6 + 15 * 11 + 10 = 181.
  const int left = (client.right - pitch * static_cast<int>(kLcdRowLength) + 1) / 2;
  // Places the rows 2 pixels either side of the middle. With a 60-pixel-high client, row 0 spans
  // 10 to 28 and row 1 spans 32 to 50.
  const int top[2] = {client.bottom / 2 - cellHeight - 2, client.bottom / 2 + 2};
  const winui::Font font = skin::win32::MakeFont("Courier New", 16, 0, FW_BOLD);
  winui::Selection selection(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFCF6A);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < static_cast<int>(kLcdRowLength); ++column) {
      RECT box = {left + column * pitch, top[row], left + column * pitch + cellWidth,
                  top[row] + cellHeight};
      FillRect(dc, &box, cell.Get());
      const std::string& text = rows_[row];
      // Spaces and columns past the end of a short row get only the empty cell.
      if (column < static_cast<int>(text.size()) && text[column] != ' ')
        DrawTextA(dc, &text[column], 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  // All drawing went to the buffer; copying it once at the end, with background erasing
  // suppressed, keeps the display from flickering.
  canvas.CopyTo();
}

AdvancedPage::AdvancedPage(const PageContext& context)
    : OptionPage(kAdvancedFaces.normal, context) {}

bool AdvancedPage::CreateControls() {
  // Every button of the page is drawn from the four whole-page pictures, held by them.
  const auto faces =
      std::make_shared<const skin::win32::LoadedPagePictures>(background(), kAdvancedFaces);
  // Every page button draws from the one shared set of faces and gets help_. The last argument
  // makes the button a toggle that keeps a checked state.
  auto make = [&](BitmapButton& button, const char* spec, bool toggle) {
    return skin::win32::CreatePageButton(hwnd_, button, spec, faces, toggle, help_);
  };

  // Each lock key writes its own field as 1 or 0, following the button's checked state after the
  // click.
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (!make(keys_[k], kLockKeyBoxes[k].spec, true)) return false;
    OnClicked(keys_[k].hwnd(), [this, k] {
      working_.settings[kLockKeyBoxes[k].field] = keys_[k].checked() ? 1 : 0;
    });
  }
  if (!make(actAsWindows_,
            "Act as Windows Key,550,194,150,16,Select for Windows key to function as Windows key",
            false) ||
      !make(openDriverMenu_,
            "Open Driver Menu,550,213,130,16,Select to open Zuno driver via the Windows key",
            false) ||
      !make(onScreenMenu_,
            "Enable on-screen menu,550,288,170,16,Enable/disable the on-screen display", true))
    return false;
  // The two Windows-key buttons write mode 0 or 1. ShowWindowsKeyMode then sets both buttons and
  // the flag picture from that mode.
  OnClicked(actAsWindows_.hwnd(), [this] {
    working_.settings[Setting::WindowsKey] = 0;
    ShowWindowsKeyMode(0);
  });
  OnClicked(openDriverMenu_.hwnd(), [this] {
    working_.settings[Setting::WindowsKey] = 1;
    ShowWindowsKeyMode(1);
  });
  OnClicked(onScreenMenu_.hwnd(),
            [this] { working_.settings[Setting::OnScreenMenu] = onScreenMenu_.checked() ? 1 : 0; });

  // One selector per LCD slot; a click opens the item menu under that slot's button.
  for (int slot = 0; slot < kLcdSlotCount; ++slot) {
    if (!make(selectors_[slot], kLcdSelectorSpecs[slot], false)) return false;
    OnClicked(selectors_[slot].hwnd(), [this, slot] { ChooseItem(slot); });
  }
  // Both speed boxes take values from 50 to 1000 and report changes to OnSpinChanged under their
  // own identifiers.
  if (!CreateTenthsBox(row1Speed_,
                       "LCD Row1 Cycle Speed,150,127,50,19,Choose the intervals at which the "
                       "Information is shown",
                       kRow1SpeedId, 50, 1000) ||
      !CreateTenthsBox(row2Speed_,
                       "LCD Row2 Cycle Speed,149,281,50,19,Choose the intervals at which the "
                       "Information is shown",
                       kRow2SpeedId, 50, 1000) ||
      !make(date_, "Button Date,319,48,174,24,Select which format the date is shown in", false) ||
      !make(time_, "Button Time,319,79,174,24,Select which format the time is shown in", false) ||
      !make(mail_,
            "Button Email/Pop3,319,110,174,24,Enter the POP3 settings for your email account",
            false) ||
      !make(restore_, "Button Restore Defaults,319,247,174,24,Restore keyboard to default settings",
            false) ||
      !skin::win32::CreateStateImage(hwnd_, windowsKeyFlag_, "Windows Key Flag,724,170,35,35,", 0,
                                     background(), faces->get().over, faces->get().down) ||
      !preview_.Create(kPreviewRect, hwnd_))
    return false;
  OnClicked(date_.hwnd(), [this] { EditFormat(LcdFormat::kDate); });
  OnClicked(time_.hwnd(), [this] { EditFormat(LcdFormat::kTime); });
  OnClicked(mail_.hwnd(), [this] { EditMailAccount(); });
  OnClicked(restore_.hwnd(), [this] { RestoreDefaults(); });
  return true;
}

// Does nothing before the controls exist. Toggle buttons are invalidated so that they redraw with
// the new check.
void AdvancedPage::Reload() {
  if (!hwnd_) return;
  const GlobalSettings& settings = working_.settings;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    keys_[k].SetCheck(settings[kLockKeyBoxes[k].field] != 0);
    InvalidateRect(keys_[k].hwnd(), nullptr, FALSE);
  }
  onScreenMenu_.SetCheck(settings[Setting::OnScreenMenu] != 0);
  InvalidateRect(onScreenMenu_.hwnd(), nullptr, FALSE);
  ShowWindowsKeyMode(settings[Setting::WindowsKey]);
  RefreshLcdControls();
}

// WindowsKeyViewOf turns the stored mode into both button checks and the flag picture. Both
// buttons are redrawn at once so that neither shows a stale check.
void AdvancedPage::ShowWindowsKeyMode(int mode) {
  const WindowsKeyView view = WindowsKeyViewOf(mode);
  actAsWindows_.SetCheck(view.actsAsWindowsKey);
  openDriverMenu_.SetCheck(view.opensDriverMenu);
  actAsWindows_.RedrawNow();
  openDriverMenu_.RedrawNow();
  windowsKeyFlag_.SetState(view.flagPicture);
}

// Called after any LCD change so that the speed boxes, slot captions and preview all match the
// working copy.
void AdvancedPage::RefreshLcdControls() {
  row1Speed_.SetValue(working_.settings[Setting::Row1Speed]);
  row2Speed_.SetValue(working_.settings[Setting::Row2Speed]);
  for (int slot = 0; slot < kLcdSlotCount; ++slot) {
    selectors_[slot].SetCaption(LcdItemName(working_.lcd[slot].item));
    selectors_[slot].RedrawNow();
  }
  RestartPreview();
}

void AdvancedPage::RestartPreview() { preview_.Restart(working_, configuration_.lcdOptions()); }

// itemChoice_ records the slot before the menu shows, so the command that arrives later in
// OnCommand applies to that slot. Focus then returns to the page.
void AdvancedPage::ChooseItem(int slot) {
  itemChoice_.Open(slot);
  static constexpr int kWidth[] = {140};
  std::vector<skin::MenuEntry> entries;
  for (const LcdMenuEntry& entry : kLcdItemMenu)
    entries.push_back({entry.command, entry.name, false, {}});
  const winui::Font font = skin::win32::MakeFont(skin::win32::kSkinFace, 15, 0, FW_NORMAL);
  skin::win32::ShowMenuUnder(hwnd_, selectors_[slot], entries, font.Get(), kWidth);
  SetFocus(hwnd_);
}

// Only menu commands (no control, code 0) go to itemChoice_. On kTaken the item has been written
// to the working copy, so the controls are refreshed; kNotMenus sends the command to the base
// page.
void AdvancedPage::OnCommand(int id, int code, HWND control) {
  if (control || code != 0) return OptionPage::OnCommand(id, code, control);
  switch (itemChoice_.Take(static_cast<unsigned>(id), working_)) {
    case LcdItemChoice::Outcome::kTaken:
      RefreshLcdControls();
      return;
    case LcdItemChoice::Outcome::kIgnored:
      return;
    case LcdItemChoice::Outcome::kNotMenus:
      OptionPage::OnCommand(id, code, control);
      return;
  }
}

// Identifiers other than the two speed boxes return without restarting the preview.
void AdvancedPage::OnSpinChanged(int id, int value) {
  if (id == kRow1SpeedId)
    working_.settings[Setting::Row1Speed] = value;
  else if (id == kRow2SpeedId)
    working_.settings[Setting::Row2Speed] = value;
  else
    return;
  RestartPreview();
}

// Edits the date or time format in the program's LCD options, not the working copy. The reference
// lets the chosen value be written back in place, and Cancel leaves it untouched.
void AdvancedPage::EditFormat(LcdFormat format) {
  LcdOptions& options = configuration_.lcdOptions();
  std::uint8_t& value = format == LcdFormat::kDate ? options.dateFormat : options.timeFormat;
  LcdFormatDialog dialog(format, value);
  if (dialog.RunModal(hwnd_) != IDOK) return;
  value = static_cast<std::uint8_t>(dialog.value());
  RestartPreview();
}

void AdvancedPage::EditMailAccount() {
  LcdOptions& options = configuration_.lcdOptions();
  Pop3Dialog dialog(options);
  // OK replaces the whole LCD options with the dialog's edited copy.
  if (dialog.RunModal(hwnd_) == IDOK) options = dialog.options();
}

void AdvancedPage::RestoreDefaults() {
  QuestionDialog warning(Question::kDriverReset);
  // Nothing is reset unless the warning is confirmed.
  if (warning.RunModal(hwnd_) != IDOK) return;
  // Both the working copy and the LCD options go back to their defaults, every view shows
  // them, and the keyboard is told to reset rather than take an upload.
  configuration_.RestoreDefaults();
  host_.RefreshViews();
  host_.ApplySettings(ApplyMode::kResetKeyboard);
}

}  // namespace zuno::option::win32
