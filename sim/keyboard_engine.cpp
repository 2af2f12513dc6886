/*
 * Emulates the keyboard behind the driver. Send and Query hand loader packets to the
 * EmulatedLoader and route every other packet through PacketRules, whose rows check the packet and
 * apply it to state_. The packet is then logged, and result_ and busyLeft_ are set for the status
 * query to report. Named actions change state_ under mutex_ and queue their event word only after
 * releasing it, because the event callback may call back into the engine. A reset command or a
 * finished firmware update puts the state back to Defaults, and observers read copies or text
 * built under the lock.
 */
#include "sim/keyboard_engine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <utility>

#include "core/lcd_image.h"

namespace zuno::sim {
namespace {

// Offsets inside the general-settings payload.
constexpr std::size_t kSetLogo = 2;
constexpr std::size_t kSetLcd = 3;
constexpr std::size_t kSetKey = 4;
constexpr std::size_t kSetRow1Speed = 7;
constexpr std::size_t kSetRow2Speed = 9;
// Byte 11 holds enable bits, which State prints in order as left Windows, right Windows, context,
// Caps Lock and Tab key.
constexpr std::size_t kSetEnableBits = 11;
constexpr std::size_t kSetOnScreenMenu = 13;
// The settings checksum is the 16-bit sum of bytes 0..13, stored little-endian at 14..15.
constexpr std::size_t kSetChecksum = 14;
constexpr std::uint8_t kWindowsKeyBits = 0x03;  // left and right Windows key

// LCD image: two row records of 52 bytes, each a row number and three (tag, 16 characters).
constexpr std::size_t kLcdRowRecord = 52;
// Each slot is one tag byte followed by 16 text bytes, so a row record is 1 + 3 × 17 = 52 bytes.
constexpr std::size_t kLcdSlotSize = 17;
constexpr std::size_t kLcdTextSize = 16;
constexpr std::uint8_t kLcdTagEmpty = 255;
// LCD part 1 fills the first 64 bytes of the pending image, and part 2 continues from offset 64.
constexpr std::size_t kLcdFrame1Bytes = 64;
constexpr std::uint8_t kLcdFrameCommand = 0x03;

constexpr int kMaxLightLevel = 5;
// Only function codes 13..17 are taken by MediaKey.
constexpr int kFirstMediaCode = 13;
constexpr int kLastMediaCode = 17;
// Written at image byte 5 of a recorded macro; StoreImage copies it into the key table.
constexpr std::uint8_t kMacroFunctionCode = 32;

// Little-endian: the bytes {0x34, 0x12} read as 0x1234.
unsigned GetU16(const std::uint8_t* at) { return at[0] | static_cast<unsigned>(at[1]) << 8; }

void PutU16(std::uint8_t* at, unsigned value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

// The keyboard's own sum; deliberately not the host's, so a fault there cannot hide here.
std::uint16_t Sum16(const std::uint8_t* bytes, std::size_t count) {
  // The sum is kept as unsigned and truncated to 16 bits, so carries past 0xFFFF are dropped: a
  // total of 0x10003 gives 0x0003.
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint16_t>(sum);
}

// The checksum covers every byte before checksumOffset and is read little-endian from that offset.
bool SumMatches(const std::uint8_t* bytes, std::size_t checksumOffset) {
  return Sum16(bytes, checksumOffset) == GetU16(bytes + checksumOffset);
}

// Builds the 8-byte record of a key that has no stored image. It holds the length byte, a zero,
// the profile (selector / kLayerCount), the layer (selector % kLayerCount), the key, the function
// code, and a checksum over the first six bytes.
std::vector<std::uint8_t> ShortImage(int selector, int key, std::uint8_t code) {
  std::vector<std::uint8_t> image{static_cast<std::uint8_t>(kShortImageLength),
                                  0,
                                  static_cast<std::uint8_t>(selector / kLayerCount),
                                  static_cast<std::uint8_t>(selector % kLayerCount),
                                  static_cast<std::uint8_t>(key),
                                  code,
                                  0,
                                  0};
  PutU16(&image[6], Sum16(image.data(), 6));
  return image;
}

std::string SelectorKey(std::uint8_t selector, std::uint8_t key) {
  return " (selector " + std::to_string(selector) + ", key " + std::to_string(key) + ")";
}

// An LCD frame carries its part number (1 or 2) in byte 0, then the packet header and the LCD
// command. Send tries this form only after the command and chunk forms.
bool IsLcdFrame(const std::uint8_t* p, std::size_t length) {
  return length >= 4 && (p[0] == 1 || p[0] == 2) && p[1] == kPacketHeader &&
         p[2] == kLcdFrameCommand;
}

// Image names travel padded with spaces to 16 characters.
std::string ImageName(const std::uint8_t* at) {
  // Trailing spaces and NULs are trimmed, then each remaining byte is mapped through ShownLcdChar.
  std::string name(at, at + 16);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  for (char& c : name) c = ShownLcdChar(static_cast<std::uint8_t>(c));
  return name;
}

}  // namespace

// Every key table gets the default function codes and every key image stays empty, so ImageLocked
// falls back to a short image until a chunked image is stored.
KeyboardState KeyboardState::Defaults() {
  KeyboardState s{};
  // A fresh keyboard carries the host's default general settings.
  s.settings = {0x10, 0, 3, 3, 0, 50, 50, 200, 0, 200, 0, 0x1F, 0, 0, 0, 0};
  // The checksum is computed rather than written as a literal, so the defaults pass SumMatches
  // when the host reads them back.
  PutU16(&s.settings[kSetChecksum], Sum16(s.settings.data(), kSetChecksum));
  for (int selector = 0; selector < kSelectorCount; ++selector)
    for (int key = 0; key < kKeyCount; ++key) s.keyTables[selector][key] = DefaultFunctionCode(key);
  // One entry per selector and key, indexed selector * kKeyCount + key; an empty vector means no
  // stored image.
  s.keyImages.resize(kSelectorCount * kKeyCount);
  // Both rows empty: blank until the host sends text.
  s.lcdImage.fill(' ');
  // Each row record starts with its row number, and all three slot tags are set to 255 so no slot
  // shows.
  for (std::size_t row = 0; row < 2; ++row) {
    std::uint8_t* record = &s.lcdImage[row * kLcdRowRecord];
    record[0] = static_cast<std::uint8_t>(row);
    for (std::size_t slot = 0; slot < 3; ++slot) record[1 + slot * kLcdSlotSize] = kLcdTagEmpty;
  }
  // Mode 2 is the only mode in which LcdRows shows the host's text.
  s.hostMode = 2;
  return s;
}

KeyboardEngine::KeyboardEngine(Clock& clock)
    : clock_(clock), state_(KeyboardState::Defaults()), startMs_(clock.NowMs()) {
  // pendingLcd_ starts as the shown image, so a part 2 that arrives without a part 1 completes
  // over the current text.
  pendingLcd_ = state_.lcdImage;
}

// ---- packet rules ----

// One row per command and per query the keyboard takes, with what every such packet is
// checked for before the row's own checks and action. The checks run in the order of the
// fields; a packet is refused for the first that fails.
struct KeyboardEngine::PacketRules {
  struct Command {
    std::uint8_t command;
    const char* name;  // as the log names it
    // The length of the whole packet, header included, as HandleCommand compares it.
    std::size_t length;
    // Whether A and B carry arguments; else both must be zero (checked before the length).
    bool takesArguments;
    // The payload's own length byte, followed by a zero; 0 where the payload has none.
    std::uint8_t payloadLength;
    // Where in the payload its checksum (the bytes before it) sits; 0 where it has none.
    std::size_t checksumAt;
    // A preparation for a query: it holds until the next accepted command.
    bool prepares;
    // The command's own checks and what it changes; empty when accepted, else why not.
    std::string (*take)(KeyboardEngine& k, const std::uint8_t* packet);
  };
  struct Query {
    std::uint8_t query;
    const char* name;  // as the log names it
    // The buffer's length; 0 where it depends on the answer, and `answer` checks it.
    std::size_t length;
    // Arguments A (below `selectors`) and B (below `keys`); 0 selectors: takes none, and
    // both must be zero (checked before the length).
    std::uint8_t selectors, keys;
    // The refusal returned when A or B is out of range.
    const char* argumentsOutOfRange;
    // The preparation the query needs, with the same arguments; 0: none.
    std::uint8_t preparedBy;
    // Fills the zeroed buffer `r`; empty when answered, else why not.
    std::string (*answer)(KeyboardEngine& k, std::uint8_t a, std::uint8_t b, std::size_t length,
                          std::uint8_t* r);
  };

