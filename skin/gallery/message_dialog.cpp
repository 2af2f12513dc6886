/*
 * A modal message dialog on the shared dialog outline. It draws text over its face, and its close
 * button ends it like Cancel.
 */
#include "skin/gallery/message_dialog.h"

#include "skin/skin_colours.h"
#include "skin/skin_resources.h"

namespace zuno::skin::gallery {

MessageDialog::MessageDialog() : SkinnedDialog(kBmpDialogMask, kMessageFace) {}

bool MessageDialog::CreateControls() {
  const bool made =
      win32::CreateBitmapButton(hwnd_, ok, "BUTTON_OK,72,160,55,28,", kOkFaces, false) &&
      win32::CreateBitmapButton(hwnd_, cancel, "BUTTON_CANCEL,136,160,100,28,", kCancelFaces,
                                false) &&
      win32::CreateBitmapButton(hwnd_, close, "BUTTON_EXIT,277,4,22,22,", kCloseFaces, false);
  if (!made) return false;
  // OK ends the dialog with IDOK; Cancel and the close button both end it with IDCANCEL.
  OnClicked(ok.hwnd(), [this] { OnOk(); });
  OnClicked(cancel.hwnd(), [this] { OnCancel(); });
  OnClicked(close.hwnd(), [this] { OnCancel(); });
  return true;
}

void MessageDialog::OnPaintFace(HDC dc) {
  // The caller's message, drawn over the face as a confirmation dialog draws it.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kCaptionColour);
  // The message is centred on one line in this strip, transparent over the face.
  RECT line{20, 32, 283, 52};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &line,
            DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

}  // namespace zuno::skin::gallery
