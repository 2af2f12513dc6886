// `BitmapButton`: the toolkit's one button. An owner-drawn platform push button showing one
// of four bitmaps, with an optional caption, hover tracking by mouse capture, the hover
// notifications and the application's hover help, and a toggle (check box) mode.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "skin/bitmap_button_model.h"
#include "skin/skin_resources.h"
#include "skin/win32/hover_help.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

// Four whole-page pictures (normal, hovered, pressed, disabled) whose pieces at a button's
// rectangle are the button's faces.
struct PagePictures {
  HBITMAP normal = nullptr;
  HBITMAP over = nullptr;
  HBITMAP down = nullptr;
  HBITMAP disabled = nullptr;
};

class LoadedPagePictures;

class BitmapButton : public winui::Window {
 public:
  // Holds the four images from now on, deleting those held so far.
  void SetBitmaps(winui::Bitmap normal, winui::Bitmap over, winui::Bitmap down,
                  winui::Bitmap disabled);
  // The four images loaded from the program's resources.
  void LoadBitmaps(const ButtonFaces& faces);
  // Cuts the four state images out of four whole-page pictures at the rectangle.
  void SetBitmapsFromPages(int left, int top, int right, int bottom, HBITMAP pageNormal,
                           HBITMAP pageOver, HBITMAP pageDown, HBITMAP pageDisabled);
  // Draws the four state images straight from the page pictures at the rectangle: nothing
  // is copied, and the button holds the pictures for as long as it may draw.
  void ShowPagePieces(const RECT& piece, std::shared_ptr<const LoadedPagePictures> pictures);
  void SetCheck(bool checked);
  bool checked() const { return state_.checked(); }
  void SetToggleMode(bool on) { state_.SetToggleMode(on); }
  bool toggleMode() const { return state_.toggleMode(); }
  // Lights the button without notifications; the owner repaints it.
  void SetHover(bool on) { state_.SetHover(on); }
  bool hover() const { return state_.hover(); }
  void SetCaption(std::string_view caption) { caption_.assign(caption); }
  void SetHelpText(std::string_view text) { helpText_.assign(text); }
  const std::string& helpText() const { return helpText_; }
  // Sent with `UM_CONTROL_HOVER` so that the owner can tell which control is hovered.
  int helpId = 0;
  // The application's hover help, fed while the pointer is over the button; without one
  // (the firmware updater) the button posts only `UM_CONTROL_HOVER`.
  void SetHoverHelp(HoverHelp* help) { hoverHelp_ = help; }

  // Makes the button the owner-drawn control it is meant to be.
  bool AttachButton(HWND button);
  // Takes a button window made owner-drawn already, from a push button or check box of
  // `originalStyle`.
  bool AttachOwnerDrawn(HWND button, DWORD originalStyle);

 protected:
  bool OnReflectedDrawItem(const DRAWITEMSTRUCT& item) override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnMouseMove(POINT point, UINT keys) override;
  void OnCaptureChanged(HWND newCapture) override;
  void OnKillFocus(HWND next) override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  void OnLeftButtonUp(POINT point, UINT keys) override;

 private:
  HBITMAP ImageFor(ButtonImage image) const;
  void Carry(const HoverActions& actions);
  void Notify(bool entering);
  void Repaint() { InvalidateRect(hwnd_, nullptr, FALSE); }
  // Page pieces are drawn on their window's background: no frame, and not tabbed to.
  void DropFrameAndTabStop();

  BitmapButtonState state_;
  winui::Bitmap normal_, over_, down_, disabled_;
  std::shared_ptr<const LoadedPagePictures> pagePictures_;
  POINT origin_{};  // where the button's images start in its pictures
  std::string caption_;
  std::string helpText_;
  HoverHelp* hoverHelp_ = nullptr;
};

// The four pictures of a family loaded from resources, held while buttons draw from them or
// are cut from them. A window's face is its own normal picture: given loaded, it is used and
// not held (the window outlives its buttons). The others are loaded when first drawn: most
// windows show no hovered, pressed or disabled button for a while, or ever, and each picture
// of a whole window is a megabyte or more.
class LoadedPagePictures {
 public:
  explicit LoadedPagePictures(const ButtonFaces& faces);
  LoadedPagePictures(HBITMAP normal, const ButtonFaces& faces);
  // All four, loaded now where not yet.
  const PagePictures& get() const;
  // One of them, loaded on its first use; null when it cannot be loaded.
  HBITMAP Picture(ButtonImage image) const;

 private:
  ButtonFaces faces_;
  // Loaded on first use, from the user-interface thread only.
  mutable winui::Bitmap normal_, over_, down_, disabled_;
  mutable PagePictures pictures_;
};

// What a button does as the pointer comes onto it (`entering`) or leaves it: the hover help,
// if any, shows `text`, and the parent hears `UM_CONTROL_HOVER` with `helpId`.
void NotifyHover(HWND control, HoverHelp* help, std::string_view text, bool entering, int helpId);
// A press on a control first brings its top-level window to the front, so that the click is
// not lost on an inactive window.
void ActivateOwner(HWND control);

// Loads the four bitmaps, places the button at its control string's x and y with its normal
// bitmap's size, and sets its help text and toggle mode. False when the button could not be
// made or its normal bitmap is missing.
bool CreateBitmapButton(HWND parent, BitmapButton& button, std::string_view spec,
                        const ButtonFaces& faces, bool toggle, HoverHelp* help = nullptr,
                        int id = 0);

// A button at its control string's rectangle whose faces are the page pictures at that
// rectangle (the pages' buttons are drawn on their backgrounds); every button of a window
// shares the window's pictures. False when the button could not be made.
bool CreatePageButton(HWND parent, BitmapButton& button, std::string_view spec,
                      std::shared_ptr<const LoadedPagePictures> pages, bool toggle,
                      HoverHelp* help = nullptr, int id = 0);

}  // namespace zuno::skin::win32