  // Linear search over a static table; returns nullptr for a code that has no row.
  static const Command* FindCommand(std::uint8_t command);
  static const Query* FindQuery(std::uint8_t query);
  static std::string DescribeSend(const std::uint8_t* p, std::size_t length);
  static std::string DescribeQuery(const std::uint8_t* p, std::size_t length);
};

namespace {

std::string LengthRefusal(std::size_t length, std::size_t wanted) {
  return "length " + std::to_string(length) + ", expected " + std::to_string(wanted);
}

// The preparations take a zero payload byte; those of one layer's data take its selector
// in A and, for a key record, the key in B.
std::string PreparationRefusal(const std::uint8_t* p) {
  return p[4] != 0 ? "payload not zero" : "";
}

// keys bounds B: kKeyCount for a key-record preparation and 1 for a key-table preparation, so in
// the second case B must be 0.
std::string LayerPreparationRefusal(const std::uint8_t* p, std::uint8_t keys,
                                    const char* keyRefusal) {
  if (p[4] != 0) return "payload not zero";
  if (p[2] >= kSelectorCount) return "selector out of range";
  if (p[3] >= keys) return keyRefusal;
  return "";
}

}  // namespace

const KeyboardEngine::PacketRules::Command* KeyboardEngine::PacketRules::FindCommand(
    std::uint8_t command) {
  // Columns are command, log name, packet length, takes arguments, payload length byte, checksum
  // offset, prepares, and action.
  static const Command kCommands[] = {
      {kCmdGeneralSettings, "general settings", kGeneralSettingsLength, false, 0x10, kSetChecksum,
       false,
       [](KeyboardEngine& k, const std::uint8_t* p) -> std::string {
         // The generic checks have already passed, so the payload is copied whole, checksum
         // included.
         std::copy(p + 4, p + 4 + kSettingsPayloadSize, k.state_.settings.begin());
         return "";
       }},
      {kCmdSelection, "selection", kSelectionLength, false, 0x0D, 0, false,
       [](KeyboardEngine& k, const std::uint8_t* p) -> std::string {
         const std::uint8_t* payload = p + 4;
         if (payload[2] >= kProfileCount) return "profile out of range";
         // The payload names the current profile at byte 2, then one (profile, layer) pair per
         // profile. The pairs must list the profiles in order 0, 1, 2... and each layer must be
         // below kLayerCount.
         for (int i = 0; i < kProfileCount; ++i)
           if (payload[3 + 2 * i] != i || payload[4 + 2 * i] >= kLayerCount)
             return "bad layer pair";
         // Nothing changes until every pair has passed, so a refused selection leaves the current
         // selection untouched.
         k.state_.currentProfile = payload[2];
         for (int i = 0; i < kProfileCount; ++i) k.state_.currentLayers[i] = payload[4 + 2 * i];
         return "";
       }},
      {kCmdEscSwitch, "Esc switch", kShortCommandLength, false, 0, 0, false,
       [](KeyboardEngine& k, const std::uint8_t* p) -> std::string {
         // The flag is 0 or 1; any other value is refused before anything changes.
         if (p[4] > 1) return "flag out of range";
         k.state_.escSwitch = p[4];
         return "";
       }},
      {kCmdReset, "keyboard reset", kShortCommandLength, false, 0, 0, false,
       [](KeyboardEngine& k, const std::uint8_t* p) -> std::string {
         // Only payload byte 0x06 is accepted.
         if (p[4] != 0x06) return "bad reset byte";
         k.state_ = KeyboardState::Defaults();
         // Besides the state, the pending LCD image and any half-assembled key image are dropped,
         // as after a finished firmware update.
         k.pendingLcd_ = k.state_.lcdImage;
         k.assembly_.reset();
         return "";
       }},
      {kCmdAccessCode, "access code", kAccessCodeLength, false, 0x14, 18, false,
       [](KeyboardEngine& k, const std::uint8_t* p) -> std::string {
         // The 16 code bytes follow the 2-byte length header at payload offset 2, and the checksum
         // at payload offset 18 covers them.
         std::copy(p + 6, p + 22, k.state_.accessCode.begin());
         return "";
       }},
      {kCmdStorageTypes, "storage types", kStorageTypesLength, false, 0x18, 22, false,
       [](KeyboardEngine& k, const std::uint8_t* p) -> std::string {
         // Storage types sit at payload offset 18, one per layer, each 0 or 1, and the checksum
         // follows at 22.
         const std::uint8_t* types = p + 4 + 18;
         for (int l = 0; l < kLayerCount; ++l)
           if (types[l] > 1) return "storage type out of range";
         std::copy(types, types + kLayerCount, k.state_.storageTypes.begin());
         return "";
       }},
      {kCmdPrepareSettings, "prepare settings/selection read", kShortCommandLength, false, 0, 0,
       true, [](KeyboardEngine&, const std::uint8_t* p) { return PreparationRefusal(p); }},
      {kCmdPrepareKeyRecord, "prepare key record read", kShortCommandLength, true, 0, 0, true,
       [](KeyboardEngine&, const std::uint8_t* p) {
         return LayerPreparationRefusal(p, kKeyCount, "key out of range");
       }},
      {kCmdPrepareKeyTable, "prepare key table read", kShortCommandLength, true, 0, 0, true,
       [](KeyboardEngine&, const std::uint8_t* p) {
         return LayerPreparationRefusal(p, 1, "key argument not zero");
       }},
      {kCmdPrepareAccessCode, "prepare access code read", kShortCommandLength, false, 0, 0, true,
       [](KeyboardEngine&, const std::uint8_t* p) { return PreparationRefusal(p); }},
      {kCmdPrepareStorageTypes, "prepare storage types read", kShortCommandLength, false, 0, 0,
       true, [](KeyboardEngine&, const std::uint8_t* p) { return PreparationRefusal(p); }},
  };
  for (const Command& rule : kCommands)
    if (rule.command == command) return &rule;
  return nullptr;
}

const KeyboardEngine::PacketRules::Query* KeyboardEngine::PacketRules::FindQuery(
    std::uint8_t query) {
  // Columns are query, log name, buffer length, selector and key bounds, out-of-range refusal,
  // needed preparation, and answer.
  static const Query kQueries[] = {
      {kQueryStatus, "status", kStatusLength, 0, 0, nullptr, 0,
       [](KeyboardEngine& k, std::uint8_t, std::uint8_t, std::size_t,
          std::uint8_t* r) -> std::string {
         // Each cycle answers busy busyLeft_ times, then gives result_ once and rearms. With
         // busyCount_ 2, an accepted send polls busy, busy, ready, and further polls repeat busy,
         // busy, ready.
         if (k.busyLeft_ > 0) {
           --k.busyLeft_;
           r[0] = kStatusBusy;
         } else {
           r[0] = k.result_;
           k.result_ = kStatusReady;
           k.busyLeft_ = k.busyCount_;
         }
         return "";
       }},
      {kQueryGeneralSettings, "general settings", kGeneralSettingsLength, 0, 0, nullptr,
       kCmdPrepareSettings,
       [](KeyboardEngine& k, std::uint8_t, std::uint8_t, std::size_t,
          std::uint8_t* r) -> std::string {
         std::copy(k.state_.settings.begin(), k.state_.settings.end(), r);
         return "";
       }},
      {kQuerySelection, "selection", kSelectionLength, 0, 0, nullptr, kCmdPrepareSettings,
       [](KeyboardEngine& k, std::uint8_t, std::uint8_t, std::size_t,
          std::uint8_t* r) -> std::string {
         // Answered in the same layout the selection command takes, starting with length byte
         // 0x0D.
         r[0] = 0x0D;
         r[2] = k.state_.currentProfile;
         for (int i = 0; i < kProfileCount; ++i) {
           r[3 + 2 * i] = static_cast<std::uint8_t>(i);
           r[4 + 2 * i] = k.state_.currentLayers[i];
         }
         return "";
       }},
      {kQueryEscSwitch, "Esc switch", kShortCommandLength, 0, 0, nullptr, 0,
       [](KeyboardEngine& k, std::uint8_t, std::uint8_t, std::size_t,
          std::uint8_t* r) -> std::string {
         r[0] = k.state_.escSwitch;
         return "";
       }},
      {kQueryFirmwareVersion, "firmware version", kFirmwareVersionLength, 0, 0, nullptr, 0,
       [](KeyboardEngine& k, std::uint8_t, std::uint8_t, std::size_t,
          std::uint8_t* r) -> std::string {
         // The version goes little-endian into the first two bytes.
         PutU16(r, k.firmwareVersion_);
         return "";
       }},
      {kQueryAccessCode, "access code", kAccessCodeLength, 0, 0, nullptr, kCmdPrepareAccessCode,
       [](KeyboardEngine& k, std::uint8_t, std::uint8_t, std::size_t,
          std::uint8_t* r) -> std::string {
         // Rebuilds the command's framing: length byte 0x14, the code at 2..17, and a checksum
         // over the first 18 bytes at 18.
         r[0] = 0x14;
         std::copy(k.state_.accessCode.begin(), k.state_.accessCode.end(), r + 2);
         PutU16(r + 18, Sum16(r, 18));
         return "";
       }},
      {kQueryStorageTypes, "storage types", kStorageTypesLength, 0, 0, nullptr,
       kCmdPrepareStorageTypes,
       [](KeyboardEngine& k, std::uint8_t, std::uint8_t, std::size_t,
          std::uint8_t* r) -> std::string {
         // Same framing as the command: length byte 0x18, the types at 18, and a checksum over
         // bytes 0..21 at 22.
         r[0] = 0x18;
         std::copy(k.state_.storageTypes.begin(), k.state_.storageTypes.end(), r + 18);
         PutU16(r + 22, Sum16(r, 22));
         return "";
       }},
      {kQueryKeyTable, "key table", kKeyTableLength, kSelectorCount, 1, "selector out of range",
       kCmdPrepareKeyTable,
       [](KeyboardEngine& k, std::uint8_t a, std::uint8_t, std::size_t,
          std::uint8_t* r) -> std::string {
         // Answer has already checked that A is below kSelectorCount and B is zero.
         std::copy(k.state_.keyTables[a].begin(), k.state_.keyTables[a].end(), r);
         return "";
       }},
      // Key records need no preparation: the host reads a key just recorded on the keyboard
      // without one when the layer is kept on the PC.
      {kQueryKeyRecordLength, "key record length", kKeyRecordLengthLength, kSelectorCount,
       kKeyCount, "selector or key out of range", 0,
       [](KeyboardEngine& k, std::uint8_t a, std::uint8_t b, std::size_t,
          std::uint8_t* r) -> std::string {
         // Reports the image's byte count, either the stored image or the 8-byte short image.
         PutU16(r, static_cast<unsigned>(k.ImageLocked(a, b).size()));
         return "";
       }},
      {kQueryKeyRecord, "key record", 0, kSelectorCount, kKeyCount, "selector or key out of range",
       0,
       [](KeyboardEngine& k, std::uint8_t a, std::uint8_t b, std::size_t length,
          std::uint8_t* r) -> std::string {
         // The buffer must hold the image plus 4 bytes, so the host reads the length first; an
         // 8-byte short image needs a 12-byte buffer.
         const std::vector<std::uint8_t> image = k.ImageLocked(a, b);
         if (length != image.size() + 4) return LengthRefusal(length, image.size() + 4);
         std::copy(image.begin(), image.end(), r);
         return "";
       }},
  };
  for (const Query& rule : kQueries)
    if (rule.query == query) return &rule;
  return nullptr;
}

std::string KeyboardEngine::PacketRules::DescribeSend(const std::uint8_t* p, std::size_t length) {
  if (length >= 2 && p[0] == kPacketHeader) {
    const Command* rule = FindCommand(p[1]);
    std::string name = rule ? rule->name : "unknown command";
    // Only commands that take arguments have their selector and key appended to the name.
    if (length >= 4 && rule && rule->takesArguments) name += SelectorKey(p[2], p[3]);
    return name;
  }
  // A chunk carries its chunk number in byte 0 and its selector and key in bytes 2 and 3.
  if (length >= 4 && p[1] == kChunkHeader)
    return "key-record chunk " + std::to_string(p[0]) + SelectorKey(p[2], p[3]);
  if (IsLcdFrame(p, length)) return "LCD text part " + std::to_string(p[0]);
  return "unknown frame";
}

std::string KeyboardEngine::PacketRules::DescribeQuery(const std::uint8_t* p, std::size_t length) {
  if (length < 2) return "unknown query";
  const Query* rule = FindQuery(p[1]);
  std::string name = rule ? rule->name : "unknown query";
  if (length >= 4 && rule && rule->selectors != 0)
    name += rule->keys > 1 ? SelectorKey(p[2], p[3]) : " (selector " + std::to_string(p[2]) + ")";
  return name;
}

// ---- driver side ----

bool KeyboardEngine::Send(const std::uint8_t* packet, std::size_t length) {
  ChangeNote note{*this};
  // Loader packets skip the restart check and the refusal bookkeeping below. SendToLoader logs its
  // own refusals, and the keyboard reports them through the loader status.
  if (packet != nullptr && length >= 3 && packet[0] == kPacketHeader && packet[1] == kLoaderPacketHeader)
    return SendToLoader(packet, length);
  // Any other call first completes a finished firmware update, so the keyboard has restarted even
  // if the host never asked the loader how the last block went.
  RestartIfUpdated();
  std::lock_guard lock(mutex_);
  // Returning false here means the driver call failed; a packet the keyboard merely refuses still
  // returns true and is reported through the status query.
  if (!present_ || packet == nullptr || length == 0 || length > kMaxPacketLength) return false;
  std::string refusal;
  // A header byte first marks a command; otherwise byte 1 distinguishes a key-record chunk from an
  // LCD frame.
  if (packet[0] == kPacketHeader) {
    refusal = HandleCommand(packet, length);
  } else if (length >= 4 && packet[1] == kChunkHeader) {
    refusal = HandleChunk(packet, length);
  } else if (IsLcdFrame(packet, length)) {
    refusal = HandleLcdFrame(packet, length);
  } else {
    refusal = "unknown frame";
  }
  std::string name = PacketRules::DescribeSend(packet, length);
  // An accepted packet rearms busyCount_ busy answers before the status query reports ready.
  if (refusal.empty()) {
    result_ = kStatusReady;
    busyLeft_ = busyCount_;
  } else {
    // Refused at once: the very next poll says so, without busy answers first.
    result_ = kStatusRefused;
    busyLeft_ = 0;
    name += " [refused: " + refusal + "]";
  }
  AddLog(Direction::kSend, packet, length, std::move(name));
  return true;
}

bool KeyboardEngine::Query(std::uint8_t* buffer, std::size_t length) {
  if (buffer != nullptr && length >= 2 && buffer[0] == kPacketHeader && buffer[1] == kLoaderPacketHeader)
    return QueryLoader(buffer, length);
  RestartIfUpdated();
  std::lock_guard lock(mutex_);
  // A query needs at least the header, the query code, A and B.
  if (!present_ || buffer == nullptr || length < 4 || length > kMaxPacketLength) return false;
  std::string name = PacketRules::DescribeQuery(buffer, length);
  // The answer is built in a zeroed copy, so a refused query leaves the caller's buffer as it was.
  std::vector<std::uint8_t> answer(length, 0);
  std::string refusal = Answer(buffer, length, answer.data());
  // A refused query fails the call and also sets result_, so the next status poll reports refused
  // at once.
  if (!refusal.empty()) {
    result_ = kStatusRefused;
    busyLeft_ = 0;
    AddLog(Direction::kQuery, buffer, length, name + " [not answered: " + refusal + "]");
    return false;
  }
  // The request is logged before the buffer is overwritten, then the answer is logged under the
  // same name.
  AddLog(Direction::kQuery, buffer, length, name);
  std::copy(answer.begin(), answer.end(), buffer);
  AddLog(Direction::kAnswer, buffer, length, std::move(name));
  return true;
}

bool KeyboardEngine::SendToLoader(const std::uint8_t* packet, std::size_t length) {
  bool restarted = false;
  bool holdReturn = false;
  {
    std::unique_lock lock(mutex_);
    // May block with mutex_ released while the loader is stalled, so presence and length are
    // checked only after it returns.
    loader_.WaitWhileStalled(lock);
    if (!present_ || length > kMaxPacketLength) return false;
    holdReturn = holdReturn_;
    // A loader whose last block was taken finishes before this packet is taken, so the packet
    // meets the restarted keyboard.
    restarted = FinishUpdateLocked();
    const std::string refusal = loader_.Take(packet, length);
    // Reading packet[2] is within bounds: Send routes here only when length >= 3.
    std::string name = "loader " + std::to_string(packet[2]);
    if (!refusal.empty()) name += " [refused: " + refusal + "]";
    AddLog(Direction::kSend, packet, length, std::move(name));
  }
  // holdReturn_ is read under the lock and passed on because the presence events are queued after
  // the lock is released; the event callback may call back into the engine.
  if (restarted) ReportRestart(holdReturn);
  return true;
}

void KeyboardEngine::HoldReturnAfterUpdate(bool held) {
  std::lock_guard lock(mutex_);
  holdReturn_ = held;
}

bool KeyboardEngine::QueryLoader(std::uint8_t* buffer, std::size_t length) {
  ChangeNote note{*this};
  bool restarted = false;
  bool holdReturn = false;
  {
    std::unique_lock lock(mutex_);
    loader_.WaitWhileStalled(lock);
    // The status request must be exactly kLoaderStatusLength bytes with byte 2 zero; otherwise the
    // call fails without logging anything.
    if (!present_ || length != kLoaderStatusLength || buffer[2] != 0) return false;
    holdReturn = holdReturn_;
    AddLog(Direction::kQuery, buffer, length, "loader status");
    std::fill(buffer, buffer + length, 0);
    const std::uint8_t status = loader_.AnswerStatus();
    // Only an accepted answer finishes the update here, and Finish returns nothing unless the last
    // block was taken.
    if (status == kLoaderAccepted) restarted = FinishUpdateLocked();
    buffer[0] = status;
    AddLog(Direction::kAnswer, buffer, length, "loader status");
  }
  if (restarted) ReportRestart(holdReturn);
  return true;
}

// The caller holds mutex_. Returns true when an update completed, and the caller then reports the
// restart after unlocking.
bool KeyboardEngine::FinishUpdateLocked() {
  const auto finished = loader_.Finish();
  if (!finished) return false;
  // An image that carries no version keeps the current firmware version.
  if (finished->version) firmwareVersion_ = static_cast<std::uint16_t>(*finished->version);
  // A new firmware starts with the keyboard's memory as a reset leaves it.
  state_ = KeyboardState::Defaults();
  pendingLcd_ = state_.lcdImage;
  assembly_.reset();
  return true;
}

// The keyboard restarts with its new firmware: gone, then back.
void KeyboardEngine::ReportRestart(bool holdReturn) {
  // Queues the same presence values that Unplug (2) and Plug (1) do; with holdReturn the keyboard
  // is only reported gone.
  QueueAction(kEventPresence, 2);
  if (!holdReturn) QueueAction(kEventPresence, 1);
}

// A keyboard that took the last block has restarted by the time the host calls again,
// whether or not it asked how the block went.
void KeyboardEngine::RestartIfUpdated() {
  bool holdReturn = false;
  {
    std::lock_guard lock(mutex_);
    if (!FinishUpdateLocked()) return;
    holdReturn = holdReturn_;
  }
  ReportRestart(holdReturn);
}

bool KeyboardEngine::ForceLoaderAnswers(int status, int count) {
  std::lock_guard lock(mutex_);
  return loader_.ForceAnswers(status, count);
}

bool KeyboardEngine::ForceLoaderAnswersOn(LoaderPacketName packet, int status, int count) {
  std::lock_guard lock(mutex_);
  return loader_.ForceAnswersOn(packet, status, count);
}

int KeyboardEngine::StallLoader(bool stalled) {
  int held = 0;
  {
    std::lock_guard lock(mutex_);
    held = loader_.SetStalled(stalled);
  }
  // Held calls are woken only after mutex_ is released, since each of them must take the lock back
  // on waking.
  if (!stalled) loader_.WakeHeldCalls();
  return held;
}

bool KeyboardEngine::InLoader() const {
  std::lock_guard lock(mutex_);
  return loader_.Active();
}

std::size_t KeyboardEngine::LoaderBlocks() const {
  std::lock_guard lock(mutex_);
  return loader_.BlocksTaken();
}

std::string KeyboardEngine::HandleCommand(const std::uint8_t* p, std::size_t length) {
  if (length < 5) return "too short";
  const PacketRules::Command* rule = PacketRules::FindCommand(p[1]);
  // The arguments check runs before the unknown-command check, so an unknown command with a
  // nonzero A or B is refused for its arguments.
  if (!(rule && rule->takesArguments) && (p[2] != 0 || p[3] != 0)) return "arguments not zero";
  if (!rule) return "unknown command";
  if (length != rule->length) return LengthRefusal(length, rule->length);
  const std::uint8_t* payload = p + 4;
  if (rule->payloadLength != 0 && (payload[0] != rule->payloadLength || payload[1] != 0))
    return "bad payload length byte";
  if (rule->checksumAt != 0 && !SumMatches(payload, rule->checksumAt)) return "bad checksum";
  // The action runs only after every generic check has passed, and an action refusal returns
  // before prepared_ is touched.
  if (std::string refusal = rule->take(*this, p); !refusal.empty()) return refusal;
  // A preparation holds until the next accepted command, so status polls and repeated
  // queries in between still find it.
  if (rule->prepares)
    prepared_ = Preparation{p[1], p[2], p[3]};
  else
    prepared_.reset();
  return "";
}

std::string KeyboardEngine::HandleChunk(const std::uint8_t* p, std::size_t length) {
  // The chunk number is in byte 0, the selector and key in bytes 2 and 3, and the data starts at
  // byte 4.
  const int n = p[0];
  const std::uint8_t selector = p[2], key = p[3];
  const std::uint8_t* data = p + 4;
  const std::size_t count = length - 4;
  // Any refused chunk abandons the image being assembled.
  std::optional<Assembly> current = std::exchange(assembly_, std::nullopt);
  if (selector >= kSelectorCount || key >= kKeyCount) return "selector or key out of range";
  // Chunk 1 always starts a new image, even in the middle of another. Its first two data bytes are
  // the image length, and those bytes count as part of the image.
  if (n == 1) {
    if (count < 2) return "no image length";
    const std::size_t imageLength = GetU16(data);
    if (imageLength < kShortImageLength || imageLength > kMaxImageLength)
      return "image length " + std::to_string(imageLength);
    current = Assembly{selector, key, 1, imageLength, {}};
  } else if (!current || current->selector != selector || current->key != key ||
             current->nextChunk != n) {
    return "chunk out of order";
  }
  // Every chunk carries kChunkPayload bytes except the last, which carries the rest: an image of
  // kChunkPayload + 3 bytes arrives as one full chunk and then a 3-byte chunk.
  const std::size_t wanted = std::min(kChunkPayload, current->length - current->bytes.size());
  if (count != wanted)
    return "chunk of " + std::to_string(count) + " bytes, expected " + std::to_string(wanted);
  current->bytes.insert(current->bytes.end(), data, data + count);
  ++current->nextChunk;
  // The image is not complete yet, so the assembly goes back into assembly_ to await the next
  // chunk.
  if (current->bytes.size() < current->length) {
    assembly_ = std::move(current);
    return "";
  }
  // A complete image is checked and stored; if StoreImage refuses it, the assembly is already
  // gone.
  return StoreImage(selector, key, std::move(current->bytes));
}

std::string KeyboardEngine::StoreImage(std::uint8_t selector, std::uint8_t key,
                                       std::vector<std::uint8_t> image) {
  const std::size_t length = image.size();
  // The checksum covers every byte except the last two, which hold it.
  if (!SumMatches(image.data(), length - 2)) return "bad image checksum";
  // Bytes 2..4 must name this chunk's profile, layer and key.
  if (image[2] != selector / kLayerCount || image[3] != selector % kLayerCount || image[4] != key)
    return "image names another key";
  // Anything longer than a short image is a macro record: bytes 6..7 echo the key and a zero, and
  // bytes 40..41 count the 4-byte events.
  if (length > kShortImageLength) {
    if (length < kImageHeaderLength) return "image length " + std::to_string(length);
    if (image[6] != key || image[7] != 0) return "bad key echo";
    const std::size_t events = GetU16(&image[40]);
    // With 4 events, for example, the image must be kImageHeaderLength + 16 bytes long, as
    // RecordMacro builds it.
    if (length != kImageHeaderLength + 4 * events) return "event count does not match length";
  }
  // The function code at byte 5 also becomes the key-table entry, so key-table reads agree with
  // the stored image.
  state_.keyTables[selector][key] = image[5];
  state_.keyImages[selector * kKeyCount + key] = std::move(image);
  return "";
}

std::string KeyboardEngine::HandleLcdFrame(const std::uint8_t* p, std::size_t length) {
  // Byte 3 must be zero in both parts.
  if (p[3] != 0) return "bad frame header";
  if (p[0] == 1) {
    // Part 1 only fills pendingLcd_; the display keeps its old text until part 2 arrives.
    if (length != kLcdFrame1Length) return "length " + std::to_string(length);
    std::copy(p + 4, p + length, pendingLcd_.begin());
    return "";
  }
  if (length != kLcdFrame2Length) return "length " + std::to_string(length);
  // The second part completes the image; only then does the display change, so a row never
  // shows half of an old and half of a new text.
  std::copy(p + 4, p + length, pendingLcd_.begin() + kLcdFrame1Bytes);
  state_.lcdImage = pendingLcd_;
  // The row cycles restart from this moment.
  lcdShownSinceMs_ = clock_.NowMs();
  return "";
}

// The arguments must match exactly: preparing the key table of selector 3 does not prepare
// selector 4.
bool KeyboardEngine::Prepared(std::uint8_t command, std::uint8_t a, std::uint8_t b) const {
  return prepared_ && prepared_->command == command && prepared_->a == a && prepared_->b == b;
}

// The caller holds mutex_ and has checked selector and key; the image is returned as a copy.
std::vector<std::uint8_t> KeyboardEngine::ImageLocked(int selector, int key) const {
  const std::vector<std::uint8_t>& stored = state_.keyImages[selector * kKeyCount + key];
  if (!stored.empty()) return stored;
  // A key without a stored image gets a short image built from its current key-table entry.
  return ShortImage(selector, key, state_.keyTables[selector][key]);
}

std::string KeyboardEngine::Answer(const std::uint8_t* request, std::size_t length,
                                   std::uint8_t* r) {
  if (request[0] != kPacketHeader) return "no query header";
  const std::uint8_t a = request[2], b = request[3];
  const PacketRules::Query* rule = PacketRules::FindQuery(request[1]);
  // A row with a nonzero selector bound takes arguments; an unknown query with a nonzero A or B
  // fails the arguments check first.
  const bool takesArguments = rule && rule->selectors != 0;
  if (!takesArguments && (a != 0 || b != 0)) return "arguments not zero";
  if (!rule) return "unknown query";
  // Rows with length 0 (the key record) leave the length check to their answer.
  if (rule->length != 0 && length != rule->length) return LengthRefusal(length, rule->length);
  if (takesArguments && (a >= rule->selectors || b >= rule->keys)) return rule->argumentsOutOfRange;
  // The preparation must carry the same A and B as the query, and rows with no preparedBy skip
  // this check.
  if (rule->preparedBy != 0 && !Prepared(rule->preparedBy, a, b)) return "not prepared";
  return rule->answer(*this, a, b, length, r);
}

bool KeyboardEngine::PopEvent(std::uint32_t& eventWord) { return events_.Pop(eventWord); }
std::uint64_t KeyboardEngine::QueuedTotal() const { return events_.Total(); }

std::vector<std::uint32_t> KeyboardEngine::QueuedSince(std::uint64_t total) const {
  return events_.Since(total);
}

bool KeyboardEngine::QueueEvent(std::uint32_t eventWord) {
  const bool queued = events_.Push(eventWord);
  // The activity strip records both queued and lost words, timed from the engine's start.
  activity_.Add(clock_.NowMs() - startMs_,
                (queued ? "event " : "event lost, queue full: ") + DescribeEventWord(eventWord));
  return queued;
}

int KeyboardEngine::SetEventCallback(std::function<void()> callback) {
  return events_.SetCallback(std::move(callback));
}

void KeyboardEngine::ClearEventCallback(int token) { events_.ClearCallback(token); }

// ---- configuration ----

bool KeyboardEngine::SetBusyCount(int count) {
  // Checked before locking. busyLeft_ is also reset, so the new count applies from the very next
  // poll.
  if (count < 0 || count > kMaxBusyCount) return false;
  std::lock_guard lock(mutex_);
  busyCount_ = busyLeft_ = count;
  return true;
}

bool KeyboardEngine::SetFirmwareVersion(int version) {
  if (version < kMinFirmwareVersion || version > kMaxFirmwareVersion) return false;
  // ForceFirmwareVersion takes any 16-bit value; only this entry checks the range.
  ForceFirmwareVersion(static_cast<std::uint16_t>(version));
  return true;
}

void KeyboardEngine::ForceFirmwareVersion(std::uint16_t version) {
  ChangeNote note{*this};
  std::lock_guard lock(mutex_);
  firmwareVersion_ = version;
}

bool KeyboardEngine::Present() const {
  std::lock_guard lock(mutex_);
  return present_;
}

// ---- named actions ----

void KeyboardEngine::SetSettingByte(std::size_t index, std::uint8_t value) {
  // The caller holds mutex_. Every change recomputes the checksum, so a later general-settings
  // read still matches it.
  state_.settings[index] = value;
  PutU16(&state_.settings[kSetChecksum], Sum16(state_.settings.data(), kSetChecksum));
}

bool KeyboardEngine::QueueAction(std::uint16_t type, std::uint16_t value) {
  ChangeNote note{*this};
  return QueueEvent(EventWord(type, value));
}

bool KeyboardEngine::PressKey(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= kKeyCount) return false;
  // Key events carry index + 1 in the low byte.
  return QueueAction(kEventKey, static_cast<std::uint16_t>(keyIndex + 1));
}

bool KeyboardEngine::ReleaseKey(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= kKeyCount) return false;
  // A release also sets bit 8, so releasing key 0 queues 0x0101.
  return QueueAction(kEventKey, static_cast<std::uint16_t>(0x0100 | (keyIndex + 1)));
}

