/*
 * Builds the byte packets of the keyboard protocol and checks and unpacks the keyboard's answers.
 * Most packets start from Header: a zero-filled buffer whose bytes 0..3 carry the header byte, the
 * command and two arguments, with the payload from byte 4. The LCD frames and key-record chunks
 * come from Prefixed instead. Answers mirror the payload layout but start at byte 0, so a field at
 * payload offset k is read at answer offset k. The Parse functions check length and checksum
 * before the Apply functions copy values into the model.
 */
#include "core/device_packets.h"

#include <cstring>

namespace zuno {
namespace {

// Keeps the low eight bits, so 300 becomes 0x2C and -1 becomes 0xFF.
std::uint8_t Low(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Little-endian: 300 is written as 0x2C, 0x01.
void PutU16(std::uint8_t* at, unsigned value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

unsigned GetU16(const std::uint8_t* at) { return at[0] | static_cast<unsigned>(at[1]) << 8; }

// Bytes not set here or by the caller stay zero; the length must be at least 4 for the header
// writes, which BuildQuery ensures for queries.
Packet Header(std::uint8_t command, std::size_t length, std::uint8_t a = 0, std::uint8_t b = 0) {
  Packet packet(length, 0);
  packet[0] = kPacketHeader;
  packet[1] = command;
  packet[2] = a;
  packet[3] = b;
  return packet;
}

// Four leading bytes and then `count` bytes copied from `bytes`, in one allocation.
Packet Prefixed(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                const std::uint8_t* bytes, std::size_t count) {
  Packet packet(4 + count);
  packet[0] = b0;
  packet[1] = b1;
  packet[2] = b2;
  packet[3] = b3;
  // The copy is skipped for a count of 0, so memcpy is never handed a null source.
  if (count > 0) std::memcpy(packet.data() + 4, bytes, count);
  return packet;
}

// A checksummed payload ends with the 16-bit sum of the payload bytes before it.
void SealPayload(Packet& packet, std::size_t checksumOffset) {
  // The sum covers packet bytes 4 up to the checksum; for general settings (offset 18) that is
  // bytes 4..17, stored in bytes 18 and 19.
  PutU16(&packet[checksumOffset], Checksum16(&packet[4], checksumOffset - 4));
}

bool ChecksumMatches(const std::uint8_t* answer, std::size_t checksumOffset) {
  // Answers have no 4-byte prefix, so the sum runs from answer byte 0 to checksumOffset - 1.
  return Checksum16(answer, checksumOffset) == GetU16(answer + checksumOffset);
}

}  // namespace

// The sum is accumulated in an unsigned int and cut to 16 bits, so totals above 65535 wrap; an
// empty range gives 0.
std::uint16_t Checksum16(const std::uint8_t* bytes, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint16_t>(sum);
}

Packet BuildGeneralSettings(const GlobalSettings& s) {
  Packet packet = Header(kCmdGeneralSettings, kGeneralSettingsLength);
  std::uint8_t* p = &packet[4];
  p[0] = 0x10;
  p[2] = Low(s[Setting::LogoBrightness]);
  p[3] = Low(s[Setting::LCDBrightness]);
  p[4] = Low(s[Setting::KeyBrightness]);
  p[5] = Low(s[Setting::KeyLightSaving]);
  p[6] = Low(s[Setting::KeyLightTimeout]);
  // Each speed is masked to 16 bits and stored little-endian in payload bytes 7-8 and 9-10.
  PutU16(&p[7], static_cast<unsigned>(s[Setting::Row1Speed]) & 0xFFFF);
  PutU16(&p[9], static_cast<unsigned>(s[Setting::Row2Speed]) & 0xFFFF);
  const Setting enables[] = {Setting::LeftWinKey, Setting::RightWinKey, Setting::ContextKey,
                             Setting::CapsLockKey, Setting::TabKey};
  // Only a value of exactly 1 sets its bit: LeftWinKey 1 and CapsLockKey 1 with the rest 0 give
  // p[11] = 0x09, and a stored 2 leaves its bit clear.
  for (int bit = 0; bit < 5; ++bit)
    if (s[enables[bit]] == 1) p[11] |= static_cast<std::uint8_t>(1 << bit);
  p[12] = Low(s[Setting::WindowsKey]);
  p[13] = Low(s[Setting::OnScreenMenu]);
  SealPayload(packet, 4 + 14);
  return packet;
}

Selection SelectionOf(const ConfigModel& model) {
  Selection selection{};
  selection.profile = model.settings[Setting::CurrentProfile];
  for (int i = 0; i < kProfileCount; ++i) selection.layers[i] = model.profiles[i].currentLayer;
  return selection;
}

StorageTypes StorageTypesOf(const ConfigModel& model) {
  StorageTypes types{};
  // Only the last profile slot is read; the other slots' storage types are never sent.
  for (int l = 0; l < kLayerCount; ++l) types[l] = model.profiles[kProfileCount - 1].layers[l].hddKeyboard;
  return types;
}

Packet BuildSelection(const Selection& selection) {
  Packet packet = Header(kCmdSelection, kSelectionLength);
  std::uint8_t* p = &packet[4];
  p[0] = 0x0D;
  p[2] = Low(selection.profile);
  // Each profile takes two bytes, its index and then its current layer, so profile 2 lands in
  // payload bytes 7 and 8; this packet gets no checksum.
  for (int i = 0; i < kProfileCount; ++i) {
    p[3 + 2 * i] = static_cast<std::uint8_t>(i);
    p[4 + 2 * i] = Low(selection.layers[i]);
  }
  return packet;
}

Packet BuildEscSwitch(std::int32_t switchEscFlag) {
  Packet packet = Header(kCmdEscSwitch, kShortCommandLength);
  packet[4] = Low(switchEscFlag);
  return packet;
}

Packet BuildReset() {
  Packet packet = Header(kCmdReset, kShortCommandLength);
  packet[4] = 0x06;
  return packet;
}

Packet BuildAccessCode(const HidAccessCode& code) {
  Packet packet = Header(kCmdAccessCode, kAccessCodeLength);
  packet[4] = 0x14;
  // The code's raw bytes start at packet byte 6, which is payload offset 2, where ParseAccessCode
  // reads them back.
  std::memcpy(&packet[6], &code, sizeof code);
  SealPayload(packet, 4 + 18);
  return packet;
}

Packet BuildStorageTypes(const StorageTypes& types) {
  Packet packet = Header(kCmdStorageTypes, kStorageTypesLength);
  packet[4] = 0x18;
  // Each type is cut to its low byte and placed from packet byte 22 (payload offset 18), ahead of
  // the checksum at 26.
  for (int l = 0; l < kLayerCount; ++l) packet[4 + 18 + l] = Low(types[l]);
  SealPayload(packet, 4 + 22);
  return packet;
}

Packet BuildShortCommand(std::uint8_t command, std::uint8_t a, std::uint8_t b) {
  return Header(command, kShortCommandLength, a, b);
}

Packet BuildLcdFrame1(const std::uint8_t (&image)[kLcdImageSize]) {
  // Byte 0 numbers the frame; the first 64 image bytes follow the four lead bytes, giving 68
  // bytes.
  return Prefixed(0x01, kPacketHeader, 0x03, 0x00, image, 64);
}

Packet BuildLcdFrame2(const std::uint8_t (&image)[kLcdImageSize]) {
  // The remaining 40 image bytes, from offset 64, make the 44-byte second frame.
  return Prefixed(0x02, kPacketHeader, 0x03, 0x00, image + 64, kLcdImageSize - 64);
}

Packet BuildKeyRecordChunk(int n, std::uint8_t selector, std::uint8_t key, const std::uint8_t* bytes,
                           std::size_t count) {
  return Prefixed(static_cast<std::uint8_t>(n), kChunkHeader, selector, key, bytes, count);
}

Packet BuildQuery(std::uint8_t query, std::size_t length, std::uint8_t a, std::uint8_t b) {
  // A length below 4 is raised to 4 so that the header fits.
  return Header(query, length < 4 ? 4 : length, a, b);
}

std::optional<GeneralSettingsAnswer> ParseGeneralSettings(const std::uint8_t* r, std::size_t length) {
  // 16 bytes are needed because the checksum occupies bytes 14 and 15.
  if (length < 16 || !ChecksumMatches(r, 14)) return std::nullopt;
  GeneralSettingsAnswer a{};
  a.logoBrightness = r[2];
  a.lcdBrightness = r[3];
  a.keyBrightness = r[4];
  a.keyLightSaving = r[5];
  a.keyLightTimeout = r[6];
  a.row1Speed = static_cast<std::int32_t>(GetU16(&r[7]));
  a.row2Speed = static_cast<std::int32_t>(GetU16(&r[9]));
  a.leftWinKey = (r[11] >> 0) & 1;
  a.rightWinKey = (r[11] >> 1) & 1;
  a.contextKey = (r[11] >> 2) & 1;
  a.capsLockKey = (r[11] >> 3) & 1;
  a.tabKey = (r[11] >> 4) & 1;
  a.windowsKey = r[12];
  a.onScreenMenu = r[13];
  return a;
}

void ApplyGeneralSettings(const GeneralSettingsAnswer& a, GlobalSettings& s) {
  s[Setting::LogoBrightness] = a.logoBrightness;
  s[Setting::LCDBrightness] = a.lcdBrightness;
  s[Setting::KeyBrightness] = a.keyBrightness;
  s[Setting::KeyLightSaving] = a.keyLightSaving;
  s[Setting::KeyLightTimeout] = a.keyLightTimeout;
  s[Setting::Row1Speed] = a.row1Speed;
  s[Setting::Row2Speed] = a.row2Speed;
  s[Setting::LeftWinKey] = a.leftWinKey;
  s[Setting::RightWinKey] = a.rightWinKey;
  s[Setting::ContextKey] = a.contextKey;
  s[Setting::CapsLockKey] = a.capsLockKey;
  s[Setting::TabKey] = a.tabKey;
  s[Setting::WindowsKey] = a.windowsKey;
  s[Setting::OnScreenMenu] = a.onScreenMenu;
}

std::optional<SelectionAnswer> ParseSelection(const std::uint8_t* r, std::size_t length) {
  // Only the length is checked, since this answer carries no checksum.
  if (length < 13) return std::nullopt;
  SelectionAnswer answer{};
  answer.profile = r[2];
  // The layers are read from bytes 4, 6, 8 and on; the index bytes at 3 + 2i are skipped.
  for (int i = 0; i < kProfileCount; ++i) answer.layers[i] = r[4 + 2 * i];
  return answer;
}

void ApplySelection(const SelectionAnswer& answer, ConfigModel& model) {
  // The answer bytes are unsigned, so only the upper bound needs checking.
  if (answer.profile < kProfileCount) model.settings[Setting::CurrentProfile] = answer.profile;
  for (int i = 0; i < kProfileCount; ++i)
    if (answer.layers[i] < kLayerCount) model.profiles[i].currentLayer = answer.layers[i];
}

std::optional<HidAccessCode> ParseAccessCode(const std::uint8_t* r, std::size_t length) {
  if (length < 20 || !ChecksumMatches(r, 18)) return std::nullopt;
  HidAccessCode code;
  std::memcpy(&code, &r[2], sizeof code);
  return code;
}

std::optional<StorageTypes> ParseStorageTypes(const std::uint8_t* r, std::size_t length) {
  // The four types are at bytes 18..21 and the checksum is at 22 and 23.
  if (length < 24 || !ChecksumMatches(r, 22)) return std::nullopt;
  StorageTypes types{};
  for (int l = 0; l < kLayerCount; ++l) types[l] = r[18 + l];
  return types;
}

void ApplyStorageTypes(const StorageTypes& types, ConfigModel& model) {
  for (int p = 0; p < kProfileCount - 1; ++p)
    for (LayerRecord& layer : model.profiles[p].layers) layer.hddKeyboard = 0;
  for (int l = 0; l < kLayerCount; ++l) model.profiles[kProfileCount - 1].layers[l].hddKeyboard = types[l];
}

}  // namespace zuno
