#include "sim/win32/panel_painter.h"

#include <string>

#include "sim/host_keys.h"
#include "sim/win32/keyboard_art.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"

namespace zuno::sim::win32 {
namespace {

// The suite's dark skin and its two blues.
constexpr COLORREF kAccent = RGB(0x35, 0xA0, 0xDE);
constexpr COLORREF kHighlight = RGB(0x44, 0xBF, 0xFF);
constexpr COLORREF kBackground = RGB(12, 13, 16);
constexpr COLORREF kBody = RGB(27, 29, 34);
constexpr COLORREF kBodyEdge = RGB(64, 69, 78);
constexpr COLORREF kPlate = RGB(17, 18, 22);
constexpr COLORREF kCap = RGB(46, 50, 58);
constexpr COLORREF kCapEdge = RGB(72, 78, 90);
constexpr COLORREF kCapHeld = RGB(26, 28, 33);
constexpr COLORREF kCapGlow = RGB(36, 74, 104);
constexpr COLORREF kLabelDark = RGB(128, 134, 145);
constexpr COLORREF kTextDim = RGB(150, 156, 166);
constexpr COLORREF kLampOn = RGB(255, 176, 48);
constexpr COLORREF kCableOn = RGB(84, 222, 128);
constexpr COLORREF kCableOff = RGB(150, 52, 48);
constexpr COLORREF kLcdOff = RGB(24, 32, 38);
constexpr COLORREF kLcdOn = RGB(126, 196, 238);

COLORREF Blend(COLORREF from, COLORREF to, int amount /* 0..255 */) {
  auto mix = [amount](int a, int b) { return a + (b - a) * amount / 255; };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}

// Every shape is drawn with the canvas's own brush and pen (DC_BRUSH, DC_PEN, selected for
// the whole paint), their colours set per shape: no brush or pen is made for each of the
// several hundred shapes of a paint, which halves its time under Wine.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// A rounded box with a one-pixel edge.
void Box(HDC dc, const RECT& rect, COLORREF fill, COLORREF edge, int round) {
  SetDCBrushColor(dc, fill);
  SetDCPenColor(dc, edge);
  RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, round, round);
}

void Line(HDC dc, int left, int right, int y, COLORREF colour) {
  SetDCPenColor(dc, colour);
  MoveToEx(dc, left, y, nullptr);
  LineTo(dc, right, y);
}

// One line of text placed in the rectangle as DrawText's DT_LEFT/DT_CENTER/DT_RIGHT and
// DT_TOP/DT_VCENTER would place it, clipped to it; a line that may need shortening
// (DT_END_ELLIPSIS) goes to DrawText itself. Placing it here is half DrawText's cost.
void Text(HDC dc, HFONT font, const std::string& text, RECT rect, COLORREF colour, UINT format) {
  winui::Selection f(dc, font);
  SetTextColor(dc, colour);
  const int length = static_cast<int>(text.size());
  if (format & DT_END_ELLIPSIS) {
    DrawTextA(dc, text.c_str(), length, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), length, &size);
  int x = rect.left;
  if (format & DT_CENTER) x = (rect.left + rect.right - size.cx) / 2;
  if (format & DT_RIGHT) x = rect.right - size.cx;
  const int y = format & DT_VCENTER ? (rect.top + rect.bottom - size.cy) / 2 : rect.top;
  ExtTextOutA(dc, x, y, ETO_CLIPPED, &rect, text.c_str(), static_cast<UINT>(length), nullptr);
}

void Polygon(HDC dc, const POINT* points, int count, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  SetDCPenColor(dc, colour);
  ::Polygon(dc, points, count);
}

RECT Inflated(RECT r, int by) {
  InflateRect(&r, by, by);
  return r;
}

// A control drawn the same whatever happens but for the key light and the cable: not lit,
// held, typed or pointed at, and showing no level or lamp of its own.
bool AtRest(const PanelPicture& picture, int position) {
  const PanelControl& control = PanelControls()[position];
  if (control.kind == ControlKind::kLight || control.kind == ControlKind::kWinLock ||
      control.kind == ControlKind::kPlug)
    return false;
  const Indicators& k = picture.keyboard;
  const bool lit =
      k.present && ((control.kind == ControlKind::kProfile && control.index == k.profile) ||
                    (control.kind == ControlKind::kLayer && control.index == k.layer));
  const bool typed = control.kind == ControlKind::kKey && ((picture.typed >> control.index) & 1);
  return !lit && !typed && picture.held != position && picture.hovered != position;
}

int RestKey(const PanelPicture& picture) {
  const Indicators& k = picture.keyboard;
  return k.present ? 1 + LightIntensity(k.lights[2]) : 0;
}

void Copy(HDC to, HDC from, const RECT& rect) {
  BitBlt(to, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, from, rect.left,
         rect.top, SRCCOPY);
}

}  // namespace