bool KeyboardEngine::SwitchProfile(int profileIndex) {
  if (profileIndex < 0 || profileIndex >= kProfileCount) return false;
  {
    std::lock_guard lock(mutex_);
    // The state changes under the lock and the event is queued after it, so a callback that reads
    // the state sees the new profile.
    state_.currentProfile = static_cast<std::uint8_t>(profileIndex);
  }
  return QueueAction(kEventProfile, static_cast<std::uint16_t>(profileIndex + 1));
}

bool KeyboardEngine::SwitchLayer(int layerIndex) {
  if (layerIndex < 0 || layerIndex >= kLayerCount) return false;
  {
    std::lock_guard lock(mutex_);
    // Only the current profile's layer changes.
    state_.currentLayers[state_.currentProfile] = static_cast<std::uint8_t>(layerIndex);
  }
  return QueueAction(kEventLayer, static_cast<std::uint16_t>(layerIndex + 1));
}

bool KeyboardEngine::ChangeLight(Light light, int level) {
  if (level < 0 || level > kMaxLightLevel) return false;
  std::size_t index;
  // Only these three lights map to settings bytes; any other value is refused before anything
  // changes.
  switch (light) {
    case Light::kLogo:
      index = kSetLogo;
      break;
    case Light::kLcd:
      index = kSetLcd;
      break;
    case Light::kKey:
      index = kSetKey;
      break;
    default:
      return false;
  }
  {
    std::lock_guard lock(mutex_);
    SetSettingByte(index, static_cast<std::uint8_t>(level));
  }
  // The light goes in the high byte and the level in the low byte: light value 2 at level 5 gives
  // 0x0205.
  return QueueAction(kEventLight, static_cast<std::uint16_t>(static_cast<int>(light) << 8 | level));
}

