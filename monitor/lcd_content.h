// What the keyboard's LCD shows: the texts of its six slots as the applets deliver them, the
// profile/layer item the service fills itself, and the 104-byte image sent to the keyboard.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/config_model.h"
#include "core/device_link.h"
#include "core/device_packets.h"
#include "monitor/guarded_model.h"
#include "monitor/service_state.h"

namespace zuno::monitor {

inline constexpr std::uint8_t kLcdItemProfileLayer = 4;
inline constexpr std::uint8_t kLcdItemSkype = 6;
// First tag of a row with no content while the other row has some.
inline constexpr std::uint8_t kLcdTagEmptyRow = 0xAA;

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

// The image for a table of slot texts: false (image untouched) when no slot has content.
bool BuildLcdImage(const LcdSlotTable& slots, LcdImage& image);
// The screen shown while no slot has content.
void BuildIdleLcdImage(LcdImage& image);

class LcdContent {
 public:
  LcdContent(const GuardedModel& model, DeviceLink& link, ServiceState& state);

  // Every slot empty, as at start-up.
  void ClearSlots();
  // An applet's line record; anything but exactly 21 bytes is ignored (false).
  bool TakeLcdLine(const void* record, std::size_t size);
  // Builds the image from the slots and sends it. `periodic` sends (timer and Skype lines)
  // give way to a running device job.
  void ComposeAndSendLcd(bool periodic);
  // Lets the idle screen be sent again (after a read-back the keyboard may show anything).
  void ResetIdleScreen() { idleScreenSent_ = false; }

  LcdSlotTable Slots() const;

 private:
  bool SendImage(const LcdImage& image, bool periodic);

  const GuardedModel& model_;
  DeviceLink& link_;
  ServiceState& state_;
  mutable std::mutex slotLock_;
  LcdSlotTable slots_;
  std::atomic<bool> idleScreenSent_{false};
};

}  // namespace zuno::monitor
