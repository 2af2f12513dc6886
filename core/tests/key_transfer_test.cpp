/*
 * Drives the key-record transfer functions against a fake driver and a virtual clock. It checks
 * both the packets and the order of sends, status waits, queries and sleeps. TracingDriver turns
 * each call into a step, and the fixture's Answer plays the keyboard, serving the key table,
 * record lengths and images from maps the tests fill. Uploads split an image into chunks of at
 * most 64 bytes, each behind a four-byte frame header. Read-backs send a preparation packet, wait,
 * ask for a length and then the record, and store it in the keyboard's or the PC's copy of the
 * layer. Refused or failed transfers must leave stored records untouched.
 */
#include "core/key_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/key_codes.h"
#include "core/key_record_image.h"
#include "core/tests/fake_driver.h"
#include "core/tests/key_record_fixture.h"
#include "core/tests/virtual_clock.h"

namespace zuno {
namespace {

using testing::Blank;
using testing::Bytes;
using testing::Filled;
using testing::Macro;
using testing::Same;
using testing::SetChecksum;
using Trace = std::vector<std::string>;

// The fake driver, also writing what happens in order: "send <length>", "status",
// "query <code>" and, from the clock, "sleep <ms>" for the time slept in between.
class TracingDriver : public testing::FakeDriver {
 public:
  // The send is noted before it is forwarded, so a rejected send still shows in the trace.
  bool Send(const std::uint8_t* packet, std::size_t length) override {
    Note("send " + std::to_string(length));
    return FakeDriver::Send(packet, length);
  }
  bool Query(std::uint8_t* buffer, std::size_t length) override {
    // The buffer holds "query", two hex digits and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "query %02X", buffer[1]);
    // Status polls get a plain name so traces read as waits; every other query shows its code from
    // byte 1.
    Note(buffer[1] == kQueryStatus ? "status" : text);
    return FakeDriver::Query(buffer, length);
  }
  // Sleeps only accumulate here and Note writes them as one step, so back-to-back sleeps appear as
  // their sum.
  void Slept(std::uint64_t ms) { pendingSleep += ms; }
  Trace Steps() {
    // The empty note flushes a sleep still pending after the last call without adding a step.
    Note("");
    return trace;
  }
  void Forget() {
    // Also drops the base driver's call log, so Sent and CountQueries start afresh.
    trace.clear();
    pendingSleep = 0;
    calls.clear();
  }

 private:
  void Note(const std::string& step) {
    // The pending sleep is written before the step it preceded, which keeps the trace in time
    // order.
    if (pendingSleep > 0) trace.push_back("sleep " + std::to_string(pendingSleep));
    pendingSleep = 0;
    if (!step.empty()) trace.push_back(step);
  }
  Trace trace;
  std::uint64_t pendingSleep = 0;
};

class KeyTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultConfig(*model);
    // The fake driver hands every query to Answer, which plays the keyboard's side.
    driver.answer = [this](std::uint8_t* buffer, std::size_t length) {
      return Answer(buffer, length);
    };
    // Opening the device may itself reach the driver; the Forget call below clears that, so traces
    // start with the transfer under test.
    ASSERT_TRUE(link.OpenDevice(1));
    // The clock passes the new time after each sleep, and the difference from lastSleep is the
    // length of that sleep.
    clock.onSleep = [this](std::uint64_t now) {
      driver.Slept(now - lastSleep);
      lastSleep = now;
    };
    // Set before any sleep so the first reported sleep is measured from now rather than from zero.
    lastSleep = clock.NowMs();
    driver.Forget();
  }