bool KeyboardEngine::SetWindowsKeys(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    std::uint8_t bits = state_.settings[kSetEnableBits];
    // Both Windows-key bits are set or cleared together, and the other enable bits keep their
    // values.
    bits = static_cast<std::uint8_t>(enabled ? bits | kWindowsKeyBits : bits & ~kWindowsKeyBits);
    SetSettingByte(kSetEnableBits, bits);
  }
  return QueueAction(kEventWinLock, enabled ? 1 : 0);
}

void KeyboardEngine::SetOnScreenMenu(bool on) {
  std::lock_guard lock(mutex_);
  SetSettingByte(kSetOnScreenMenu, on ? 1 : 0);
}

bool KeyboardEngine::SetHostMode(int mode) {
  // Only modes 1 and 2 are taken, and LcdRows shows the host's text only in mode 2.
  if (mode != 1 && mode != 2) return false;
  {
    std::lock_guard lock(mutex_);
    state_.hostMode = static_cast<std::uint8_t>(mode);
  }
  return QueueAction(kEventHostMode, static_cast<std::uint16_t>(mode));
}

bool KeyboardEngine::RequestConfiguration() { return QueueAction(kEventConfigure, 1); }
bool KeyboardEngine::PauseMacro() { return QueueAction(kEventPause, 1); }
bool KeyboardEngine::StopMacro() { return QueueAction(kEventStop, 1); }

