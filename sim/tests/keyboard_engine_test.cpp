/*
 * Drives KeyboardEngine directly with raw packets and queries, and checks its answers, refusals,
 * status cycle, event queue, log, LCD and control commands. Reads follow the keyboard's handshake:
 * a preparation command is sent, the status query answers 1, and only then does the matching query
 * return data. Refused packets are still taken by Send, but they turn the next status into
 * kStatusRefused and leave the Snapshot unchanged. Key records travel as chunks that take effect
 * only when the last one arrives. The EngineTest fixture owns a virtual clock and the engine, so
 * time moves only when a test advances it.
 */
#include "sim/keyboard_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/tests/virtual_clock.h"
#include "sim/control_command.h"
#include "sim/tests/protocol_bytes.h"

namespace zuno::sim {
namespace {

using ::testing::HasSubstr;
using zuno::testing::VirtualClock;

// Fourteen settings bytes followed by their two-byte seal; the settings query pads these 16 bytes
// with four zeros, and ActionsChangeWhatTheKeyboardReports edits the body, trims it to 14 and
// reseals it.
const Bytes kDefaultSettings = {0x10, 0, 3, 3, 0, 50, 50, 200, 0, 200, 0, 0x1F, 0, 0, 0x29, 0x02};

class EngineTest : public ::testing::Test {
 protected:
  bool Send(const Bytes& packet) { return engine.Send(packet.data(), packet.size()); }
  // Builds a request of exactly the answer's length, with the query code and two arguments in
  // bytes 1 to 3; the engine overwrites the buffer with its answer, and a refused query yields
  // nullopt instead of a partly filled buffer.
  std::optional<Bytes> Query(std::uint8_t query, std::size_t length, std::uint8_t a = 0,
                             std::uint8_t b = 0) {
    Bytes buffer(length, 0);
    buffer[0] = 0x5B;
    buffer[1] = query;
    buffer[2] = a;
    buffer[3] = b;
    if (!engine.Query(buffer.data(), buffer.size())) return std::nullopt;
    return buffer;
  }
  // Returns the first answer byte (1 ready, 3 busy or kStatusRefused in these tests), or -1 when
  // the status query itself is not answered.
  int Status() {
    auto answer = Query(0x02, 5);
    return answer ? (*answer)[0] : -1;
  }
  // Sends a preparation, takes its status, then queries.
  std::optional<Bytes> PreparedQuery(std::uint8_t prepare, std::uint8_t query, std::size_t length,
                                     std::uint8_t a = 0, std::uint8_t b = 0) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a failed step still fails the test.
    EXPECT_TRUE(Send(Command(prepare, {0}, a, b)));
    EXPECT_EQ(Status(), 1);
    return Query(query, length, a, b);
  }
  // Drains the queue, so each call sees only the words queued since the last call.
  std::vector<std::uint32_t> Events() {
    std::vector<std::uint32_t> words;
    for (std::uint32_t word; engine.PopEvent(word);) words.push_back(word);
    return words;
  }

