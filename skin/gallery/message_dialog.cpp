#include "skin/gallery/message_dialog.h"

#include "skin/skin_resources.h"

namespace zuno::skin::gallery {

MessageDialog::MessageDialog() : SkinnedDialog(kBmpDialogMask, kMessageFace) {}

void MessageDialog::CreateControls() {
  win32::CreateBitmapButton(hwnd_, ok, "BUTTON_OK,72,160,55,28,", kBmpOkNormal, kBmpOkOver,
                            kBmpOkDown, kBmpOkNormal, false);
  win32::CreateBitmapButton(hwnd_, cancel, "BUTTON_CANCEL,136,160,100,28,", kBmpCancelNormal,
                            kBmpCancelOver, kBmpCancelDown, kBmpCancelNormal, false);
  win32::CreateBitmapButton(hwnd_, close, "BUTTON_EXIT,277,4,22,22,", kBmpCloseNormal,
                            kBmpCloseOver, kBmpCloseDown, kBmpCloseNormal, false);
  OnClicked(ok.hwnd(), [this] { OnOk(); });
  OnClicked(cancel.hwnd(), [this] { OnCancel(); });
  OnClicked(close.hwnd(), [this] { OnCancel(); });
}

}  // namespace zuno::skin::gallery