bool KeyboardEngine::MediaKey(int functionCode) {
  if (functionCode < kFirstMediaCode || functionCode > kLastMediaCode) return false;
  return QueueAction(kEventMedia, static_cast<std::uint16_t>(functionCode));
}

bool KeyboardEngine::RecordMacro(int profileIndex, int layerIndex, int keyIndex) {
  if (profileIndex < 0 || profileIndex >= kProfileCount || layerIndex < 0 ||
      layerIndex >= kLayerCount || keyIndex < 0 || keyIndex >= kKeyCount)
    return false;
  // "ab" typed with 100 ms between the events.
  const std::uint8_t events[][2] = {{0x04, 1}, {0x04, 2}, {0x05, 1}, {0x05, 2}};
  // Four events, two key codes each going down (1) and then up (2), as KeyRecordDump reads them.
  const std::size_t count = std::size(events);
  // The image is filled with spaces, so the set and macro names end up space-padded to 16 bytes,
  // as ImageName expects.
  std::vector<std::uint8_t> image(kImageHeaderLength + 4 * count, ' ');
  PutU16(&image[0], static_cast<unsigned>(image.size()));
  // Bytes 2 and 3 hold profile and layer, which StoreImage compares with selector / kLayerCount
  // and selector % kLayerCount.
  image[2] = static_cast<std::uint8_t>(profileIndex);
  image[3] = static_cast<std::uint8_t>(layerIndex);
  // The key goes at byte 4 and is echoed at byte 6 with byte 7 zero, as StoreImage requires of a
  // long image.
  image[4] = image[6] = static_cast<std::uint8_t>(keyIndex);
  image[5] = kMacroFunctionCode;
  image[7] = 0;
  const std::string setName = "Keyboard", macroName = "Recorded";
  std::copy(setName.begin(), setName.end(), image.begin() + 8);
  std::copy(macroName.begin(), macroName.end(), image.begin() + 24);
  // The event count goes at byte 40 and the events from byte 42, each a key code, a direction and
  // a 16-bit delay in milliseconds.
  PutU16(&image[40], static_cast<unsigned>(count));
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* event = &image[42 + 4 * i];
    event[0] = events[i][0];
    event[1] = events[i][1];
    PutU16(event + 2, 100);
  }
  // The checksum is written last, over every byte before it.
  PutU16(&image[image.size() - 2], Sum16(image.data(), image.size() - 2));
  const int selector = profileIndex * kLayerCount + layerIndex;
  {
    std::lock_guard lock(mutex_);
    // The image meets StoreImage's checks by construction: selector / kLayerCount and selector %
    // kLayerCount give back profileIndex and layerIndex, and the length matches the event count.
    StoreImage(static_cast<std::uint8_t>(selector), static_cast<std::uint8_t>(keyIndex),
               std::move(image));
  }
  // The profile goes from bit 10, the layer from bit 8, and the key in the low byte: profile 1,
  // layer 2, key 5 give 0x0605.
  return QueueAction(kEventRecorded,
                     static_cast<std::uint16_t>(profileIndex << 10 | layerIndex << 8 | keyIndex));
}

