// Moving key records between the ConfigModel and the keyboard: the chunked upload of one
// record, the read-back of one record, and the read-back of a layer's whole key table.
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
  // Prepared with 0xBB and stored in the keyboard's copy (sMacroKeyInfo): reading back a
  // keyboard's whole configuration.
  kFull,
  // A macro the user recorded on the keyboard: prepared and stored in the keyboard's copy
  // only for a layer kept in the keyboard, otherwise stored in MacroKeyInfo without preparation.
  kSingle,
};

// Uploads sMacroKeyInfo[key] of the layer. A rejected chunk is not retried; the result is
// that of the last chunk. False without sending anything for indexes out of range or a record
// claiming more than 500 events, and as soon as an abort is requested.
bool UploadKeyRecord(DeviceLink& link, const ConfigModel& model, int profile, int layer, int key);

// Reads one record back into the model; on any failure the model is unchanged.
bool ReadKeyRecordBack(DeviceLink& link, ConfigModel& model, int profile, int layer, int key,
                       KeyReadMode mode);

// Reads the layer's function codes and, for shortcut and macro keys, their records (three
// attempts each) into sMacroKeyInfo; the other keys get bare records of their code. Stops
// with false at the first record that cannot be read or when an abort is requested; keys
// before it keep what was read.
bool ReadLayerKeyRecords(DeviceLink& link, ConfigModel& model, int profile, int layer);

}  // namespace zuno
