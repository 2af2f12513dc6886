#include "option/keys/win32/key_assignment_page.h"

#include <cstdio>
#include <optional>

#include "core/current_layer.h"
#include "option/keys/win32/shortcut_dialog.h"
#include "option/macros/win32/macro_manager_dialog.h"
#include "option/win32/option_dialogs.h"
#include "skin/skin_colours.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"
#include "skin/win32/skin_menu.h"

namespace zuno::option::win32 {
namespace {

using skin::win32::BitmapButton;

constexpr RECT kHintStart = {183, 205, 323, 225};
constexpr int kHintWidth = 140, kHintHeight = 20;
constexpr UINT kHintClicked = WM_USER + 258;
constexpr int kMenuWidth[] = {140};

// Key k's control string: rows B and A of 15 keys and three C keys each, then the five M keys.
std::string KeySpec(int key) {
  static const char* const kCNames[] = {"C3", "C4", "C5", "C0", "C1", "C2"};
  char name[8];
  int x = 0, y = 0, w = 25, h = 19;
  if (key < 15) {
    std::snprintf(name, sizeof name, "B%d", key);
    x = 114 + 26 * key, y = 133;
  } else if (key < 18) {
    std::snprintf(name, sizeof name, "%s", kCNames[key - 15]);
    x = 514 + 26 * (key - 15), y = 133;
  } else if (key < 33) {
    std::snprintf(name, sizeof name, "A%d", key - 18);
    x = 114 + 26 * (key - 18), y = 153;
  } else if (key < 36) {
    std::snprintf(name, sizeof name, "%s", kCNames[key - 30]);
    x = 514 + 26 * (key - 33), y = 153;
  } else {
    std::snprintf(name, sizeof name, "M-%d", 41 - key);
    x = 79, y = 182 + 26 * (key - 36), w = 28, h = 24;
  }
  char spec[128];
  std::snprintf(spec, sizeof spec, "%s,%d,%d,%d,%d,Set the functions of the individual keys here",
                name, x, y, w, h);
  return spec;
}

constexpr const char* kLayerSpecs[kLayerCount] = {
    "L1,583,23,28,25,Click here to activate layer slot 1",
    "L2,622,23,28,25,Click here to activate layer slot 2",
    "L3,661,23,28,25,Click here to activate layer slot 3",
    "L4,700,23,28,25,Click here to activate layer slot 4"};

void SetSwitchFaces(BitmapButton& button, bool mrec) {
  if (mrec)
    button.LoadBitmaps(kMrecFaces);
  else
    button.LoadBitmaps(kEscFaces);
}

}  // namespace

bool KeyHintLabel::Create(HWND parent) {
  background_ = skin::win32::LoadBitmapResource(kBmpKeyHint);
  return winui::Window::Create("ZunoKeyHintLabel", WS_CHILD, 0, parent, kHintStart, 0);
}

void KeyHintLabel::SetText(const std::string& text) {
  text_ = text;
  SetWindowTextA(hwnd_, text_.c_str());
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void KeyHintLabel::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  const HDC dc = canvas.Get();
  RECT client = canvas.Client();
  {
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
  const skin::win32::LoadedPagePictures loaded(background(), kMainPageFaces);
  const skin::win32::PagePictures& faces = loaded.get();
  for (int key = 0; key < kKeyCount; ++key) {
    if (!skin::win32::CreatePageButton(hwnd_, keys_[key], KeySpec(key), faces, false, help_))
      return false;
    keys_[key].helpId = kFirstKeyHelpId + key;
    OnClicked(keys_[key].hwnd(), [this, key] { OpenKeyMenu(key); });
  }
  if (!skin::win32::CreateBitmapButton(
          hwnd_, mrec_, "OSD Mrec,82,108,24,18,Click here to switch the Mrec and Esc keys",
          kMrecFaces, false, help_) ||
      !skin::win32::CreateBitmapButton(
          hwnd_, esc_, "Esc,115,108,24,18,Click here to switch the Mrec and Esc keys", kEscFaces,
          false, help_))
    return false;
  mrec_.helpId = kMrecHelpId;
  esc_.helpId = kEscHelpId;
  OnClicked(mrec_.hwnd(), [this] { OpenSwitchMenu(true); });
  OnClicked(esc_.hwnd(), [this] { OpenSwitchMenu(false); });
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!skin::win32::CreatePageButton(hwnd_, layers_[layer], kLayerSpecs[layer], faces, false,
                                       help_))
      return false;
    OnClicked(layers_[layer].hwnd(), [this, layer] {
      const int slot = working_.settings[Setting::CurrentProfile];
      if (slot < 0 || slot >= kProfileCount) return;
      working_.profiles[slot].currentLayer = layer;
      host_.RefreshViews();
    });
  }
  return hint_.Create(hwnd_);
}

