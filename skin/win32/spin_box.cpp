/*
 * Implements SpinBox, a child window holding a numeric edit and up and down buttons, with a
 * SpinBoxModel owning the value, range, step and text format. Clicks on the buttons and Enter in
 * the edit pass the edit's current text to the model. A resulting SpinUpdate rewrites the edit and
 * is posted to the notify window as UM_SPIN_CHANGED (value in wParam, id in lParam). SetPictures
 * cuts the background and the buttons' faces from page bitmaps, and CreateSpinBox assembles a box
 * from a control spec string.
 */
#include "skin/win32/spin_box.h"

#include <cstdio>

#include "skin/control_messages.h"
#include "skin/control_spec.h"
#include "skin/skin_colours.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"

namespace zuno::skin::win32 {
namespace {

HWND MakeButton(HWND parent, const RECT& r) {
  // The buttons have no control id (nullptr menu), so their clicks are bound by window handle in
  // OnCreate.
  return CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

bool SpinBox::Create(const RECT& rect, HWND notify, int id) {
  notify_ = notify;
  id_ = id;
  return winui::Window::Create("ZunoSpinBox", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, notify, rect,
                        id);
}

bool SpinBox::OnCreate() {
  Default();
  // These button rectangles match the default upPicture and downPicture, so the faces cut at those
  // offsets fit the buttons.
  if (!up_.AttachButton(MakeButton(hwnd_, {38, 0, 50, 8}))) return false;
  if (!down_.AttachButton(MakeButton(hwnd_, {38, 9, 50, 17}))) return false;
  if (!edit_.Create(WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, {1, 2, 36, 17}, hwnd_, kSpinEditId))
    return false;
  edit_.SetColours(0xFFFFFF, 0x000000);
  edit_.ApplyFont();
  edit_.SetNumeric(true);
  // The edit accepts at most 5 characters.
  SendMessageA(edit_.hwnd(), EM_LIMITTEXT, 5, 0);
  // Each step starts from the edit's text, so a number typed but not yet confirmed with Enter is
  // the base of the step.
  OnClicked(up_.hwnd(), [this] { Apply(model_.Up(EditText())); });
  OnClicked(down_.hwnd(), [this] { Apply(model_.Down(EditText())); });
  return true;
}

std::string SpinBox::EditText() const {
  char text[64] = {};
  // The text is cut to 63 characters plus the terminator, and the zeroed buffer keeps it
  // terminated even if the read fails.
  GetWindowTextA(edit_.hwnd(), text, sizeof text);
  return text;
}

void SpinBox::Apply(const std::optional<SpinUpdate>& update) {
  // An empty update means nothing changed: the edit is left alone and nothing is posted.
  if (!update) return;
  SetWindowTextA(edit_.hwnd(), update->text.c_str());
  InvalidateRect(hwnd_, nullptr, FALSE);
  PostMessageA(notify_, UM_SPIN_CHANGED, static_cast<WPARAM>(update->value), id_);
}

void SpinBox::SetPictures(int left, int top, int right, int bottom, HBITMAP pageNormal,
                          HBITMAP pageOver, HBITMAP pageDown, HBITMAP pageDisabled) {
  winui::WindowDC dc(hwnd_);
  // The background comes only from the normal page; the other three pages supply only the buttons'
  // states.
  CutBitmap(dc.Get(), background_, pageNormal, left, top, right, bottom);
  const LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
  SetWindowLongA(hwnd_, GWL_STYLE, style & ~(WS_BORDER | WS_TABSTOP));
  // The button rectangles are relative to the picture, so they are offset by its origin. For
  // example, left 200 and upPicture.left 38 give 238, and right 200 + 50 = 250.
  up_.SetBitmapsFromPages(left + upPicture.left, top + upPicture.top, left + upPicture.right,
                          top + upPicture.bottom, pageNormal, pageOver, pageDown, pageDisabled);
  down_.SetBitmapsFromPages(left + downPicture.left, top + downPicture.top,
                            left + downPicture.right, top + downPicture.bottom, pageNormal,
                            pageOver, pageDown, pageDisabled);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SpinBox::SetValue(int v) {
  const std::string text = model_.SetValue(v);
  // The guard lets the value be set before the edit exists. Like the other setters, this posts no
  // UM_SPIN_CHANGED.
  if (edit_.hwnd()) SetWindowTextA(edit_.hwnd(), text.c_str());
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SpinBox::SetHelpText(std::string_view text) {
  helpText_.assign(text);
  up_.SetHelpText(text);
  down_.SetHelpText(text);
}

void SpinBox::SetHoverHelp(HoverHelp* help) {
  hoverHelp_ = help;
  up_.SetHoverHelp(help);
  down_.SetHoverHelp(help);
}

void SpinBox::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  RECT client = canvas.Client();
  DrawBitmap(canvas.Get(), background_.Get(), 0, 0);
  char digits[16];
  // The painted digits are model_.value() printed as a plain integer, at x = 3 and centred
  // vertically.
  std::snprintf(digits, sizeof digits, "%d", model_.value());
  winui::Font font = MakeFont("Arial", 14, 0, FW_BOLD);
  winui::Selection selection(canvas.Get(), font.Get());
  SetBkMode(canvas.Get(), TRANSPARENT);
  SetTextColor(canvas.Get(), kCaptionColour);
  RECT line{3, 0, client.right, client.bottom};
  DrawTextA(canvas.Get(), digits, -1, &line, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  canvas.CopyTo();
}

void SpinBox::OnMouseMove(POINT, UINT) {
  Default();
  // Help is shown only once a non-empty help text has been set.
  if (hoverHelp_ && !helpText_.empty()) hoverHelp_->Hover(helpText_);
}

LRESULT SpinBox::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Enter in the edit commits the typed text through the model, using the same path as the
  // buttons.
  if (message == UM_EDIT_ENTER) {
    Apply(model_.Enter(EditText()));
    return 0;
  }
  // UM_CONTROL_HOVER is consumed here and not passed on to the base handler.
  if (message == UM_CONTROL_HOVER) return 0;
  return winui::Window::OnUserMessage(message, wParam, lParam);
}

bool CreateSpinBox(HWND parent, SpinBox& box, std::string_view spec, int id,
                   const SpinBoxOptions& options) {
  const ControlSpec parsed = ParseControlSpec(spec);
  const Rect& r = parsed.rect;
  if (!box.Create({r.left, r.top, r.right, r.bottom}, parent, id)) return false;
  const RECT& p = options.picture;
  box.SetPictures(p.left, p.top, p.right, p.bottom, options.pictures.normal, options.pictures.over,
                  options.pictures.down, options.pictures.disabled);
  // Decimal mode is set before the range and the first value, so the initial text is formatted
  // with it. The box starts at its minimum.
  box.SetDecimal(options.decimal);
  box.SetRange(options.minimum, options.maximum);
  box.SetValue(options.minimum);
  box.SetHelpText(parsed.tip);
  box.SetHoverHelp(options.help);
  return true;
}

}  // namespace zuno::skin::win32
