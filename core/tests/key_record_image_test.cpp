/*
 * Checks the byte image of a key record and the parse that reads it back. An image opens with its
 * length in two little-endian bytes, followed by profile, layer, key and function code. It ends in
 * a 16-bit little-endian sum of every byte before it. A record without events is just those six
 * bytes plus the sum. A record with events adds two more header bytes, 32 name bytes, a two-byte
 * event count at offset 40 and four bytes per event. Parsing must return the record with unused
 * fields zeroed, and a refused image must leave the destination untouched.
 */
#include "core/key_record_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/key_codes.h"
#include "core/tests/key_record_fixture.h"

namespace zuno {
namespace {

using testing::Blank;
using testing::Bytes;
using testing::Filled;
using testing::Macro;
using testing::Same;
using testing::SetChecksum;

// Returns an empty image on failure, so the test goes on to its comparisons instead of aborting on
// value().
Bytes Image(const KeyRecord& record, int profile, int layer) {
  auto image = BuildKeyRecordImage(record, profile, layer);
  EXPECT_TRUE(image.has_value());
  return image.value_or(Bytes{});
}

TEST(KeyRecordImage, RecordWithoutEventsIsEightBytes) {
  struct Case {
    int profile, layer, key;
    std::uint8_t code;
    Bytes image;
  };
  // Worked checksum: 8+0+4+3+40+19 is 74, so the length bytes count in the sum too.
  const Case cases[] = {
      {0, 0, 0, 0, {8, 0, 0, 0, 0, 0, 8, 0}},
      {4, 3, 40, 19, {8, 0, 4, 3, 40, 19, 74, 0}},
      {2, 1, 13, 3, {8, 0, 2, 1, 13, 3, 27, 0}},
  };
  for (const Case& c : cases) {
    KeyRecord record = DefaultKeyRecord(c.key);
    record.functionCode = c.code;
    SetText(record.setName, "ignored", 7);  // names travel only with events
    EXPECT_EQ(Image(record, c.profile, c.layer), c.image) << "key " << c.key;
  }
}

TEST(KeyRecordImage, ShortcutCtrlShiftF5) {
  KeyRecord record = DefaultKeyRecord(5);
  SetShortcutRecord(record, Shortcut{0x3E, kModifierCtrl | kModifierShift});
  // Byte 6 repeats the key index, 5, in an image with events, and the checksum below counts it
  // twice.
  Bytes expected = {48, 0, 1, 2, 5, 24, 5, 0};
  // The empty set and macro names become 32 spaces.
  expected.insert(expected.end(), 32, ' ');
  // Count 1 is followed by the single event: key code 0x3E, action 0x30 and a zero two-byte delay.
  expected.insert(expected.end(), {1, 0, 0x3E, 0x30, 0, 0});
  const int sum = 48 + 1 + 2 + 5 + 24 + 5 + 32 * 0x20 + 1 + 0x3E + 0x30;
  expected.insert(expected.end(),
                  {static_cast<std::uint8_t>(sum), static_cast<std::uint8_t>(sum >> 8)});
  EXPECT_EQ(Image(record, 1, 2), expected);
}

TEST(KeyRecordImage, LengthFollowsTheEventCount) {
  // The length is 44 plus 4 per event: 1 event gives 48, 5 give 64 and 500 give 2044.
  const std::pair<int, std::size_t> cases[] = {{1, 48}, {5, 64}, {6, 68}, {500, 2044}};
  for (auto [count, length] : cases) {
    Bytes image = Image(Macro(9, count), 0, 0);
    ASSERT_EQ(image.size(), length) << count;
    EXPECT_EQ(image[0] | image[1] << 8, static_cast<int>(length));
    EXPECT_EQ(image[40] | image[41] << 8, count);
    // The last event sits just before the checksum, little-endian delay included.
    const std::size_t last = length - 6;
    EXPECT_EQ(image[last], 0x04 + (count - 1) % 26);
    // The fixture's delay of e*257 is stored in 16 bits, hence the modulo.
    EXPECT_EQ(image[last + 2] | image[last + 3] << 8, (count - 1) * 257 % 65536);
  }
}

TEST(KeyRecordImage, RecordClaimingMoreThan500EventsHasNoImage) {
  KeyRecord record = Macro(3, 2);
  // 500 events is the limit; 501, or the 16-bit maximum, yields no image at all.
  record.eventCount = 501;
  EXPECT_FALSE(BuildKeyRecordImage(record, 0, 0).has_value());
  record.eventCount = 0xFFFF;
  EXPECT_FALSE(BuildKeyRecordImage(record, 0, 0).has_value());
}

TEST(KeyRecordImage, NamesTravelAsSixteenBytesPaddedWithSpaces) {
  struct Case {
    std::string name;
    std::string image;     // bytes 8..23
    std::string readBack;  // as stored after parsing
  };
  // Names are cut to 16 bytes and padded with spaces. Reading trims trailing spaces, so "Two
  // words " loses its last space but keeps the inner two.
  const Case cases[] = {
      {"", std::string(16, ' '), ""},
      {"Fire", "Fire            ", "Fire"},
      {"Two  words ", "Two  words      ", "Two  words"},
      {"Exactly sixteen!", "Exactly sixteen!", "Exactly sixteen!"},
      {"Seventeen chars!!", "Seventeen chars!", "Seventeen chars!"},
      {"Nineteen characters", "Nineteen charact", "Nineteen charact"},
  };
  for (const Case& c : cases) {
    Bytes image = Image(Macro(2, 1, c.name, c.name), 3, 1);
    EXPECT_EQ(std::string(image.begin() + 8, image.begin() + 24), c.image);
    EXPECT_EQ(std::string(image.begin() + 24, image.begin() + 40), c.image);
    // The record is filled with 0x5A so that any byte the parse skipped would show.
    KeyRecord back = Filled(0x5A);
    ASSERT_TRUE(ParseKeyRecordImage(image.data(), image.size(), 3, 1, 2, back));
    EXPECT_EQ(std::string(back.setName), c.readBack);
    EXPECT_EQ(std::string(back.macroName), c.readBack);
    // Byte 19 is zero even though the name is shorter, since the parse clears the field beyond the
    // name.
    EXPECT_EQ(back.setName[19], 0);  // the whole field is rewritten
  }
}

TEST(KeyRecordImage, ParseGivesBackTheRecordWithClearedTail) {
  for (int count : {1, 5, 6, 500}) {
    KeyRecord original = Macro(11, count);
    Bytes image = Image(original, 4, 2);
    KeyRecord back = Filled(0x77);
    ASSERT_TRUE(ParseKeyRecordImage(image.data(), image.size(), 4, 2, 11, back)) << count;
    EXPECT_TRUE(Same(back, original)) << count;
  }
}

TEST(KeyRecordImage, ShortImageClearsNamesCountAndEvents) {
  // An eight-byte image holding length 8, profile 1, layer 0, key 20, code 2 and sum 8+1+20+2 =
  // 31.
  const Bytes image = {8, 0, 1, 0, 20, 2, 31, 0};
  KeyRecord back = Filled(0x77);
  ASSERT_TRUE(ParseKeyRecordImage(image.data(), image.size(), 1, 0, 20, back));
  // Everything besides the key and the code is zero, replacing the 0x77 fill.
  KeyRecord expected{};
  expected.keyIndex = 20;
  expected.functionCode = 2;
  EXPECT_TRUE(Same(back, expected));
}

TEST(KeyRecordImage, PaddingAfterTheEventsIsIgnored) {
  Bytes image = Image(Macro(6, 2), 0, 1);
  // Eight extra bytes go between the last event and the checksum, which is then recomputed; the
  // event count alone says where events end.
  image.insert(image.end() - 2, 8, 0xEE);
  SetChecksum(image);
  KeyRecord back = Filled(0);
  ASSERT_TRUE(ParseKeyRecordImage(image.data(), image.size(), 0, 1, 6, back));
  EXPECT_TRUE(Same(back, Macro(6, 2)));
}

TEST(KeyRecordImage, RefusedImagesLeaveTheRecordUnchanged) {
  struct Case {
    const char* what;
    Bytes image;
  };
  const Bytes good = Image(Macro(7, 3), 2, 3);
  // `value` at `at`, with the checksum made right (`sumError` 0) or wrong.
  auto edited = [&](std::size_t at, std::uint8_t value, int sumError) {
    Bytes image = good;
    image[at] = value;
    SetChecksum(image, sumError);
    return image;
  };
  Bytes flipped = good;  // one event bit changed, the checksum kept
  // Flips bit 0 of byte 45, inside the first event, and leaves the checksum stale.
  flipped[45] ^= 1;
  // Its length field, 0x0FA0, says 4000 and matches the buffer, but that is beyond the 2044 bytes
  // of a 500-event image.
  Bytes tooLong = Blank(4000, {0xA0, 0x0F, 2, 3, 7});
  SetChecksum(tooLong);
  // 20 bytes is more than the 8-byte header but too short for 32 name bytes plus the count.
  Bytes noRoomForNames = {20,  0,   2,   3,   7,   32,  7,   0,   'a', 'b',
                          'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0,   0};
  SetChecksum(noRoomForNames);
  // Length 0x0800 is 2048 = 44 + 4*501, so the bytes agree and only the count of 501 is refused.
  Bytes overLimit = Blank(44 + 4 * 501, {0x00, 0x08, 2, 3, 7, 32, 7});  // 501 events fit
  overLimit[40] = 501 & 0xFF;
  overLimit[41] = 501 >> 8;
  SetChecksum(overLimit);

  // The good image has count 3 and 56 bytes. Count 4 would need 60 bytes, and setting the high
  // byte to 1 makes 259 events and 1080 bytes, so both overrun.
  const Case cases[] = {
      {"seven bytes", {7, 0, 2, 3, 7, 0, 19}},
      {"4000 bytes", tooLong},
      {"checksum off by one", edited(5, good[5], 1)},
      {"checksum off by minus one", edited(5, good[5], -1)},
      {"content changed", flipped},
      {"wrong profile", edited(2, 1, 0)},
      {"wrong layer", edited(3, 2, 0)},
      {"wrong key", edited(4, 8, 0)},
      {"9..43 bytes", noRoomForNames},
      {"more than 500 events", overLimit},
      {"count beyond the length", edited(40, 4, 0)},
      {"count far beyond", edited(41, 1, 0)},
  };
  for (const Case& c : cases) {
    KeyRecord record = Filled(0x3C);
    // The expected profile 2, layer 3 and key 7 match the good image, so any edit of those header
    // bytes must be refused.
    EXPECT_FALSE(ParseKeyRecordImage(c.image.data(), c.image.size(), 2, 3, 7, record)) << c.what;
    EXPECT_TRUE(Same(record, Filled(0x3C))) << c.what;
  }
}

}  // namespace
}  // namespace zuno