PanelPainter::PanelPainter(PanelScale scale)
    : scale_(scale),
      capFont_(skin::win32::MakeFont(skin::win32::kSkinFace, scale(13), 0, FW_SEMIBOLD)),
      smallFont_(skin::win32::MakeFont(skin::win32::kSkinFace, scale(11), 0, FW_NORMAL)),
      logoFont_(skin::win32::MakeFont(skin::win32::kSkinFace, scale(40), 0, FW_BOLD)),
      lcdFont_(skin::win32::MakeFont("DejaVu Sans Mono", scale(22), 0, FW_BOLD)),
      infoFont_(skin::win32::MakeFont(skin::win32::kSkinFace, scale(14), 0, FW_NORMAL)),
      hintFont_(skin::win32::MakeFont(skin::win32::kSkinFace, scale(10), 0, FW_NORMAL)),
      monoFont_(skin::win32::MakeFont("DejaVu Sans Mono", scale(12), 0, FW_NORMAL)) {}

void PanelPainter::Paint(HDC dc, const PanelPicture& picture) {
  if (RestKey(picture) != restKey_ || !rest_) MakeLayers(dc, picture);
  const RECT face = scale_.Rect({0, 0, kPanelWidth, kPanelHeight});
  winui::MemoryDC layer(dc);
  {
    winui::Selection rest(layer.Get(), rest_.Get());
    Copy(dc, layer.Get(), face);
  }
  winui::Selection brush(dc, GetStockObject(DC_BRUSH)), pen(dc, GetStockObject(DC_PEN));
  SetBkMode(dc, TRANSPARENT);
  PaintLogo(dc, picture);
  PaintLcd(dc, picture);
  winui::Selection body(layer.Get(), body_.Get());
  for (int position = 0; position < static_cast<int>(PanelControls().size()); ++position) {
    if (AtRest(picture, position)) continue;
    // The body under the cap first: a held cap is drawn lower than the one at rest.
    Copy(dc, layer.Get(), Inflated(scale_.Rect(PanelControls()[position].rect), scale_(2)));
    PaintControl(dc, picture, position);
  }
  PaintTexts(dc, picture);
  PaintStrip(dc, picture);
}

void PanelPainter::MakeLayers(HDC dc, const PanelPicture& picture) {
  const RECT face = scale_.Rect({0, 0, kPanelWidth, kPanelHeight});
  winui::MemoryDC layer(dc);
  if (!body_) {
    body_ = winui::Bitmap(CreateCompatibleBitmap(dc, face.right, face.bottom));
    winui::Selection into(layer.Get(), body_.Get());
    // The artwork drawn for this scaling, or the nearest stretched to it; drawn shapes in the
    // same colours when the program carries no artwork.
    const winui::Bitmap art = skin::win32::LoadBitmapResource(
        scale_.percent >= 125 ? kBmpKeyboardBody150 : kBmpKeyboardBody);
    const SIZE size = skin::win32::BitmapSize(art.Get());
    if (size.cx > 0 && size.cy > 0) {
      winui::MemoryDC source(dc);
      winui::Selection from(source.Get(), art.Get());
      SetStretchBltMode(layer.Get(), HALFTONE);
      StretchBlt(layer.Get(), 0, 0, face.right, face.bottom, source.Get(), 0, 0, size.cx, size.cy,
                 SRCCOPY);
    } else {
      winui::Selection brush(layer.Get(), GetStockObject(DC_BRUSH)),
          pen(layer.Get(), GetStockObject(DC_PEN));
      PaintBody(layer.Get());
    }
  }
  rest_ = winui::Bitmap(CreateCompatibleBitmap(dc, face.right, face.bottom));
  winui::Selection into(layer.Get(), rest_.Get());
  {
    winui::MemoryDC source(dc);
    winui::Selection from(source.Get(), body_.Get());
    Copy(layer.Get(), source.Get(), face);
  }
  // Every key as it looks when nothing happens to it.
  PanelPicture still = picture;
  still.held = still.hovered = -1;
  still.typed = 0;
  still.keyboard.profile = still.keyboard.layer = -1;
  winui::Selection brush(layer.Get(), GetStockObject(DC_BRUSH)),
      pen(layer.Get(), GetStockObject(DC_PEN));
  SetBkMode(layer.Get(), TRANSPARENT);
  for (int position = 0; position < static_cast<int>(PanelControls().size()); ++position)
    if (AtRest(still, position)) PaintControl(layer.Get(), still, position);
  restKey_ = RestKey(picture);
}