  VirtualClock clock;
  KeyboardEngine engine{clock};
};

TEST_F(EngineTest, FreshKeyboardAnswersEveryQuery) {
  // Expected key table: the default function code of each of the kKeyCount keys, which the 45-byte
  // table answer follows with four zero bytes.
  Bytes table(kKeyCount);
  for (int k = 0; k < kKeyCount; ++k) table[k] = DefaultFunctionCode(k);
  struct Case {
    std::uint8_t prepare;  // 0: none needed
    std::uint8_t query;
    std::size_t length;
    std::uint8_t a, b;
    Bytes answer;
  } cases[] = {
      {0xAA, 0x00, 20, 0, 0, Concat(kDefaultSettings, Zeros(4))},
      {0xAA, 0x05, 17, 0, 0, {0x0D, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0}},
      {0, 0x06, 5, 0, 0, Zeros(5)},
      {0, 0x07, 6, 0, 0, {107, 0, 0, 0, 0, 0}},
      {0xEE, 0x0A, 24, 0, 0, Concat(Sealed(Concat({0x14, 0}, Zeros(16))), Zeros(4))},
      {0xF0, 0x0B, 28, 0, 0, Concat(Sealed(Concat({0x18, 0}, Zeros(20))), Zeros(4))},
      {0xDD, 0x09, 45, 19, 0, Concat(table, Zeros(4))},
      {0, 0x03, 6, 5, 13, {8, 0, 0, 0, 0, 0}},
      // Selector 5 is profile 1, layer 1; key 13 is the calculator key.
      {0, 0x04, 12, 5, 13, {8, 0, 1, 1, 13, 3, 26, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "query " << int{c.query});
    // Cases with a prepare code go through the full handshake; the others are answered without
    // one.
    auto answer = c.prepare ? PreparedQuery(c.prepare, c.query, c.length, c.a, c.b)
                            : Query(c.query, c.length, c.a, c.b);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.answer);
  }
}

TEST_F(EngineTest, AcceptedCommandsAreAnsweredBack) {
  struct Case {
    Bytes packet;
    std::uint8_t prepare, query;
    std::size_t length;
  } cases[] = {
      {Command(0x00, Sealed({0x10, 0, 5, 1, 4, 80, 120, 0x2C, 1, 50, 0, 0x15, 1, 1})), 0xAA, 0x00,
       20},
      {Command(0x04, {0x0D, 0, 3, 0, 1, 1, 3, 2, 0, 3, 2, 4, 1}), 0xAA, 0x05, 17},
      {Command(0x05, {1}), 0, 0x06, 5},
      {Command(0x08, Sealed(Concat(Concat({0x14, 0, 0x10, 0x32, 0x54, 0x76}, Zeros(11)), {0x9A}))),
       0xEE, 0x0A, 24},
      {Command(0x09, Sealed(Concat(Concat({0x18, 0}, Zeros(16)), {1, 0, 0, 1}))), 0xF0, 0x0B, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "command " << int{c.packet[1]});
    ASSERT_TRUE(Send(c.packet));
    EXPECT_EQ(Status(), 1);
    auto answer =
        c.prepare ? PreparedQuery(c.prepare, c.query, c.length) : Query(c.query, c.length);
    ASSERT_TRUE(answer);
    // Bytes from index 4 on are the payload; for example, the Esc switch command {1} comes back
    // from query 0x06 as {1, 0, 0, 0, 0}.
    Bytes payload(c.packet.begin() + 4, c.packet.end());
    EXPECT_EQ(*answer, Concat(payload, Zeros(c.length - payload.size())));
  }
}

TEST_F(EngineTest, QueriesNeedTheirOwnPreparation) {
  struct Case {
    std::uint8_t query;
    std::size_t length;
    std::uint8_t a;
    Bytes wrongPreparation;
  } cases[] = {
      {0x00, 20, 0, Command(0xEE, {0})},       {0x05, 17, 0, Command(0xF0, {0})},
      {0x0A, 24, 0, Command(0xAA, {0})},       {0x0B, 28, 0, Command(0xEE, {0})},
      {0x09, 45, 4, Command(0xDD, {0}, 3, 0)},  // another layer's table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "query " << int{c.query});
    // The wrong preparation is itself accepted, so the refusal shows only when the query is made.
    ASSERT_TRUE(Send(c.wrongPreparation));
    EXPECT_EQ(Status(), 1);
    EXPECT_FALSE(Query(c.query, c.length, c.a));
    EXPECT_EQ(Status(), kStatusRefused);
  }
  // A preparation lasts until the next command.
  ASSERT_TRUE(PreparedQuery(0xAA, 0x00, 20));
  ASSERT_TRUE(Query(0x05, 17));
  ASSERT_TRUE(Send(Command(0x05, {0})));
  EXPECT_FALSE(Query(0x00, 20));
}

TEST_F(EngineTest, MalformedPacketsAreRefusedAndChangeNothing) {
  const Bytes settings =
      Command(0x00, Sealed({0x10, 0, 5, 1, 4, 80, 120, 0x2C, 1, 50, 0, 0x15, 1, 1}));
  Bytes badSum = settings;
  ++badSum[18];
  Bytes badLengthByte = settings;
  // Raising the length byte and the first seal byte by one together keeps the seal matching, so
  // only the length byte is wrong.
  badLengthByte[4] = 0x11;
  badLengthByte[18] += 1;  // checksum still right
  Bytes withArgument = settings;
  // A nonzero argument byte in a command that takes none.
  withArgument[2] = 1;
  const Bytes accessCode = Command(0x08, Sealed(Concat({0x14, 0, 9}, Zeros(15))));
  Bytes accessBadSum = accessCode;
  ++accessBadSum[22];
  const Bytes storage = Command(0x09, Sealed(Concat({0x18, 0}, Zeros(20))));
  Bytes storageBadSum = storage;
  ++storageBadSum[27];
  const Bytes cases[] = {
      Bytes(settings.begin(), settings.end() - 1),  // 19 bytes
      badSum,
      badLengthByte,
      withArgument,
      Command(0x04, {0x0D, 0, 5, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0}),  // profile 6
      Command(0x04, {0x0D, 0, 0, 0, 4, 1, 0, 2, 0, 3, 0, 4, 0}),  // layer 5
      Command(0x04, {0x0D, 0, 0, 1, 0, 0, 0, 2, 0, 3, 0, 4, 0}),  // pairs out of order
      Command(0x05, {2}),
      Command(0x06, {7}),
      accessBadSum,
      storageBadSum,
      Command(0x09, Sealed(Concat(Concat({0x18, 0}, Zeros(16)), {2, 0, 0, 0}))),
      Command(0xBB, {0}, 4, 41),
      Command(0xDD, {0}, 20, 0),
      Command(0x01, {0}),
      Concat({0x01, 0x5B, 0x03, 0}, Zeros(63)),  // LCD part 1 one byte short
      {0x01, 0x02, 0x03},
  };
  for (const Bytes& packet : cases) {
    SCOPED_TRACE(::testing::PrintToString(packet));
    const KeyboardState before = engine.Snapshot();
    // Send still reports delivery; the refusal is visible only through the next status.
    EXPECT_TRUE(Send(packet));
    EXPECT_EQ(Status(), kStatusRefused);
    EXPECT_EQ(engine.Snapshot(), before);
    EXPECT_EQ(Status(), 1);  // the refusal is reported once
  }
}

TEST_F(EngineTest, ChunksAssembleIntoStoredRecords) {
  struct Case {
    int events;
    std::vector<std::size_t> chunkLengths;
  } cases[] = {{0, {12}}, {5, {68}}, {6, {68, 8}}, {20, {68, 64}}};
  const int profile = 4, layer = 2, key = 7, selector = 18;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.events << " events");
    // Records with events are given code 32 and the empty record code 17, and the key table must
    // show whichever was stored.
    const std::uint8_t code = c.events ? 32 : 17;
    const Bytes image = Image(profile, layer, key, code, c.events);
    const std::vector<Bytes> chunks = Chunks(selector, key, image);
    const auto lengthBefore = Query(0x03, 6, selector, key);
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      lengths.push_back(chunks[i].size());
      // Until the last chunk the keyboard still serves the record it had.
      EXPECT_EQ(Query(0x03, 6, selector, key), lengthBefore);
      ASSERT_TRUE(Send(chunks[i]));
      EXPECT_EQ(Status(), 1);
    }
    EXPECT_EQ(lengths, c.chunkLengths);
    // The length answer's first byte is the image size, which stays under 256 for these cases.
    EXPECT_EQ(Query(0x03, 6, selector, key),
              Bytes({static_cast<std::uint8_t>(image.size()), 0, 0, 0, 0, 0}));
    EXPECT_EQ(Query(0x04, image.size() + 4, selector, key), Concat(image, Zeros(4)));
    auto table = PreparedQuery(0xDD, 0x09, 45, selector);
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[key], code);
    // The neighbouring key keeps its default, so the upload touched only its own key.
    EXPECT_EQ((*table)[key + 1], DefaultFunctionCode(key + 1));
  }
}

