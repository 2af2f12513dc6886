#include "option/settings/win32/option_main_dialog.h"

#include <memory>
#include <vector>

#include "core/config_store.h"
#include "core/current_layer.h"
#include "core/process_links.h"
#include "core/program_messages.h"
#include "core/win32/start_probe.h"
#include "option/keys/win32/shortcut_dialog.h"
#include "option/macros/win32/macro_manager_dialog.h"
#include "option/settings/main_window_layout.h"
#include "option/settings/profile_slots.h"
#include "option/settings/win32/game_profile_dialog.h"
#include "option/settings/win32/storage_type_dialog.h"
#include "option/win32/file_dialog.h"
#include "option/win32/option_dialogs.h"
#include "skin/control_spec.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"

namespace zuno::option::win32 {
namespace {

using skin::win32::BitmapButton;
using skin::win32::CreatePageButton;

static_assert(OptionMainDialog::kPageCount == kMainPageCount);
constexpr RECT kHelpBarRect = {20, 568, 580, 588};

// While an apply waits for the service: how often the window looks whether it is still there.
constexpr UINT_PTR kApplyWatchTimer = 1;
constexpr UINT kApplyWatchMs = 1000;
// Said once, after the window has come up: the library could not be read.
constexpr UINT kShowLibraryNotice = WM_APP + 1;
// Set at the first paint: the macro library is read once the window shows. A timer's
// message comes after every paint the queue holds, so the window's controls are drawn first.
constexpr UINT_PTR kLoadLibraryTimer = 2;

constexpr POINT kSoftwareVersionAt = {184, 12};
constexpr POINT kFirmwareVersionAt = {282, 12};

}  // namespace

OptionMainDialog::OptionMainDialog(std::string directory)
    : SkinnedDialog(kBmpMainMask, kMainFaces.normal),
      directory_(std::move(directory)),
      configuration_(directory_, windows_, &block_) {}

OptionMainDialog::~OptionMainDialog() = default;

winui::DialogTemplate OptionMainDialog::MakeTemplate() const {
  // The system menu and the minimize box let the task bar minimize and restore the window.
  return winui::DialogTemplate(WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, 0, 100,
                               100);
}

bool OptionMainDialog::CreateControls() {
  zuno::win32::StampStart(zuno::win32::StartStage::kWindowPictures);
  help_.SetTarget(hwnd_);
  // Every button of the window is drawn from the four whole-window pictures, held by them.
  const auto faces =
      std::make_shared<const skin::win32::LoadedPagePictures>(background(), kMainFaces);
  auto make = [&](BitmapButton& button, std::string_view spec) {
    return CreatePageButton(hwnd_, button, spec, faces, false, &help_);
  };

  for (int page = 0; page < kPageCount; ++page) {
    if (!make(tabs_[page], kTabSpecs[page])) return false;
    OnClicked(tabs_[page].hwnd(), [this, page] { ShowPage(static_cast<Page>(page)); });
  }
  if (!make(create_, kProfileButtonSpecs[0]) || !make(load_, kProfileButtonSpecs[1]) ||
      !make(save_, kProfileButtonSpecs[2]) || !make(edit_, kProfileButtonSpecs[3]))
    return false;
  OnClicked(create_.hwnd(), [this] { EditProfile(GameProfileDialog::Mode::kCreate); });
  OnClicked(edit_.hwnd(), [this] { EditProfile(GameProfileDialog::Mode::kEdit); });
  OnClicked(load_.hwnd(), [this] { LoadProfile(); });
  OnClicked(save_.hwnd(), [this] { SaveProfile(); });
  for (int slot = 0; slot < kProfileCount; ++slot) {
    if (!make(slots_[slot], kSlotSpecs[slot]) || !make(storeTypes_[slot], kStoreTypeSpecs[slot]))
      return false;
    OnClicked(slots_[slot].hwnd(), [this, slot] { SlotClicked(slot); });
  }
  OnClicked(storeTypes_[kProfileCount - 1].hwnd(), [this] { ChangeStorageType(); });
  if (!make(minimize_, kMinimizeSpec) || !make(exit_, kExitSpec) || !make(ok_, kOkSpec) ||
      !make(apply_, kApplySpec) || !make(cancel_, kCancelSpec))
    return false;
  OnClicked(minimize_.hwnd(), [this] { ShowWindow(hwnd_, SW_MINIMIZE); });
  OnClicked(exit_.hwnd(), [this] { CloseWithoutApplying(); });
  OnClicked(cancel_.hwnd(), [this] { CloseWithoutApplying(); });
  OnClicked(apply_.hwnd(), [this] { ApplySettings(ApplyMode::kUpload); });
  OnClicked(ok_.hwnd(), [this] {
    ApplySettings(ApplyMode::kUpload);
    PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  });

  for (int slot = 0; slot < kProfileCount; ++slot)
    if (!skin::win32::CreateLabel(hwnd_, profileNames_[slot], kProfileNameSpecs[slot], &help_))
      return false;
  for (int button = 0; button < kProfileCount * kLayerCount; ++button) {
    const int slot = button / kLayerCount, layer = button % kLayerCount;
    if (!make(layers_[button], LayerButtonSpec(slot, layer))) return false;
    OnClicked(layers_[button].hwnd(), [this, button] { LayerClicked(button); });
  }
  if (!helpBar_.Create(kHelpBarRect, hwnd_)) return false;
  tabs_[kMainPage].SetCheck(true);
  zuno::win32::StampStart(zuno::win32::StartStage::kControlsMade);
  const bool pages = CreatePages();
  zuno::win32::StampStart(zuno::win32::StartStage::kPagesMade);
  return pages;
}

// Only the Main page is made with the window: the others are made when first shown, so a
// start pays for none of their controls and pictures.
bool OptionMainDialog::CreatePages() {
  if (!MakePage(kMainPage)) return false;
  ShowWindow(mainPage_.hwnd(), SW_SHOW);
  currentPage_ = kMainPage;
  return true;
}

bool OptionMainDialog::MakePage(Page page) {
  OptionPage& made = *pages_[page];
  if (made.hwnd()) return true;
  if (!made.CreateModeless(hwnd_)) return false;
  const skin::Rect area = skin::ParseControlSpec(kPageArea).rect;
  SetWindowPos(made.hwnd(), nullptr, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
  made.Reload();
  return true;
}

bool OptionMainDialog::OnInitDialog() {
  if (!SkinnedDialog::OnInitDialog()) return false;
  skin::win32::SetWindowIcons(hwnd_, kIconOption);
  SetWindowTextA(hwnd_, kOptionWindowTitle);

  firmwareVersion_ = FirmwareVersionText(ReadFirmwareVersion(directory_), true);
  // The service's block when it runs; the files otherwise, and also when the block is there
  // but cannot be mapped (said once). The block is opened again whenever the service comes
  // back, and let go of when it goes.
  bool unmappable = false;
  block_.Attach(&unmappable);
  if (unmappable) MessageBoxA(hwnd_, "Could not map view of file.", "", MB_OK);
  // The settings now; the library (ten megabytes for some) once the window shows, which
  // needs none of it.
  configuration_.LoadSettings();
  supportHost_ = ReadSupportHost(directory_);
  SetSupportAddresses();
  RefreshViews();
  zuno::win32::StampStart(zuno::win32::StartStage::kSettingsLoaded);
  return true;
}

void OptionMainDialog::ShowPage(Page page) {
  // A click on the current tab leaves it checked.
  if (page != currentPage_ && !MakePage(page)) {
    tabs_[page].SetCheck(false);  // a page that cannot be made leaves the shown one shown
    return;
  }
  tabs_[page].SetCheck(true);
  if (page == currentPage_) return;
  ShowWindow(pages_[currentPage_]->hwnd(), SW_HIDE);
  ShowWindow(pages_[page]->hwnd(), SW_SHOW);
  currentPage_ = page;
  for (int tab = 0; tab < kPageCount; ++tab) tabs_[tab].SetCheck(tab == page);
}

void OptionMainDialog::SlotClicked(int slot) {
  if (SelectProfile(configuration_.working(), slot)) RefreshViews();
}

void OptionMainDialog::LayerClicked(int button) {
  if (SelectLayer(configuration_.working(), button % kLayerCount)) RefreshViews();
}

void OptionMainDialog::EditProfile(GameProfileDialog::Mode mode) {
  ConfigModel& working = configuration_.working();
  GameProfileDialog dialog(working.profiles[ShownProfileLayer(working).profile], mode);
  if (dialog.RunModal(hwnd_) == IDOK) RefreshViews();
}

namespace {

// The platform's file dialog on a profile file; the chosen path, or empty when cancelled.
std::string ChooseProfileFile(HWND owner, const std::string& directory, bool save) {
  const std::vector<std::string> chosen = ChooseFiles(
      owner, {"Korvan Keyboard Profile(*.kkp)\0*.kkp\0", "kkp", directory + "config\\.kkp",
              static_cast<DWORD>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                                 (save ? OFN_ALLOWMULTISELECT : OFN_FILEMUSTEXIST)),
              save});
  return chosen.empty() ? std::string() : chosen.front();
}

}  // namespace

// Load, Save and Store Type act on the slot that was current when the user chose them: the
// keyboard's profile keys may change the current slot while their dialogs are open.
void OptionMainDialog::LoadProfile() {
  const int slot = ShownProfileLayer(configuration_.working()).profile;
  const std::string path = ChooseProfileFile(hwnd_, directory_, false);
  if (path.empty()) return;
  // A file that cannot be read changes nothing.
  if (LoadSlotProfile(configuration_.working(), slot, path, directory_))
    RefreshViews();
  else
    ShowStatus("The profile could not be read: nothing was loaded.");
}

void OptionMainDialog::SaveProfile() {
  const int slot = ShownProfileLayer(configuration_.working()).profile;
  const std::string path = ChooseProfileFile(hwnd_, directory_, true);
  if (path.empty()) return;
  ShowStatus(SaveSlotProfile(configuration_.working(), slot, path, directory_)
                 ? "Saved"
                 : "The profile could not be saved.");
}

void OptionMainDialog::ChangeStorageType() {
  const StorageChoice opened = StorageChoiceOf(configuration_.working());
  StorageTypeDialog dialog(opened);
  if (dialog.RunModal(hwnd_) != IDOK ||
      TakeStorageChange(configuration_.working(), opened, dialog.choice()) < 0)
    return;
  RefreshViews();
  ApplySettings(ApplyMode::kUpload);
}

void OptionMainDialog::RefreshViews() {
  const SlotBarView bar = SlotBarOf(configuration_.working());
  const int slot = bar.shown.profile;
  for (int k = 0; k < kProfileCount; ++k) slots_[k].SetCheck(k == slot);
  for (int button = 0; button < kProfileCount * kLayerCount; ++button)
    EnableWindow(layers_[button].hwnd(), bar.LayerEnabled(button));
  // Only the shown slot's buttons change their check: the others are disabled.
  for (int l = 0; l < kLayerCount; ++l) {
    const int button = slot * kLayerCount + l;
    layers_[button].SetCheck(button == bar.LitLayerButton());
  }
  for (int k = 0; k < kProfileCount; ++k) profileNames_[k].SetText(bar.names[k], k == slot);
  mainPage_.Reload();
  brightnessPage_.Reload();
  advancedPage_.Reload();
}

void OptionMainDialog::ApplySettings(ApplyMode mode) {
  EnterBusy();
  // Busy until the service says it is done, or is gone, or stays silent; at once when it was
  // not told.
  const std::string text = applyProgress_.Start(configuration_.Apply(mode), GetTickCount64());
  if (!text.empty()) ShowStatus(text);
  if (applyProgress_.busy())
    SetTimer(hwnd_, kApplyWatchTimer, kApplyWatchMs, nullptr);
  else
    LeaveBusy();
}

void OptionMainDialog::OnTimer(UINT_PTR id) {
  if (id == kLoadLibraryTimer) {
    KillTimer(hwnd_, kLoadLibraryTimer);
    zuno::win32::StampStart(zuno::win32::StartStage::kWindowPainted);
    if (!configuration_.libraryLoaded()) configuration_.LoadMacros();
    zuno::win32::StampStart(zuno::win32::StartStage::kLibraryLoaded);
    if (configuration_.libraryKeptAsFound()) PostMessageA(hwnd_, kShowLibraryNotice, 0, 0);
    return;
  }
  if (id != kApplyWatchTimer) return SkinnedDialog::OnTimer(id);
  const bool serviceThere = FindWindowA(nullptr, kMonitorWindowTitle) != nullptr;
  if (const std::optional<std::string> text =
          applyProgress_.Check(GetTickCount64(), serviceThere)) {
    ShowStatus(*text);
    LeaveBusy();
  }
}

void OptionMainDialog::ShowStatus(const std::string& text) { helpBar_.SetText(text); }

void OptionMainDialog::SetSupportAddresses() {
  updatePage_.SetAddress(
      SupportAddress(supportHost_, SupportPage::kUpdate, kSoftwareVersionText, firmwareVersion_));
  helpPage_.SetAddress(
      SupportAddress(supportHost_, SupportPage::kHelp, kSoftwareVersionText, firmwareVersion_));
}

void OptionMainDialog::EnterBusy() {
  SetCapture(hwnd_);
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  EnableWindow(ok_.hwnd(), FALSE);
  EnableWindow(apply_.hwnd(), FALSE);
  ok_.RedrawNow();
  apply_.RedrawNow();
}

void OptionMainDialog::LeaveBusy() {
  KillTimer(hwnd_, kApplyWatchTimer);
  EnableWindow(ok_.hwnd(), TRUE);
  EnableWindow(apply_.hwnd(), TRUE);
  ok_.RedrawNow();
  apply_.RedrawNow();
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  if (GetCapture() == hwnd_) ReleaseCapture();
}

void OptionMainDialog::CloseWithoutApplying() {
  if (GetCapture() == hwnd_) {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    ReleaseCapture();
  }
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

bool OptionMainDialog::OnSetCursor(HWND window, UINT hitTest) {
  if (!applyProgress_.busy()) return SkinnedDialog::OnSetCursor(window, hitTest);
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  return true;
}

void OptionMainDialog::OnLeftButtonDown(POINT point, UINT keys) {
  // While busy the window holds the capture: a click anywhere arrives here and must not
  // start a drag.
  if (!applyProgress_.busy()) SkinnedDialog::OnLeftButtonDown(point, keys);
}

bool OptionMainDialog::OnKeyBeforeDialog(UINT key, HWND) {
  return key == VK_ESCAPE || key == VK_RETURN;
}

void OptionMainDialog::OnQuickHelp(bool) { helpBar_.SetText(help_.text()); }

void OptionMainDialog::OnPaintFace(HDC dc) {
  const winui::Font font = skin::win32::MakeFont("Arial", 14, 6, FW_NORMAL);
  winui::Selection selection(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  TextOutA(dc, kSoftwareVersionAt.x, kSoftwareVersionAt.y, kSoftwareVersionText, 4);
  TextOutA(dc, kFirmwareVersionAt.x, kFirmwareVersionAt.y, firmwareVersion_.c_str(),
           static_cast<int>(firmwareVersion_.size()));
  zuno::win32::StampStart(zuno::win32::StartStage::kFirstPaint);
  if (!configuration_.libraryLoaded() && !libraryAsked_) {
    libraryAsked_ = true;
    SetTimer(hwnd_, kLoadLibraryTimer, 0, nullptr);
  }
}

void OptionMainDialog::RepaintFirmwareVersion() {
  RECT text = {kFirmwareVersionAt.x, kFirmwareVersionAt.y, kFirmwareVersionAt.x + 80,
               kFirmwareVersionAt.y + 16};
  InvalidateRect(hwnd_, &text, FALSE);
}

LRESULT OptionMainDialog::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The start's message box runs a loop of its own before the settings are loaded: what the
  // service posts meanwhile finds nothing to reload yet.
  if (!configuration_.settingsLoaded())
    return SkinnedDialog::OnPrivateMessage(message, wParam, lParam);
  switch (message) {
    case UM_RELOAD_ALL:
      // After a firmware change the version may be anything the keyboard reports.
      firmwareVersion_ = FirmwareVersionText(ReadFirmwareVersion(directory_), false);
      RepaintFirmwareVersion();
      if (configuration_.ReloadAll()) RefreshViews();
      SetSupportAddresses();
      return 0;
    case UM_RELOAD_PROFILE:
      if (configuration_.ReloadProfile()) RefreshViews();
      return 0;
    case UM_APPLY_DONE:
      if (const std::optional<std::string> text = applyProgress_.Done()) ShowStatus(*text);
      LeaveBusy();
      return 0;
    case UM_APPLY_PROGRESS:
      if (const std::optional<std::string> text =
              applyProgress_.Progress(static_cast<std::int64_t>(wParam),
                                      static_cast<std::int32_t>(lParam), GetTickCount64()))
        ShowStatus(*text);
      return 0;
    case UM_RELOAD_LIGHTING:
      if (configuration_.ReloadLighting()) {
        brightnessPage_.Reload();
        advancedPage_.Reload();
      }
      return 0;
    case kShowLibraryNotice: {
      QuestionDialog notice(Question::kLibraryUnreadable);
      notice.RunModal(hwnd_);
      return 0;
    }
    case UM_NEW_MACRO:
      // The macro manager and the shortcut dialog each take the keyboard while open.
      if (!FindWindowA(nullptr, kMacroManagerTitle) && !FindWindowA(nullptr, kShortcutDialogTitle))
        PostMessageA(mainPage_.hwnd(), WM_COMMAND, kCommandCreateMacro, 0);
      return 0;
    default:
      return SkinnedDialog::OnPrivateMessage(message, wParam, lParam);
  }
}

void OptionMainDialog::OnDestroy() {
  SkinnedDialog::OnDestroy();
  // Nothing is written at the close: unapplied edits are dropped.
  block_.Release();
}

}  // namespace zuno::option::win32