// The body drawn with shapes, for a program built without the artwork.
void PanelPainter::PaintBody(HDC dc) const {
  Fill(dc, scale_.Rect({0, 0, kPanelWidth, kPanelHeight}), kBackground);
  Box(dc, scale_.Rect({4, 4, kPanelWidth - 4, kPanelHeight - 4}), kBody, kBodyEdge, scale_(18));
  // The wells the programmable keys sit in (the macro keys' runs down the left edge), and
  // the ones under the profile and layer keys and the strip of function keys.
  Box(dc, scale_.Rect({8, 166, kPanelWidth - 8, 270}), kPlate, kPlate, scale_(10));
  Box(dc, scale_.Rect({8, 166, 68, kPanelHeight - 8}), kPlate, kPlate, scale_(10));
  Box(dc, scale_.Rect({656, 10, kPanelWidth - 10, 90}), kPlate, kPlate, scale_(10));
  Box(dc, scale_.Rect({62, 118, kPanelWidth - 12, 162}), kPlate, kPlate, scale_(10));
  Box(dc, Inflated(scale_.Rect(kLcdRect), scale_(12)), RGB(6, 7, 9), RGB(52, 56, 64), scale_(14));
  Text(dc, smallFont_.Get(), "GAMING KEYBOARD",
       scale_.Rect({kLogoRect.left + 2, kLogoRect.bottom, kLogoRect.right, kLogoRect.bottom + 16}),
       kLabelDark, DT_LEFT | DT_TOP);
}

void PanelPainter::PaintLogo(HDC dc, const PanelPicture& picture) const {
  const int light = picture.keyboard.present ? LightIntensity(picture.keyboard.lights[0]) : 0;
  Text(dc, logoFont_.Get(), "ZUNO", scale_.Rect(kLogoRect),
       Blend(RGB(52, 56, 64), kHighlight, light), DT_LEFT | DT_VCENTER);
}

void PanelPainter::PaintLcd(HDC dc, const PanelPicture& picture) const {
  const bool on = picture.keyboard.present;
  const int light = on ? LightIntensity(picture.keyboard.lights[1]) : 0;
  const RECT glass = scale_.Rect(kLcdRect);
  const COLORREF glassColour = Blend(kLcdOff, kLcdOn, light);
  Fill(dc, glass, glassColour);
  // Sixteen character cells a row, as on the keyboard's display.
  const COLORREF cellColour = Blend(glassColour, RGB(0, 0, 0), 22);
  const COLORREF ink = light > 0 ? RGB(10, 22, 38) : RGB(120, 150, 170);
  const int pad = scale_(7);
  const int cellWidth = (glass.right - glass.left - 2 * pad) / 16;
  const int cellHeight = (glass.bottom - glass.top - 2 * pad - scale_(6)) / 2;
  // The characters of a row in one call, a cell apart, each in the middle of its cell.
  winui::Selection font(dc, lcdFont_.Get());
  SIZE glyph{};
  GetTextExtentPoint32A(dc, "M", 1, &glyph);
  SetTextColor(dc, ink);
  INT advance[16];
  for (INT& a : advance) a = cellWidth;
  for (int row = 0; row < 2; ++row) {
    const int top = glass.top + pad + row * (cellHeight + scale_(6));
    for (int column = 0; column < 16; ++column) {
      const int left = glass.left + pad + column * cellWidth;
      Fill(dc, RECT{left + 1, top, left + cellWidth - 1, top + cellHeight}, cellColour);
    }
    if (!on) continue;
    std::string text = picture.lcd[row];
    text.resize(16, ' ');
    ExtTextOutA(dc, glass.left + pad + (cellWidth - glyph.cx) / 2,
                top + (cellHeight - glyph.cy) / 2, 0, nullptr, text.data(), 16, advance);
  }
}

