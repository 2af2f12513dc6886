// What the emulator's window shows and does, without a window: the picture read from the
// engine, the control command a press and a release of each control runs (the same words a
// user would type), the text shown for the control under the pointer, and which parts of
// the face must be drawn again when the picture changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/keyboard_engine.h"
#include "sim/panel_layout.h"

namespace zuno::sim {

inline constexpr int kMaxLightLevel = 5;

struct PanelPicture {
  Indicators keyboard;
  // What the LCD shows: the keyboard's rows, or while its firmware loader runs, its progress.
  std::array<std::string, 2> lcd;
  int held = -1;            // the control held down with the pointer (position in PanelControls)
  int hovered = -1;         // the control under the pointer
  std::uint64_t typed = 0;  // keys held down from the computer's keyboard, bit = key index
  std::string hoverText;
  bool stripShown = false;
  std::vector<std::string> strip;  // its lines, newest first, while it is shown
  bool operator==(const PanelPicture&) const = default;
};

PanelPicture ReadPicture(const KeyboardEngine& engine, int held, int hovered,
                         std::uint64_t typed = 0, bool stripShown = false);

// What a press of the control runs, given what the keyboard shows now: empty when it does
// nothing (every key but the cable while the keyboard is unplugged, and the strip's switch,
// which is the window's own). Only the programmable keys have a release.
std::string PressCommand(const PanelControl& control, const Indicators& keyboard);
std::string ReleaseCommand(const PanelControl& control);

// What the control does now, for the text under the keys and the tooltip: a programmable
// key's function in the current profile and layer (the uploaded macro's name for a macro).
std::string HoverText(const KeyboardEngine& engine, const PanelControl& control,
                      const Indicators& keyboard);

// The line under the keys: firmware, current profile and layer, the cable.
std::string StatusText(const Indicators& keyboard);

// The pointer on the face: a button press on a control runs its press and holds it until
// the button comes up, wherever the pointer is then, so holding a key holds it.
class PanelPointer {
 public:
  // The command to run for a button press at the point; the control under it is held.
  std::string Down(int x, int y, const Indicators& keyboard);
  // The release of the held control (empty when it has none, or nothing is held).
  std::string Up();
  int Held() const { return held_; }

 private:
  int held_ = -1;
};

// The rectangles to draw again when the picture goes from `before` to `after`: none when
// nothing shown changed, the whole face when the keyboard was plugged in or pulled out. The
// strip's area is in the list when its lines changed; showing or hiding it is the window's.
std::vector<PanelRect> ChangedAreas(const PanelPicture& before, const PanelPicture& after);

// The brightness a backlight level gives, 0 (off) to 255; levels beyond the top are the top.
int LightIntensity(int level);

}  // namespace zuno::sim
