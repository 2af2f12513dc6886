/*
 * Tests the device jobs against a testing::Rig. The rig's fake keyboard engine logs each packet by
 * name, its fake clock calls onSleep with the time on each sleep, and its fake ports record
 * effects as strings. Jobs run directly through RunJob on the test thread. What the keyboard ended
 * up holding is read from the engine's Snapshot, what was saved is read from files in the rig's
 * directory, and what the service told others is read from the recorded effects and the captured
 * trace lines. The fixture starts with the three change flags cleared, so each test sets only the
 * flags whose work it expects.
 */
#include "monitor/device_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "core/trace.h"
#include "monitor/tests/fakes.h"

namespace zuno::monitor {
namespace {

using testing::Effects;
using Names = std::vector<std::string>;

// Prefix of the recorded effect for a post to the window titled kOptionWindowTitle. The three
// numbers after it are compared as they stand.
const std::string kOption = std::string("post ") + kOptionWindowTitle + " ";

bool SameCode(const HidAccessCode& a, const HidAccessCode& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class DeviceJobsTest : public ::testing::Test {
 protected:
  DeviceJobsTest() {
    // With the option window present, posts to it are recorded. A test that empties this set sees
    // the job's trace that the window is missing instead.
    rig.ports.windows = {kOptionWindowTitle};
    model().globalSettingsChanged = 0;
    model().profileOrLayerChanged = 0;
    model().escSwitchChanged = 0;
    // Trace lines are collected for the checks. The destructor unhooks the sink so that it does
    // not outlive this vector.
    SetTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  ~DeviceJobsTest() override { SetTraceSink({}); }

  ConfigModel& model() { return rig.Model(); }
  std::string Dir() { return rig.dir.Directory(); }
  // The access code the fake keyboard holds, copied byte for byte from the engine's snapshot.
  HidAccessCode KeyboardCode() {
    HidAccessCode code;
    auto bytes = rig.engine.Snapshot().accessCode;
    std::memcpy(&code, bytes.data(), sizeof code);
    return code;
  }
  // Nothing when no code has been saved to the rig's directory, as after an aborted upload.
  std::optional<HidAccessCode> SavedCode() {
    HidAccessCode code;
    if (!ReadAccessCode(Dir(), code)) return std::nullopt;
    return code;
  }
  // Sent packet names without the trailing LCD frames, which every upload ends with.
  Names SentBeforeLcd(std::size_t from = 0) {
    Names names = rig.SentSince(from);
    while (!names.empty() && names.back().rfind("LCD text part", 0) == 0) names.pop_back();
    return names;
  }
  // Which key records the keyboard received, as "selector:key".
  Names UploadedKeys() {
    Names keys;
    auto images = rig.engine.Snapshot().keyImages;
    // Images are laid out selector by selector, kKeyCount to each. These tests expect profile
    // index 4's layers 0 to 2 at selectors 16 to 18, so profile 4, layer 1, key 3 shows as "17:3".
    for (std::size_t i = 0; i < images.size(); ++i)
      if (!images[i].empty())
        keys.push_back(std::to_string(i / kKeyCount) + ":" + std::to_string(i % kKeyCount));
    return keys;
  }

  testing::Rig rig;
  std::vector<std::string> traces;
};

TEST_F(DeviceJobsTest, ApplyWithOnlyTheBacklightChangedSendsStorageTypesAndGeneralSettings) {
  model().settings[Setting::KeyBrightness] = 1;
  model().globalSettingsChanged = 1;
  rig.jobs.RunJob(kJobApply, 0);
  Names sent = rig.SentSince();
  // Only the global flag is set, so no selection and no key records go out. The LCD frames at the
  // end are counted apart, and there must be two of them.
  EXPECT_EQ(SentBeforeLcd(), (Names{"general settings", "storage types", "access code"}));
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                          [](const std::string& n) { return n.rfind("LCD text part", 0) == 0; }),
            2);
  ASSERT_TRUE(SavedCode());
  // The apply renews the access code, so the saved copy equals the keyboard's.
  EXPECT_TRUE(SameCode(*SavedCode(), KeyboardCode()));
  EXPECT_EQ(rig.ports.effects, (Effects{kOption + "1256 0 0"}));
  EXPECT_EQ(traces, (Names{"Thread Send Enable OK/Apply Button\n"}));
  EXPECT_FALSE(rig.state.workerBusy);
}

TEST_F(DeviceJobsTest, ApplyUploadsOnlyTheChangedKeysOfSlotFive) {
  model().profileOrLayerChanged = 1;
  model().escSwitchChanged = 1;
  // Layer 1 of profile index 4 is kept in the keyboard, so its three flagged keys go up. The flags
  // set below for profile index 1 lead to no upload.
  model().profiles[4].layers[1].hddKeyboard = 1;
  for (int key : {3, 17, 40}) {
    model().profiles[4].layers[1].sMacroKeyInfo[key].functionCode = kFunctionCalculator;
    model().keyChangedB[KeyFlagIndex(4, 1, key)] = 1;
  }
  model().keyChangedB[KeyFlagIndex(1, 0, 2)] = 1;
  model().keyChangedB[KeyFlagIndex(1, 3, 9)] = 1;
  rig.ports.windows.clear();
  rig.jobs.RunJob(kJobApply, 0);
  EXPECT_EQ(UploadedKeys(), (Names{"17:3", "17:17", "17:40"}));
  EXPECT_EQ(rig.engine.Snapshot().keyTables[17][17], kFunctionCalculator);
  // storageTypes is indexed by layer, so layer 1 must now read 1.
  EXPECT_EQ(rig.engine.Snapshot().storageTypes[1], 1);
  Names sent = SentBeforeLcd();
  EXPECT_EQ(Names(sent.begin(), sent.begin() + 3),
            (Names{"selection", "Esc switch", "storage types"}));
  EXPECT_EQ(sent.back(), "access code");
  // The change flags are the configuration application's to clear.
  EXPECT_EQ(model().keyChangedB[KeyFlagIndex(4, 1, 3)], 1);
  EXPECT_EQ(traces, (Names{"OnApplyAllSetting Don't find Zuno Option Dialog\n",
                           "Thread Send Enable OK/Apply Button\n"}));
}

// Each key record takes seconds to upload: the application hears which one is on its way
// before it hears that the apply is done.
TEST_F(DeviceJobsTest, AnApplyTellsTheApplicationEachKeyRecordItUploads) {
  model().profiles[4].layers[2].hddKeyboard = 1;
  for (int key : {5, 40}) model().keyChangedB[KeyFlagIndex(4, 2, key)] = 1;
  rig.jobs.RunJob(kJobApply, 0);
  // One post for each key record, in upload order, then the closing post.
  EXPECT_EQ(rig.ports.effects, (Effects{kOption + "1259 1 2", kOption + "1259 2 2", kOption + "1256 0 0"}));
}

TEST_F(DeviceJobsTest, UnplugDuringUploadStopsAtOnceAndRenewsNoCode) {
  const HidAccessCode before = KeyboardCode();
  for (int key : {0, 1, 2}) model().keyChangedB[KeyFlagIndex(4, 0, key)] = 1;
  std::uint64_t abortedAt = 0;
  const std::uint64_t start = rig.clock.NowMs();
  // Unplugged in the middle of the first record's 14-second store wait.
  rig.clock.onSleep = [&](std::uint64_t now) {
    if (abortedAt == 0 && now >= start + 5000) {
      abortedAt = now;
      rig.engine.Unplug();
      rig.jobs.RequestAbort();
    }
  };
  rig.jobs.RunJob(kJobApply, 0);
  rig.clock.onSleep = nullptr;
  ASSERT_NE(abortedAt, 0u);
  // The job must end within 100 ms of fake time after the abort.
  EXPECT_LE(rig.clock.NowMs() - abortedAt, 100u);
  EXPECT_FALSE(SavedCode());
  EXPECT_TRUE(SameCode(KeyboardCode(), before));
  EXPECT_EQ(rig.ports.effects, (Effects{kOption + "1259 1 3", kOption + "1256 0 0"})) << "no record after the first";
  // The abort request is cleared once the job ends, so it cannot stop the next one.
  EXPECT_FALSE(rig.link.AbortRequested());
}

TEST_F(DeviceJobsTest, AnAbortRequestedWhileIdleDoesNotReachTheNextCheck) {
  // Both sides get the same code, created at 1234, so the check should match whatever abort was
  // asked for before it.
  HidAccessCode code{};
  code.createdUnixSeconds = 1234;
  ASSERT_TRUE(rig.link.WriteAccessCode(code));
  ASSERT_TRUE(WriteAccessCode(Dir(), code));
  rig.jobs.RequestAbort();
  rig.jobs.CheckAccessCode();
  EXPECT_TRUE(rig.state.accessCodeMatches);
  // Nor one requested in the last moments of a job.
  rig.clock.onSleep = [&](std::uint64_t) { rig.jobs.RequestAbort(); };
  rig.jobs.RunJob(kJobSendSelection, 0);
  rig.clock.onSleep = nullptr;
  rig.jobs.CheckAccessCode();
  EXPECT_TRUE(rig.state.accessCodeMatches);
}

TEST_F(DeviceJobsTest, KeyboardResetWaitsForTheRestartThenSendsSelectionAndCode) {
  const std::uint64_t start = rig.clock.NowMs();
  // Argument 1 is the reset mode's word. The fake clock must have moved at least 70 s, and after
  // the reset only the selection and the access code are sent.
  rig.jobs.RunJob(kJobApply, 1);
  EXPECT_EQ(rig.SentSince(), (Names{"keyboard reset", "selection", "access code"}));
  EXPECT_GE(rig.clock.NowMs() - start, 70000u);
  ASSERT_TRUE(SavedCode());
  EXPECT_TRUE(SameCode(*SavedCode(), KeyboardCode()));
  EXPECT_EQ(rig.ports.effects, (Effects{kOption + "1256 0 0"}));
}

TEST_F(DeviceJobsTest, FirmwareCheckStartsTheUpdaterWithTheRightMode) {
  struct Case {
    std::uint16_t keyboard;
    const char* updaterIni;  // FWUpdate\config.ini, nullptr for none
    const char* argument;    // nullptr: no start
  };
  // Rows give the keyboard version, the updater ini and the expected argument. Version 104 below
  // 105, a missing ini and an ini without Version all give "1"; 106 gives "0"; 1001 gives "2";
  // equal versions and version 0 start nothing.
  const Case cases[] = {
      {104, "[Firmware]\nVersion=105\n", "1"},
      {105, "[Firmware]\nVersion=105\n", nullptr},
      {104, nullptr, "1"},
      {104, "[Firmware]\n", "1"},
      {106, "[Firmware]\nVersion=105\n", "0"},
      {1001, "[Firmware]\nVersion=105\n", "2"},
      {0, "[Firmware]\nVersion=105\n", nullptr},
  };
  const std::string updater = Dir() + "FWUpdate" + kPathSeparator + "ZunoUpdate.exe";
  std::filesystem::create_directory(Dir() + "FWUpdate");
  for (const Case& c : cases) {
    // Each row starts with no updater ini and with the flag set, so one row's outcome does not
    // carry into the next.
    std::filesystem::remove(UpdaterConfigPath(Dir()));
    if (c.updaterIni) zuno::testing::WriteTextFile(UpdaterConfigPath(Dir()), c.updaterIni);
    rig.engine.ForceFirmwareVersion(c.keyboard);
    rig.state.openConfigurationAtStart = true;
    rig.ports.effects.clear();
    rig.jobs.CheckFirmware();
    Effects expected;
    if (c.argument) expected.push_back("start " + updater + " " + c.argument);
    EXPECT_EQ(rig.ports.effects, expected) << c.keyboard;
    // Starting the updater cancels opening the configuration application.
    EXPECT_EQ(rig.state.openConfigurationAtStart, c.argument == nullptr) << c.keyboard;
  }
}

TEST_F(DeviceJobsTest, AccessCodeMismatchReadsSlotFiveKeyTablesBack) {
  // The keyboard holds a recorded macro at profile index 4, layer 2, key 7. The saved code,
  // created at 99, differs from the keyboard's, so the read-back must fetch slot five's key
  // tables.
  rig.engine.RecordMacro(4, 2, 7);
  HidAccessCode other{};
  other.createdUnixSeconds = 99;
  ASSERT_TRUE(WriteAccessCode(Dir(), other));
  model().keyChangedA[5] = 1;
  rig.jobs.CheckAccessCode();
  EXPECT_FALSE(rig.state.accessCodeMatches);
  rig.jobs.RunJob(kJobReadBack, 0);

  const KeyRecord& record = model().profiles[4].layers[2].sMacroKeyInfo[7];
  EXPECT_EQ(record.functionCode, kFunctionMacro);
  EXPECT_EQ(record.eventCount, 4);
  EXPECT_STREQ(record.setName, "Keyboard");
  EXPECT_EQ(model().keyChangedA[5], 0);
  // Saved, published and announced; both sides carry the fresh code.
  auto saved = std::make_unique<ConfigModel>();
  ClearConfig(*saved);
  LoadConfig(*saved, Dir());
  EXPECT_EQ(saved->profiles[4].layers[2].sMacroKeyInfo[7].eventCount, 4);
  EXPECT_EQ(rig.ports.effects, (Effects{"block in", kOption + "1254 0 0"}));
  EXPECT_EQ(rig.ports.block->profiles[4].layers[2].sMacroKeyInfo[7].functionCode, kFunctionMacro);
  EXPECT_TRUE(SameCode(*SavedCode(), KeyboardCode()));
  Names sent = rig.SentSince();
  // The two prepare reads named here, for the first and last selectors of slot five, must add up
  // to exactly two packets.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "prepare key table read (selector 16, key 0)") +
                std::count(sent.begin(), sent.end(), "prepare key table read (selector 19, key 0)"),
            2);
}

// Right after a firmware update the keyboard may be empty: the read-back writes the saved
// configuration to it instead of reading the empty one over the saved layers, once.
TEST_F(DeviceJobsTest, AfterAFirmwareUpdateTheReadBackRestoresTheKeyboard) {
  KeyRecord macro = DefaultKeyRecord(7);
  macro.functionCode = kFunctionMacro;
  SetText(macro.setName, "Raid", 4);
  macro.eventCount = 2;
  macro.events[0] = {0x04, 1, 10};
  macro.events[1] = {0x04, 2, 10};
  // Only layer 2 is kept in the keyboard, so the restore writes that layer's records and not layer
  // 3's.
  model().profiles[4].layers[2].hddKeyboard = 1;
  model().profiles[4].layers[2].sMacroKeyInfo[7] = macro;
  model().profiles[4].layers[3].sMacroKeyInfo[9] = macro;  // kept on the PC: not sent
  model().settings[Setting::LogoBrightness] = 2;
  model().keyChangedB[KeyFlagIndex(4, 0, 1)] = 1;  // a change of the user's: sent too, and kept
  // This flag makes the read-back restore instead of read, and the checks below expect it to be
  // gone afterwards.
  ASSERT_TRUE(WriteRestoreAfterUpdate(Dir(), true));

  rig.jobs.RunJob(kJobReadBack, 0);
  // The user's flagged key (16:1) and layer 2's key 7 (18:7) go up, and no key table is read.
  EXPECT_EQ(UploadedKeys(), (Names{"16:1", "18:7"}));
  for (const std::string& name : rig.SentSince()) EXPECT_EQ(name.find("key table"), std::string::npos) << name;
  EXPECT_EQ(rig.engine.Snapshot().storageTypes[2], 1);
  EXPECT_EQ(std::memcmp(&model().profiles[4].layers[2].sMacroKeyInfo[7], &macro, sizeof macro), 0);
  // The PC's settings win: the logo brightness stays 2, and the global flag is left at 0.
  EXPECT_EQ(model().settings[Setting::LogoBrightness], 2);
  EXPECT_EQ(model().keyChangedB[KeyFlagIndex(4, 0, 1)], 1);
  // The restored key's flag is cleared, while the user's own flag on profile 4, layer 0, key 1
  // stays set.
  EXPECT_EQ(model().keyChangedB[KeyFlagIndex(4, 2, 7)], 0);
  EXPECT_EQ(model().globalSettingsChanged, 0);
  EXPECT_FALSE(ReadRestoreAfterUpdate(Dir()));
  EXPECT_TRUE(SameCode(*SavedCode(), KeyboardCode()));

  // Once restored, the next read-back reads again.
  const std::size_t from = rig.engine.Log().size();
  rig.jobs.RunJob(kJobReadBack, 0);
  const Names sent = rig.SentSince(from);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "prepare settings/selection read"), sent.end());
}

