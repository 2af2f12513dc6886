/*
 * Builds the Main page's controls and ties them to the working copy. One ButtonField holds all the
 * key buttons; a click opens the key menu through the KeyMenuSession, and hovering a key shows its
 * function in a KeyHintLabel. Menu choices come back as commands with no control and code 0.
 * OnCommand sends the switch's command to ToggleEscSwitch and every other one to the session,
 * whose Step may open the shortcut dialog, the media player dialog or the macro manager. Reload
 * lights the current layer's button and repaints the switch faces from the settings.
 */
#include "option/keys/win32/key_assignment_page.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/current_layer.h"
#include "option/keys/key_page_model.h"
#include "option/keys/win32/shortcut_dialog.h"
#include "option/macros/win32/macro_manager_dialog.h"
#include "option/win32/option_dialogs.h"
#include "skin/control_spec.h"
#include "skin/skin_colours.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"
#include "skin/win32/skin_menu.h"

namespace zuno::option::win32 {
namespace {

using skin::win32::BitmapButton;

// This is only the label's first place; each hover moves it under the key pointed at, keeping this
// 140 by 20 size.
constexpr RECT kHintStart = {183, 205, 323, 225};
constexpr int kHintWidth = 140, kHintHeight = 20;
// Posted to the parent when the hint is clicked, with the label's control id in lParam.
constexpr UINT kHintClicked = WM_USER + 258;
constexpr int kMenuWidth[] = {140};

void SetSwitchFaces(BitmapButton& button, bool mrec) {
  if (mrec)
    button.LoadBitmaps(kMrecFaces);
  else
    button.LoadBitmaps(kEscFaces);
}

}  // namespace

bool KeyHintLabel::Create(HWND parent) {
  background_ = skin::win32::LoadBitmapResource(kBmpKeyHint);
  // Without WS_VISIBLE the label stays hidden until a hover shows it.
  return winui::Window::Create("ZunoKeyHintLabel", WS_CHILD, 0, parent, kHintStart, 0);
}

void KeyHintLabel::SetText(const std::string& text) {
  text_ = text;
  SetWindowTextA(hwnd_, text_.c_str());
  // FALSE skips erasing, since OnPaint draws the background itself.
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void KeyHintLabel::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  const HDC dc = canvas.Get();
  RECT client = canvas.Client();
  {
    // The scope ends the bitmap's selection and its memory DC before the frame and text are drawn.
    winui::MemoryDC source(dc);
    winui::Selection picture(source.Get(), background_.Get());
    BitBlt(dc, 0, 0, client.right, client.bottom, source.Get(), 0, 0, SRCCOPY);
  }
  winui::Brush frame(CreateSolidBrush(skin::kAccentColour));
  FrameRect(dc, &client, frame.Get());
  const winui::Font font = skin::win32::MakeFont("Arial", 14, 0, FW_NORMAL);
  winui::Selection selection(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, skin::kHighlightColour);
  TextOutA(dc, 5, 2, text_.c_str(), static_cast<int>(text_.size()));
  canvas.CopyTo();
}

void KeyHintLabel::OnLeftButtonDown(POINT, UINT) {
  PostMessageA(GetParent(hwnd_), kHintClicked, 0, GetDlgCtrlID(hwnd_));
}

KeyAssignmentPage::KeyAssignmentPage(const PageContext& context)
    : OptionPage(kMainPageFaces.normal, context) {}

bool KeyAssignmentPage::CreateControls() {
  const auto faces =
      std::make_shared<const skin::win32::LoadedPagePictures>(background(), kMainPageFaces);
  // The 41 keys are one window: forty-one windows cost a start some 50 ms to make and paint.
  std::vector<skin::win32::ButtonField::Button> keys;
  for (int key = 0; key < kKeyCount; ++key) {
    // kFirstKeyHelpId is passed as the first help id, and OnControlHover subtracts it to find the
    // key.
    skin::ControlSpec spec = skin::ParseControlSpec(KeyButtonSpec(key));
    keys.push_back({spec.rect, std::move(spec.tip)});
  }
  if (!keys_.Create(hwnd_, std::move(keys), faces, help_, kFirstKeyHelpId,
                    [this](int key) { OpenKeyMenu(key); }))
    return false;
  if (!skin::win32::CreateBitmapButton(
          hwnd_, mrec_, "OSD Mrec,82,108,24,18,Click here to switch the Mrec and Esc keys",
          kMrecFaces, false, help_) ||
      !skin::win32::CreateBitmapButton(
          hwnd_, esc_, "Esc,115,108,24,18,Click here to switch the Mrec and Esc keys", kEscFaces,
          false, help_))
    return false;
  // These ids let OnControlHover tell the two switch buttons apart from the keys.
  mrec_.helpId = kMrecHelpId;
  esc_.helpId = kEscHelpId;
  OnClicked(mrec_.hwnd(), [this] { OpenSwitchMenu(true); });
  OnClicked(esc_.hwnd(), [this] { OpenSwitchMenu(false); });
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!skin::win32::CreatePageButton(hwnd_, layers_[layer], kKeyPageLayerSpecs[layer], faces,
                                       false, help_))
      return false;
    OnClicked(layers_[layer].hwnd(), [this, layer] {
      // The views are refreshed only when SelectLayer returns true.
      if (SelectLayer(working_, layer)) host_.RefreshViews();
    });
  }
  return hint_.Create(hwnd_);
}

