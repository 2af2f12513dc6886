// The keyboard as its driver shows it: answers every command and query of the protocol from
// its own state, reports status with configurable busy answers, and queues event words.
// The emulator's pipe server and the native tests put it behind the driver port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/config_model.h"
#include "core/device_packets.h"
#include "core/event_words.h"
#include "core/loader_packets.h"
#include "sim/activity_log.h"
#include "sim/emulated_loader.h"
#include "sim/event_queue.h"
#include "sim/packet_log.h"

namespace zuno::sim {

inline constexpr int kSelectorCount = kProfileCount * kLayerCount;  // 20
inline constexpr std::size_t kSettingsPayloadSize = 16;
inline constexpr std::size_t kAccessCodeSize = 16;
inline constexpr std::uint16_t kDefaultFirmwareVersion = 107;
// The range in which the host accepts the keyboard; ForceFirmwareVersion goes beyond it.
inline constexpr int kMinFirmwareVersion = 50;
inline constexpr int kMaxFirmwareVersion = 300;
// What the status poll reports after a refused packet: neither ready nor busy.
inline constexpr std::uint8_t kStatusRefused = 2;
// Key-record images: 8 bytes without events, 44 + 4 per event with; more than 500 events
// would not fit the host's record, so such images are refused.
inline constexpr std::size_t kShortImageLength = 8;
inline constexpr std::size_t kImageHeaderLength = 44;
inline constexpr std::size_t kMaxImageLength = kImageHeaderLength + 4 * kMaxKeyEvents;
// Bounds on what outsiders can make the engine hold.
inline constexpr std::size_t kMaxPacketLength = 4096;
inline constexpr int kMaxBusyCount = 1000;

// The three backlights, numbered as the light event reports them.
enum class Light : std::uint8_t { kLogo = 1, kLcd = 2, kKey = 3 };

// Everything the keyboard keeps; reset restores Defaults().
struct KeyboardState {
  // The general settings exactly as the last accepted command carried them, checksum included.
  std::array<std::uint8_t, kSettingsPayloadSize> settings;
  std::uint8_t currentProfile;
  std::array<std::uint8_t, kProfileCount> currentLayers;
  std::uint8_t escSwitch;
  std::array<std::uint8_t, kLayerCount> storageTypes;  // profile slot 5's layers
  std::array<std::uint8_t, kAccessCodeSize> accessCode;
  std::array<std::array<std::uint8_t, kKeyCount>, kSelectorCount> keyTables;
  // Uploaded images by selector x 41 + key; empty where none was uploaded.
  std::vector<std::vector<std::uint8_t>> keyImages;
  std::array<std::uint8_t, kLcdImageSize> lcdImage;
  std::uint8_t hostMode;  // 2: the LCD shows the host's text

  static KeyboardState Defaults();
  bool operator==(const KeyboardState&) const = default;
};

// What the keyboard shows of itself, read at one moment: the LCD's rows, the lit profile and
// layer keys, the backlights, the Windows-key lock, whether it is plugged in, its firmware
// and, while it is in its firmware loader, the blocks taken.
struct Indicators {
  std::array<std::string, 2> lcdRows;  // as the `lcd` command prints them
  int profile;                         // from 0
  int layer;                           // the current profile's, from 0
  std::array<int, 3> lights;           // logo, LCD and key backlight, as the settings hold them
  bool windowsKeysLocked;              // both Windows keys disabled
  bool present;
  int firmwareVersion;
  bool inLoader;
  std::size_t loaderBlocks;      // taken so far
  std::size_t loaderBlockCount;  // of the image being written; 0 before its size came
  bool operator==(const Indicators&) const = default;
};

class KeyboardEngine {
 public:
  explicit KeyboardEngine(Clock& clock);

