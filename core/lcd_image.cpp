/*
 * Turns slot texts into the 104-byte LCD image, and turns an image back into what the keyboard
 * shows. ComposeLcdSlots decides which delivered texts survive the current assignment and fills in
 * the profile/layer text. BuildLcdImage packs the six slots into two 52-byte row records; each
 * record is a row byte followed by three 17-byte slot records of tag and text. ShownLcdRows and
 * MsUntilLcdRowsChange read such an image, count a slot only when its tag equals its position, and
 * derive the cycling from elapsed time.
 */
#include "core/lcd_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zuno {
namespace {

// A row record is one row byte plus three 17-byte slot records: 1 + 3 × 17 = 52. Two rows make the
// 104-byte image.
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
  // Slot records start after the row byte. Row 1, position 2 lands at 52 + 1 + 34 = 87, with the
  // tag there and the text in bytes 88 to 103.
  std::uint8_t* at = image + row * kRowRecordSize + 1 + position * kSlotRecordSize;
  at[0] = tag;
  std::memcpy(at + 1, text, sizeof text);
}

}  // namespace

char ShownLcdChar(std::uint8_t c) {
  if (c == 0) return ' ';
  return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
}

LcdSlotTable EmptyLcdSlots() {
  LcdSlotTable slots;
  for (LcdSlotText& slot : slots) {
    // Unlike EmptySlot, these slots get NUL text rather than spaces.
    std::memset(&slot, 0, sizeof slot);
    slot.item = kLcdItemNone;
  }
  return slots;
}

LcdSlotTable ComposeLcdSlots(const LcdSlotTable& delivered, const LcdAssignment& assigned,
                             const std::optional<ProfileLayer>& current) {
  LcdSlotTable slots = delivered;
  for (int i = 0; i < kLcdSlotCount; ++i) {
    const std::uint8_t item = assigned[i].item;
    LcdSlotText& slot = slots[i];
    if (item == kLcdItemProfileLayer) {
      if (current) {
        char text[32];
        // Indexes are shown from 1: profile 0, layer 2 gives "Profile1/Layer3 ", exactly 16
        // characters. A two-digit index makes the text longer than 16, and SetSlotText cuts it.
        std::snprintf(text, sizeof text, "Profile%d/Layer%d ", current->profile + 1, current->layer + 1);
        SetSlotText(slot.text, text);
        slot.item = kLcdItemProfileLayer;
      } else {
        slot.item = kLcdItemNone;
      }
    }
    // A delivered text counts only while its item matches the assignment. Otherwise, and for
    // unassigned slots, the slot becomes spaces with no item.
    if (item != slot.item || item == kLcdItemNone)
      slot = EmptySlot();
    else
      NulsToSpaces(slot.text);
  }
  return slots;
}

bool BuildLcdImage(const LcdSlotTable& slots, LcdImage& image) {
  if (std::none_of(slots.begin(), slots.end(), [](const LcdSlotText& slot) { return slot.item != kLcdItemNone; }))
    return false;
  for (std::size_t row = 0; row < 2; ++row) {
    image[row * kRowRecordSize] = static_cast<std::uint8_t>(row);
    bool rowEmpty = true;
    for (std::size_t position = 0; position < kSlotsPerRow; ++position) {
      const LcdSlotText& slot = slots[row * kSlotsPerRow + position];
      bool content = slot.item != kLcdItemNone;
      rowEmpty = rowEmpty && !content;
      PutSlot(image, row, position, content ? static_cast<std::uint8_t>(position) : kTagEmpty, slot.text);
    }
    // A row with no content is marked by overwriting its first tag. Reaching this line means the
    // other row has content, since an all-empty table returned false above.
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

namespace {

// The texts of a row's slots with content, in their order.
std::vector<const std::uint8_t*> RowTexts(const std::uint8_t* image, std::size_t row) {
  const std::uint8_t* record = image + row * kRowRecordSize;
  std::vector<const std::uint8_t*> texts;
  for (std::size_t slot = 0; slot < kSlotsPerRow; ++slot)
    if (record[1 + slot * kSlotRecordSize] == slot)
      texts.push_back(record + 2 + slot * kSlotRecordSize);
  return texts;
}

}  // namespace

LcdRows ShownLcdRows(const std::uint8_t* image, unsigned row1Speed, unsigned row2Speed, std::uint64_t elapsedMs) {
  LcdRows rows{std::string(kLcdRowLength, ' '), std::string(kLcdRowLength, ' ')};
  for (std::size_t row = 0; row < 2; ++row) {
    const std::vector<const std::uint8_t*> texts = RowTexts(image, row);
    if (texts.empty()) continue;
    const std::uint64_t periodMs = 100ull * (row == 0 ? row1Speed : row2Speed);
    // Speeds are in tenths of a second. Speed 3 gives a 300 ms period, so after 1000 ms a row of
    // two texts computes 1000 / 300 = 3, then 3 mod 2 = 1, and shows its second text.
    const std::size_t shown = periodMs == 0 ? 0 : elapsedMs / periodMs % texts.size();
    for (std::size_t i = 0; i < kLcdRowLength; ++i) rows[row][i] = ShownLcdChar(texts[shown][i]);
  }
  return rows;
}

std::optional<std::uint64_t> MsUntilLcdRowsChange(const std::uint8_t* image, unsigned row1Speed,
                                                  unsigned row2Speed, std::uint64_t elapsedMs) {
  std::optional<std::uint64_t> soonest;
  for (std::size_t row = 0; row < 2; ++row) {
    const std::uint64_t periodMs = 100ull * (row == 0 ? row1Speed : row2Speed);
    if (periodMs == 0 || RowTexts(image, row).size() < 2) continue;
    // This is the time left in the current period: with 300 ms and 1000 ms elapsed, 300 − 100 =
    // 200 ms.
    const std::uint64_t wait = periodMs - elapsedMs % periodMs;
    if (!soonest || wait < *soonest) soonest = wait;
  }
  return soonest;
}

}  // namespace zuno
