/*
 * Turns on-screen-display requests and the installation's files into the box's lines, its
 * placement and its timing, with no windows involved. DecodeOsdShow unpacks a message into an
 * OsdRequest. The Read functions look names up, cut them to fixed lengths and format them as
 * numbered or "Key: Sub" lines. The placement functions anchor the box at the screen's right edge
 * above the taskbar. OsdDisplay keeps the visible flag, kind and deadline between requests and
 * tells the window shell which windows and timers to act on.
 */
#include "osd/osd_model.h"

#include <algorithm>
#include <cstdio>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"

namespace zuno::applets {
namespace {

// The profile functions read into fixed buffers; names are cut at these lengths.
constexpr std::size_t kProfileNameLength = 259;
constexpr std::size_t kLayerNameLength = 99;
constexpr std::size_t kKeyNameLength = 259;
constexpr std::size_t kSubNameLength = 199;

// A missing key reads as the empty default. A longer value is cut, for example a 150-character
// layer name to 99.
std::string ReadCut(const IniFile& file, std::string_view section, std::string_view key,
                    std::size_t length) {
  std::string value = file.ReadString(section, key, "");
  if (value.size() > length) value.resize(length);
  return value;
}

// Shows index plus one, so 1 and "P" give "Profile 2 : P". Sixteen bytes hold the widest int
// together with its spaces and colon.
std::string NumberedLine(const char* label, int index, std::string_view name) {
  char number[16];
  std::snprintf(number, sizeof number, " %d : ", index + 1);
  return std::string(label) + number + std::string(name);
}

}  // namespace

// The profile comes from the high 16 bits of lParam and the layer from the low 16 bits, so
// 0xFFFF0003 gives 65535 and 3. Any other action leaves both at 0, and an unknown wParam keeps the
// default kIgnore.
OsdRequest DecodeOsdShow(std::uint32_t wParam, std::uint32_t lParam) {
  OsdRequest request;
  switch (wParam) {
    case kOsdShowProfileLayer:
      request.action = OsdRequest::Action::kShowProfileLayer;
      request.profile = static_cast<int>(lParam >> 16);
      request.layer = static_cast<int>(lParam & 0xFFFF);
      break;
    case kOsdShowMacro:
      request.action = OsdRequest::Action::kShowMacro;
      break;
    case kOsdClose:
      request.action = OsdRequest::Action::kClose;
      break;
    default:
      break;
  }
  return request;
}

std::string ProfileLineText(int profileIndex, std::string_view profileName) {
  return NumberedLine("Profile", profileIndex, profileName);
}

std::string LayerLineText(int layerIndex, std::string_view layerName) {
  return NumberedLine("Layer", layerIndex, layerName);
}

std::string MacroLineText(std::string_view keyName, std::string_view subName) {
  return std::string(keyName) + ": " + std::string(subName);
}

// The section takes the layer unshifted while the line shows it plus one, so layer 2 reads
// [Layer2] and shows "Layer 3".
std::vector<std::string> ReadProfileLayerLines(const std::string& directory, int profile,
                                               int layer) {
  const IniFile file(ProfileFilePath(directory, profile));
  char layerSection[16];
  std::snprintf(layerSection, sizeof layerSection, "Layer%d", layer);
  return {ProfileLineText(profile, ReadCut(file, "Setting", "ProFileName", kProfileNameLength)),
          LayerLineText(layer, ReadCut(file, layerSection, "LayerName", kLayerNameLength))};
}

// The key name is cut at 259 characters and the sub name at 199, like the profile names.
std::vector<std::string> ReadMacroLine(const std::string& directory) {
  MacroOsdNames names = ReadMacroOsdNames(directory);
  names.keyName.resize(std::min(names.keyName.size(), kKeyNameLength));
  names.subName.resize(std::min(names.subName.size(), kSubNameLength));
  return {MacroLineText(names.keyName, names.subName)};
}

// For a 1280 by 1024 screen with a 30-pixel taskbar this gives x 1044, y 938, 236 wide and 56
// high.
OsdRect OsdFirstPlacement(int screenWidth, int screenHeight, int taskbarHeight) {
  return {screenWidth - kOsdFirstBoxWidth, screenHeight - taskbarHeight - kOsdBoxHeight,
          kOsdFirstBoxWidth, kOsdBoxHeight};
}

// The width is the text width plus 30 on each side, so text 180 wide gives 240 and x becomes 1280
// - 240 = 1040.
OsdRect OsdBoxPlacement(int screenWidth, int screenHeight, int taskbarHeight, int textWidth) {
  const int width = textWidth + 2 * kOsdTextLeft;
  return {screenWidth - width, screenHeight - taskbarHeight - kOsdBoxHeight, width, kOsdBoxHeight};
}

std::vector<OsdPoint> OsdLinePositions(OsdKind kind, int textHeight) {
  const int middle = (kOsdBoxHeight - textHeight) / 2;
  if (kind == OsdKind::kProfileLayer)
    return {{kOsdTextLeft, middle - kOsdLineOffset}, {kOsdTextLeft, middle + kOsdLineOffset}};
  return {{kOsdTextLeft, middle}};
}

// The other kind while visible sets both the destroy and create flags. The same kind while visible
// sets neither and keeps the window. Nothing visible sets create only. The deadline restarts on
// every call.
OsdDisplay::ShowEffects OsdDisplay::Show(OsdKind kind, std::vector<std::string> lines) {
  ShowEffects effects{};
  if (kind != kind_ && visible_) {
    effects.destroyWindow = true;
    visible_ = false;
  }
  effects.createWindow = !visible_;
  effects.paintTimerId = PaintTimerId(kind);
  effects.endTimerId = EndTimerId(kind);
  visible_ = true;
  kind_ = kind;
  lines_ = std::move(lines);
  endsAtMs_ = clock_.NowMs() + kOsdShowMs;
  return effects;
}

// The box ends exactly at endsAtMs_. An already hidden box reports false, and kind_ stays as it
// was.
bool OsdDisplay::OnEndTimer() {
  if (!visible_ || clock_.NowMs() < endsAtMs_) return false;
  visible_ = false;
  return true;
}

}  // namespace zuno::applets