  // The driver side. Both return false only when the driver would not complete the call:
  // the keyboard is unplugged, the buffer is unusable, or (queries) the query cannot be
  // answered. A packet the keyboard refuses is still delivered; the next status poll then
  // reports kStatusRefused.
  bool Send(const std::uint8_t* packet, std::size_t length);
  bool Query(std::uint8_t* buffer, std::size_t length);
  bool PopEvent(std::uint32_t& eventWord);
  // How many words were ever queued, and the words queued since that count was `total`
  // (the last few), so a control command can say what it queued.
  std::uint64_t QueuedTotal() const;
  std::vector<std::uint32_t> QueuedSince(std::uint64_t total) const;
  // Queues a word and fires the event callback once for it; false when the queue is full.
  bool QueueEvent(std::uint32_t eventWord);
  // The callback fires once per queued word, outside the engine's lock. Setting one fires it
  // at once for every word already waiting, so wake-ups always match the queue. The returned
  // token lets the owner clear only its own callback.
  int SetEventCallback(std::function<void()> callback);
  void ClearEventCallback(int token);

  // Status answers: `count` busy answers before each ready one.
  bool SetBusyCount(int count);
  // The next `count` answers of the firmware loader's status request are `status` (1..4),
  // whatever the packets were: so hosts can be tested against every resend rule. An answer
  // of 2 or 4 says the loader did not take the packet it answers for: the loader stands
  // where it stood before that packet, and takes it when it is sent again. At most 1,000
  // answers wait.
  bool ForceLoaderAnswers(int status, int count);
  // The same answers, queued when `packet` next reaches the loader; at most 64 wait.
  bool ForceLoaderAnswersOn(LoaderPacketName packet, int status, int count);
  // While stalled, every call that reaches the loader (a packet or a status request) is
  // held and returns only when the stall ends: a driver call that does not come back.
  // Returns how many calls are held as it is called.
  int StallLoader(bool stalled);
  // After an update the keyboard reports itself gone and at once back; with `held` it stays
  // gone until `plug`, so a host can be seen waiting for its return.
  void HoldReturnAfterUpdate(bool held);
  // Whether the keyboard is in its firmware loader, and the blocks it has taken.
  bool InLoader() const;
  std::size_t LoaderBlocks() const;

  // Within the range the host accepts; ForceFirmwareVersion takes any value, to test hosts.
  bool SetFirmwareVersion(int version);
  void ForceFirmwareVersion(std::uint16_t version);
  bool Present() const;

  // Named actions: each changes what the keyboard itself would change and queues the event
  // word it reports. Indexes are 0-based; false (nothing queued) when out of range.
  bool PressKey(int keyIndex);
  bool ReleaseKey(int keyIndex);
  bool SwitchProfile(int profileIndex);
  bool SwitchLayer(int layerIndex);  // of the current profile
  bool ChangeLight(Light light, int level);
  bool SetWindowsKeys(bool enabled);
  bool SetHostMode(int mode);
  // The on-screen menu byte of the settings, as an earlier Apply left it; no event.
  void SetOnScreenMenu(bool on);
  bool RequestConfiguration();
  bool PauseMacro();
  bool StopMacro();
  bool MediaKey(int functionCode);
  // Stores a short macro for the key, as if recorded with the keyboard's own keys.
  bool RecordMacro(int profileIndex, int layerIndex, int keyIndex);
  void Unplug();
  void Plug();

  KeyboardState Snapshot() const;
  // The image query 0x04 would answer for the key: the uploaded one, else the short image of
  // its key-table code.
  std::vector<std::uint8_t> KeyImage(int profileIndex, int layerIndex, int keyIndex) const;
  // The two 16-character rows the LCD shows now.
  std::array<std::string, 2> LcdRows() const;
  // How long until an LCD row turns to its next text; none while no row cycles.
  std::optional<std::uint64_t> MsUntilLcdChange() const;
  Indicators ShownIndicators() const;
  // Called after anything that may change what the keyboard shows (a packet, an action, a
  // firmware version), outside the engine's lock, on the thread that made the change: a
  // display notes it and reads the indicators on its own thread. One watcher; null clears it.
  void SetChangeWatcher(std::function<void()> watcher);
  std::string State() const;
  std::string KeyRecordDump(int profileIndex, int layerIndex, int keyIndex) const;
  std::vector<LogEntry> Log() const;
  // The newest `count` lines of what passed (packets and event words), newest first; times
  // count from the engine's start.
  std::vector<ActivityLine> RecentActivity(std::size_t count) const;
  // One line per logged packet: time, direction, hex bytes, name.
  std::string FormatLog() const;