void KeyboardEngine::Unplug() {
  {
    std::lock_guard lock(mutex_);
    // Unplugging drops any preparation and half-assembled image and rearms the status cycle, so
    // the host finds no leftovers after Plug.
    present_ = false;
    prepared_.reset();
    assembly_.reset();
    result_ = kStatusReady;
    busyLeft_ = busyCount_;
  }
  QueueAction(kEventPresence, 2);
}

void KeyboardEngine::Plug() {
  {
    std::lock_guard lock(mutex_);
    // Only the presence flag changes, so the state kept while unplugged is still there.
    present_ = true;
  }
  QueueAction(kEventPresence, 1);
}

// ---- observation ----

KeyboardState KeyboardEngine::Snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::vector<std::uint8_t> KeyboardEngine::KeyImage(int profileIndex, int layerIndex,
                                                   int keyIndex) const {
  // Out-of-range arguments give an empty image, which KeyRecordDump reports as no such key.
  if (profileIndex < 0 || profileIndex >= kProfileCount || layerIndex < 0 ||
      layerIndex >= kLayerCount || keyIndex < 0 || keyIndex >= kKeyCount)
    return {};
  std::lock_guard lock(mutex_);
  return ImageLocked(profileIndex * kLayerCount + layerIndex, keyIndex);
}

