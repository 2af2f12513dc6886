// `ButtonField`: many page buttons drawn by one child window. Each button is a piece of its
// window's pictures, as a page button is, lit when hovered and pressed when held; a click
// calls the owner back with the button's index. The field's gaps let the pointer through to
// the window beneath (a page's background drags the main window).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/button_field_model.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/hover_help.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

class ButtonField : public winui::Window {
 public:
  // A button: its place in the parent's client area, as its control string gives it, and
  // its hover help.
  struct Button {
    Rect rect;
    std::string tip;
  };

  // Makes the field over the buttons' bounding rectangle. While the pointer is on button i
  // the parent hears `UM_CONTROL_HOVER` with help id `firstHelpId + i`, and the hover help
  // (if any) shows the button's tip.
  bool Create(HWND parent, std::vector<Button> buttons,
              std::shared_ptr<const LoadedPagePictures> pictures, HoverHelp* help, int firstHelpId,
              std::function<void(int)> clicked);

  // Button i's rectangle in the parent's client area and on the screen.
  RECT ParentRect(int button) const;
  RECT ScreenRect(int button) const;
  // Lights a button from outside (while its menu is open), drawn at once; -1 lights none.
  void Light(int button);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnMouseMove(POINT point, UINT keys) override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  void OnLeftButtonUp(POINT point, UINT keys) override;
  void OnCaptureChanged(HWND newCapture) override;

 private:
  // The button under a point of the field: none where another window covers the field.
  int ButtonUnder(POINT point) const;
  void Carry(const FieldActions& actions);
  RECT FieldRect(int button) const;

  ButtonFieldModel model_;
  std::vector<std::string> tips_;
  POINT origin_{};  // the field's top left in the parent
  std::shared_ptr<const LoadedPagePictures> pictures_;
  HoverHelp* help_ = nullptr;
  int firstHelpId_ = 0;
  std::function<void(int)> clicked_;
};

}  // namespace zuno::skin::win32
