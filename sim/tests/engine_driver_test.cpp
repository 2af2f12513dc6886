// The host's device link against the emulated keyboard: what one writes the other reads.
#include "sim/engine_driver.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/device_link.h"
#include "core/tests/virtual_clock.h"
#include "sim/tests/protocol_bytes.h"

namespace zuno::sim {
namespace {

using zuno::testing::VirtualClock;

// Handle passed to OpenDevice; the driver reports it as the registered semaphore once an open
// succeeds (0 otherwise) and hands it to the release callback for each event.
constexpr std::uint32_t kSemaphore = 0x1234;

// The host's counting semaphore. Not std::counting_semaphore: GCC 12's MinGW build of it
// loses wake-ups now and then.
class CountingSemaphore {
 public:
  // The default maximum of 2^30 sets no practical limit; the ordering test passes 100, so Release
  // starts refusing once 100 wake-ups are unclaimed.
  explicit CountingSemaphore(std::uint32_t maximum = 1u << 30) : maximum_(maximum) {}
  // Returns false without counting when the count already sits at the maximum, so the caller
  // learns the wake-up was not recorded; notify comes after the lock is dropped so the woken
  // thread need not block on the mutex straight away.
  bool Release() {
    {
      std::lock_guard lock(mutex_);
      if (count_ == maximum_) return false;
      ++count_;
    }
    wake_.notify_one();
    return true;
  }
  // Blocks until a Release has left the count above zero; the predicate form of wait also absorbs
  // spurious wake-ups.
  void Acquire() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return count_ > 0; });
    --count_;
  }
  // Non-blocking check, used at the end of the ordering test to show that every release was
  // matched by exactly one acquire.
  bool TryAcquire() {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return false;
    --count_;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::uint32_t count_ = 0;
  std::uint32_t maximum_;
};

// Members are constructed in declaration order: the clock before the engine that reads it,
// releases before the driver whose callback appends to it, and the driver before the link that
// wraps it.
struct Rig {
  // The release callback records each handle it is given and reports the release as accepted.
  Rig() : driver(engine, [this](std::uint32_t handle) {
    releases.push_back(handle);
    return true;
  }) {}
  bool Open() { return link.OpenDevice(kSemaphore); }

  VirtualClock clock;
  KeyboardEngine engine{clock};
  std::vector<std::uint32_t> releases;
  EngineDriver driver;
  DeviceLink link{driver, clock};
};

// Versions 50 through 300 open while 49 and 301 do not, and an unplugged keyboard never opens; a
// failed open leaves no semaphore registered, and the driver then refuses packets.
TEST(EngineDriver, OpensOnlyAPresentKeyboardTheHostAccepts) {
  struct Case {
    bool present;
    std::uint16_t version;
    bool opens;
  } cases[] = {{true, 107, true}, {true, 50, true},   {true, 300, true},
               {true, 49, false}, {true, 301, false}, {false, 107, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.version << " present " << c.present);
    Rig rig;
    rig.engine.ForceFirmwareVersion(c.version);
    if (!c.present) rig.engine.Unplug();
    EXPECT_EQ(rig.Open(), c.opens);
    EXPECT_EQ(rig.driver.RegisteredSemaphore(), c.opens ? kSemaphore : 0u);
    const Bytes esc = Command(0x05, {1});
    EXPECT_EQ(rig.driver.Send(esc.data(), esc.size()), c.opens);
  }
}

TEST(EngineDriver, ReleasesTheRegisteredSemaphoreOncePerEvent) {
  Rig rig;
  std::uint32_t word = 0;
  EXPECT_FALSE(rig.driver.FetchEvent(word));  // not open
  ASSERT_TRUE(rig.engine.PressKey(0));        // queued before anyone listens
  ASSERT_TRUE(rig.Open());
  // Opening with an event already queued releases the semaphore at once, so a listener that
  // arrives late still wakes.
  EXPECT_EQ(rig.releases, std::vector<std::uint32_t>{kSemaphore});
  ASSERT_TRUE(rig.engine.SwitchProfile(2));
  EXPECT_EQ(rig.releases.size(), 2u);
  ASSERT_TRUE(rig.link.FetchEvent(word));
  // Key index 0 goes out as key number 1 in the low bits, and the profile word carries 3 for
  // SwitchProfile(2), one above the index.
  EXPECT_EQ(word, 0x03000001u);
  ASSERT_TRUE(rig.link.FetchEvent(word));
  EXPECT_EQ(word, 0x01000003u);
  EXPECT_FALSE(rig.link.FetchEvent(word));

  // Gone: the word that says so can still be fetched, but the keyboard takes no packets.
  rig.engine.Unplug();
  // Unplugging queues the gone word and releases once more, because the device is still open.
  EXPECT_EQ(rig.releases.size(), 3u);
  ASSERT_TRUE(rig.link.FetchEvent(word));
  EXPECT_EQ(word, 0x70000002u);
  EXPECT_FALSE(rig.link.WriteEscSwitch(1));

  // After CloseDevice no semaphore is registered, so the back word from Plug is queued without a
  // release.
  rig.link.CloseDevice();
  rig.engine.Plug();
  EXPECT_EQ(rig.releases.size(), 3u);  // nobody registered
}