  // The keyboard's side of the record queries.
  bool Answer(std::uint8_t* buffer, std::size_t length) {
    // Byte 3 of each query holds the key index.
    const int key = buffer[3];
    switch (buffer[1]) {
      case kQueryFirmwareVersion:
        // Answers the version query with 100 and a zero second byte.
        buffer[0] = 100;
        buffer[1] = 0;
        return true;
      case kQueryKeyTable:
        std::memcpy(buffer, codes, sizeof codes);
        return true;
      case kQueryKeyRecordLength: {
        // By default the announced length is the stored image's size. operator[] on the map
        // creates an empty image for a key not set up, giving 0.
        std::size_t announced = announcedLength.value_or(images[key].size());
        if (failuresLeft[key] > 0) {
          --failuresLeft[key];
          // 7 is shorter than any valid image, so the transfer must treat this length as a
          // failure.
          announced = 7;
        }
        buffer[0] = static_cast<std::uint8_t>(announced);
        buffer[1] = static_cast<std::uint8_t>(announced >> 8);
        return true;
      }
      case kQueryKeyRecord:
        if (!answerRecords) return false;
        // Copies no more than the requested length, so a short announced length truncates the
        // image.
        std::memcpy(buffer, images[key].data(), std::min(length, images[key].size()));
        return true;
      default:
        return false;
    }
  }

  KeyRecord& Keyboards(int profile, int layer, int key) {
    // sMacroKeyInfo receives the keyboard copy when ReadBack reads it; macroKeyInfo receives the
    // PC copy.
    return model->profiles[profile].layers[layer].sMacroKeyInfo[key];
  }
  KeyRecord& Pcs(int profile, int layer, int key) {
    return model->profiles[profile].layers[layer].macroKeyInfo[key];
  }

  // The layer's record of the key (the keyboard's copy) uploaded.
  bool Upload(int profile, int layer, int key) {
    // Out-of-range indexes still reach UploadKeyRecord, carrying an empty record, so the
    // function's own checks are tested without indexing the model out of bounds.
    const bool inRange = profile >= 0 && profile < kProfileCount && layer >= 0 &&
                         layer < kLayerCount && key >= 0 && key < kKeyCount;
    return UploadKeyRecord(link, inRange ? Keyboards(profile, layer, key) : KeyRecord{}, profile,
                           layer, key);
  }
  // A record read back where the service stores it.
  bool ReadBack(int profile, int layer, int key, KeyReadMode mode) {
    LayerRecord& stored = model->profiles[profile].layers[layer];
    // The mode and the layer's hddKeyboard flag decide whether the keyboard copy is read, and the
    // same answer picks the destination array.
    const bool keyboardCopy = ReadsKeyboardCopy(mode, stored.hddKeyboard != 0);
    return ReadKeyRecordBack(link, profile, layer, key, keyboardCopy,
                             (keyboardCopy ? stored.sMacroKeyInfo : stored.macroKeyInfo)[key]);
  }

  // The image as the keyboard would assemble it from the chunks sent.
  Bytes UploadedImage() const {
    Bytes image;
    // Only frames longer than the header whose second byte is the chunk marker carry image bytes;
    // other packets are skipped.
    for (const Bytes& frame : driver.Sent())
      if (frame.size() > 4 && frame[1] == kChunkHeader)
        image.insert(image.end(), frame.begin() + 4, frame.end());
    return image;
  }

  TracingDriver driver;
  testing::VirtualClock clock;
  DeviceLink link{driver, clock};
  std::uint64_t lastSleep = 0;
  std::unique_ptr<ConfigModel> model = std::make_unique<ConfigModel>();

  // Answer returns this table for the key-table query; LayerRead fills one code per key.
  std::uint8_t codes[kKeyTableLength] = {};
  // images, failuresLeft and announcedLength are keyed or applied per key index. A failure count
  // turns the next length answers into 7, and answerRecords set to false makes the record query
  // itself fail.
  std::map<int, Bytes> images;
  std::map<int, int> failuresLeft;
  std::optional<std::size_t> announcedLength;
  bool answerRecords = true;
};

