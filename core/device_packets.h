// The command and query packets of the keyboard protocol: exact bytes out, validated
// answers in. Pure functions; DeviceLink sends them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/config_model.h"

namespace zuno {

inline constexpr std::uint8_t kPacketHeader = 0x5B;
inline constexpr std::uint8_t kChunkHeader = 0x5A;

// Send commands (byte 1 of a 0x5B packet).
inline constexpr std::uint8_t kCmdGeneralSettings = 0x00;
inline constexpr std::uint8_t kCmdSelection = 0x04;
inline constexpr std::uint8_t kCmdEscSwitch = 0x05;
inline constexpr std::uint8_t kCmdReset = 0x06;
inline constexpr std::uint8_t kCmdAccessCode = 0x08;
inline constexpr std::uint8_t kCmdStorageTypes = 0x09;
inline constexpr std::uint8_t kCmdPrepareSettings = 0xAA;  // general settings or selection
inline constexpr std::uint8_t kCmdPrepareKeyRecord = 0xBB;
inline constexpr std::uint8_t kCmdPrepareKeyTable = 0xDD;
inline constexpr std::uint8_t kCmdPrepareAccessCode = 0xEE;
inline constexpr std::uint8_t kCmdPrepareStorageTypes = 0xF0;

// Queries (byte 1 of a 0x5B query header).
inline constexpr std::uint8_t kQueryGeneralSettings = 0x00;
inline constexpr std::uint8_t kQueryStatus = 0x02;
inline constexpr std::uint8_t kQueryKeyRecordLength = 0x03;
inline constexpr std::uint8_t kQueryKeyRecord = 0x04;
inline constexpr std::uint8_t kQuerySelection = 0x05;
inline constexpr std::uint8_t kQueryEscSwitch = 0x06;
inline constexpr std::uint8_t kQueryFirmwareVersion = 0x07;
inline constexpr std::uint8_t kQueryKeyTable = 0x09;
inline constexpr std::uint8_t kQueryAccessCode = 0x0A;
inline constexpr std::uint8_t kQueryStorageTypes = 0x0B;

// Lengths passed to the driver.
inline constexpr std::size_t kGeneralSettingsLength = 20;
inline constexpr std::size_t kSelectionLength = 17;
inline constexpr std::size_t kShortCommandLength = 5;
inline constexpr std::size_t kAccessCodeLength = 24;
inline constexpr std::size_t kStorageTypesLength = 28;
inline constexpr std::size_t kStatusLength = 5;
inline constexpr std::size_t kKeyRecordLengthLength = 6;
inline constexpr std::size_t kFirmwareVersionLength = 6;
inline constexpr std::size_t kKeyTableLength = 45;
inline constexpr std::size_t kLcdImageSize = 104;
inline constexpr std::size_t kLcdFrame1Length = 68;
inline constexpr std::size_t kLcdFrame2Length = 44;
inline constexpr std::size_t kChunkPayload = 64;

// Status answers.
inline constexpr std::uint8_t kStatusReady = 1;
inline constexpr std::uint8_t kStatusBusy = 3;

// The profile-and-layer selector of the protocol: profile x 4 + layer, 0..19.
constexpr std::uint8_t LayerSelector(int profile, int layer) {
  return static_cast<std::uint8_t>(profile * kLayerCount + layer);
}

// Sum of the bytes as unsigned values, truncated to 16 bits.
std::uint16_t Checksum16(const std::uint8_t* bytes, std::size_t count);

using Packet = std::vector<std::uint8_t>;

// The current profile and each profile's current layer, as the selection packet carries them.
struct Selection {
  std::int32_t profile;
  std::int32_t layers[kProfileCount];
};
Selection SelectionOf(const ConfigModel& model);

// The storage types of profile slot 5's four layers (0 on the PC, 1 in the keyboard).
using StorageTypes = std::array<std::int32_t, kLayerCount>;
StorageTypes StorageTypesOf(const ConfigModel& model);

// Send packets, each exactly as long as passed to the driver.
Packet BuildGeneralSettings(const GlobalSettings& settings);
Packet BuildSelection(const Selection& selection);
Packet BuildEscSwitch(std::int32_t switchEscFlag);
Packet BuildReset();
Packet BuildAccessCode(const HidAccessCode& code);
Packet BuildStorageTypes(const StorageTypes& types);
Packet BuildShortCommand(std::uint8_t command, std::uint8_t a = 0, std::uint8_t b = 0);  // 0xAA, 0xBB, ...
// The two LCD text frames, which carry no 0x5B header first.
Packet BuildLcdFrame1(const std::uint8_t (&image)[kLcdImageSize]);
Packet BuildLcdFrame2(const std::uint8_t (&image)[kLcdImageSize]);
// Key-record chunk n (1-based) carrying `count` image bytes from offset 64 x (n - 1).
Packet BuildKeyRecordChunk(int n, std::uint8_t selector, std::uint8_t key, const std::uint8_t* bytes,
                           std::size_t count);
// A zero-filled query buffer of `length` bytes with the 4-byte header.
Packet BuildQuery(std::uint8_t query, std::size_t length, std::uint8_t a = 0, std::uint8_t b = 0);

// Answer parsers. Each returns nothing when the answer fails its checks; the caller's model
// is then left as it was.
struct GeneralSettingsAnswer {
  std::int32_t logoBrightness, lcdBrightness, keyBrightness, keyLightSaving, keyLightTimeout;
  std::int32_t row1Speed, row2Speed;
  std::int32_t leftWinKey, rightWinKey, contextKey, capsLockKey, tabKey;
  std::int32_t windowsKey, onScreenMenu;
};
std::optional<GeneralSettingsAnswer> ParseGeneralSettings(const std::uint8_t* answer, std::size_t length);
void ApplyGeneralSettings(const GeneralSettingsAnswer& answer, GlobalSettings& settings);

// The selection answer's bytes as they came; ApplySelection takes only the in-range values:
// a profile above 4 or a layer above 3 leaves the old value.
struct SelectionAnswer {
  std::uint8_t profile;
  std::uint8_t layers[kProfileCount];
};
std::optional<SelectionAnswer> ParseSelection(const std::uint8_t* answer, std::size_t length);
void ApplySelection(const SelectionAnswer& answer, ConfigModel& model);

std::optional<HidAccessCode> ParseAccessCode(const std::uint8_t* answer, std::size_t length);
std::optional<StorageTypes> ParseStorageTypes(const std::uint8_t* answer, std::size_t length);
// Sets slot 5's storage types and those of slots 1..4 to 0: only slot 5 can keep its keys
// in the keyboard.
void ApplyStorageTypes(const StorageTypes& types, ConfigModel& model);

}  // namespace zuno
