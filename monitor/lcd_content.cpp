#include "monitor/lcd_content.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/process_links.h"
#include "monitor/current_layer.h"

namespace zuno::monitor {
namespace {

constexpr std::size_t kRowRecordSize = 52;
constexpr std::size_t kSlotsPerRow = 3;
constexpr std::size_t kSlotRecordSize = 17;  // tag and 16 characters
constexpr std::uint8_t kTagEmpty = 255;

LcdSlotText EmptySlot() {
  LcdSlotText slot;
  slot.item = kLcdItemNone;
  std::memset(slot.text, ' ', sizeof slot.text);
  std::memset(slot.unused, ' ', sizeof slot.unused);
  return slot;
}

void NulsToSpaces(char (&text)[16]) { std::replace(std::begin(text), std::end(text), '\0', ' '); }

// Copies `text` into a 16-character field, filled up with spaces.
void SetSlotText(char (&field)[16], const char* text) {
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, text, std::min(sizeof field, std::strlen(text)));
}

void PutSlot(LcdImage& image, std::size_t row, std::size_t position, std::uint8_t tag,
             const char (&text)[16]) {
  std::uint8_t* at = image + row * kRowRecordSize + 1 + position * kSlotRecordSize;
  at[0] = tag;
  std::memcpy(at + 1, text, sizeof text);
}

}  // namespace

bool BuildLcdImage(const LcdSlotTable& slots, LcdImage& image) {
  if (std::none_of(slots.begin(), slots.end(),
                   [](const LcdSlotText& slot) { return slot.item != kLcdItemNone; }))
    return false;
  for (std::size_t row = 0; row < 2; ++row) {
    image[row * kRowRecordSize] = static_cast<std::uint8_t>(row);
    bool rowEmpty = true;
    for (std::size_t position = 0; position < kSlotsPerRow; ++position) {
      const LcdSlotText& slot = slots[row * kSlotsPerRow + position];
      bool content = slot.item != kLcdItemNone;
      rowEmpty = rowEmpty && !content;
      PutSlot(image, row, position, content ? static_cast<std::uint8_t>(position) : kTagEmpty,
              slot.text);
    }
    if (rowEmpty) image[row * kRowRecordSize + 1] = kLcdTagEmptyRow;
  }
  return true;
}

void BuildIdleLcdImage(LcdImage& image) {
  const char* const lines[2] = {"KORVAN", "SET THE RULES"};
  char text[16];
  for (std::size_t row = 0; row < 2; ++row) {
    image[row * kRowRecordSize] = static_cast<std::uint8_t>(row);
    SetSlotText(text, lines[row]);
    PutSlot(image, row, 0, 0, text);
    SetSlotText(text, "");
    PutSlot(image, row, 1, kTagEmpty, text);
    PutSlot(image, row, 2, kTagEmpty, text);
  }
}

LcdContent::LcdContent(const GuardedModel& model, DeviceLink& link, ServiceState& state)
    : model_(model), link_(link), state_(state) {
  ClearSlots();
}

void LcdContent::ClearSlots() {
  std::lock_guard lock(slotLock_);
  for (LcdSlotText& slot : slots_) {
    std::memset(&slot, 0, sizeof slot);
    slot.item = kLcdItemNone;
  }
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
  LcdSlotTable local = Slots();
  const auto [lcd, current] = model_.Read([](const ConfigModel& model) {
    return std::pair(LcdAssignmentOf(model), CurrentProfileLayer(model));
  });
  for (int i = 0; i < kLcdSlotCount; ++i) {
    const std::uint8_t assigned = lcd[i].item;
    LcdSlotText& slot = local[i];
    if (assigned == kLcdItemProfileLayer) {
      if (current) {
        char text[32];
        std::snprintf(text, sizeof text, "Profile%d/Layer%d ", current->profile + 1,
                      current->layer + 1);
        SetSlotText(slot.text, text);
        slot.item = kLcdItemProfileLayer;
      } else {
        slot.item = kLcdItemNone;
      }
    }
    if (assigned != slot.item || assigned == kLcdItemNone)
      slot = EmptySlot();
    else
      NulsToSpaces(slot.text);
  }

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