TEST_F(KeyTransfer, UploadSendsChunksWithTheirPausesAndWaits) {
  struct Case {
    int events;
    Trace steps;
  };
  // Each frame is the image plus the 4-byte header: 8+4 with no events, 48+4 with one, 64+4 with
  // five. Six events make a 68-byte image, sent as 64 bytes and then 4. Thirty-two events make 172
  // bytes, sent as 64, 64 and 44. Only the first of several chunks waits 100 ms before its status
  // poll, and the last chunk waits 14 s.
  const Case cases[] = {
      {0, {"send 12", "sleep 14000", "status"}},
      {1, {"send 52", "sleep 14000", "status"}},
      {5, {"send 68", "sleep 14000", "status"}},
      {6, {"send 68", "sleep 100", "status", "send 8", "sleep 14000", "status"}},
      {21, {"send 68", "sleep 100", "status", "send 68", "sleep 14000", "status"}},
      {32,
       {"send 68", "sleep 100", "status", "send 68", "status", "send 48", "sleep 14000", "status"}},
  };
  for (const Case& c : cases) {
    driver.Forget();
    Keyboards(3, 2, 9) = Macro(9, c.events);
    EXPECT_TRUE(Upload(3, 2, 9)) << c.events;
    EXPECT_EQ(driver.Steps(), c.steps) << c.events;

    const auto sent = driver.Sent();
    for (std::size_t n = 0; n < sent.size(); ++n) {
      // The frame header holds a sequence number from 1, the chunk marker, 14 and the key 9. 14,
      // like 7 for profile 1 layer 3 and 18 for profile 4 layer 2 below, equals profile × 4 +
      // layer.
      const Bytes header = {static_cast<std::uint8_t>(n + 1), 0x5A, 14, 9};
      EXPECT_EQ(Bytes(sent[n].begin(), sent[n].begin() + 4), header) << c.events;
    }
    // The chunk payloads joined back together must equal the record's whole image.
    EXPECT_EQ(UploadedImage(), *BuildKeyRecordImage(Keyboards(3, 2, 9), 3, 2)) << c.events;
  }
}

TEST_F(KeyTransfer, UploadReportsTheLastChunk) {
  struct Case {
    const char* what;
    int events;
    int rejectSends;
    std::deque<int> statuses;
    bool result;
    Trace steps;
  };
  // statuses answer the status polls in order: 1 lets a wait succeed, 2 fails it and 3 keeps the
  // transfer polling.
  const Case cases[] = {
      {"last wait fails",
       6,
       0,
       {1, 2},
       false,
       {"send 68", "sleep 100", "status", "send 8", "sleep 14000", "status"}},
      {"first wait fails",
       6,
       0,
       {2, 1},
       true,
       {"send 68", "sleep 100", "status", "send 8", "sleep 14000", "status"}},
      {"first chunk rejected", 6, 1, {}, true, {"send 68", "send 8", "sleep 14000", "status"}},
      {"only full chunk rejected", 5, 1, {}, false, {"send 68"}},
      {"only partial chunk rejected", 1, 1, {}, false, {"send 52"}},
      {"busy then ready",
       5,
       0,
       {3, 3, 1},
       true,
       {"send 68", "sleep 14000", "status", "sleep 1000", "status", "sleep 2000", "status"}},
  };
  // Only the last chunk decides the result. A failed first wait or a rejected first send is not
  // fatal, and a rejected chunk gets neither pause nor poll. A busy answer is polled again after 1
  // s, then after 2 s.
  for (const Case& c : cases) {
    driver.Forget();
    driver.rejectSends = c.rejectSends;
    driver.statuses = c.statuses;
    Keyboards(0, 0, 1) = Macro(1, c.events);
    EXPECT_EQ(Upload(0, 0, 1), c.result) << c.what;
    EXPECT_EQ(driver.Steps(), c.steps) << c.what;
  }
}