 private:
  struct Preparation {
    std::uint8_t command, a, b;
  };
  struct Assembly {
    std::uint8_t selector, key;
    int nextChunk;
    std::size_t length;
    std::vector<std::uint8_t> bytes;
  };

  bool SendToLoader(const std::uint8_t* packet, std::size_t length);
  bool QueryLoader(std::uint8_t* buffer, std::size_t length);
  // Leaves the loader with the new firmware when the last block was taken; true when it did.
  // Under the lock; the caller reports the restart after it (ReportRestart).
  bool FinishUpdateLocked();
  void ReportRestart(bool holdReturn);
  void RestartIfUpdated();

  // The commands and queries the keyboard takes, a row each (keyboard_engine.cpp).
  struct PacketRules;

  // Each returns an empty text when accepted, else why the packet was refused.
  std::string HandleCommand(const std::uint8_t* p, std::size_t length);
  std::string HandleChunk(const std::uint8_t* p, std::size_t length);
  std::string HandleLcdFrame(const std::uint8_t* p, std::size_t length);
  std::string StoreImage(std::uint8_t selector, std::uint8_t key, std::vector<std::uint8_t> image);
  // Fills the answer into `answer` (already zeroed); empty text when answered.
  std::string Answer(const std::uint8_t* request, std::size_t length, std::uint8_t* answer);
  bool Prepared(std::uint8_t command, std::uint8_t a = 0, std::uint8_t b = 0) const;
  std::vector<std::uint8_t> ImageLocked(int selector, int key) const;
  void SetSettingByte(std::size_t index, std::uint8_t value);
  void AddLog(Direction direction, const std::uint8_t* bytes, std::size_t length, std::string name);
  bool QueueAction(std::uint16_t type, std::uint16_t value);
  std::array<std::string, 2> LcdRowsLocked() const;
  void NotifyChanged() const;
  // Tells the watcher when the call that made it ends: made before the call takes the lock,
  // it runs after the lock is let go.
  struct ChangeNote {
    const KeyboardEngine& engine;
    ~ChangeNote() { engine.NotifyChanged(); }
  };

  Clock& clock_;
  mutable std::mutex mutex_;
  KeyboardState state_;
  std::array<std::uint8_t, kLcdImageSize> pendingLcd_;
  std::uint64_t lcdShownSinceMs_ = 0;
  std::optional<Preparation> prepared_;
  std::optional<Assembly> assembly_;
  bool present_ = true;
  std::uint16_t firmwareVersion_ = kDefaultFirmwareVersion;
  EmulatedLoader loader_;
  bool holdReturn_ = false;
  int busyCount_ = 0;
  int busyLeft_ = 0;
  std::uint8_t result_ = kStatusReady;
  EventQueue events_;
  PacketLog log_;
  ActivityLog activity_;
  std::uint64_t startMs_;
  mutable std::mutex watcherMutex_;
  std::function<void()> watcher_;
};

// Key numbers as the key event reports them are key index + 1. Accepts "1".."41" and the
// service names without spaces ("Row1-M0".."Row2-M17", "M-1".."M-5"), any case.
std::optional<int> ParseKeyIndex(const std::string& text);
// "Row1 - M0" .. "M-1", the names the service uses.
std::string KeyServiceName(int keyIndex);

}  // namespace zuno::sim
