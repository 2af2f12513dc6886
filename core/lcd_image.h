// What the keyboard's LCD shows. Each of its two rows holds up to three item slots (slots 0
// to 2 are row 1, 3 to 5 row 2); the service fills the slots from the applets' lines and
// its own profile/layer text, packs them into the 104-byte image it sends, and the keyboard
// shows each row's slots with content one after the other, each for the row's cycle time.
// The service, the keyboard emulator and the configuration application's preview all use
// this one description.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/config_model.h"
#include "core/current_layer.h"
#include "core/device_packets.h"

namespace zuno {

inline constexpr std::uint8_t kLcdItemProfileLayer = 4;
inline constexpr std::uint8_t kLcdItemSkype = 6;
// First tag of a row with no content while the other row has some.
inline constexpr std::uint8_t kLcdTagEmptyRow = 0xAA;
inline constexpr std::size_t kLcdRowLength = 16;

// One slot's text, laid out like the applets' line record: byte 0 the item (255 nothing),
// 16 characters, 4 bytes not shown.
struct LcdSlotText {
  std::uint8_t item;
  char text[16];
  std::uint8_t unused[4];
};
static_assert(sizeof(LcdSlotText) == 21);

using LcdSlotTable = std::array<LcdSlotText, kLcdSlotCount>;
using LcdImage = std::uint8_t[kLcdImageSize];
using LcdRows = std::array<std::string, 2>;

// Every slot empty (item 255, no text).
LcdSlotTable EmptyLcdSlots();

// The slots as they are sent: `delivered` holds the last text each slot received; a slot
// keeps it only while its assigned item is the one the text was for. The profile/layer item
// shows "Profile<p>/Layer<l>" of `current`, or nothing when the current indexes are damaged.
LcdSlotTable ComposeLcdSlots(const LcdSlotTable& delivered, const LcdAssignment& assigned,
                             const std::optional<ProfileLayer>& current);

// The image for a table of slot texts: false (image untouched) when no slot has content.
bool BuildLcdImage(const LcdSlotTable& slots, LcdImage& image);
// The screen shown while no slot has content.
void BuildIdleLcdImage(LcdImage& image);

// How the keyboard shows a character: printable ASCII as it is, NUL as a blank, anything
// else as '?'.
char ShownLcdChar(std::uint8_t c);

// The two 16-character rows the keyboard shows `elapsedMs` after it took `image`: each row
// cycles through its slots with content, each shown for its row's speed in tenths of a
// second (a speed of 0 keeps the first); a row without content is blank.
LcdRows ShownLcdRows(const std::uint8_t* image, unsigned row1Speed, unsigned row2Speed,
                     std::uint64_t elapsedMs);

// How long after `elapsedMs` a row of `image` turns to its next slot, by the same rule; none
// while no row cycles (no row has two slots with content and a speed above 0). Lets a
// display wake exactly when the rows change instead of polling them.
std::optional<std::uint64_t> MsUntilLcdRowsChange(const std::uint8_t* image, unsigned row1Speed,
                                                  unsigned row2Speed, std::uint64_t elapsedMs);

}  // namespace zuno