TEST_F(KeyTransfer, UploadSendsNothingForBadIndexesOrTooManyEvents) {
  Keyboards(0, 0, 4) = Macro(4, 3);
  Keyboards(0, 0, 4).eventCount = 501;
  // 501 events, profiles 5 and -1, layer 4 and key 41 all fail before anything reaches the driver.
  EXPECT_FALSE(Upload(0, 0, 4));
  EXPECT_FALSE(Upload(5, 0, 0));
  EXPECT_FALSE(Upload(0, 4, 0));
  EXPECT_FALSE(Upload(0, 0, 41));
  EXPECT_FALSE(Upload(-1, 0, 0));
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(KeyTransfer, UploadStopsWhenAborted) {
  Keyboards(4, 0, 2) = Macro(2, kMaxKeyEvents);  // 32 chunks
  // Each sleep requests an abort, so the 100 ms pause after the first of 32 chunks ends the upload
  // before its status poll.
  clock.onSleep = [this](std::uint64_t) { link.RequestAbort(); };
  EXPECT_FALSE(Upload(4, 0, 2));
  EXPECT_EQ(driver.Sent().size(), 1u);
  EXPECT_EQ(driver.CountQueries(kQueryStatus), 0);
}

TEST_F(KeyTransfer, FullReadBackPreparesQueriesAndStoresInTheKeyboardsCopy) {
  const KeyRecord original = Macro(12, 6);
  // The image is built for profile 1, layer 3 to match the read-back, so the parse accepts it.
  images[12] = *BuildKeyRecordImage(original, 1, 3);
  Keyboards(1, 3, 12) = DefaultKeyRecord(12);
  const KeyRecord pcBefore = Pcs(1, 3, 12);

  ASSERT_TRUE(ReadBack(1, 3, 12, KeyReadMode::kFull));
  // The sequence is the preparation packet, a 2 s wait, a status poll, and then queries 03 and 04.
  EXPECT_EQ(driver.Steps(), (Trace{"send 5", "sleep 2000", "status", "query 03", "query 04"}));
  // The preparation packet is 0x5B, 0xBB, then 7 for profile 1 layer 3, key 12 and a zero.
  EXPECT_EQ(driver.Sent()[0], (Bytes{0x5B, 0xBB, 7, 12, 0}));
  const Bytes& recordQuery = driver.calls.back().bytes;
  // The last query is sized from the answered length, 68 for six events, plus 4 header bytes, and
  // is zero past its header.
  EXPECT_EQ(recordQuery, Blank(68 + 4, {0x5B, 0x04, 7, 12}));
  // Full mode stores into the keyboard copy and leaves the PC copy as it was.
  EXPECT_TRUE(Same(Keyboards(1, 3, 12), original));
  EXPECT_TRUE(Same(Pcs(1, 3, 12), pcBefore));
}

TEST_F(KeyTransfer, ReadBackModeDecidesPreparationAndDestination) {
  struct Case {
    KeyReadMode mode;
    int hddKeyboard;
    bool prepared;
    bool intoKeyboardsCopy;
  };
  // Only single mode on a layer whose hddKeyboard is 0 skips preparation and writes the PC copy;
  // each other case prepares and writes the keyboard copy.
  const Case cases[] = {
      {KeyReadMode::kFull, 0, true, true},
      {KeyReadMode::kFull, 1, true, true},
      {KeyReadMode::kSingle, 0, false, false},
      {KeyReadMode::kSingle, 1, true, true},
  };
  const KeyRecord original = Macro(30, 2, "Recorded", "On keyboard");
  images[30] = *BuildKeyRecordImage(original, 4, 1);
  for (const Case& c : cases) {
    driver.Forget();
    model->profiles[4].layers[1].hddKeyboard = c.hddKeyboard;
    // Both copies are filled with different bytes so the untouched one can be told apart.
    Keyboards(4, 1, 30) = Filled(0x11);
    Pcs(4, 1, 30) = Filled(0x22);
    ASSERT_TRUE(ReadBack(4, 1, 30, c.mode)) << c.hddKeyboard;
    EXPECT_EQ(driver.Sent().size(), c.prepared ? 1u : 0u) << c.hddKeyboard;
    EXPECT_TRUE(Same(Keyboards(4, 1, 30), c.intoKeyboardsCopy ? original : Filled(0x11)));
    EXPECT_TRUE(Same(Pcs(4, 1, 30), c.intoKeyboardsCopy ? Filled(0x22) : original));
  }
}

TEST_F(KeyTransfer, RecordsSurviveUploadAndReadBackExceptLongNames) {
  struct Case {
    std::string name;
    std::string readBack;
  };
  // Names pass through 16 bytes, so longer ones come back cut and the space padding is dropped.
  const Case cases[] = {
      {"", ""},
      {"Short", "Short"},
      {"Fifteen chars..", "Fifteen chars.."},
      {"Sixteen chars...", "Sixteen chars..."},
      {"Seventeen chars..", "Seventeen chars."},
      {"Nineteen characters", "Nineteen charact"},
  };
  for (const Case& c : cases) {
    driver.Forget();
    // The macro name gets an X prefix so set and macro names differ and each is checked on its
    // own.
    Keyboards(2, 0, 33) = Macro(33, 4, c.name, "X" + c.name);
    ASSERT_TRUE(Upload(2, 0, 33));
    // The keyboard then answers with exactly the bytes the upload sent.
    images[33] = UploadedImage();
    Keyboards(2, 0, 33) = DefaultKeyRecord(33);
    ASSERT_TRUE(ReadBack(2, 0, 33, KeyReadMode::kFull));
    EXPECT_EQ(std::string(Keyboards(2, 0, 33).setName), c.readBack);
    EXPECT_EQ(std::string(Keyboards(2, 0, 33).macroName), ("X" + c.name).substr(0, 16));
    EXPECT_EQ(Keyboards(2, 0, 33).eventCount, 4);
    EXPECT_EQ(Keyboards(2, 0, 33).events[3].delayMs, Macro(33, 4).events[3].delayMs);
  }

  // The shortcut Ctrl+Shift+F5 comes back as it went.
  driver.Forget();
  KeyRecord shortcut = DefaultKeyRecord(0);
  SetShortcutRecord(shortcut, Shortcut{0x3E, kModifierCtrl | kModifierShift});
  Keyboards(0, 1, 0) = shortcut;
  ASSERT_TRUE(Upload(0, 1, 0));
  images[0] = UploadedImage();
  Keyboards(0, 1, 0) = DefaultKeyRecord(0);
  ASSERT_TRUE(ReadBack(0, 1, 0, KeyReadMode::kFull));
  // The shortcut record comes back byte for byte, including function code 24 and its single event.
  EXPECT_TRUE(Same(Keyboards(0, 1, 0), shortcut));
  EXPECT_EQ(Keyboards(0, 1, 0).functionCode, 24);
  EXPECT_EQ(Keyboards(0, 1, 0).events[0].keyCode, 0x3E);
  EXPECT_EQ(Keyboards(0, 1, 0).events[0].action, 0x30);
}

TEST_F(KeyTransfer, RefusedAnswersLeaveTheStoredRecordUnchanged) {
  const Bytes good = *BuildKeyRecordImage(Macro(5, 3), 1, 1);
  auto edited = [&](std::size_t at, std::uint8_t value, int checksumOffset) {
    Bytes image = good;
    image[at] = value;
    SetChecksum(image, checksumOffset);
    return image;
  };
  // 2048 bytes holding 501 events, consistent except for the count; its profile 1, layer 1 and key
  // 5 match the read-back.
  Bytes tooMany = Blank(44 + 4 * 501, {0x00, 0x08, 1, 1, 5, 32, 5});
  tooMany[40] = 501 & 0xFF;
  tooMany[41] = 501 >> 8;
  SetChecksum(tooMany);

  struct Case {
    const char* what;
    Bytes image;
    std::optional<std::size_t> announced;
    bool recordQueried;
  };
  // Lengths 7 and 4000 are refused before the record is asked for; the other images are fetched
  // and then refused by the parse.
  const Case cases[] = {
      {"length 7", good, 7, false},
      {"length 4000", Bytes(4000, 0), 4000, false},
      {"checksum off by one", edited(5, good[5], 1), {}, true},
      {"wrong profile", edited(2, 0, 0), {}, true},
      {"wrong layer", edited(3, 0, 0), {}, true},
      {"wrong key", edited(4, 6, 0), {}, true},
      {"more than 500 events", tooMany, {}, true},
  };
  for (const Case& c : cases) {
    driver.Forget();
    images[5] = c.image;
    // An empty announcedLength makes the length answer each image's real size.
    announcedLength = c.announced;
    Keyboards(1, 1, 5) = Filled(0x44);
    Pcs(1, 1, 5) = Filled(0x55);
    EXPECT_FALSE(ReadBack(1, 1, 5, KeyReadMode::kFull)) << c.what;
    EXPECT_EQ(driver.CountQueries(kQueryKeyRecord), c.recordQueried ? 1 : 0) << c.what;
    EXPECT_TRUE(Same(Keyboards(1, 1, 5), Filled(0x44))) << c.what;
    EXPECT_TRUE(Same(Pcs(1, 1, 5), Filled(0x55))) << c.what;
  }
}

TEST_F(KeyTransfer, ReadBackFailsWithoutQueryingWhenPreparationFails) {
  images[8] = *BuildKeyRecordImage(Macro(8, 1), 0, 0);
  Keyboards(0, 0, 8) = Filled(0x66);

  // A failed status wait ends the read before any length query.
  driver.statuses = {2};
  EXPECT_FALSE(ReadBack(0, 0, 8, KeyReadMode::kFull));
  // A rejected preparation send does the same.
  driver.rejectSends = 1;
  EXPECT_FALSE(ReadBack(0, 0, 8, KeyReadMode::kFull));
  EXPECT_EQ(driver.CountQueries(kQueryKeyRecordLength), 0);

  answerRecords = false;  // the record query itself fails
  EXPECT_FALSE(ReadBack(0, 0, 8, KeyReadMode::kFull));
  // The 0x66 fill survives all three failed reads.
  EXPECT_TRUE(Same(Keyboards(0, 0, 8), Filled(0x66)));
}

// Reads a whole layer, profile 4 layer 2. The key table comes first, and then only keys whose
// table code is a shortcut or a macro get record queries; the others become bare records.
class LayerRead : public KeyTransfer {
 protected:
  void SetUp() override {
    KeyTransfer::SetUp();
    for (int key = 0; key < kKeyCount; ++key) {
      codes[key] = DefaultFunctionCode(key);
      // Each keyboard copy starts filled with 0x99, so keys the read never reaches stay visible.
      Keyboards(4, 2, key) = Filled(0x99);
    }
    codes[3] = kFunctionShortcut;
    codes[7] = kFunctionMacro;
    codes[20] = kFunctionMacro;
    codes[25] = 28;  // a code without effect still becomes a bare record
    KeyRecord shortcut = DefaultKeyRecord(3);
    SetShortcutRecord(shortcut, Shortcut{0x04, kModifierAlt});
    records = {{3, shortcut}, {7, Macro(7, 9)}, {20, Macro(20, 1)}};
    // Images are built for profile 4, layer 2, where the tests read.
    for (const auto& [key, record] : records) images[key] = *BuildKeyRecordImage(record, 4, 2);
  }

  // Counts length queries for the key, one per read attempt.
  int RecordReads(int key) const {
    int n = 0;
    for (const auto& call : driver.calls)
      n += call.ioctl == kIoctlQuery && call.bytes[1] == kQueryKeyRecordLength &&
           call.bytes[3] == key;
    return n;
  }

  std::map<int, KeyRecord> records;
};

TEST_F(LayerRead, ReadsTheTableThenShortcutAndMacroRecords) {
  ASSERT_TRUE(ReadLayerKeyRecords(link, 4, 2, model->profiles[4].layers[2].sMacroKeyInfo));
  const Trace steps = driver.Steps();
  // The table preparation is 0x5B, 0xDD and 18 for profile 4 layer 2, followed by a 2 s wait, a
  // poll and table query 09.
  EXPECT_EQ(Trace(steps.begin(), steps.begin() + 4),
            (Trace{"send 5", "sleep 2000", "status", "query 09"}));
  EXPECT_EQ(driver.Sent()[0], (Bytes{0x5B, 0xDD, 18, 0, 0}));
  for (int key = 0; key < kKeyCount; ++key) {
    KeyRecord expected{};
    expected.keyIndex = static_cast<std::uint8_t>(key);
    expected.functionCode = codes[key];
    // A key without a record image ends with only keyIndex and the table's code, and every other
    // byte zero.
    if (records.count(key)) expected = records[key];
    EXPECT_TRUE(Same(Keyboards(4, 2, key), expected)) << "key " << key;
    // The PC copy keeps its default records.
    EXPECT_TRUE(Same(Pcs(4, 2, key), DefaultKeyRecord(key))) << "key " << key;
  }
}

TEST_F(LayerRead, RetriesAFailingRecordTwiceThenStops) {
  struct Case {
    int failures;
    bool result;
    int reads;
  };
  // Each failed attempt answers length 7, and two retries are allowed, so three failures fail the
  // layer. Every retry follows a 500 ms pause.
  const Case cases[] = {{1, true, 2}, {2, true, 3}, {3, false, 3}};
  for (const Case& c : cases) {
    driver.Forget();
    for (int key = 0; key < kKeyCount; ++key) Keyboards(4, 2, key) = Filled(0x99);
    failuresLeft[7] = c.failures;
    EXPECT_EQ(ReadLayerKeyRecords(link, 4, 2, model->profiles[4].layers[2].sMacroKeyInfo), c.result) << c.failures;
    EXPECT_EQ(RecordReads(7), c.reads) << c.failures;
    int pauses = 0;
    for (const std::string& step : driver.Steps()) pauses += step == "sleep 500";
    EXPECT_EQ(pauses, c.reads - 1) << c.failures;
    // Keys before the failing one are read; after a final failure nothing further is.
    EXPECT_TRUE(Same(Keyboards(4, 2, 3), records[3])) << c.failures;
    EXPECT_EQ(Keyboards(4, 2, 6).functionCode, codes[6]) << c.failures;
    EXPECT_EQ(Same(Keyboards(4, 2, 7), records[7]), c.result) << c.failures;
    // After a final failure, keys 8 onward keep their 0x99 fill and key 20's record is never asked
    // for.
    EXPECT_EQ(Same(Keyboards(4, 2, 8), Filled(0x99)), !c.result) << c.failures;
    EXPECT_EQ(RecordReads(20), c.result ? 1 : 0) << c.failures;
  }
}

TEST_F(LayerRead, AbortDuringARetryPauseStops) {
  failuresLeft[7] = 1;
  clock.onSleep = [this](std::uint64_t) {
    // An abort during the pause after key 7's first failed read stops the layer before a second
    // read.
    if (RecordReads(7) == 1) link.RequestAbort();
  };
  EXPECT_FALSE(ReadLayerKeyRecords(link, 4, 2, model->profiles[4].layers[2].sMacroKeyInfo));
  EXPECT_EQ(RecordReads(7), 1);
  EXPECT_TRUE(Same(Keyboards(4, 2, 8), Filled(0x99)));
}

TEST_F(LayerRead, FailedKeyTableReadChangesNothing) {
  // A failed status wait during table preparation means the table is never queried and every
  // record keeps its fill.
  driver.statuses = {2};
  EXPECT_FALSE(ReadLayerKeyRecords(link, 4, 2, model->profiles[4].layers[2].sMacroKeyInfo));
  EXPECT_EQ(driver.CountQueries(kQueryKeyTable), 0);
  for (int key = 0; key < kKeyCount; ++key) EXPECT_TRUE(Same(Keyboards(4, 2, key), Filled(0x99)));
}

}  // namespace
}  // namespace zuno