void KeyAssignmentPage::Reload() {
  // Reload may come before CreateControls has made the window; in that case there is nothing to
  // show.
  if (!hwnd_) return;
  // A damaged index lights no layer button.
  const std::optional<ProfileLayer> current = CurrentProfileLayer(working_);
  const int layer = current ? current->layer : -1;
  for (int l = 0; l < kLayerCount; ++l) {
    layers_[l].SetCheck(l == layer);
    InvalidateRect(layers_[l].hwnd(), nullptr, FALSE);
  }
  ShowSwitchFaces();
}

void KeyAssignmentPage::ShowSwitchFaces() {
  // Swapped, the MRec place shows the Esc key and the other way round; any value but 0 is
  // shown swapped.
  const bool swapped = EscSwitched(working_.settings);
  SetSwitchFaces(mrec_, !swapped);
  SetSwitchFaces(esc_, swapped);
  mrec_.RedrawNow();
  esc_.RedrawNow();
}

void KeyAssignmentPage::OnControlHover(bool entering, int helpId) {
  if (helpId == kMrecHelpId || helpId == kEscHelpId) {
    // Pointing at either switch key lights both.
    BitmapButton& other = helpId == kMrecHelpId ? esc_ : mrec_;
    other.SetHover(entering);
    other.RedrawNow();
    return;
  }
  // Key help ids follow kFirstKeyHelpId, so id 140 is key 40; the switch ids 150 and 151 were
  // handled above.
  const int key = helpId - kFirstKeyHelpId;
  if (key < 0 || key >= kKeyCount) return;
  if (!entering) {
    ShowWindow(hint_.hwnd(), SW_HIDE);
    return;
  }
  const RECT button = keys_.ParentRect(key);
  hint_.SetText(KeyFunctionText(EditedKeyRecord(working_, key), layout_));
  // The hint sits 15 pixels right of and 20 below the key's top-left corner, above the other
  // controls; SW_SHOWNA keeps the focus where it is.
  SetWindowPos(hint_.hwnd(), HWND_TOP, button.left + 15, button.top + 20, kHintWidth, kHintHeight,
               SWP_NOACTIVATE);
  ShowWindow(hint_.hwnd(), SW_SHOWNA);
}

void KeyAssignmentPage::OpenKeyMenu(int key) {
  // The session opens before the menu is shown, so the menu's marks and a later macro manager use
  // the record as it is now.
  const std::vector<KeyMenuEntry> menu =
      session_.Open(working_, key, configuration_.macros(), layout_);
  ShowWindow(hint_.hwnd(), SW_HIDE);
  const winui::Font font = skin::win32::MakeFont(skin::win32::kSkinFace, 15, 0, FW_NORMAL);
  skin::win32::ShowMenuUnder(hwnd_, keys_, key, menu, font.Get(), kMenuWidth);
  SetFocus(hwnd_);
}

