#include "monitor/lcd_content.h"

#include <algorithm>
#include <cstring>

#include "core/current_layer.h"
#include "core/process_links.h"

namespace zuno::monitor {
namespace {

void NulsToSpaces(char (&text)[16]) { std::replace(std::begin(text), std::end(text), '\0', ' '); }

}  // namespace

LcdContent::LcdContent(const GuardedModel& model, DeviceLink& link, ServiceState& state)
    : model_(model), link_(link), state_(state) {
  ClearSlots();
}

void LcdContent::ClearSlots() {
  std::lock_guard lock(slotLock_);
  slots_ = EmptyLcdSlots();
}

LcdSlotTable LcdContent::Slots() const {
  std::lock_guard lock(slotLock_);
  return slots_;
}

bool LcdContent::TakeLcdLine(const void* record, std::size_t size) {
  if (record == nullptr || size != sizeof(LcdLineRecord)) return false;
  LcdLineRecord line;
  std::memcpy(&line, record, sizeof line);
  NulsToSpaces(line.text);
  // A Skype line of spaces means there is nothing to report: the slot goes empty at once
  // instead of showing a blank text.
  const bool blankSkype =
      line.item == kLcdItemSkype &&
      std::all_of(std::begin(line.text), std::end(line.text), [](char c) { return c == ' '; });
  const LcdAssignment assigned = model_.Read(LcdAssignmentOf);
  {
    std::lock_guard lock(slotLock_);
    for (int i = 0; i < kLcdSlotCount; ++i) {
      if (assigned[i].item != line.item) continue;
      LcdSlotText& slot = slots_[i];
      slot.item = blankSkype ? kLcdItemNone : line.item;
      std::memcpy(slot.text, line.text, sizeof slot.text);
      slot.unused[0] = 0;
    }
  }
  // Skype notices are news; the other items wait for the next periodic send.
  if (line.item == kLcdItemSkype && state_.lcdHostMode == kLcdHostModeOn && !state_.workerBusy)
    ComposeAndSendLcd(true);
  return true;
}

void LcdContent::ComposeAndSendLcd(bool periodic) {
  const auto [lcd, current] = model_.Read([](const ConfigModel& model) {
    return std::pair(LcdAssignmentOf(model), CurrentProfileLayer(model));
  });
  const LcdSlotTable local = ComposeLcdSlots(Slots(), lcd, current);

  LcdImage image{};
  if (BuildLcdImage(local, image)) {
    idleScreenSent_ = false;
    SendImage(image, periodic);
    return;
  }
  if (idleScreenSent_) return;
  // Only a keyboard that is there can have received it.
  if (link_.IsOpen()) idleScreenSent_ = true;
  BuildIdleLcdImage(image);
  SendImage(image, false);
}

bool LcdContent::SendImage(const LcdImage& image, bool periodic) {
  if (state_.lcdHostMode != kLcdHostModeOn) return true;
  // Both frames go out under the link's command lock, so a device job cannot slip between
  // them; a periodic send only has to stay out of a job that is already running.
  if (periodic && state_.workerBusy) return false;
  return link_.SendLcdImage(image);
}

}  // namespace zuno::monitor