TEST_F(DeviceJobsTest, MatchingAccessCodeReadsNoKeyTables) {
  // RenewAccessCode puts a fresh code on both sides, so the check matches. The read-back then
  // skips the key tables and leaves the keyboard's macro at (4,2,7) uncopied, but it still reads
  // the settings.
  rig.engine.RecordMacro(4, 2, 7);
  rig.jobs.RenewAccessCode();
  rig.jobs.CheckAccessCode();
  ASSERT_TRUE(rig.state.accessCodeMatches);
  model().settings[Setting::LogoBrightness] = 77;
  const std::size_t from = rig.engine.Log().size();
  rig.jobs.RunJob(kJobReadBack, 0);
  for (const std::string& name : rig.SentSince(from))
    EXPECT_EQ(name.find("key table"), std::string::npos);
  EXPECT_NE(model().profiles[4].layers[2].sMacroKeyInfo[7].functionCode, kFunctionMacro);
  EXPECT_NE(model().settings[Setting::LogoBrightness], 77);  // taken from the keyboard
  EXPECT_EQ(rig.ports.effects, (Effects{"block in", kOption + "1254 0 0"}));
}

TEST_F(DeviceJobsTest, RecordedKeyIsReadBackIntoThePcLayer) {
  rig.engine.RecordMacro(1, 3, 5);
  // The argument packs profile << 10 | layer << 8 | key, so 1024 + 768 + 5 = 1797 means profile 1,
  // layer 3, key 5. That layer is not kept in the keyboard, so the record lands in macroKeyInfo.
  rig.jobs.RunJob(kJobReadKey, 1u << 10 | 3u << 8 | 5u);
  EXPECT_EQ(model().profiles[1].layers[3].macroKeyInfo[5].functionCode, kFunctionMacro);
  EXPECT_EQ(rig.ports.effects, (Effects{"block in", kOption + "1254 0 0"}));
  EXPECT_TRUE(SameCode(*SavedCode(), KeyboardCode()));

  // Out of range: nothing is asked of the keyboard.
  const std::size_t from = rig.engine.Log().size();
  rig.ports.effects.clear();
  // Profile 5 and key 41 are out of range, so neither job sends a packet or posts anything.
  rig.jobs.RunJob(kJobReadKey, 5u << 10 | 5u);
  rig.jobs.RunJob(kJobReadKey, 41u);
  EXPECT_EQ(rig.engine.Log().size(), from);
  EXPECT_EQ(rig.ports.effects, Effects{});
}