TEST_F(EngineTest, BadRecordsAreRefusedAndChangeNothing) {
  const int selector = 9, key = 3;  // profile 3, layer 2
  // Drops the old two-byte seal and seals again, so an edited image passes the checksum and fails
  // only on the field under test.
  auto reseal = [](Bytes image) {
    image.resize(image.size() - 2);
    return Sealed(image);
  };
  Bytes badSum = Image(2, 1, key, 3, 0);
  ++badSum[7];
  Bytes otherKey = Image(2, 1, key, 3, 0);
  otherKey[4] = key + 1;
  Bytes badEcho = Image(2, 1, key, 32, 6);
  badEcho[6] = key + 1;
  Bytes countMismatch = Image(2, 1, key, 32, 6);
  // Byte 40 holds the event count of this 6-event image; 5 contradicts its length.
  countMismatch[40] = 5;
  Bytes tooLong = Image(2, 1, key, 32, 6);
  tooLong[0] = 0x00;  // 2048 = 501 events
  tooLong[1] = 0x08;
  const std::vector<Bytes> six = Chunks(selector, key, Image(2, 1, key, 32, 6));
  Bytes shortFirst = six[0];
  // A first chunk of 64 bytes, shorter than the 68 that the first chunk of this image carries.
  shortFirst.resize(64);
  struct Case {
    const char* what;
    std::vector<Bytes> chunks;
  } cases[] = {
      {"checksum", Chunks(selector, key, badSum)},
      {"names another key", Chunks(selector, key, reseal(otherKey))},
      {"count does not match length", Chunks(selector, key, reseal(countMismatch))},
      {"second key index differs", Chunks(selector, key, reseal(badEcho))},
      {"second chunk alone", {six[1]}},
      {"second chunk for another key",
       {six[0], Chunks(selector, key + 1, Image(2, 1, key, 32, 6))[1]}},
      {"first chunk too short", {shortFirst, six[1]}},
      {"image length 7", {{1, 0x5A, selector, key, 7, 0, 2, 1, 3, 3, 0}}},
      {"more than 500 events", {Chunks(selector, key, tooLong)[0]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyboardState before = engine.Snapshot();
    int lastStatus = 0;
    // Only the status after the last chunk is checked, since earlier chunks of a valid start are
    // accepted.
    for (const Bytes& chunk : c.chunks) {
      ASSERT_TRUE(Send(chunk));
      lastStatus = Status();
    }
    EXPECT_EQ(lastStatus, kStatusRefused);
    EXPECT_EQ(engine.Snapshot(), before);
  }
  // A refused chunk leaves no half image behind: a fresh upload still works.
  for (const Bytes& chunk : six) ASSERT_TRUE(Send(chunk));
  EXPECT_EQ(Status(), 1);
  // KeyImage returns the stored image, which must equal the one uploaded.
  EXPECT_EQ(engine.KeyImage(2, 1, key), Image(2, 1, key, 32, 6));
}

TEST_F(EngineTest, BusyAnswersPrecedeEachReady) {
  // Two busy answers precede each ready, and the cycle repeats on every run of status polls, not
  // only after a command.
  ASSERT_TRUE(engine.SetBusyCount(2));
  ASSERT_TRUE(Send(Command(0x05, {1})));
  std::vector<int> statuses;
  for (int i = 0; i < 6; ++i) statuses.push_back(Status());
  EXPECT_EQ(statuses, (std::vector<int>{3, 3, 1, 3, 3, 1}));
  // A refusal is reported at once, then the busy cycle starts again.
  ASSERT_TRUE(Send(Command(0x05, {9})));
  statuses.clear();
  for (int i = 0; i < 4; ++i) statuses.push_back(Status());
  EXPECT_EQ(statuses, (std::vector<int>{kStatusRefused, 3, 3, 1}));
  // Counts outside 0 to kMaxBusyCount are rejected.
  EXPECT_FALSE(engine.SetBusyCount(-1));
  EXPECT_FALSE(engine.SetBusyCount(kMaxBusyCount + 1));
}

TEST_F(EngineTest, EventsComeOutInOrderWithOneCallbackEach) {
  ASSERT_TRUE(engine.QueueEvent(0x70000001));  // before anyone listens
  int wakeUps = 0;
  // Registering while a word waits fires the callback once straight away, so nothing already
  // queued goes unannounced.
  const int token = engine.SetEventCallback([&] { ++wakeUps; });
  EXPECT_EQ(wakeUps, 1);  // the waiting word
  ASSERT_TRUE(engine.QueueEvent(0x01000002));
  ASSERT_TRUE(engine.QueueEvent(0x03000005));
  EXPECT_EQ(wakeUps, 3);
  EXPECT_EQ(Events(), (std::vector<std::uint32_t>{0x70000001, 0x01000002, 0x03000005}));
  // Clearing takes effect only with the token that SetEventCallback returned.
  engine.ClearEventCallback(token + 1);  // not the owner's token: stays
  ASSERT_TRUE(engine.QueueEvent(0x0C000001));
  EXPECT_EQ(wakeUps, 4);
  engine.ClearEventCallback(token);
  ASSERT_TRUE(engine.QueueEvent(0x0D000001));
  EXPECT_EQ(wakeUps, 4);
  // Two words are still queued, so the loop fills the queue to kMaxQueuedEvents and one more is
  // refused.
  for (std::size_t i = 2; i < kMaxQueuedEvents; ++i) ASSERT_TRUE(engine.QueueEvent(1));
  EXPECT_FALSE(engine.QueueEvent(2));
}

TEST_F(EngineTest, ControlActionsQueueTheirEventWords) {
  struct Case {
    const char* line;
    std::vector<std::uint32_t> words;
  } cases[] = {
      {"press 5", {0x03000005}},
      {"release M-1", {0x03000129}},
      {"tap row2-m0", {0x03000013, 0x03000113}},
      {"profile 3", {0x01000003}},
      {"layer 4", {0x02000004}},
      {"light logo 0", {0x0A000100}},
      {"light lcd 4", {0x0A000204}},
      {"light key 5", {0x0A000305}},
      {"winlock 0", {0x09000000}},
      {"winlock 1", {0x09000001}},
      {"hostmode 1", {0x05000001}},
      {"configure", {0x06000001}},
      {"pause", {0x0C000001}},
      {"stop", {0x0D000001}},
      {"media 13", {0xF000000D}},
      {"media 17", {0xF0000011}},
      {"record 5 2 12", {0x07000000 | 4 << 10 | 1 << 8 | 11}},
      {"record 1 1 M-5", {0x07000024}},
      {"unplug", {0x70000002}},
      {"plug", {0x70000001}},
      {"event 0x0B000007", {0x0B000007}},
      {"event 0x0C000001 0x03000005 0x0D000001", {0x0C000001, 0x03000005, 0x0D000001}},
      {"busy 3", {}},
      {"version 300", {}},
      {"version 1001 force", {}},
      {"loader-answer 4 2 on data 1", {}},
      {"loader-answer 3 1 on start", {}},
      {"loader-answer 1 0 on header 3999", {}},
      {"loader-stall off", {}},
  };
  // Key words carry the 1-based key number in the low byte and 0x100 on release, so M-1, index 40,
  // releases as 0x129; record words pack the profile and layer indices at bits 10 and 8 above the
  // key index, so record 1 1 M-5 is key index 36, or 0x24.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ControlReply reply = RunControlCommand(engine, c.line);
    EXPECT_TRUE(reply.ok) << reply.text;
    // The answer names the words, as the command line prints them.
    std::string said;
    // An 18-character line plus its terminator fits the 32-byte buffer, and %08X zero-pads every
    // word to eight hex digits.
    char line[32];
    for (std::uint32_t word : c.words) {
      std::snprintf(line, sizeof line, "queued 0x%08X\n", static_cast<unsigned>(word));
      said += line;
    }
    // For lines that queue nothing, the reply text is not checked; only the success flag and the
    // empty queue are.
    if (!c.words.empty()) {
      EXPECT_EQ(reply.text, said);
    }
    EXPECT_EQ(Events(), c.words);
  }
  const char* refused[] = {"press 42",     "press 0",    "release M-6",
                           "profile 6",    "layer 0",    "light foo 1",
                           "light key 6",  "winlock 2",  "hostmode 3",
                           "media 12",     "media 18",   "record 6 1 1",
                           "record 1 5 1", "record 1 1", "event zz",
                           "event", "event 0x03000005 zz",
                           "busy -1",      "version 49", "version 301",
                           "key 1 1 42",   "frobnicate", "",
                           "configure now", "osd 2",
                           "loader-answer 4 2 on data", "loader-answer 4 2 on data 4000",
                           "loader-answer 4 2 at start", "loader-answer 4 2 on start 1",
                           "loader-answer 5 1 on size", "loader-stall", "loader-stall maybe"};
  for (const char* line : refused) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(RunControlCommand(engine, line).ok);
    // A refused line must not queue anything.
    EXPECT_TRUE(Events().empty());
  }
}

