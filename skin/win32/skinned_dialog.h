// `SkinnedDialog`: every dialog, page and message box of the toolkit. Its face is one
// background bitmap (labels included) painted double-buffered; a mask bitmap of the same size
// cuts the window into its drawn shape; dragging the face moves the window (or, for a page
// inside the main window, the main window).
#pragma once

#include <windows.h>

#include "winui/dialog.h"
#include "winui/gdi.h"

namespace zuno::skin::win32 {

class SkinnedDialog : public winui::Dialog {
 public:
  // A page is a child dialog inside the main window; other skinned dialogs are popups.
  enum class Kind { kPopup, kPage };
  SkinnedDialog(int maskId, int backgroundId, Kind kind = Kind::kPopup)
      : maskId_(maskId), backgroundId_(backgroundId), kind_(kind) {}

  HBITMAP background() const { return background_.Get(); }

 protected:
  // The dialog's own controls, created from their spec strings once the face is loaded.
  // False when one could not be made: the dialog ends (RunModal gives -1, CreateModeless
  // false).
  virtual bool CreateControls() { return true; }
  // Draws the dialog's variable texts over its face, into the off-screen image of the paint
  // (the face is already there).
  virtual void OnPaintFace(HDC) {}

  // The controls' notifications, decoded.
  virtual void OnSliderChanged(int /*id*/, int /*value*/) {}
  virtual void OnSpinChanged(int /*id*/, int /*value*/) {}
  // A button was entered (true) or left; `helpId` tells which.
  virtual void OnControlHover(bool /*entering*/, int /*helpId*/) {}
  // The hover help's current text changed (the main window shows it in its help bar).
  virtual void OnQuickHelp(bool /*entering*/) {}
  // Enter was released in an edit of the dialog.
  virtual void OnEditEnter() {}
  // An edit of the dialog lost the focus.
  virtual void OnEditKillFocus() {}
  // The event list finished an in-place edit of item `index`; or was right-clicked.
  virtual void OnListEditDone(int /*index*/) {}
  virtual void OnListContext() {}
  // The key capture hook saw `virtualKey` pressed or released.
  virtual void OnHookKey(UINT /*virtualKey*/, bool /*released*/) {}
  // Private messages that are not the controls' (the suite's messages between programs).
  virtual LRESULT OnPrivateMessage(UINT, WPARAM, LPARAM) { return Default(); }

  winui::DialogTemplate MakeTemplate() const override;
  bool OnInitDialog() override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  void OnDestroy() override;
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) final;

 private:
  int maskId_;
  int backgroundId_;
  Kind kind_;
  winui::Bitmap mask_;
  winui::Bitmap background_;
};

}  // namespace zuno::skin::win32