void PanelPainter::PaintControl(HDC dc, const PanelPicture& picture, int position) const {
  const PanelControl& control = PanelControls()[position];
  const Indicators& k = picture.keyboard;
  const int backlight = k.present ? LightIntensity(k.lights[2]) : 0;
  const bool lit =
      k.present && ((control.kind == ControlKind::kProfile && control.index == k.profile) ||
                    (control.kind == ControlKind::kLayer && control.index == k.layer));
  const bool held = picture.held == position ||
                    (control.kind == ControlKind::kKey && ((picture.typed >> control.index) & 1));
  const bool hovered = picture.hovered == position;

  RECT cap = scale_.Rect(control.rect);
  if (held) OffsetRect(&cap, 0, scale_(1));
  COLORREF fill = held ? kCapHeld : Blend(kCap, kCapGlow, backlight);
  if (lit) fill = kAccent;
  const COLORREF edge = hovered ? kHighlight : lit ? kHighlight : kCapEdge;
  Box(dc, cap, fill, edge, scale_(6));
  // A lighter top edge, as light falls on a raised cap.
  if (!held)
    Line(dc, cap.left + scale_(4), cap.right - scale_(4), cap.top + 1,
         Blend(fill, RGB(255, 255, 255), 40));

  COLORREF label = lit ? RGB(255, 255, 255) : Blend(kLabelDark, kHighlight, backlight);
  if (!k.present && control.kind != ControlKind::kPlug) label = RGB(70, 74, 82);
  RECT text = cap;
  switch (control.kind) {
    case ControlKind::kMedia:
      if (control.index != 13) {
        PaintGlyph(dc, control, cap, label);
        return;
      }
      break;
    case ControlKind::kLight: {
      // Five pips: the light's level.
      text.bottom -= scale_(7);
      const int level = k.present ? k.lights[control.index - 1] : 0;
      const int pip = scale_(6), gap = scale_(3);
      const int left = (cap.left + cap.right - 5 * pip - 4 * gap) / 2;
      for (int i = 0; i < kMaxLightLevel; ++i) {
        const RECT r{left + i * (pip + gap), cap.bottom - scale_(7), left + i * (pip + gap) + pip,
                     cap.bottom - scale_(4)};
        Fill(dc, r, i < level ? kHighlight : RGB(70, 76, 86));
      }
      break;
    }
    case ControlKind::kWinLock: {
      const RECT lamp{cap.right - scale_(9), cap.top + scale_(4), cap.right - scale_(4),
                      cap.top + scale_(9)};
      Fill(dc, lamp, k.present && k.windowsKeysLocked ? kLampOn : RGB(70, 60, 44));
      break;
    }
    case ControlKind::kPlug: {
      const RECT lamp{cap.left + scale_(5), cap.top + scale_(10), cap.left + scale_(12),
                      cap.top + scale_(17)};
      Fill(dc, lamp, k.present ? kCableOn : kCableOff);
      text.left += scale_(14);
      Text(dc, smallFont_.Get(), k.present ? "Plugged" : "Unplugged", text,
           k.present ? kTextDim : RGB(230, 120, 110), DT_CENTER | DT_VCENTER);
      return;
    }
    default:
      break;
  }
  if (control.kind == ControlKind::kKey) {
    // The computer's key that types it, small in the cap's corner.
    const bool macroKey = control.rect.Height() < 32;
    RECT corner = cap;
    InflateRect(&corner, -scale_(4), -scale_(2));
    Text(dc, hintFont_.Get(), HostKeyHint(control.index), corner, Blend(label, kBody, 90),
         macroKey ? DT_RIGHT | DT_VCENTER : DT_LEFT | DT_TOP);
    if (macroKey) {
      text.right -= scale_(12);
      Text(dc, smallFont_.Get(), control.label, text, label, DT_CENTER | DT_VCENTER);
      return;
    }
    text.top += scale_(4);
  }
  const bool small = control.kind == ControlKind::kStrip;
  Text(dc, small ? smallFont_.Get() : capFont_.Get(), control.label, text, label,
       DT_CENTER | DT_VCENTER);
}