TEST_F(DeviceJobsTest, ARecordedKeyOfALayerKeptInTheKeyboardGoesToTheKeyboardsCopy) {
  // With the layer kept in the keyboard, the recorded key goes to sMacroKeyInfo and the PC's
  // macroKeyInfo stays byte-identical. A single key record read is the first packet.
  model().profiles[4].layers[1].hddKeyboard = 1;
  const KeyRecord pcBefore = model().profiles[4].layers[1].macroKeyInfo[9];
  rig.engine.RecordMacro(4, 1, 9);
  rig.jobs.RunJob(kJobReadKey, 4u << 10 | 1u << 8 | 9u);
  EXPECT_EQ(model().profiles[4].layers[1].sMacroKeyInfo[9].functionCode, kFunctionMacro);
  EXPECT_EQ(std::memcmp(&model().profiles[4].layers[1].macroKeyInfo[9], &pcBefore, sizeof pcBefore), 0);
  EXPECT_EQ(rig.SentSince().front().rfind("prepare key record read", 0), 0u) << rig.SentSince().front();
}

// The reader and window threads must be able to use the configuration while a job waits for
// the keyboard: at every wait of every job, another thread dispatches a profile report and a
// key press, and reads the configuration, within 2 s.
TEST_F(DeviceJobsTest, EveryJobWaitsForTheKeyboardWithTheConfigurationFree) {
  struct Case {
    const char* what;
    unsigned job;
    std::uint32_t argument;
  };
  const Case cases[] = {
      {"upload", kJobApply, 0},
      {"read-back", kJobReadBack, 0},
      {"reset", kJobApply, 1},
      {"selection", kJobSendSelection, 0},
      {"recorded key", kJobReadKey, 1u << 10 | 3u << 8 | 5u},
  };
  // The setup gives every job waits to make. There are recorded keys to read, a code that does not
  // match, three flagged keys for the upload, and all three global flags set.
  rig.engine.RecordMacro(1, 3, 5);
  rig.engine.RecordMacro(4, 2, 7);
  HidAccessCode other{};
  other.createdUnixSeconds = 99;
  ASSERT_TRUE(WriteAccessCode(Dir(), other));
  rig.jobs.CheckAccessCode();  // a mismatch: the read-back reads slot 5's keys too
  for (int key = 0; key < 3; ++key) {
    model().profiles[4].layers[0].sMacroKeyInfo[key].functionCode = kFunctionCalculator;
    model().keyChangedB[KeyFlagIndex(4, 0, key)] = 1;
  }
  model().globalSettingsChanged = model().profileOrLayerChanged = model().escSwitchChanged = 1;

  for (const Case& c : cases) {
    int waits = 0;
    int blocked = 0;
    std::vector<std::thread> late;  // threads that did not finish in time, joined at the end
    const std::thread::id jobThread = std::this_thread::get_id();
    rig.clock.onSleep = [&](std::uint64_t) {
      // The dispatcher may sleep on the other thread too, and the fake clock calls back there as
      // well. Only the job thread's sleeps start a probe.
      if (std::this_thread::get_id() != jobThread) return;  // the other thread's own pauses
      ++waits;
      // The promise is shared with the probe thread, so it stays alive if that thread outlives
      // this callback.
      auto done = std::make_shared<std::promise<void>>();
      std::future<void> finished = done->get_future();
      std::thread other([this, done] {
        // Event words carry the type in the high 16 bits and the value in the low ones: here a
        // profile report of 2 and a key event of 1.
        rig.dispatcher.DispatchEvent(kEventProfile << 16 | 2);
        rig.dispatcher.DispatchEvent(kEventKey << 16 | 1);
        rig.model.Read([](const ConfigModel& model) { return model.settings[Setting::CurrentProfile]; });
        done->set_value();
      });
      // A probe not finished after 2 s of real time counts as blocked. Its thread is kept and
      // joined after the job, because destroying a joinable std::thread terminates the program.
      if (finished.wait_for(std::chrono::seconds(2)) == std::future_status::ready)
        other.join();
      else
        ++blocked, late.push_back(std::move(other));
    };
    rig.jobs.RunJob(c.job, c.argument);
    rig.clock.onSleep = nullptr;
    for (std::thread& thread : late) thread.join();
    EXPECT_GT(waits, 0) << c.what;
    EXPECT_EQ(blocked, 0) << c.what;
  }
}