// A stalled loader holds the host's call, packet or status request, until the stall ends;
// the keyboard answers its control commands meanwhile.
TEST_F(EngineTest, AStalledLoaderHoldsItsCallsUntilReleased) {
  // The reply counts the calls held by the stall; none yet.
  EXPECT_EQ(RunControlCommand(engine, "loader-stall on").text, "held 0\n");
  std::atomic<int> returned{0};
  std::thread host([&] {
    const Packet start = BuildLoaderStart();
    EXPECT_TRUE(engine.Send(start.data(), start.size()));
    ++returned;
    Packet status = BuildLoaderStatusRequest();
    EXPECT_TRUE(engine.Query(status.data(), status.size()));
    EXPECT_EQ(status[0], kLoaderAccepted);
    ++returned;
  });
  // Sending loader-stall on again only reports the count, so it is polled every 2 ms, for up to
  // about a second of real time, until the host thread's first call is held.
  for (int wait = 0; wait < 500 && RunControlCommand(engine, "loader-stall on").text != "held 1\n"; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(RunControlCommand(engine, "loader-stall on").text, "held 1\n");
  // Neither the start packet nor the status request has returned while stalled.
  EXPECT_EQ(returned, 0);
  EXPECT_TRUE(RunControlCommand(engine, "state").ok);
  // The held start packet has not taken effect, yet control commands such as state still run.
  EXPECT_FALSE(engine.InLoader());
  // Switching off reports the held count and lets the host thread finish both calls.
  EXPECT_EQ(RunControlCommand(engine, "loader-stall off").text, "held 1\n");
  host.join();
  EXPECT_EQ(returned, 2);
  EXPECT_TRUE(engine.InLoader());
}

TEST_F(EngineTest, ActionsChangeWhatTheKeyboardReports) {
  for (const char* line :
       {"profile 3", "layer 2", "light logo 5", "light key 1", "winlock 0", "osd 1", "record 5 2 12"})
    ASSERT_TRUE(RunControlCommand(engine, line).ok) << line;
  auto selection = PreparedQuery(0xAA, 0x05, 17);
  ASSERT_TRUE(selection);
  // Profile 3 is index 2.
  EXPECT_EQ((*selection)[2], 2);  // profile index
  EXPECT_EQ((*selection)[8], 1);  // layer index of profile 3
  auto settings = Query(0x00, 20);
  ASSERT_TRUE(settings);
  Bytes expected = kDefaultSettings;
  expected[2] = 5;
  expected[4] = 1;
  // winlock 0 clears the two low bits, matching LeftWinKey=0 and RightWinKey=0 in the state dump.
  expected[11] = 0x1C;
  expected[13] = 1;  // the on-screen menu
  // Drops the old seal before the edited body is resealed.
  expected.resize(14);
  EXPECT_EQ(*settings, Concat(Sealed(expected), Zeros(4)));

  const Bytes image = engine.KeyImage(4, 1, 11);
  // Four events give 60 bytes, where six give 68.
  ASSERT_EQ(image.size(), 60u);  // four events
  Bytes body(image.begin(), image.end() - 2);
  EXPECT_EQ(Sealed(body), image);
  // Bytes 2 to 7 carry profile index 4, layer index 1, key index 11, function 32 and the key index
  // again for record 5 2 12.
  EXPECT_EQ(Bytes(image.begin() + 2, image.begin() + 8), Bytes({4, 1, 11, 32, 11, 0}));
  const std::string dump = RunControlCommand(engine, "key 5 2 12").text;
  EXPECT_THAT(dump,
              HasSubstr("profile 5 layer 2 key 12 (Row1 - M11): function 32, image 60 bytes"));
  EXPECT_THAT(dump, HasSubstr("set \"Keyboard\" macro \"Recorded\" events 4"));
  EXPECT_THAT(dump, HasSubstr("0: key 0x04 down, 100 ms"));

  const std::string state = RunControlCommand(engine, "state").text;
  for (const char* field : {"LogoBrightness=5", "KeyBrightness=1", "LeftWinKey=0", "RightWinKey=0",
                            "ContextKey=1", "CurrentProfile=2", "CurrentLayer=0,0,1,0,0"})
    EXPECT_THAT(state, HasSubstr(field));
}

TEST_F(EngineTest, UnpluggedKeyboardTakesNoPackets) {
  engine.Unplug();
  EXPECT_FALSE(engine.Present());
  EXPECT_FALSE(Send(Command(0x05, {1})));
  EXPECT_FALSE(Query(0x07, 6));
  EXPECT_EQ(Events(), (std::vector<std::uint32_t>{0x70000002}));
  engine.Plug();
  EXPECT_TRUE(Send(Command(0x05, {1})));
  EXPECT_EQ(Events(), (std::vector<std::uint32_t>{0x70000001}));
}

// Row record: row number, then three (tag, 16 characters).
Bytes RowRecord(std::uint8_t row, const std::vector<std::pair<std::uint8_t, std::string>>& slots) {
  // Each slot is a tag byte and its text padded with spaces to 16, so a record of three slots is
  // 52 bytes and two records are 104.
  Bytes record{row};
  for (const auto& [tag, text] : slots) {
    record.push_back(tag);
    std::string padded = text;
    padded.resize(16, ' ');
    record.insert(record.end(), padded.begin(), padded.end());
  }
  return record;
}

TEST_F(EngineTest, LcdShowsTheHostsRowsInTurn) {
  const Bytes image = Concat(RowRecord(0, {{0, "12:30 Mon"}, {255, ""}, {255, ""}}),
                             RowRecord(1, {{0, "Profile1/Layer1 "}, {255, ""}, {2, "CPU 7%"}}));
  ASSERT_EQ(image.size(), 104u);
  // The image is split into 64 bytes for part 1 and the remaining 40 for part 2, each after a
  // four-byte header.
  const Bytes part1 = Concat({0x01, 0x5B, 0x03, 0}, Bytes(image.begin(), image.begin() + 64));
  const Bytes part2 = Concat({0x02, 0x5B, 0x03, 0}, Bytes(image.begin() + 64, image.end()));
  const std::array<std::string, 2> blank{std::string(16, ' '), std::string(16, ' ')};
  EXPECT_EQ(engine.LcdRows(), blank);
  ASSERT_TRUE(Send(part1));
  EXPECT_EQ(engine.LcdRows(), blank);  // half an image is not shown
  ASSERT_TRUE(Send(part2));
  EXPECT_EQ(Status(), 1);
  using Rows = std::array<std::string, 2>;
  EXPECT_EQ(engine.LcdRows(), (Rows{"12:30 Mon       ", "Profile1/Layer1 "}));
  clock.SleepMs(20000);  // Row2Speed 200: 20 s per slot
  EXPECT_EQ(engine.LcdRows(), (Rows{"12:30 Mon       ", "CPU 7%          "}));
  // Another 20 s brings row 2 back to its first slot, so the slot tagged 255 is skipped in the
  // rotation.
  clock.SleepMs(20000);
  EXPECT_EQ(engine.LcdRows()[1], "Profile1/Layer1 ");
  EXPECT_EQ(RunControlCommand(engine, "lcd").text, "|12:30 Mon       |\n|Profile1/Layer1 |\n");

  // A row whose slots are all empty is marked 0xAA and shows nothing.
  Bytes oneRow = Concat(RowRecord(0, {{0, "KORVAN"}, {255, ""}, {255, ""}}),
                        RowRecord(1, {{0xAA, "old"}, {255, ""}, {255, ""}}));
  ASSERT_TRUE(Send(Concat({0x01, 0x5B, 0x03, 0}, Bytes(oneRow.begin(), oneRow.begin() + 64))));
  ASSERT_TRUE(Send(Concat({0x02, 0x5B, 0x03, 0}, Bytes(oneRow.begin() + 64, oneRow.end()))));
  EXPECT_EQ(engine.LcdRows(), (Rows{"KORVAN          ", std::string(16, ' ')}));
  // Host mode 1 blanks both rows.
  ASSERT_TRUE(engine.SetHostMode(1));
  EXPECT_EQ(engine.LcdRows(), blank);
}

TEST_F(EngineTest, ResetRestoresAFreshKeyboard) {
  for (const char* line : {"profile 4", "light lcd 1", "hostmode 1", "record 2 3 4"})
    ASSERT_TRUE(RunControlCommand(engine, line).ok);
  ASSERT_TRUE(Send(Command(0x08, Sealed(Concat({0x14, 0, 1}, Zeros(15))))));
  for (const Bytes& chunk : Chunks(17, 40, Image(4, 1, 40, 32, 9))) ASSERT_TRUE(Send(chunk));
  // Checks that the changes took effect, so the reset is seen to undo something.
  ASSERT_NE(engine.Snapshot(), KeyboardState::Defaults());
  // Command 0x06 with the byte 0x06 restores the defaults, while the same command with 7 is
  // refused among the malformed cases.
  ASSERT_TRUE(Send(Command(0x06, {0x06})));
  EXPECT_EQ(Status(), 1);
  EXPECT_EQ(engine.Snapshot(), KeyboardState::Defaults());
}

TEST_F(EngineTest, LogHasOneLinePerPacket) {
  // 61234 ms prints as 61.234, because times come from the virtual clock.
  clock.SleepMs(61234);
  ASSERT_TRUE(Send(Command(0xAA, {0})));
  ASSERT_EQ(Status(), 1);
  clock.SleepMs(5);
  ASSERT_TRUE(Send(Command(0xBB, {0}, 19, 40)));
  ASSERT_TRUE(Send(Command(0x05, {7})));
  ASSERT_FALSE(Query(0x0A, 24));
  EXPECT_EQ(engine.FormatLog(),
            "61.234 send   5B AA 00 00 00 | prepare settings/selection read\n"
            "61.234 query  5B 02 00 00 00 | status\n"
            "61.234 answer 01 00 00 00 00 | status\n"
            "61.239 send   5B BB 13 28 00 | prepare key record read (selector 19, key 40)\n"
            "61.239 send   5B 05 00 00 07 | Esc switch [refused: flag out of range]\n"
            "61.239 query  5B 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
            " | access code [not answered: not prepared]\n");
  // Each packet and each query gets a line, and an answered query adds an answer line: three
  // sends, two queries and one answer.
  EXPECT_EQ(engine.Log().size(), 6u);
}

TEST_F(EngineTest, FirmwareVersionWithinTheHostsRangeUnlessForced) {
  EXPECT_FALSE(engine.SetFirmwareVersion(49));
  EXPECT_FALSE(engine.SetFirmwareVersion(301));
  // Versions come back as little-endian 16-bit values: 107 fits the low byte, and 300 is 0x012C.
  EXPECT_EQ(Query(0x07, 6), Bytes({107, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(engine.SetFirmwareVersion(300));
  EXPECT_EQ(Query(0x07, 6), Bytes({0x2C, 0x01, 0, 0, 0, 0}));
  // ForceFirmwareVersion bypasses the 50 to 300 range: 1001 comes back as 0x03E9.
  engine.ForceFirmwareVersion(1001);
  EXPECT_EQ(Query(0x07, 6), Bytes({0xE9, 0x03, 0, 0, 0, 0}));
}

TEST(KeyNames, NumbersAndServiceNames) {
  struct Case {
    const char* text;
    std::optional<int> index;
  } cases[] = {{"1", 0},
               {"41", 40},
               {"M-1", 40},
               {"m-5", 36},
               {"Row1-M0", 0},
               {"ROW1-M17", 17},
               {"row2-m17", 35},
               {"0", std::nullopt},
               {"42", std::nullopt},
               {"007", std::nullopt},
               {"M-6", std::nullopt},
               {"Row1-M18", std::nullopt},
               {"", std::nullopt}};
  // Numbers are 1-based and take no leading zero; M-n counts down from the last index, so M-1 is
  // 40 and M-5 is 36, and Row2-Mn is 18 + n.
  for (const Case& c : cases) EXPECT_EQ(ParseKeyIndex(c.text), c.index) << c.text;
  EXPECT_EQ(KeyServiceName(13), "Row1 - M13");
  EXPECT_EQ(KeyServiceName(18), "Row2 - M0");
  EXPECT_EQ(KeyServiceName(36), "M-5");
}

}  // namespace
}  // namespace zuno::sim
