// Moving key records between this PC and the keyboard: the chunked upload of one record,
// the read-back of one record, and the read-back of a layer's whole key table. They work on
// records the caller owns, not on the configuration, so nothing is held while the keyboard
// is waited for.
#pragma once

#include <cstdint>

#include "core/config_model.h"
#include "core/device_link.h"

namespace zuno {

// Pauses of the upload. The keyboard stores a record in its flash after the last byte
// arrives and answers its status only once that is done, so the host first waits 14 s.
inline constexpr std::uint32_t kDelayAfterRecordStored = 14000;
inline constexpr std::uint32_t kDelayAfterFirstChunk = 100;
inline constexpr std::uint32_t kDelayKeyRetry = 500;
inline constexpr int kKeyReadAttempts = 3;

enum class KeyReadMode {
  // Reading back a keyboard's whole configuration.
  kFull,
  // A macro the user recorded on the keyboard.
  kSingle,
};

// Whether a record read back is the keyboard's copy (prepared with 0xBB first and stored in
// sMacroKeyInfo): always in a full read-back, and for a single record only in a layer kept
// in the keyboard; otherwise it is read unprepared into MacroKeyInfo.
constexpr bool ReadsKeyboardCopy(KeyReadMode mode, bool keptInKeyboard) {
  return mode == KeyReadMode::kFull || keptInKeyboard;
}

// Uploads `record` as the key's record in the layer (the layer's sMacroKeyInfo[key]). A
// rejected chunk is not retried; the result is that of the last chunk. False without sending
// anything for indexes out of range or a record claiming more than 500 events, and as soon
// as an abort is requested.
bool UploadKeyRecord(DeviceLink& link, const KeyRecord& record, int profile, int layer, int key);

// Reads one record back into `record`, first preparing it with 0xBB when `prepared`; on any
// failure `record` is unchanged.
bool ReadKeyRecordBack(DeviceLink& link, int profile, int layer, int key, bool prepared,
                       KeyRecord& record);

// Reads the layer's function codes and, for shortcut and macro keys, their records (three
// attempts each, prepared) into `records`; the other keys get bare records of their code.
// Stops with false at the first record that cannot be read or when an abort is requested;
// keys before it keep what was read, the others are unchanged.
bool ReadLayerKeyRecords(DeviceLink& link, int profile, int layer, KeyRecord (&records)[kKeyCount]);

}  // namespace zuno
