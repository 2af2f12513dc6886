// Draws the emulator window's picture of the keyboard: the body (a picture from the artwork),
// the LCD with its backlight, the logo, every key cap (lit, held, hovered, its backlight, the
// computer's key that types it), the text under the keys and the strip of packets and events.
// The face's units are pixels at 100 %; the painter scales them to the window's.
//
// The body with every key at rest is kept as a picture, made again only when the key light or
// the cable changes; a paint copies it and draws over it only what moves (the LCD, the logo,
// keys lit, held or pointed at, the lights' levels, the texts and the strip).
#pragma once

#include <windows.h>

#include "sim/panel_layout.h"
#include "sim/panel_model.h"
#include "winui/gdi.h"

namespace zuno::sim::win32 {

// The window's scaling (100 at 96 dots per inch, 150 at 144).
struct PanelScale {
  int percent = 100;
  int operator()(int value) const { return value * percent / 100; }
  RECT Rect(const PanelRect& r) const {
    return RECT{(*this)(r.left), (*this)(r.top), (*this)(r.right), (*this)(r.bottom)};
  }
  // A window point back in the face's units.
  POINT Face(POINT p) const { return POINT{p.x * 100 / percent, p.y * 100 / percent}; }
};

class PanelPainter {
 public:
  explicit PanelPainter(PanelScale scale);
  // The whole face into `dc` (a memory canvas of the window's client size).
  void Paint(HDC dc, const PanelPicture& picture);

 private:
  // The body alone and the body with every key at rest, for the picture's key light and cable.
  void MakeLayers(HDC dc, const PanelPicture& picture);
  void PaintBody(HDC dc) const;
  void PaintLogo(HDC dc, const PanelPicture& picture) const;
  void PaintLcd(HDC dc, const PanelPicture& picture) const;
  void PaintControl(HDC dc, const PanelPicture& picture, int position) const;
  void PaintGlyph(HDC dc, const PanelControl& control, const RECT& cap, COLORREF colour) const;
  void PaintTexts(HDC dc, const PanelPicture& picture) const;
  void PaintStrip(HDC dc, const PanelPicture& picture) const;

  PanelScale scale_;
  winui::Bitmap body_, rest_;
  int restKey_ = -1;  // what rest_ was drawn for: the cable and the key light
  winui::Font capFont_, smallFont_, logoFont_, lcdFont_, infoFont_, hintFont_, monoFont_;
};

}  // namespace zuno::sim::win32
