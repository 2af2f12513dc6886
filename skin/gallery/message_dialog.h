// A small modal message dialog of the gallery on the shared dialog outline: a face with its
// texts, OK, Cancel and the close button, which acts like Cancel.
#pragma once

#include <string>

#include "skin/win32/bitmap_button.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::skin::gallery {

inline constexpr int kMessageFace = 905;

class MessageDialog : public win32::SkinnedDialog {
 public:
  MessageDialog();

  win32::BitmapButton ok, cancel, close;
  // The question shown over the face.
  std::string text;

 protected:
  bool CreateControls() override;
  void OnPaintFace(HDC dc) override;
};

}  // namespace zuno::skin::gallery