TEST(EngineDriver, GeneralSettingsRoundTrip) {
  Rig rig;
  ASSERT_TRUE(rig.Open());
  GlobalSettings written = DefaultGlobalSettings();
  const std::pair<Setting, std::int32_t> changes[] = {
      {Setting::LogoBrightness, 5},   {Setting::LCDBrightness, 1},    {Setting::KeyBrightness, 4},
      {Setting::KeyLightSaving, 120}, {Setting::KeyLightTimeout, 90}, {Setting::Row1Speed, 1000},
      {Setting::Row2Speed, 50},       {Setting::LeftWinKey, 0},       {Setting::ContextKey, 0},
      {Setting::TabKey, 0},           {Setting::WindowsKey, 1},       {Setting::OnScreenMenu, 1}};
  for (const auto& [setting, value] : changes) written[setting] = value;
  ASSERT_TRUE(rig.link.WriteGeneralSettings(written));
  // Read starts from the defaults, so a setting the round trip drops shows up wherever its written
  // value differs from its default.
  GlobalSettings read = DefaultGlobalSettings();
  const std::optional<GeneralSettingsAnswer> answer = rig.link.ReadGeneralSettings();
  ASSERT_TRUE(answer);
  ApplyGeneralSettings(*answer, read);
  for (int i = 0; i < kGlobalSettingCount; ++i)
    EXPECT_EQ(read.values[i], written.values[i]) << kGlobalSettingKeys[i];
}

TEST(EngineDriver, SelectionEscSwitchStorageTypesAndAccessCodeRoundTrip) {
  Rig rig;
  ASSERT_TRUE(rig.Open());
  auto written = std::make_unique<ConfigModel>();
  auto read = std::make_unique<ConfigModel>();
  SetDefaultConfig(*written);
  SetDefaultConfig(*read);
  written->settings[Setting::CurrentProfile] = 3;
  // Each profile gets a different layer index, wrapping at kLayerCount, so a reply that mixed
  // profiles up would fail the check.
  for (int p = 0; p < kProfileCount; ++p) written->profiles[p].currentLayer = (p + 1) % kLayerCount;
  const int types[kLayerCount] = {1, 0, 1, 1};
  for (int l = 0; l < kLayerCount; ++l) written->profiles[4].layers[l].hddKeyboard = types[l];
  read->profiles[1].layers[2].hddKeyboard = 1;  // only slot 5 keeps keys in the keyboard

  ASSERT_TRUE(rig.link.WriteSelection(SelectionOf(*written)));
  ASSERT_TRUE(rig.link.WriteEscSwitch(1));
  ASSERT_TRUE(rig.link.WriteStorageTypes(StorageTypesOf(*written)));
  const HidAccessCode code{0x5F3A1B2C, {}};
  ASSERT_TRUE(rig.link.WriteAccessCode(code));

  const std::optional<SelectionAnswer> selection = rig.link.ReadSelection();
  ASSERT_TRUE(selection);
  ApplySelection(*selection, *read);
  std::int32_t esc = 0;
  ASSERT_TRUE(rig.link.ReadEscSwitch(esc));
  const std::optional<StorageTypes> readTypes = rig.link.ReadStorageTypes();
  ASSERT_TRUE(readTypes);
  ApplyStorageTypes(*readTypes, *read);
  HidAccessCode readCode{};
  ASSERT_TRUE(rig.link.ReadAccessCode(readCode));

  EXPECT_EQ(read->settings[Setting::CurrentProfile], 3);
  for (int p = 0; p < kProfileCount; ++p)
    EXPECT_EQ(read->profiles[p].currentLayer, (p + 1) % kLayerCount) << p;
  EXPECT_EQ(esc, 1);
  // Only profile index 4 was given storage types; the stray flag set on the read model's profile
  // index 1 must be cleared by ApplyStorageTypes.
  for (int p = 0; p < kProfileCount; ++p)
    for (int l = 0; l < kLayerCount; ++l)
      EXPECT_EQ(read->profiles[p].layers[l].hddKeyboard, p == 4 ? types[l] : 0) << p << l;
  // A byte-wise compare covers every member of the access code, including the one left
  // value-initialized by the braces.
  EXPECT_EQ(std::memcmp(&readCode, &code, sizeof code), 0);
}