void KeyAssignmentPage::Reload() {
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
  const bool swapped = working_.settings[Setting::SwitchEscFlag] != 0;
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
  const int key = helpId - kFirstKeyHelpId;
  if (key < 0 || key >= kKeyCount) return;
  if (!entering) {
    ShowWindow(hint_.hwnd(), SW_HIDE);
    return;
  }
  RECT button;
  GetWindowRect(keys_[key].hwnd(), &button);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&button), 2);
  hint_.SetText(KeyFunctionText(EditedKeyRecord(working_, key), layout_));
  SetWindowPos(hint_.hwnd(), HWND_TOP, button.left + 15, button.top + 20, kHintWidth, kHintHeight,
               SWP_NOACTIVATE);
  ShowWindow(hint_.hwnd(), SW_SHOWNA);
}

void KeyAssignmentPage::OpenKeyMenu(int key) {
  editedKey_ = key;
  editingKey_ = EditedKeyRecord(working_, key);
  ShowWindow(hint_.hwnd(), SW_HIDE);
  const winui::Font font = skin::win32::MakeFont(skin::win32::kSkinFace, 15, 0, FW_NORMAL);
  skin::win32::ShowMenuUnder(hwnd_, keys_[key],
                             KeyFunctionMenu(editingKey_, key, configuration_.macros(), layout_),
                             font.Get(), kMenuWidth);
  SetFocus(hwnd_);
}

void KeyAssignmentPage::OpenSwitchMenu(bool fromMrec) {
  static constexpr int kWidth[] = {140};
  const bool swapped = working_.settings[Setting::SwitchEscFlag] != 0;
  const winui::Font font = skin::win32::MakeFont("Arial", 15, 0, FW_NORMAL);
  skin::win32::ShowMenuUnder(
      hwnd_, fromMrec ? mrec_ : esc_,
      {{kSwitchCommand, swapped ? "MRec/ESC Switch" : "ESC/MRec Switch", false, {}}}, font.Get(),
      kWidth, {fromMrec ? 10 : -10, 0});
  // Both faces show the switch's new state.
  mrec_.SetHover(false);
  esc_.SetHover(false);
  mrec_.RedrawNow();
  esc_.RedrawNow();
}

void KeyAssignmentPage::OnCommand(int id, int code, HWND control) {
  if (control != nullptr || code != 0) {
    OptionPage::OnCommand(id, code, control);
    return;
  }
  const unsigned command = static_cast<unsigned>(id);
  if (command == kSwitchCommand) {
    std::int32_t& flag = working_.settings[Setting::SwitchEscFlag];
    flag = flag != 1 ? 1 : 0;
    ShowSwitchFaces();
    return;
  }
  RunKeyCommand(command);
}

void KeyAssignmentPage::RunKeyCommand(unsigned id) {
  const KeyCommand command = DecodeKeyCommand(id);
  if (command.kind == KeyCommand::kMediaPlayer) {
    ChooseMediaPlayer();
    return;
  }
  if (command.kind == KeyCommand::kMacroManager) {
    OpenMacroManager(command.set);
    return;
  }
  if (editedKey_ < 0 || editedKey_ >= kKeyCount) return;
  KeyRecord& record = EditedKeyRecord(working_, editedKey_);
  switch (command.kind) {
    case KeyCommand::kWriteCode:
      WriteFunctionCode(record, command.code);
      break;
    case KeyCommand::kShortcut: {
      ShortcutDialog dialog(record.events[0].keyCode, ShortcutModifiersOf(record.events[0].action),
                            layout_);
      if (dialog.RunModal(hwnd_) != IDOK) return;
      // A reload while the dialog was open may have changed the current layer: the
      // shortcut goes to the record the change flag will name.
      SetShortcutRecord(EditedKeyRecord(working_, editedKey_),
                        Shortcut{dialog.keyCode(), ShortcutModifierBits(dialog.choices())});
      break;
    }
    case KeyCommand::kMacro:
      if (!AssignMacro(record, configuration_.macros(), command.set, command.macro)) return;
      break;
    default:
      return;
  }
  MarkKeyChanged(working_, editedKey_);
}

void KeyAssignmentPage::OpenMacroManager(int preferredSet) {
  // The key stays as it is either way: a macro is given to it by a second menu choice.
  // While the manager is open a reload leaves the library to it; its changes are kept in the
  // file (OK) or dropped (otherwise) when it ends.
  configuration_.BeginMacroEditing();
  bool kept = false;
  {
    // The manager and its editors point into the library: they go before it is read again.
    MacroManagerDialog manager(configuration_.macros(), editingKey_, preferredSet,
                               preferredSet < 0);
    kept = manager.RunModal(GetAncestor(hwnd_, GA_ROOT)) == IDOK;
  }
  if (!configuration_.EndMacroEditing(kept))
    host_.ShowStatus("The macro library could not be written.");
}

void KeyAssignmentPage::ChooseMediaPlayer() {
  LayerRecord* layer = CurrentLayerRecord(working_);
  if (layer == nullptr) return;
  MediaPlayerDialog dialog(layer->mediaOption);
  if (dialog.RunModal(hwnd_) == IDOK) layer->mediaOption = dialog.player();
}

}  // namespace zuno::option::win32
