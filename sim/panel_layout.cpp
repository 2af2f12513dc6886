/*
 * Builds the face's controls, with their rectangles, caps and names, and looks them up by point,
 * by kind and index, or by a script's word. MakeControls lays out the keys by arithmetic, then the
 * profile and layer keys, then a table of the strip's keys, and last the packet strip's switch.
 * PanelControls keeps that list in a function-local static that is built on first use. The three
 * lookups scan the list in that order and return a position in it.
 */
#include "sim/panel_layout.h"

#include <cctype>
#include <vector>

#include "core/config_model.h"
#include "sim/keyboard_engine.h"

namespace zuno::sim {
namespace {

// The two rows of eighteen keys: fifteen, a gap, three; row 1 above row 2.
constexpr int kRowLeft = 72, kKeyWidth = 42, kKeyStep = 46, kGroupGap = 14;
constexpr int kRowTop[2] = {176, 222};
constexpr int kRowKeyHeight = 40;
// The macro keys down the left edge, M-5 at the top.
constexpr int kMacroLeft = 16, kMacroTop = 176, kMacroWidth = 44, kMacroHeight = 26,
              kMacroStep = 32;
// Key indices below this sit in the two rows; from this index on they are macro keys, stacked one
// below the other.
constexpr int kFirstMacroKey = 36;
// The strip between the LCD and the keys.
constexpr int kStripTop = 126, kStripBottom = 154;

std::vector<PanelControl> MakeControls() {
  std::vector<PanelControl> controls;
  for (int key = 0; key < kKeyCount; ++key) {
    PanelRect rect;
    std::string label;
    if (key < kFirstMacroKey) {
      const int row = key / 18, column = key % 18;
      // Columns 15 and up are shifted right by the gap: key 16 is row 0, column 16, so left = 72 +
      // 46*16 + 14 = 822 and right = 864.
      const int left = kRowLeft + kKeyStep * column + (column >= 15 ? kGroupGap : 0);
      rect = {left, kRowTop[row], left + kKeyWidth, kRowTop[row] + kRowKeyHeight};
      label = "M" + std::to_string(column);
    } else {
      // Each macro key sits kMacroStep below the one before it: key 36 starts at 176, key 37 at
      // 208.
      const int top = kMacroTop + kMacroStep * (key - kFirstMacroKey);
      rect = {kMacroLeft, top, kMacroLeft + kMacroWidth, top + kMacroHeight};
      label = KeyServiceName(key);
    }
    controls.push_back({ControlKind::kKey, key, rect, label, KeyServiceName(key)});
  }
  for (int p = 0; p < kProfileCount; ++p) {
    const int left = 668 + 50 * p;
    controls.push_back({ControlKind::kProfile,
                        p,
                        {left, 18, left + 42, 44},
                        "P" + std::to_string(p + 1),
                        "Profile " + std::to_string(p + 1)});
  }
  for (int l = 0; l < kLayerCount; ++l) {
    const int left = 693 + 50 * l;
    controls.push_back({ControlKind::kLayer,
                        l,
                        {left, 56, left + 42, 82},
                        "L" + std::to_string(l + 1),
                        "Layer " + std::to_string(l + 1)});
  }
  struct StripKey {
    ControlKind kind;
    int index;
    int left, right;
    const char* label;
    const char* name;
  };
  // The light keys' indices are the light event numbers and the media keys' indices are their
  // function codes, so PressCommand and HoverText use index directly.
  const StripKey strip[] = {
      {ControlKind::kLight, 1, 72, 140, "Logo", "Logo light"},
      {ControlKind::kLight, 2, 146, 214, "LCD", "LCD light"},
      {ControlKind::kLight, 3, 220, 288, "Keys", "Key light"},
      {ControlKind::kWinLock, 0, 300, 376, "Win lock", "Windows-key lock"},
      {ControlKind::kMedia, 13, 396, 446, "Player", "Open player"},
      {ControlKind::kMedia, 15, 452, 492, "Prev", "Previous track"},
      {ControlKind::kMedia, 16, 498, 538, "Play", "Play/Pause"},
      {ControlKind::kMedia, 17, 544, 584, "Stop", "Stop the player"},
      {ControlKind::kMedia, 14, 590, 630, "Next", "Next track"},
      {ControlKind::kPause, 0, 650, 706, "Pause", "Pause the macro"},
      {ControlKind::kStop, 0, 712, 768, "Stop", "Stop the macro"},
      {ControlKind::kConfigure, 0, 780, 826, "Config", "Configuration"},
      {ControlKind::kPlug, 0, 834, 910, "Cable", "USB cable"},
  };
  for (const StripKey& k : strip)
    controls.push_back(
        {k.kind, k.index, {k.left, kStripTop, k.right, kStripBottom}, k.label, k.name});
  controls.push_back({ControlKind::kStrip, 0, {834, 306, 910, 332}, "Packets", "Packet strip"});
  return controls;
}

}  // namespace

std::span<const PanelControl> PanelControls() {
  static const std::vector<PanelControl> controls = MakeControls();
  return controls;
}

std::optional<int> ControlAt(int x, int y) {
  const auto controls = PanelControls();
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i].rect.Contains(x, y)) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> FindControl(ControlKind kind, int index) {
  const auto controls = PanelControls();
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i].kind == kind && controls[i].index == index) return static_cast<int>(i);
  return std::nullopt;
}

namespace {

// Without spaces, in lower case: how a script's word and a control's name are compared.
std::string Folded(const std::string& text) {
  std::string folded;
  for (unsigned char c : text)
    if (c != ' ') folded += static_cast<char>(std::tolower(c));
  return folded;
}

}  // namespace

std::optional<int> FindControlByName(const std::string& word) {
  const std::string wanted = Folded(word);
  // A word made only of spaces folds to empty and names nothing.
  if (wanted.empty()) return std::nullopt;
  const auto controls = PanelControls();
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (Folded(controls[i].name) == wanted) return static_cast<int>(i);
  // Labels are tried only after every name has failed, and the first match in order wins: "stop"
  // matches no name but two labels, and it gives the media Stop key, which comes before the
  // macro's Stop.
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (Folded(controls[i].label) == wanted) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace zuno::sim