TEST(EngineDriver, UploadedAndRecordedKeysShowInTheKeyTable) {
  Rig rig;
  ASSERT_TRUE(rig.Open());
  // Upload a 6-event macro to profile 5, layer 3, key 9 as the host does: chunk by chunk,
  // each followed by the status wait.
  const Bytes image = Image(4, 2, 9, 32, 6);
  // LayerSelector(4, 2) addresses the same profile and layer that the image names, so the chunks
  // and the image agree.
  for (const Bytes& chunk : Chunks(LayerSelector(4, 2), 9, image))
    ASSERT_TRUE(rig.link.SendAcknowledged(chunk, 0));
  // Recording onto key 30 gives that key the same function code 32 as the uploaded macro, while
  // every other key keeps its default.
  ASSERT_TRUE(rig.engine.RecordMacro(4, 2, 30));

  std::uint8_t codes[kKeyCount];
  ASSERT_TRUE(rig.link.ReadKeyTable(4, 2, codes));
  for (int k = 0; k < kKeyCount; ++k)
    EXPECT_EQ(codes[k], k == 9 || k == 30 ? 32 : DefaultFunctionCode(k)) << k;

  // The image comes back as it went up, through the length and record queries.
  zuno::Packet length = BuildQuery(kQueryKeyRecordLength, kKeyRecordLengthLength, 18, 9);
  ASSERT_TRUE(rig.link.QueryCommand(length));
  // The length answer is little-endian: 68 bytes for this 6-event image.
  ASSERT_EQ(length[0] | length[1] << 8, 68);
  // The record answer is the image followed by four trailing bytes, hence the 72-byte buffer.
  zuno::Packet record = BuildQuery(kQueryKeyRecord, 68 + 4, 18, 9);
  ASSERT_TRUE(rig.link.QueryCommand(record));
  EXPECT_EQ(Bytes(record.begin(), record.begin() + 68), image);
}

TEST(EngineDriver, BusyKeyboardIsWaitedForAndRefusalsFail) {
  Rig rig;
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.engine.SetBusyCount(3));
  const std::uint64_t start = rig.clock.NowMs();
  EXPECT_TRUE(rig.link.WriteEscSwitch(1));
  // Three busy answers before ready cost the link 6500 ms of virtual time, and the clock advances
  // without real sleeping.
  EXPECT_EQ(rig.clock.NowMs() - start, 500u + 1000 + 2000 + 3000);

  // A busy count of kMaxStatusPolls outlasts the link's polling, so the write fails.
  ASSERT_TRUE(rig.engine.SetBusyCount(kMaxStatusPolls));  // never ready in time
  EXPECT_FALSE(rig.link.WriteEscSwitch(0));
  ASSERT_TRUE(rig.engine.SetBusyCount(0));
  Bytes badSettings = BuildGeneralSettings(DefaultGlobalSettings());
  // Corrupts the first seal byte, so the keyboard refuses the packet and SendAcknowledged reports
  // failure.
  ++badSettings[18];
  EXPECT_FALSE(rig.link.SendAcknowledged(badSettings, 500));
}

TEST(EngineDriver, TenThousandEventsArriveInOrder) {
  constexpr std::uint32_t kEvents = 10000;
  VirtualClock clock;
  KeyboardEngine engine{clock};
  // As the host creates it: at most 100. Releases beyond that are made as events are fetched.
  CountingSemaphore semaphore(100);
  EngineDriver driver(engine, [&](std::uint32_t) { return semaphore.Release(); });
  DeviceLink link{driver, clock};
  ASSERT_TRUE(link.OpenDevice(kSemaphore));

  // The keyboard thread spins while the engine's event queue is full, so it can finish only if the
  // reader keeps fetching.
  std::thread keyboard([&] {
    for (std::uint32_t i = 0; i < kEvents; ++i)
      while (!engine.QueueEvent(EventWord(kEventKey, static_cast<std::uint16_t>(i)))) {
      }
  });
  // The host's reader: one fetch per wake-up.
  std::uint32_t mismatches = 0;
  for (std::uint32_t i = 0; i < kEvents; ++i) {
    // Each acquire matches one release, so a lost or duplicated wake-up shows as a mismatch or a
    // hang.
    semaphore.Acquire();
    std::uint32_t word = 0;
    if (!link.FetchEvent(word) || word != EventWord(kEventKey, static_cast<std::uint16_t>(i)))
      ++mismatches;
  }
  keyboard.join();
  EXPECT_EQ(mismatches, 0u);
  // After all 10000 fetches, no wake-up and no event may be left over.
  EXPECT_FALSE(semaphore.TryAcquire());
  std::uint32_t word;
  EXPECT_FALSE(link.FetchEvent(word));
}

}  // namespace
}  // namespace zuno::sim
