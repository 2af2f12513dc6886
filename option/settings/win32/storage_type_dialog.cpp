/*
 * Builds the slot 5 storage dialog: OK, Cancel and close buttons, then a pair of radios per layer
 * placed by the two coordinate tables. A radio click goes to Choose, which asks for confirmation
 * and, if the user agrees, stores the value in choice_ and ends the dialog with IDOK, so choice()
 * holds it for the caller.
 */
#include "option/settings/win32/storage_type_dialog.h"

#include <cstdio>

#include "option/win32/option_dialogs.h"
#include "option/win32/option_resources.h"
#include "skin/skin_resources.h"

namespace zuno::option::win32 {
namespace {

using skin::win32::CreateBitmapButton;

// Column of each radio, indexed by the stored value: value 0 is drawn at x 99, value 1 at x 168.
constexpr int kChoiceX[2] = {99, 168};  // HDD, KEYBOARD
// Row per layer, sized by kLayerCount: layer 2's pair sits at y 123.
constexpr int kLayerY[kLayerCount] = {80, 102, 123, 144};

}  // namespace

StorageTypeDialog::StorageTypeDialog(const StorageChoice& choice)
    : SkinnedDialog(kBmpStorageMask, kBmpStorageFace), choice_(choice) {}

bool StorageTypeDialog::CreateControls() {
  if (!MakeOkButton(hwnd_, ok_, "BUTTON_OK,118,219,60,28,") ||
      !MakeCancelButton(hwnd_, cancel_, "BUTTON_CANCEL,182,219,100,28,") ||
      !MakeCloseButton(hwnd_, close_, "BUTTON_EXIT,371,4,22,22,"))
    return false;
  EndOnClick(ok_.hwnd(), IDOK);
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  EndOnClick(close_.hwnd(), IDCANCEL);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    for (int value = 0; value < 2; ++value) {
      char spec[32];
      // The spec gives no name and no help text; for layer 1, value 1 it reads ",168,102,20,20,".
      std::snprintf(spec, sizeof spec, ",%d,%d,20,20,", kChoiceX[value], kLayerY[layer]);
      if (!CreateBitmapButton(hwnd_, radios_[layer][value], spec, skin::kRadioFaces, false))
        return false;
      OnClicked(radios_[layer][value].hwnd(), [this, layer, value] { Choose(layer, value); });
    }
    // Checks the stored choice once both radios of the layer exist.
    ShowChoice(layer);
  }
  return true;
}

void StorageTypeDialog::ShowChoice(int layer) {
  // A value other than 0 and 1 from a damaged file shows as neither.
  for (int value = 0; value < 2; ++value) radios_[layer][value].SetCheck(choice_[layer] == value);
}

void StorageTypeDialog::Choose(int layer, int value) {
  // A click on the radio that is already checked asks nothing and changes nothing.
  if (choice_[layer] == value) return;
  QuestionDialog warning(value == 1 ? Question::kKeyboardWarning : Question::kHddWarning);
  // Declined: the checks are set back to the stored choice, so the clicked radio does not stay
  // checked.
  if (warning.RunModal(hwnd_) != IDOK) {
    ShowChoice(layer);
    return;
  }
  choice_[layer] = value;
  ShowChoice(layer);
  // Only one layer can change per opening: the dialog ends as soon as a change is confirmed.
  End(IDOK);
}

}  // namespace zuno::option::win32
