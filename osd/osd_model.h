// The on-screen display without its windows: what a UM_OSD_SHOW request asks for, the
// texts of the box, how long it stays and where it sits above the taskbar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"

namespace zuno::applets {

enum class OsdKind : std::uint32_t { kNone = 0, kProfileLayer = 50, kMacro = 70 };

struct OsdRequest {
  enum class Action { kShowProfileLayer, kShowMacro, kClose, kIgnore };
  Action action = Action::kIgnore;
  int profile = 0;  // 0-based, kShowProfileLayer only
  int layer = 0;
};
// Decodes the message's parameters; a wParam the service never sends is ignored.
OsdRequest DecodeOsdShow(std::uint32_t wParam, std::uint32_t lParam);

// "Profile 2 : P", "Layer 3 : L" (numbers shown 1-based) and "Key: Sub".
std::string ProfileLineText(int profileIndex, std::string_view profileName);
std::string LayerLineText(int layerIndex, std::string_view layerName);
std::string MacroLineText(std::string_view keyName, std::string_view subName);

// The box's lines from the installation's files (`directory` with its trailing separator).
// Missing files or keys give empty names; the numbers are always shown.
std::vector<std::string> ReadProfileLayerLines(const std::string& directory, int profile,
                                               int layer);
std::vector<std::string> ReadMacroLine(const std::string& directory);

// Look of the box.
inline constexpr int kOsdBoxHeight = 56;
inline constexpr int kOsdFirstBoxWidth = 236;  // kind 50 before its first paint
inline constexpr int kOsdTextLeft = 30;        // so the box is the text width plus 60
inline constexpr int kOsdLineOffset = 12;      // kind 50 lines above and below the middle
inline constexpr int kOsdFontHeight = 25;
inline constexpr std::uint8_t kOsdAlpha = 175;
inline constexpr std::uint8_t kOsdTextRed = 73, kOsdTextGreen = 158, kOsdTextBlue = 215;
inline constexpr std::uint32_t kOsdShowMs = 2000;

struct OsdRect {
  int x;
  int y;
  int width;
  int height;
  bool operator==(const OsdRect&) const = default;
};
struct OsdPoint {
  int x;
  int y;
  bool operator==(const OsdPoint&) const = default;
};

// Where a kind-50 box first appears, before its text is measured.
OsdRect OsdFirstPlacement(int screenWidth, int screenHeight, int taskbarHeight);
// The box fitted to its widest line: right edge on the screen's edge, bottom edge on the
// top of the taskbar.
OsdRect OsdBoxPlacement(int screenWidth, int screenHeight, int taskbarHeight, int textWidth);
// Where each line is drawn inside the box. The vertical middle is taken from the box's
// height after it was fitted, so even the first paint of a macro box is centred.
std::vector<OsdPoint> OsdLinePositions(OsdKind kind, int textHeight);

// The display's state between requests, with the timers the window shell runs.
class OsdDisplay {
 public:
  explicit OsdDisplay(Clock& clock) : clock_(clock) {}

  // What the shell does for a show request.
  struct ShowEffects {
    bool destroyWindow;  // a box of the other kind goes at once
    bool createWindow;   // no box was on screen
    unsigned paintTimerId;
    unsigned endTimerId;
  };
  // Shows kind 50 or 70 with its lines for the next two seconds. A request of the kind on
  // screen keeps the box and restarts the two seconds.
  ShowEffects Show(OsdKind kind, std::vector<std::string> lines);
  // The end timer: removes the box once its two seconds are over. True when it did.
  bool OnEndTimer();

  bool Visible() const { return visible_; }
  // The kind last asked for; it stays after the box is gone.
  OsdKind KindShown() const { return kind_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  std::uint64_t EndsAtMs() const { return endsAtMs_; }

  static unsigned PaintTimerId(OsdKind kind) { return kind == OsdKind::kMacro ? 7 : 3; }
  static unsigned EndTimerId(OsdKind kind) { return kind == OsdKind::kMacro ? 8 : 5; }

 private:
  Clock& clock_;
  OsdKind kind_ = OsdKind::kNone;
  bool visible_ = false;
  std::vector<std::string> lines_;
  std::uint64_t endsAtMs_ = 0;
};

}  // namespace zuno::applets