// Each row shows its slots with content in turn, each for the row's cycle time (tenths of a
// second, from the general settings), counted from when the image arrived. A slot has
// content when its tag equals its position; 255 and 0xAA leave it out. While the keyboard
// is not in host mode it shows none of the host's text, and the rows read blank.
std::array<std::string, 2> KeyboardEngine::LcdRows() const {
  std::lock_guard lock(mutex_);
  return LcdRowsLocked();
}

std::array<std::string, 2> KeyboardEngine::LcdRowsLocked() const {
  if (state_.hostMode != 2) return {std::string(kLcdTextSize, ' '), std::string(kLcdTextSize, ' ')};
  // Row cycle times come from settings bytes 7..8 and 9..10, and the elapsed time counts from the
  // last completed LCD image.
  return ShownLcdRows(state_.lcdImage.data(), GetU16(&state_.settings[kSetRow1Speed]),
                      GetU16(&state_.settings[kSetRow2Speed]), clock_.NowMs() - lcdShownSinceMs_);
}

std::optional<std::uint64_t> KeyboardEngine::MsUntilLcdChange() const {
  std::lock_guard lock(mutex_);
  // Outside host mode 2 the rows stay blank, so no change is ever due.
  if (state_.hostMode != 2) return std::nullopt;
  return MsUntilLcdRowsChange(state_.lcdImage.data(), GetU16(&state_.settings[kSetRow1Speed]),
                              GetU16(&state_.settings[kSetRow2Speed]),
                              clock_.NowMs() - lcdShownSinceMs_);
}