// The last packets and events, newest first, in a well under the face.
void PanelPainter::PaintStrip(HDC dc, const PanelPicture& picture) const {
  if (!picture.stripShown) return;
  const int bottom = PanelHeight(true);
  Fill(dc, scale_.Rect({0, kPanelHeight, kPanelWidth, bottom}), kBackground);
  Box(dc, scale_.Rect({4, kPanelHeight - 2, kPanelWidth - 4, bottom - 4}), kPlate, kBodyEdge,
      scale_(12));
  const RECT area = scale_.Rect(kStripRect);
  if (picture.strip.empty()) {
    Text(dc, monoFont_.Get(), "Nothing has passed yet: packets and events show here, newest first",
         RECT{area.left + scale_(8), area.top + scale_(6), area.right, area.top + scale_(24)},
         kLabelDark, DT_LEFT | DT_TOP);
    return;
  }
  for (std::size_t i = 0; i < picture.strip.size(); ++i) {
    const int top = area.top + scale_(6) + static_cast<int>(i) * scale_(kStripLineHeight);
    // The newest line bright, the older ones fading.
    const COLORREF colour = i == 0 ? kHighlight : Blend(kTextDim, kPlate, static_cast<int>(i) * 14);
    Text(dc, monoFont_.Get(), picture.strip[i],
         RECT{area.left + scale_(8), top, area.right - scale_(8), top + scale_(kStripLineHeight)},
         colour, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS);
  }
}

// The media keys carry the usual symbols rather than words.
void PanelPainter::PaintGlyph(HDC dc, const PanelControl& control, const RECT& cap,
                              COLORREF colour) const {
  const int cx = (cap.left + cap.right) / 2, cy = (cap.top + cap.bottom) / 2;
  const int h = scale_(6), w = scale_(7);
  auto triangle = [&](int left, bool right) {
    const POINT points[3] = {{right ? left : left + w, cy - h},
                             {right ? left + w : left, cy},
                             {right ? left : left + w, cy + h}};
    Polygon(dc, points, 3, colour);
  };
  auto bar = [&](int left) { Fill(dc, RECT{left, cy - h, left + scale_(2), cy + h + 1}, colour); };
  switch (control.index) {
    case 14:  // next track
      triangle(cx - w - scale_(2), true);
      triangle(cx - scale_(2), true);
      bar(cx + w - scale_(2));
      break;
    case 15:  // previous track
      bar(cx - w - scale_(1));
      triangle(cx - w + scale_(1), false);
      triangle(cx + scale_(1), false);
      break;
    case 16:  // play/pause
      triangle(cx - w - scale_(2), true);
      bar(cx + scale_(2));
      bar(cx + scale_(6));
      break;
    case 17:  // stop
      Fill(dc, RECT{cx - h, cy - h, cx + h, cy + h}, colour);
      break;
    default:
      break;
  }
}

void PanelPainter::PaintTexts(HDC dc, const PanelPicture& picture) const {
  const std::string hint =
      !picture.keyboard.present ? "The keyboard is unplugged: press the cable switch to plug it in"
      : picture.hoverText.empty() ? "Point at a key to see what it does; press it with the mouse"
                                  : picture.hoverText;
  Text(dc, infoFont_.Get(), hint, scale_.Rect(kInfoRect),
       picture.hoverText.empty() ? kTextDim : kHighlight, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS);
  Text(dc, smallFont_.Get(), StatusText(picture.keyboard), scale_.Rect(kStatusRect), kLabelDark,
       DT_LEFT | DT_VCENTER);
}

}  // namespace zuno::sim::win32