void KeyAssignmentPage::OpenSwitchMenu(bool fromMrec) {
  static constexpr int kWidth[] = {140};
  const winui::Font font = skin::win32::MakeFont("Arial", 15, 0, FW_NORMAL);
  // The single entry's text names the order a click switches to, and its id, kSwitchCommand,
  // reaches OnCommand. The menu is shifted 10 pixels right under MRec and 10 pixels left under
  // Esc.
  skin::win32::ShowMenuUnder(hwnd_, fromMrec ? mrec_ : esc_,
                             {{kSwitchCommand,
                               std::string(EscSwitchCommandText(EscSwitched(working_.settings))),
                               false,
                               {}}},
                             font.Get(), kWidth, {fromMrec ? 10 : -10, 0});
  // Both faces show the switch's new state.
  mrec_.SetHover(false);
  esc_.SetHover(false);
  mrec_.RedrawNow();
  esc_.RedrawNow();
}

void KeyAssignmentPage::OnCommand(int id, int code, HWND control) {
  // Commands from controls, or with a notification code, go to OptionPage; the rest are menu
  // choices.
  if (control != nullptr || code != 0) {
    OptionPage::OnCommand(id, code, control);
    return;
  }
  const unsigned command = static_cast<unsigned>(id);
  if (command == kSwitchCommand) {
    ToggleEscSwitch(working_.settings);
    ShowSwitchFaces();
    return;
  }
  RunKeyCommand(command);
}

void KeyAssignmentPage::RunKeyCommand(unsigned id) {
  const KeyMenuSession::Step step = session_.Run(id, working_, configuration_.macros());
  switch (step.kind) {
    case KeyMenuSession::Step::kMediaPlayerDialog:
      ChooseMediaPlayer();
      return;
    case KeyMenuSession::Step::kMacroManager:
      OpenMacroManager(step.set);
      return;
    case KeyMenuSession::Step::kShortcutDialog: {
      // The dialog works on modifier choices, which are turned back into bits for the record; only
      // OK writes the shortcut.
      ShortcutDialog dialog(step.shortcut.keyCode, ShortcutModifiersOf(step.shortcut.modifiers),
                            layout_);
      if (dialog.RunModal(hwnd_) == IDOK)
        session_.TakeShortcut(working_, {dialog.keyCode(), ShortcutModifierBits(dialog.choices())});
      return;
    }
    case KeyMenuSession::Step::kNone:
      return;
  }
}

void KeyAssignmentPage::OpenMacroManager(int preferredSet) {
  // The key stays as it is either way: a macro is given to it by a second menu choice.
  // While the manager is open a reload leaves the library to it; its changes are kept in the
  // file (OK) or dropped (otherwise) when it ends.
  configuration_.BeginMacroEditing();
  bool kept = false;
  {
    // The manager and its editors point into the library: they go before it is read again.
    MacroManagerDialog manager(configuration_.macros(), session_.editing(), preferredSet,
                               preferredSet < 0);
    // The manager is run against the top-level window, not the page.
    kept = manager.RunModal(GetAncestor(hwnd_, GA_ROOT)) == IDOK;
  }
  if (!configuration_.EndMacroEditing(kept))
    host_.ShowStatus("The macro library could not be written.");
}

void KeyAssignmentPage::ChooseMediaPlayer() {
  LayerRecord* layer = CurrentLayerRecord(working_);
  if (layer == nullptr) return;
  MediaPlayerDialog dialog(layer->mediaOption);
  // The choice goes straight into the current layer record. Cancel leaves mediaOption as it was,
  // and with no current layer no dialog opens.
  if (dialog.RunModal(hwnd_) == IDOK) layer->mediaOption = dialog.player();
}

}  // namespace zuno::option::win32
