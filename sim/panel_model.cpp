/*
 * Turns the engine's state into a PanelPicture and the pointer's actions into control commands,
 * and works out which rectangles differ between two pictures. ReadPicture takes a snapshot of the
 * indicators, the LCD rows, the hovered control's text and, when the strip is shown, its lines.
 * PressCommand, ReleaseCommand and HoverText each read the current Indicators to choose their
 * words, and PanelPointer remembers the control a press held so that Up can release it.
 * ChangedAreas compares the two pictures field by field and collects each affected rectangle once.
 */
#include "sim/panel_model.h"

#include <algorithm>
#include <cstdio>

#include "core/key_codes.h"
#include "core/lcd_image.h"
#include "sim/host_keys.h"

namespace zuno::sim {
namespace {

// Byte offsets into a key's uploaded image: the function code is at kImageFunction, and a
// kImageNameLength-byte macro name starts at kImageMacroName.
constexpr std::size_t kImageFunction = 5;
constexpr std::size_t kImageMacroName = 24;
constexpr std::size_t kImageNameLength = 16;

std::string Padded(std::string text) {
  // resize both cuts a longer text and pads a shorter one with spaces, so each row is exactly
  // kLcdRowLength characters.
  text.resize(kLcdRowLength, ' ');
  return text;
}

// While the firmware loader runs the keyboard shows how far the new firmware has come.
std::array<std::string, 2> LoaderRows(const Indicators& keyboard) {
  char progress[32];
  // A count of zero means no block total is known yet; otherwise 3 of 10 blocks, for example,
  // reads "block 3/10".
  if (keyboard.loaderBlockCount == 0)
    std::snprintf(progress, sizeof progress, "waiting...");
  else
    std::snprintf(progress, sizeof progress, "block %zu/%zu", keyboard.loaderBlocks,
                  keyboard.loaderBlockCount);
  return {Padded("FIRMWARE UPDATE"), Padded(progress)};
}

std::string WithoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

const char* LightWord(int light) {
  switch (light) {
    case 1:
      return "logo";
    case 2:
      return "lcd";
    // Any other number, 3 included, names the key light.
    default:
      return "key";
  }
}

int ClampedLevel(int level) { return std::clamp(level, 0, kMaxLightLevel); }

// The macro name an uploaded image carries, as the LCD would show its characters.
std::string MacroName(const std::vector<std::uint8_t>& image) {
  // An image too short to hold the whole name field gives an empty name, which KeyFunctionText
  // shows as "a macro".
  if (image.size() < kImageMacroName + kImageNameLength) return "";
  std::string name;
  for (std::size_t i = 0; i < kImageNameLength; ++i)
    name += ShownLcdChar(image[kImageMacroName + i]);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string KeyFunctionText(const std::vector<std::uint8_t>& image) {
  // The checks run in order: an image with no function byte, a macro, a shortcut, a code that has
  // a label, and last any other code, shown by its number.
  if (image.size() <= kImageFunction) return "unknown";
  const std::uint8_t code = image[kImageFunction];
  if (code == kFunctionMacro) {
    const std::string name = MacroName(image);
    return name.empty() ? "a macro" : "macro \"" + name + "\"";
  }
  if (code == kFunctionShortcut) return "a shortcut";
  const std::string_view label = FunctionCodeLabel(code);
  if (label.empty()) return "nothing (function " + std::to_string(code) + ")";
  return std::string(label);
}

void Add(std::vector<PanelRect>& areas, const PanelRect& rect) {
  // A linear search keeps each rectangle only once, since several changes can ask for the same
  // area.
  if (std::find(areas.begin(), areas.end(), rect) == areas.end()) areas.push_back(rect);
}

void AddControl(std::vector<PanelRect>& areas, int position) {
  const auto controls = PanelControls();
  // Out-of-range positions, such as -1 for no control, add nothing.
  if (position >= 0 && position < static_cast<int>(controls.size()))
    Add(areas, controls[position].rect);
}

void AddFound(std::vector<PanelRect>& areas, ControlKind kind, int index) {
  if (auto position = FindControl(kind, index)) AddControl(areas, *position);
}

}  // namespace

PanelPicture ReadPicture(const KeyboardEngine& engine, int held, int hovered, std::uint64_t typed,
                         bool stripShown) {
  PanelPicture picture;
  picture.typed = typed;
  picture.stripShown = stripShown;
  // Activity is read only while the strip is shown, so a hidden strip leaves strip empty.
  if (stripShown)
    for (const ActivityLine& line : engine.RecentActivity(kStripLines))
      picture.strip.push_back(FormatActivity(line));
  picture.keyboard = engine.ShownIndicators();
  picture.lcd = picture.keyboard.inLoader ? LoaderRows(picture.keyboard) : picture.keyboard.lcdRows;
  picture.held = held;
  picture.hovered = hovered;
  const auto controls = PanelControls();
  // With no hovered control (-1), hoverText stays empty.
  if (hovered >= 0 && hovered < static_cast<int>(controls.size()))
    picture.hoverText = HoverText(engine, controls[hovered], picture.keyboard);
  return picture;
}

std::string PressCommand(const PanelControl& control, const Indicators& keyboard) {
  // The cable's press is decided before the presence check because it is the one control that
  // works while unplugged.
  if (control.kind == ControlKind::kPlug) return keyboard.present ? "unplug" : "plug";
  // A keyboard without its cable sends nothing.
  if (!keyboard.present) return "";
  switch (control.kind) {
    case ControlKind::kKey:
      return "press " + WithoutSpaces(control.name);
    case ControlKind::kProfile:
      return "profile " + std::to_string(control.index + 1);
    case ControlKind::kLayer:
      return "layer " + std::to_string(control.index + 1);
    case ControlKind::kLight: {
      // Each press turns the light one step up, from the top back to off.
      const int level = ClampedLevel(keyboard.lights[control.index - 1]);
      return std::string("light ") + LightWord(control.index) + " " +
             std::to_string((level + 1) % (kMaxLightLevel + 1));
    }
    case ControlKind::kWinLock:
      return keyboard.windowsKeysLocked ? "winlock 1" : "winlock 0";
    case ControlKind::kMedia:
      return "media " + std::to_string(control.index);
    case ControlKind::kPause:
      return "pause";
    case ControlKind::kStop:
      return "stop";
    case ControlKind::kConfigure:
      return "configure";
    case ControlKind::kPlug:
    case ControlKind::kStrip:
      break;
  }
  return "";
}

std::string ReleaseCommand(const PanelControl& control) {
  if (control.kind != ControlKind::kKey) return "";
  return "release " + WithoutSpaces(control.name);
}

std::string HoverText(const KeyboardEngine& engine, const PanelControl& control,
                      const Indicators& keyboard) {
  switch (control.kind) {
    case ControlKind::kKey: {
      const std::string typed = HostKeyHint(control.index);
      return control.name + (typed.empty() ? "" : " [" + typed + "]") + ": " +
             KeyFunctionText(engine.KeyImage(keyboard.profile, keyboard.layer, control.index)) +
             " (profile " + std::to_string(keyboard.profile + 1) + ", layer " +
             std::to_string(keyboard.layer + 1) + ")";
    }
    case ControlKind::kProfile:
      return control.name +
             (control.index == keyboard.profile ? " (current)" : ": press to switch");
    case ControlKind::kLayer:
      return control.name + " of profile " + std::to_string(keyboard.profile + 1) +
             (control.index == keyboard.layer ? " (current)" : ": press to switch");
    case ControlKind::kLight: {
      const int level = ClampedLevel(keyboard.lights[control.index - 1]);
      return control.name + ": level " + std::to_string(level) + " of " +
             std::to_string(kMaxLightLevel) + ", press for " +
             std::to_string((level + 1) % (kMaxLightLevel + 1));
    }
    case ControlKind::kWinLock:
      return keyboard.windowsKeysLocked ? "Windows keys locked: press to unlock"
                                        : "Windows keys enabled: press to lock";
    case ControlKind::kMedia:
      return "Media key: " +
             std::string(FunctionCodeLabel(static_cast<std::uint8_t>(control.index)));
    case ControlKind::kPause:
      return "Pauses the macro being played";
    case ControlKind::kStop:
      return "Stops the macro being played";
    case ControlKind::kConfigure:
      return "Opens the configuration";
    case ControlKind::kPlug:
      return keyboard.present ? "Plugged in: press to pull the cable"
                              : "Unplugged: press to plug in";
    case ControlKind::kStrip:
      return "Shows or hides the last packets and events, newest first";
  }
  return "";
}

std::string StatusText(const Indicators& keyboard) {
  char text[160];
  std::snprintf(text, sizeof text, "Firmware %d    Profile %d, layer %d    %s",
                keyboard.firmwareVersion, keyboard.profile + 1, keyboard.layer + 1,
                !keyboard.present   ? "Unplugged"
                : keyboard.inLoader ? "Firmware loader running"
                                    : "Plugged in");
  return text;
}

std::string PanelPointer::Down(int x, int y, const Indicators& keyboard) {
  const auto at = ControlAt(x, y);
  if (!at) return "";
  const PanelControl& control = PanelControls()[*at];
  std::string command = PressCommand(control, keyboard);
  // Only a press that runs something holds the control, so a press while unplugged, or on the
  // strip's switch, holds nothing and the following Up returns empty.
  if (!command.empty()) held_ = *at;
  return command;
}

std::string PanelPointer::Up() {
  if (held_ < 0) return "";
  const PanelControl& control = PanelControls()[held_];
  // held_ is cleared before the release is built, so a second Up returns empty.
  held_ = -1;
  return ReleaseCommand(control);
}

std::vector<PanelRect> ChangedAreas(const PanelPicture& before, const PanelPicture& after) {
  const Indicators& a = before.keyboard;
  const Indicators& b = after.keyboard;
  // Plugging in or pulling out redraws the whole face at the height of the new picture's strip,
  // and no finer areas are added.
  if (a.present != b.present) return {PanelRect{0, 0, kPanelWidth, PanelHeight(after.stripShown)}};
  std::vector<PanelRect> areas;
  // The LCD is redrawn for new text and also when its own light, lights[1], changes.
  if (before.lcd != after.lcd || a.lights[1] != b.lights[1]) Add(areas, kLcdRect);
  if (a.lights[0] != b.lights[0]) Add(areas, kLogoRect);
  for (int light = 1; light <= 3; ++light)
    if (a.lights[light - 1] != b.lights[light - 1]) AddFound(areas, ControlKind::kLight, light);
  // The key backlight lights every key cap.
  if (a.lights[2] != b.lights[2])
    for (const PanelControl& control : PanelControls()) Add(areas, control.rect);
  if (a.profile != b.profile) {
    // Both the old and the new profile keys are redrawn; the layers below work the same way.
    AddFound(areas, ControlKind::kProfile, a.profile);
    AddFound(areas, ControlKind::kProfile, b.profile);
  }
  if (a.layer != b.layer) {
    AddFound(areas, ControlKind::kLayer, a.layer);
    AddFound(areas, ControlKind::kLayer, b.layer);
  }
  if (a.windowsKeysLocked != b.windowsKeysLocked) AddFound(areas, ControlKind::kWinLock, 0);
  if (before.held != after.held) {
    AddControl(areas, before.held);
    AddControl(areas, after.held);
  }
  for (int key = 0; key < kKeyCount; ++key)
    if (((before.typed ^ after.typed) >> key) & 1) AddFound(areas, ControlKind::kKey, key);
  // Strip lines are compared only when the strip is shown in the new picture.
  if (after.stripShown && before.strip != after.strip) Add(areas, kStripRect);
  if (before.hovered != after.hovered) {
    AddControl(areas, before.hovered);
    AddControl(areas, after.hovered);
  }
  if (before.hoverText != after.hoverText) Add(areas, kInfoRect);
  // No presence check is needed here, since a change in presence returned early above.
  if (a.firmwareVersion != b.firmwareVersion || a.inLoader != b.inLoader ||
      a.profile != b.profile || a.layer != b.layer)
    Add(areas, kStatusRect);
  return areas;
}

int LightIntensity(int level) {
  const int clamped = ClampedLevel(level);
  // Nonzero levels map to 60 + 39 × level, so 1 gives 99 and 5 gives 255; 0 and negative levels
  // give 0, and levels above 5 give 255.
  return clamped == 0 ? 0 : 60 + 39 * clamped;
}

}  // namespace zuno::sim
