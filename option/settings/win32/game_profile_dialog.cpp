/*
 * Runs the game profile dialog over a profile record owned by the caller. CreateControls builds
 * the name edit, four layer-name edits, four path edits and four browse buttons; in edit mode it
 * fills them from GameProfileTextsOf, and in create mode it leaves them empty. Browse writes one
 * chosen program path into a layer's path edit. Only Store, run by OK, reads all nine edits back
 * through SetGameProfileTexts before ending with IDOK. Cancel and close end with IDCANCEL without
 * touching the profile.
 */
#include "option/settings/win32/game_profile_dialog.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <vector>

#include "core/win32/late_bound.h"
#include "option/settings/file_choice.h"
#include "option/win32/file_dialog.h"
#include "option/win32/option_resources.h"
#include "skin/skin_resources.h"
#include "winui/window.h"

namespace zuno::option::win32 {
namespace {

using skin::win32::CreateBitmapButton;

// Every edit in the dialog shares this identifier.
constexpr int kEditId = 4010;
// Vertical positions of the four layer rows; each browse button sits slightly above its edits.
constexpr int kEditY[kLayerCount] = {138, 159, 180, 201};
constexpr int kBrowseY[kLayerCount] = {135, 156, 178, 199};
// A program path fills the layer's field at most, its terminating zero aside.
constexpr int kPathLimit = 501;

}  // namespace

GameProfileDialog::GameProfileDialog(ProfileRecord& profile, Mode mode)
    : SkinnedDialog(kBmpGameProfileMask, kBmpGameProfileFace), profile_(profile), mode_(mode) {}

bool GameProfileDialog::CreateControls() {
  skin::win32::EditOptions names;
  names.limit = 20;
  names.text = 0xFFFFFF;
  names.background = 0x000000;
  // Path edits copy the name edits' colours and change only the length limit.
  skin::win32::EditOptions paths = names;
  paths.limit = kPathLimit;
  if (!skin::win32::CreateEdit(hwnd_, name_, "Profile name,120,78,180,16,", kEditId, names))
    return false;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    char spec[64];
    // For the first layer this gives "layer1 name,89,138,170,16,".
    std::snprintf(spec, sizeof spec, "layer%d name,89,%d,170,16,", layer + 1, kEditY[layer]);
    if (!skin::win32::CreateEdit(hwnd_, layerNames_[layer], spec, kEditId, names)) return false;
  }
  for (int layer = 0; layer < kLayerCount; ++layer) {
    char spec[64];
    std::snprintf(spec, sizeof spec, "layer%d path to executeable,271,%d,206,16,", layer + 1,
                  kEditY[layer]);
    if (!skin::win32::CreateEdit(hwnd_, paths_[layer], spec, kEditId, paths)) return false;
  }
  for (int layer = 0; layer < kLayerCount; ++layer) {
    char spec[32];
    // The longest spec, "browser4,481,199,25,20,", is 23 characters, which fits the 32-byte
    // buffer.
    std::snprintf(spec, sizeof spec, "browser%d,481,%d,25,20,", layer + 1, kBrowseY[layer]);
    if (!CreateBitmapButton(hwnd_, browse_[layer], spec, skin::kBrowseFaces, false)) return false;
    OnClicked(browse_[layer].hwnd(), [this, layer] { Browse(layer); });
  }
  if (!CreateBitmapButton(hwnd_, ok_, "OK,14,310,60,26,", skin::kOkFaces, false) ||
      !CreateBitmapButton(hwnd_, cancel_, "Cancel,78,310,100,26,", skin::kCancelFaces, false) ||
      !CreateBitmapButton(hwnd_, close_, "Exit,496,5,22,22,", skin::kCloseFaces, false))
    return false;
  OnClicked(ok_.hwnd(), [this] { Store(); });
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  EndOnClick(close_.hwnd(), IDCANCEL);

  if (mode_ == Mode::kEdit) {
    // A name longer than the dialog lets anyone type (from a profile file) is shown whole.
    const GameProfileTexts texts = GameProfileTextsOf(profile_);
    SetWindowTextA(name_.hwnd(), texts.profileName.c_str());
    for (int layer = 0; layer < kLayerCount; ++layer) {
      SetWindowTextA(layerNames_[layer].hwnd(), texts.layerNames[layer].c_str());
      SetWindowTextA(paths_[layer].hwnd(), texts.gameFiles[layer].c_str());
    }
  }
  return true;
}

// If shell32 or the function can't be found, desktop stays empty and the suggested name becomes
// "\\.exe".
void GameProfileDialog::Browse(int layer) {
  char desktop[MAX_PATH] = {};
  // The shell's library is loaded the first time it is wanted.
  if (const auto folderPath =
          zuno::win32::LateBound<decltype(&SHGetFolderPathA)>("shell32.dll", "SHGetFolderPathA"))
    folderPath(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop);
  // Several files may be chosen: the folder comes first, then the names.
  const std::vector<std::string> chosen = ChooseFiles(
      hwnd_, {"exe file(*.exe)\0*.EXE\0", "exe", std::string(desktop) + "\\.exe",
              OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT});
  // An empty result, as when the file dialog is cancelled, leaves the path edit as it was.
  if (chosen.empty()) return;
  // Only one path is kept, taken by FirstChosenPath from the folder-then-names list.
  SetWindowTextA(paths_[layer].hwnd(), FirstChosenPath(chosen).c_str());
}

void GameProfileDialog::Store() {
  GameProfileTexts texts;
  // Each edit is read in full and handed to SetGameProfileTexts before the dialog ends.
  texts.profileName = winui::WindowText(name_.hwnd());
  for (int layer = 0; layer < kLayerCount; ++layer) {
    texts.layerNames[layer] = winui::WindowText(layerNames_[layer].hwnd());
    texts.gameFiles[layer] = winui::WindowText(paths_[layer].hwnd());
  }
  SetGameProfileTexts(profile_, texts);
  End(IDOK);
}

}  // namespace zuno::option::win32
