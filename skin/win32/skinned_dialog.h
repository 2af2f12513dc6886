// `SkinnedDialog`: every dialog, page and message box of the toolkit. Its face is one
// background bitmap (labels included) painted double-buffered; a mask bitmap of the same size
// cuts the window into its drawn shape; dragging the face moves the window (or, for a page
// inside the main window, the main window).
#pragma once

#include <windows.h>

#include "skin/win32/dialog.h"
#include "skin/win32/gdi.h"

namespace zuno::skin::win32 {

class SkinnedDialog : public Dialog {
 public:
  // A page is a child dialog inside the main window; other skinned dialogs are popups.
  enum class Kind { kPopup, kPage };
  SkinnedDialog(int maskId, int backgroundId, Kind kind = Kind::kPopup)
      : maskId_(maskId), backgroundId_(backgroundId), kind_(kind) {}

  HBITMAP background() const { return background_.Get(); }

 protected:
  // The dialog's own controls, created from their spec strings once the face is loaded.
  virtual void CreateControls() {}

  DialogTemplate MakeTemplate() const override;
  bool OnInitDialog() override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  void OnDestroy() override;

 private:
  int maskId_;
  int backgroundId_;
  Kind kind_;
  Bitmap mask_;
  Bitmap background_;
};

}  // namespace zuno::skin::win32
