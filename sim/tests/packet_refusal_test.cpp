// Every reason the keyboard gives for refusing a packet, as its log names it: the host's
// developers read these lines, so each check must keep its text and its place in the order
// of checks (a packet with two faults names the first).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/loader_packets.h"
#include "core/tests/virtual_clock.h"
#include "sim/keyboard_engine.h"
#include "sim/tests/protocol_bytes.h"

namespace zuno::sim {
namespace {

// Chooses whether RunSteps hands a step's bytes to the engine's Send or to its Query.
enum class Call { kSend, kQuery };

// One packet and the log line it must produce. The steps of one RunSteps call share one engine, so
// a step may rely on the state that earlier steps left behind.
struct Step {
  Call call;
  // Sent as given, including any deliberately broken byte.
  Bytes bytes;
  std::string logged;  // the name of the step's first log line
};

// Builds a query of `length` bytes: byte 1 holds `query`, bytes 2 and 3 hold the two arguments,
// and every later byte is zero. `length` must be at least 4, because the first four bytes are
// written unconditionally.
Bytes QueryBuffer(std::uint8_t query, std::size_t length, std::uint8_t a = 0, std::uint8_t b = 0) {
  Bytes buffer(length, 0);
  buffer[0] = 0x5B;
  buffer[1] = query;
  buffer[2] = a;
  buffer[3] = b;
  return buffer;
}

// Takes the packet by value and returns the changed copy. One valid packet can therefore be
// spoiled at a different offset in many steps without the others seeing the change.
Bytes With(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// Runs every step on a single fresh engine driven by a virtual clock. It checks only the first log
// entry that each step adds, so a packet that logs several lines is judged by its first.
void RunSteps(const std::vector<Step>& steps) {
  zuno::testing::VirtualClock clock;
  KeyboardEngine engine{clock};
  for (const Step& step : steps) {
    // Tags any failure below with the expected log text, so a failed step can be found in the long
    // list.
    SCOPED_TRACE(step.logged);
    // A local copy is passed to Send and Query rather than the const step's bytes.
    Bytes bytes = step.bytes;
    // Counting the entries beforehand lets the check pick out the new line, however long the log
    // already is.
    const std::size_t before = engine.Log().size();
    // Send is expected to return true even for the packets the engine refuses, so its result does
    // not say whether a packet was accepted. The result of Query is not checked.
    if (step.call == Call::kSend)
      EXPECT_TRUE(engine.Send(bytes.data(), bytes.size()));
    else
      engine.Query(bytes.data(), bytes.size());
    const std::vector<LogEntry> log = engine.Log();
    // The ASSERT returns from RunSteps when a step logs nothing, so the later steps never run.
    ASSERT_GT(log.size(), before);
    EXPECT_EQ(log[before].name, step.logged);
  }
}

// Each step uses a packet that is valid except for one byte or its length. The refusal therefore
// names that fault and no earlier one.
TEST(PacketRefusals, CommandsChunksAndLcdFramesSayWhy) {
  // Command adds 4 bytes before the payload and Sealed adds 2, so 14 payload bytes become 20.
  // Dropping the last byte is logged as "length 19, expected 20", and changing byte 18 or byte 19
  // breaks the checksum.
  const Bytes settings =
      Command(0x00, Sealed({0x10, 0, 5, 1, 4, 80, 120, 0x2C, 1, 50, 0, 0x15, 1, 1}));
  // 4 bytes plus 13 payload bytes give the 17 that the short selection step is measured against;
  // that short step has 1 payload byte, so it is 5 bytes long.
  const Bytes selection = Command(0x04, {0x0D, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0});
  // 3 + 15 bytes are sealed to 20, giving a 24-byte packet. Its last byte, at index 23, is dropped
  // for the length refusal, and index 22 is changed for the checksum refusal.
  const Bytes accessCode = Command(0x08, Sealed(Concat({0x14, 0, 9}, Zeros(15))));
  // 2 + 20 bytes are sealed to 24, giving 28 bytes, so index 27 is its last byte.
  const Bytes storage = Command(0x09, Sealed(Concat({0x18, 0}, Zeros(20))));
  // 4 header bytes plus 64 bytes give 68; one byte fewer is logged as "length 67".
  const Bytes lcd1 = Concat({0x01, 0x5B, 0x03, 0}, Zeros(64));
  // 4 + 40 = 44 bytes; one byte more is logged as "length 45".
  const Bytes lcd2 = Concat({0x02, 0x5B, 0x03, 0}, Zeros(40));
  Bytes badImage = Image(0, 0, 0, 3, 0);
  // Changing one byte of an otherwise valid image makes only the image checksum fail when its
  // first chunk arrives.
  ++badImage[7];
  const auto send = [](Bytes bytes, std::string logged) {
    return Step{Call::kSend, std::move(bytes), std::move(logged)};
  };
  // Where two checks could both fail, the expected text shows which runs first. A 6-byte reset is
  // refused for its length, not its byte. A key-record chunk with selector 20 is refused for range
  // before its chunk number is looked at.
  RunSteps({
      send({0x5B, 0x05, 0, 0}, "Esc switch [refused: too short]"),
      send(Command(0x07, {0}), "unknown command [refused: unknown command]"),
      send(Command(0x07, {0}, 1, 0), "unknown command [refused: arguments not zero]"),
      send(Command(0x05, {0}, 0, 1), "Esc switch [refused: arguments not zero]"),
      send(With(settings, 2, 1), "general settings [refused: arguments not zero]"),
      send(Bytes(settings.begin(), settings.end() - 1),
           "general settings [refused: length 19, expected 20]"),
      send(With(settings, 4, 0x11), "general settings [refused: bad payload length byte]"),
      send(With(settings, 5, 1), "general settings [refused: bad payload length byte]"),
      send(With(settings, 18, settings[18] + 1), "general settings [refused: bad checksum]"),
      send(With(settings, 19, settings[19] + 1), "general settings [refused: bad checksum]"),
      send(Command(0x04, {0x0D}), "selection [refused: length 5, expected 17]"),
      send(With(selection, 4, 0x0C), "selection [refused: bad payload length byte]"),
      send(With(selection, 6, 5), "selection [refused: profile out of range]"),
      send(With(selection, 8, 4), "selection [refused: bad layer pair]"),
      send(With(selection, 7, 1), "selection [refused: bad layer pair]"),
      send(Command(0x05, {2}), "Esc switch [refused: flag out of range]"),
      send(Command(0x06, {7}), "keyboard reset [refused: bad reset byte]"),
      send(Command(0x06, {6, 0}), "keyboard reset [refused: length 6, expected 5]"),
      send(With(accessCode, 4, 0x13), "access code [refused: bad payload length byte]"),
      send(With(accessCode, 22, accessCode[22] + 1), "access code [refused: bad checksum]"),
      send(Bytes(accessCode.begin(), accessCode.end() - 1),
           "access code [refused: length 23, expected 24]"),
      send(With(storage, 5, 1), "storage types [refused: bad payload length byte]"),
      send(With(storage, 27, storage[27] + 1), "storage types [refused: bad checksum]"),
      send(Command(0x09, Sealed(Concat(Concat({0x18, 0}, Zeros(16)), {0, 0, 2, 0}))),
           "storage types [refused: storage type out of range]"),
      send(Command(0xAA, {1}), "prepare settings/selection read [refused: payload not zero]"),
      send(Command(0xAA, {0, 0}),
           "prepare settings/selection read [refused: length 6, expected 5]"),
      send(Command(0xBB, {1}, 20, 41),
           "prepare key record read (selector 20, key 41) [refused: payload not zero]"),
      send(Command(0xBB, {0}, 20, 41),
           "prepare key record read (selector 20, key 41) [refused: selector out of range]"),
      send(Command(0xBB, {0}, 19, 41),
           "prepare key record read (selector 19, key 41) [refused: key out of range]"),
      send(Command(0xDD, {0}, 20, 0),
           "prepare key table read (selector 20, key 0) [refused: selector out of range]"),
      send(Command(0xDD, {0}, 3, 1),
           "prepare key table read (selector 3, key 1) [refused: key argument not zero]"),
      send(Command(0xEE, {0}, 1, 0), "prepare access code read [refused: arguments not zero]"),
      send(Command(0xF0, {0, 0}), "prepare storage types read [refused: length 6, expected 5]"),
      send({1, 0x5A, 20, 0, 8, 0},
           "key-record chunk 1 (selector 20, key 0) [refused: selector or key out of range]"),
      send({1, 0x5A, 0, 41, 8, 0},
           "key-record chunk 1 (selector 0, key 41) [refused: selector or key out of range]"),
      send({2, 0x5A, 0, 0, 8, 0},
           "key-record chunk 2 (selector 0, key 0) [refused: chunk out of order]"),
      send({1, 0x5A, 0, 0, 8}, "key-record chunk 1 (selector 0, key 0) [refused: no image length]"),
      send({1, 0x5A, 0, 0, 7, 0},
           "key-record chunk 1 (selector 0, key 0) [refused: image length 7]"),
      send({1, 0x5A, 0, 0, 8, 0, 1},
           "key-record chunk 1 (selector 0, key 0) [refused: chunk of 3 bytes, expected 8]"),
      send(Chunks(0, 0, badImage)[0],
           "key-record chunk 1 (selector 0, key 0) [refused: bad image checksum]"),
      send(Chunks(0, 1, Image(0, 0, 0, 3, 0))[0],
           "key-record chunk 1 (selector 0, key 1) [refused: image names another key]"),
      send(With(lcd1, 3, 1), "LCD text part 1 [refused: bad frame header]"),
      send(Bytes(lcd1.begin(), lcd1.end() - 1), "LCD text part 1 [refused: length 67]"),
      send(Concat(lcd2, {0}), "LCD text part 2 [refused: length 45]"),
      send({0x01, 0x02, 0x03}, "unknown frame [refused: unknown frame]"),
      // What is accepted is named without a reason.
      send(Command(0xDD, {0}, 19, 0), "prepare key table read (selector 19, key 0)"),
      send(lcd1, "LCD text part 1"),
      send(settings, "general settings"),
  });
}

// Queries are logged with "not answered" where packets use "refused". The argument bytes are
// passed through QueryBuffer's a and b.
TEST(PacketRefusals, QueriesSayWhyTheyWentUnanswered) {
  const auto query = [](Bytes bytes, std::string logged) {
    return Step{Call::kQuery, std::move(bytes), std::move(logged)};
  };
  // The order of checks shows here as well. A 44-byte key table query with selector 20 names its
  // length, not its selector. A key table query with selector 3 and a nonzero second argument is
  // still logged as "selector out of range".
  RunSteps({
      query(With(QueryBuffer(0x02, 5), 0, 0x5C), "status [not answered: no query header]"),
      query(QueryBuffer(0x02, 6), "status [not answered: length 6, expected 5]"),
      query(QueryBuffer(0x02, 5, 1, 0), "status [not answered: arguments not zero]"),
      query(QueryBuffer(0x01, 5), "unknown query [not answered: unknown query]"),
      query(QueryBuffer(0x01, 5, 0, 1), "unknown query [not answered: arguments not zero]"),
      query(QueryBuffer(0x00, 20), "general settings [not answered: not prepared]"),
      query(QueryBuffer(0x00, 21), "general settings [not answered: length 21, expected 20]"),
      query(QueryBuffer(0x05, 17), "selection [not answered: not prepared]"),
      query(QueryBuffer(0x06, 6), "Esc switch [not answered: length 6, expected 5]"),
      query(QueryBuffer(0x07, 5), "firmware version [not answered: length 5, expected 6]"),
      query(QueryBuffer(0x0A, 24), "access code [not answered: not prepared]"),
      query(QueryBuffer(0x0B, 27), "storage types [not answered: length 27, expected 28]"),
      query(QueryBuffer(0x0B, 28), "storage types [not answered: not prepared]"),
      query(QueryBuffer(0x09, 44, 20),
            "key table (selector 20) [not answered: length 44, expected 45]"),
      query(QueryBuffer(0x09, 45, 20),
            "key table (selector 20) [not answered: selector out of range]"),
      query(QueryBuffer(0x09, 45, 3, 1),
            "key table (selector 3) [not answered: selector out of range]"),
      query(QueryBuffer(0x09, 45, 3), "key table (selector 3) [not answered: not prepared]"),
      query(QueryBuffer(0x03, 5, 20),
            "key record length (selector 20, key 0) [not answered: length 5, expected 6]"),
      query(QueryBuffer(0x03, 6, 0, 41),
            "key record length (selector 0, key 41) [not answered: selector or key out of range]"),
      query(QueryBuffer(0x04, 13, 20),
            "key record (selector 20, key 0) [not answered: selector or key out of range]"),
      query(QueryBuffer(0x04, 13, 5, 13),
            "key record (selector 5, key 13) [not answered: length 13, expected 12]"),
      // What is answered is named without a reason.
      query(QueryBuffer(0x04, 12, 5, 13), "key record (selector 5, key 13)"),
      query(QueryBuffer(0x02, 5), "status"),
  });
}

// Unlike the other tests, these steps depend on the loader's state: the start step must come
// first, then the size, then prepare, then a header before each block's data. Each refusal is
// placed where that order is broken.
TEST(PacketRefusals, TheLoaderSaysWhy) {
  // The bytes after the first two are zero-initialised, so the block's bytes add up to 1 + 2 = 3.
  const std::uint8_t block[64] = {1, 2};
  Bytes badStart = BuildLoaderStart();
  // Flipping the lowest bit of one byte spoils a valid start packet in a single place, and the
  // engine logs it as a bad start code.
  badStart[11] ^= 1;
  Bytes badTrailer = BuildLoaderSize(128);
  // The same byte of a size packet is logged as a bad trailer code.
  badTrailer[11] ^= 1;
  Bytes badPrepare = BuildLoaderPrepare();
  // Byte 4 of the prepare packet is logged as a bad prepare byte.
  badPrepare[4] ^= 1;
  const auto send = [](Bytes bytes, std::string logged) {
    return Step{Call::kSend, std::move(bytes), std::move(logged)};
  };
  // The size packet is refused before the start packet and accepted after it. Both a size of 0 and
  // a size of 256001 are refused, and a second valid size is refused once one has been given. A
  // header is accepted only after prepare, and block 1 is refused before block 0. The last header
  // gives 4 while this block adds to 3, so its data is refused. The closing step is a query, whose
  // result RunSteps ignores.
  RunSteps({
      send(BuildLoaderSize(128), "loader 1 [refused: not in the loader]"),
      send(badStart, "loader 0 [refused: bad start code]"),
      send({0x5B, 0x1E, 0x00, 0x00}, "loader 0 [refused: not a loader packet of its length]"),
      send(BuildLoaderStart(), "loader 0"),
      send(BuildLoaderPrepare(), "loader 2 [refused: out of order]"),
      send(badTrailer, "loader 1 [refused: bad trailer code]"),
      send(BuildLoaderSize(256001), "loader 1 [refused: size out of range]"),
      send(BuildLoaderSize(0), "loader 1 [refused: size out of range]"),
      send(BuildLoaderSize(128), "loader 1"),
      send(BuildLoaderSize(128), "loader 1 [refused: size already given]"),
      send(badPrepare, "loader 2 [refused: bad prepare byte]"),
      send(BuildLoaderBlockHeader(0, 3), "loader 3 [refused: out of order]"),
      send(BuildLoaderPrepare(), "loader 2"),
      send(BuildLoaderBlockData(block), "loader 4 [refused: data without a header]"),
      send(BuildLoaderBlockHeader(1, 3), "loader 3 [refused: block 1 out of order]"),
      send(BuildLoaderBlockHeader(0, 4), "loader 3"),
      send(BuildLoaderBlockHeader(0, 4), "loader 3 [refused: out of order]"),
      send(BuildLoaderBlockData(block), "loader 4 [refused: block sum does not match]"),
      {Call::kQuery, BuildLoaderStatusRequest(), "loader status"},
  });
}

}  // namespace
}  // namespace zuno::sim
