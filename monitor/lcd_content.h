// The service's side of the keyboard's LCD: the texts of its six slots as the applets deliver
// them, composed with the profile/layer item into the image sent to the keyboard.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/config_model.h"
#include "core/device_link.h"
#include "core/device_packets.h"
#include "core/lcd_image.h"
#include "monitor/guarded_model.h"
#include "monitor/service_state.h"

namespace zuno::monitor {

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
