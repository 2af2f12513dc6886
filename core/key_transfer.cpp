/*
 * Moves key records between host and keyboard: one record up, one record back, or a whole layer
 * back. An upload cuts the record image into fixed-size chunks numbered from 1 and waits for the
 * keyboard after each one. A read-back can prepare the key first, then asks for the image length,
 * fetches that many bytes and parses them. The layer read takes the layer's function codes first
 * and reads records only for shortcut and macro keys, with retries. Each entry point holds the
 * link's command lock for its whole dialogue.
 */
#include "core/key_transfer.h"

#include <cstring>
#include <optional>
#include <vector>

#include "core/device_packets.h"
#include "core/key_codes.h"
#include "core/key_record_image.h"

namespace zuno {
namespace {

bool InRange(int profile, int layer, int key) {
  return profile >= 0 && profile < kProfileCount && layer >= 0 && layer < kLayerCount && key >= 0 &&
         key < kKeyCount;
}

// The image length the keyboard announces, or nothing when it cannot be a record image.
std::optional<std::size_t> QueryImageLength(DeviceLink& link, std::uint8_t selector,
                                            std::uint8_t key) {
  Packet answer = BuildQuery(kQueryKeyRecordLength, kKeyRecordLengthLength, selector, key);
  if (!link.QueryCommand(answer)) return std::nullopt;
  // The length is 16-bit little-endian: answer bytes 0x10, 0x02 give 0x0210, which is 528.
  const std::size_t length = answer[0] | answer[1] << 8;
  // A length outside [short length, limit) is taken as no image, so the record fetch is never
  // attempted.
  if (length < kKeyImageShortLength || length >= kKeyImageLengthLimit) return std::nullopt;
  return length;
}

}  // namespace

bool UploadKeyRecord(DeviceLink& link, const KeyRecord& record, int profile, int layer, int key) {
  if (!InRange(profile, layer, key)) return false;
  const std::optional<std::vector<std::uint8_t>> image =
      BuildKeyRecordImage(record, profile, layer);
  if (!image) return false;

  const std::uint8_t selector = LayerSelector(profile, layer);
  const std::uint8_t keyByte = static_cast<std::uint8_t>(key);
  // The image splits into full chunks and a remainder. An image exactly two payloads long gives
  // full 2 and rest 0, so chunk 2 ends the record and no short chunk follows.
  const std::size_t full = image->size() / kChunkPayload;
  const std::size_t rest = image->size() % kChunkPayload;
  auto lock = link.LockCommands();
  bool result = false;
  for (std::size_t n = 1; n <= full; ++n) {
    // Chunks sent after an abort would go out without waiting for the keyboard: stop instead.
    if (link.AbortRequested()) return false;
    const Packet chunk =
        BuildKeyRecordChunk(static_cast<int>(n), selector, keyByte,
                            image->data() + kChunkPayload * (n - 1), kChunkPayload);
    if (!link.SendCommand(chunk)) {
      result = false;
      continue;
    }
    // Only the chunk that ends the record gets the long storing pause. The first chunk, when it is
    // not the last, gets a short one. The others get only the ready wait.
    if (rest == 0 && n == full)
      link.AbortableSleep(kDelayAfterRecordStored);
    else if (n == 1)
      link.AbortableSleep(kDelayAfterFirstChunk);
    // Each chunk that is sent overwrites result, so an earlier failed chunk is forgotten once a
    // later one succeeds.
    result = link.WaitReady(0);
  }
  if (rest == 0) return result;

  if (link.AbortRequested()) return false;
  const Packet last = BuildKeyRecordChunk(static_cast<int>(full + 1), selector, keyByte,
                                          image->data() + kChunkPayload * full, rest);
  if (!link.SendCommand(last)) return false;
  link.AbortableSleep(kDelayAfterRecordStored);
  return link.WaitReady(0);
}

bool ReadKeyRecordBack(DeviceLink& link, int profile, int layer, int key, bool prepared,
                       KeyRecord& record) {
  if (!InRange(profile, layer, key)) return false;
  const std::uint8_t selector = LayerSelector(profile, layer);
  const std::uint8_t keyByte = static_cast<std::uint8_t>(key);
  auto lock = link.LockCommands();

  if (prepared) {
    const Packet prepare = BuildShortCommand(kCmdPrepareKeyRecord, selector, keyByte);
    if (!link.SendAcknowledged(prepare, kDelayPrepareKey) || link.AbortRequested()) return false;
  }
  const std::optional<std::size_t> length = QueryImageLength(link, selector, keyByte);
  if (!length) return false;
  // The query asks for four bytes more than the announced length, but only the first length bytes
  // are parsed.
  Packet answer = BuildQuery(kQueryKeyRecord, *length + 4, selector, keyByte);
  if (!link.QueryCommand(answer)) return false;

  return ParseKeyRecordImage(answer.data(), *length, profile, layer, key, record);
}

bool ReadLayerKeyRecords(DeviceLink& link, int profile, int layer, KeyRecord (&records)[kKeyCount]) {
  if (!InRange(profile, layer, 0)) return false;
  auto lock = link.LockCommands();
  std::uint8_t codes[kKeyCount];
  if (!link.ReadKeyTable(profile, layer, codes)) return false;

  for (int key = 0; key < kKeyCount; ++key) {
    if (link.AbortRequested()) return false;
    const std::uint8_t code = codes[key];
    // Keys other than shortcut and macro are read as no record. A zeroed record holding the key's
    // index and code stands for each of them.
    if (code != kFunctionShortcut && code != kFunctionMacro) {
      std::memset(&records[key], 0, sizeof records[key]);
      records[key].keyIndex = static_cast<std::uint8_t>(key);
      records[key].functionCode = code;
      continue;
    }
    bool read = false;
    for (int attempt = 0; attempt < kKeyReadAttempts && !read; ++attempt) {
      if (attempt > 0) {
        link.AbortableSleep(kDelayKeyRetry);
        if (link.AbortRequested()) return false;
      }
      read = ReadKeyRecordBack(link, profile, layer, key, true, records[key]);
    }
    if (!read) return false;
  }
  return true;
}

}  // namespace zuno