TEST_F(DeviceJobsTest, SelectionJobSendsTheSelectionThenTheLcd) {
  model().settings[Setting::CurrentProfile] = 3;
  // Profile index 3 with its current layer 2. The fake keyboard must end up with the same
  // selection.
  model().profiles[3].currentLayer = 2;
  rig.jobs.RunJob(kJobSendSelection, 0);
  EXPECT_EQ(rig.SentSince(), (Names{"selection", "LCD text part 1", "LCD text part 2"}));
  EXPECT_EQ(rig.engine.Snapshot().currentProfile, 3);
  EXPECT_EQ(rig.engine.Snapshot().currentLayers[3], 2);
}

TEST_F(DeviceJobsTest, ApplyAllWithTheDeviceClosedAnswersAtOnce) {
  // The shared block holds a copy of the model with LCD slot 0 set to item 6. OnApplyAll reads it
  // in, starts the Skype applet and posts job 1 with argument 0.
  rig.ports.block = std::make_unique<ConfigModel>(model());
  rig.ports.block->lcd[0].item = 6;
  rig.jobs.OnApplyAll(ApplyMode::kUpload);
  EXPECT_EQ(
      rig.ports.effects,
      (Effects{"block out", "start " + Dir() + "Applets" + kPathSeparator + "ZunoLCDSkype.exe",
               "job 1 0"}));

  // With the device closed, the apply is answered at once with the closing post and a trace, and
  // no job is posted. The Skype window already exists, so nothing is started.
  rig.link.CloseDevice();
  rig.ports.effects.clear();
  rig.ports.windows.insert(kSkypeWindowTitle);
  rig.jobs.OnApplyAll(ApplyMode::kResetKeyboard);
  EXPECT_EQ(rig.ports.effects, (Effects{"block out", kOption + "1256 0 0"}));
  EXPECT_EQ(traces, (Names{"OnApplyAllSetting  Send Enable OK/Apply Button\n"}));
  // Jobs posted before the close are dropped.
  rig.jobs.RunJob(kJobReadBack, 0);
  // The two effects from the closed apply are still all there is.
  EXPECT_EQ(rig.ports.effects.size(), 2u);
}

}  // namespace
}  // namespace zuno::monitor