Indicators KeyboardEngine::ShownIndicators() const {
  std::lock_guard lock(mutex_);
  const auto& s = state_.settings;
  // The fifth field is true only when both Windows-key enable bits are clear.
  return Indicators{LcdRowsLocked(),
                    state_.currentProfile,
                    state_.currentLayers[state_.currentProfile],
                    {s[kSetLogo], s[kSetLcd], s[kSetKey]},
                    (s[kSetEnableBits] & kWindowsKeyBits) == 0,
                    present_,
                    firmwareVersion_,
                    loader_.Active(),
                    loader_.BlocksTaken(),
                    loader_.BlockCount()};
}

void KeyboardEngine::SetChangeWatcher(std::function<void()> watcher) {
  std::lock_guard lock(watcherMutex_);
  watcher_ = std::move(watcher);
}

void KeyboardEngine::NotifyChanged() const {
  // The watcher is copied under its own lock and called outside it, so it may call back into the
  // engine or replace itself.
  std::function<void()> watcher;
  {
    std::lock_guard lock(watcherMutex_);
    watcher = watcher_;
  }
  if (watcher) watcher();
}

std::string KeyboardEngine::State() const {
  std::lock_guard lock(mutex_);
  const auto& s = state_.settings;
  const int bits = s[kSetEnableBits];
  char text[1024];
  std::snprintf(text, sizeof text,
                "present=%d firmware=%u busy=%d hostmode=%d queued=%zu\n"
                "LogoBrightness=%d LCDBrightness=%d KeyBrightness=%d KeyLightSaving=%d "
                "KeyLightTimeout=%d\n"
                "Row1Speed=%u Row2Speed=%u WindowsKey=%d OnScreenMenu=%d\n"
                "LeftWinKey=%d RightWinKey=%d ContextKey=%d CapsLockKey=%d TabKey=%d\n"
                "CurrentProfile=%d CurrentLayer=%d,%d,%d,%d,%d\n"
                "SwitchEscFlag=%d\n"
                "HDDKeyboard=%d,%d,%d,%d\n",
                present_ ? 1 : 0, firmwareVersion_, busyCount_, state_.hostMode, events_.Waiting(),
                s[kSetLogo], s[kSetLcd], s[kSetKey], s[5], s[6], GetU16(&s[kSetRow1Speed]),
                GetU16(&s[kSetRow2Speed]), s[12], s[13], bits & 1, bits >> 1 & 1, bits >> 2 & 1,
                bits >> 3 & 1, bits >> 4 & 1, state_.currentProfile, state_.currentLayers[0],
                state_.currentLayers[1], state_.currentLayers[2], state_.currentLayers[3],
                state_.currentLayers[4], state_.escSwitch, state_.storageTypes[0],
                state_.storageTypes[1], state_.storageTypes[2], state_.storageTypes[3]);
  return std::string(text) + "settings " + HexBytes(s.data(), s.size()) + "\naccess code " +
         HexBytes(state_.accessCode.data(), state_.accessCode.size()) + "\n";
}

std::string KeyboardEngine::KeyRecordDump(int profileIndex, int layerIndex, int keyIndex) const {
  const std::vector<std::uint8_t> image = KeyImage(profileIndex, layerIndex, keyIndex);
  if (image.empty()) return "no such key\n";
  char line[160];
  std::snprintf(line, sizeof line,
                "profile %d layer %d key %d (%s): function %d, image %zu bytes\n", profileIndex + 1,
                layerIndex + 1, keyIndex + 1, KeyServiceName(keyIndex).c_str(), image[5],
                image.size());
  std::string text = line;
  // Only long images carry names and events; a short image prints just its header line and its
  // bytes.
  if (image.size() > kShortImageLength) {
    const unsigned count = GetU16(&image[40]);
    text += "set \"" + ImageName(&image[8]) + "\" macro \"" + ImageName(&image[24]) + "\" events " +
            std::to_string(count) + "\n";
    for (unsigned i = 0; i < count; ++i) {
      const std::uint8_t* event = &image[42 + 4 * i];
      // Direction 1 prints as down, 2 as up, and any other value as "?".
      std::snprintf(line, sizeof line, "  %u: key 0x%02X %s, %u ms\n", i, event[0],
                    event[1] == 1   ? "down"
                    : event[1] == 2 ? "up"
                                    : "?",
                    GetU16(event + 2));
      text += line;
    }
  }
  return text + "image " + HexBytes(image.data(), image.size()) + "\n";
}

void KeyboardEngine::AddLog(Direction direction, const std::uint8_t* bytes, std::size_t length,
                            std::string name) {
  // The strip shows a question once: its answer carries the same name.
  if (direction != Direction::kAnswer)
    activity_.Add(clock_.NowMs() - startMs_,
                  (direction == Direction::kSend ? "sent " : "asked ") + name);
  // The full log keeps answers too and is timed by the absolute clock, while the activity strip
  // counts from the engine's start.
  log_.Add(clock_.NowMs(), direction, bytes, length, std::move(name));
}

std::vector<LogEntry> KeyboardEngine::Log() const {
  std::lock_guard lock(mutex_);
  return log_.Entries();
}

std::vector<ActivityLine> KeyboardEngine::RecentActivity(std::size_t count) const {
  return activity_.Newest(count);
}

std::string KeyboardEngine::FormatLog() const { return sim::FormatLog(Log()); }

// ---- key names ----

std::string KeyServiceName(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= kKeyCount) return "";
  // Keys 0..17 are Row1 M0..M17 and 18..35 are Row2 M0..M17; the rest count down from the last
  // key, so key 36 is M-5 when kKeyCount is 41.
  if (keyIndex < 18) return "Row1 - M" + std::to_string(keyIndex);
  if (keyIndex < 36) return "Row2 - M" + std::to_string(keyIndex - 18);
  return "M-" + std::to_string(kKeyCount - keyIndex);
}

std::optional<int> ParseKeyIndex(const std::string& text) {
  // All-digit text is a 1-based key number, so "07" gives index 6. Other text is compared with
  // KeyServiceName ignoring case and spaces, so "row1-m3" gives 3.
  if (!text.empty() &&
      std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    // Capping the text at two digits keeps stoi within range.
    if (text.size() > 2) return std::nullopt;
    const int number = std::stoi(text);
    if (number < 1 || number > kKeyCount) return std::nullopt;
    return number - 1;
  }
  std::string wanted;
  for (char c : text) wanted += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int key = 0; key < kKeyCount; ++key) {
    std::string name;
    for (char c : KeyServiceName(key))
      if (c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == wanted) return key;
  }
  return std::nullopt;
}

}  // namespace zuno::sim
