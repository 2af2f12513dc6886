// The keyboard's face as the emulator's window draws it: every key, switch and lamp as a
// rectangle in the window's own units (pixels at 100 % scaling), with what it is and the
// name it goes by. Knows nothing of windows; the window scales and draws these rectangles.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace zuno::sim {

struct PanelRect {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const PanelRect&) const = default;
};

enum class ControlKind {
  kKey,        // one of the 41 programmable keys; index = key index
  kProfile,    // the keyboard's profile keys; index = profile from 0
  kLayer,      // the layer keys; index = layer from 0
  kLight,      // a backlight key; index = 1 logo, 2 LCD, 3 keys (as the light event numbers them)
  kWinLock,    // the Windows-key lock
  kMedia,      // a media key; index = its function code 13..17
  kPause,      // pauses the macro being played
  kStop,       // stops it
  kConfigure,  // asks for the configuration application
  kPlug,       // the cable: plugs the keyboard in or pulls it out
  kStrip,      // the window's own: shows or hides the strip of packets and events
};

struct PanelControl {
  ControlKind kind;
  int index;
  PanelRect rect;
  std::string label;  // what the key cap shows
  std::string name;   // the service name of a programmable key; else what it is
};

inline constexpr int kPanelWidth = 930;
inline constexpr int kPanelHeight = 344;
// The LCD's glass and the band below the keys that says what the pointer is on.
inline constexpr PanelRect kLcdRect{310, 24, 630, 100};
inline constexpr PanelRect kLogoRect{20, 22, 190, 70};
inline constexpr PanelRect kInfoRect{72, 276, 914, 302};
inline constexpr PanelRect kStatusRect{72, 308, 820, 332};
// The strip of the last packets and events, below the face while it is shown.
inline constexpr int kStripLines = 8;
inline constexpr int kStripLineHeight = 17;
inline constexpr int kStripHeight = kStripLines * kStripLineHeight + 20;
inline constexpr PanelRect kStripRect{16, kPanelHeight, kPanelWidth - 16,
                                      kPanelHeight + kStripHeight - 10};

// The window's height in face units, with or without the strip.
constexpr int PanelHeight(bool stripShown) {
  return kPanelHeight + (stripShown ? kStripHeight : 0);
}

// Every control of the face, in a fixed order: the 41 programmable keys first (position =
// key index), then the profile, layer, light, lock, media, macro and configuration keys, the
// plug switch and the strip's switch.
std::span<const PanelControl> PanelControls();
// The control at a point of the face (its position in PanelControls), or none.
std::optional<int> ControlAt(int x, int y);
// The position of the control of that kind and index, or none.
std::optional<int> FindControl(ControlKind kind, int index);
// The position of the control a word names, for scripts that work the window: its name or
// its cap's label without spaces, any case ("M-1", "Row2-M4", "Profile3", "P3", "LogoLight",
// "Logo", "Cable"); a name before a label when both fit. None for no such control.
std::optional<int> FindControlByName(const std::string& word);

}  // namespace zuno::sim
