/*
 * Checks the keyboard packet builders and answer parsers byte for byte. Send cases build packets
 * from a default model and compare them whole. Answer cases feed payloads to the Parse functions,
 * which must return nothing when a checksum or length is off, and then check that the Apply
 * functions take only in-range values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/device_packets.h"

namespace zuno {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Clears the model and then applies its defaults, in that order, so every test starts from the
// same state.
std::unique_ptr<ConfigModel> DefaultModel() {
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  SetDefaultConfig(*model);
  return model;
}

TEST(DevicePackets, SendPacketsHaveTheirExactBytes) {
  auto model = DefaultModel();
  GlobalSettings& s = model->settings;
  s[Setting::LogoBrightness] = 2;
  s[Setting::LCDBrightness] = 3;
  s[Setting::KeyBrightness] = 1;
  s[Setting::KeyLightSaving] = 50;
  s[Setting::KeyLightTimeout] = 60;
  s[Setting::Row1Speed] = 300;  // 0x012C
  s[Setting::Row2Speed] = 200;
  s[Setting::RightWinKey] = 0;
  s[Setting::TabKey] = 2;  // only 1 counts as enabled
  s[Setting::WindowsKey] = 1;
  s[Setting::OnScreenMenu] = 1;
  s[Setting::CurrentProfile] = 3;
  model->profiles[1].currentLayer = 2;
  model->profiles[4].currentLayer = 3;
  model->profiles[4].layers[1].hddKeyboard = 1;
  model->profiles[4].layers[3].hddKeyboard = 1;
  // The creation time comes out low byte first after the length field, as 4 3 2 1.
  HidAccessCode code{};
  code.createdUnixSeconds = 0x01020304;
  std::uint8_t lcd[kLcdImageSize];
  // Each image byte equals its offset, so the frame checks below show which range of the image
  // each frame carries.
  for (std::size_t i = 0; i < kLcdImageSize; ++i) lcd[i] = static_cast<std::uint8_t>(i);
  const std::uint8_t chunkBytes[3] = {0xAA, 0xBB, 0xCC};

  // General settings: payload 10 00 02 03 01 32 3C 2C 01 C8 00 0D 01 01, checksum 0x0188.
  const Bytes general = {0x5B, 0x00, 0, 0, 0x10, 0, 2, 3, 1, 50, 60, 0x2C, 0x01, 0xC8, 0x00,
                         0x0D, 1, 1, 0x88, 0x01};
  struct Case {
    const char* name;
    Packet packet;
    Bytes expected;
  };
  // The two bytes after the four-byte header are a length that counts itself and every later byte,
  // for example 0x10 = 16 for general settings. A trailing checksum sums that span, as 0x14 + 4 +
  // 3 + 2 + 1 = 0x1E for the access code. Storage flags run four per profile, so profile 4's
  // layers 1 and 3 land at flags 17 and 19.
  const Case cases[] = {
      {"general settings", BuildGeneralSettings(s), general},
      {"selection", BuildSelection(SelectionOf(*model)),
       {0x5B, 0x04, 0, 0, 0x0D, 0, 3, 0, 0, 1, 2, 2, 0, 3, 0, 4, 3}},
      {"esc switch", BuildEscSwitch(1), {0x5B, 0x05, 0, 0, 1}},
      {"reset", BuildReset(), {0x5B, 0x06, 0, 0, 0x06}},
      {"access code", BuildAccessCode(code),
       {0x5B, 0x08, 0, 0, 0x14, 0, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0}},
      {"storage types", BuildStorageTypes(StorageTypesOf(*model)),
       {0x5B, 0x09, 0, 0, 0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0x1A, 0}},
      {"prepare key record", BuildShortCommand(kCmdPrepareKeyRecord, 17, 40), {0x5B, 0xBB, 17, 40, 0}},
      {"prepare settings", BuildShortCommand(kCmdPrepareSettings), {0x5B, 0xAA, 0, 0, 0}},
      {"status query", BuildQuery(kQueryStatus, kStatusLength), {0x5B, 0x02, 0, 0, 0}},
      {"key record length query", BuildQuery(kQueryKeyRecordLength, 6, 19, 3), {0x5B, 0x03, 19, 3, 0, 0}},
      {"chunk", BuildKeyRecordChunk(2, 18, 7, chunkBytes, 3), {2, 0x5A, 18, 7, 0xAA, 0xBB, 0xCC}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.packet, c.expected) << c.name;

  // With the ramp image, frame 1 carries offsets 0 to 63, and frame 2 starts at offset 64 and ends
  // at 103.
  Packet frame1 = BuildLcdFrame1(lcd), frame2 = BuildLcdFrame2(lcd);
  ASSERT_EQ(frame1.size(), kLcdFrame1Length);
  ASSERT_EQ(frame2.size(), kLcdFrame2Length);
  EXPECT_EQ(Bytes(frame1.begin(), frame1.begin() + 5), (Bytes{1, 0x5B, 3, 0, 0}));
  EXPECT_EQ(frame1.back(), 63);
  EXPECT_EQ(Bytes(frame2.begin(), frame2.begin() + 5), (Bytes{2, 0x5B, 3, 0, 64}));
  EXPECT_EQ(frame2.back(), 103);
}

TEST(DevicePackets, GeneralSettingsRoundTripThroughAnAnswer) {
  auto model = DefaultModel();
  model->settings[Setting::Row2Speed] = 1000;
  model->settings[Setting::CapsLockKey] = 0;
  Packet sent = BuildGeneralSettings(model->settings);
  // The keyboard answers with the payload laid out from byte 0.
  Bytes answer(sent.begin() + 4, sent.end());
  // The resize pins the answer to the length the parser expects.
  answer.resize(kGeneralSettingsLength);
  auto parsed = ParseGeneralSettings(answer.data(), answer.size());
  ASSERT_TRUE(parsed);
  GlobalSettings back = DefaultGlobalSettings();
  ApplyGeneralSettings(*parsed, back);
  EXPECT_EQ(back[Setting::Row2Speed], 1000);
  EXPECT_EQ(back[Setting::CapsLockKey], 0);
  EXPECT_EQ(back[Setting::LeftWinKey], 1);
  answer[14] += 1;  // checksum off by one
  EXPECT_FALSE(ParseGeneralSettings(answer.data(), answer.size()));
}

TEST(DevicePackets, AnswersFailingTheirChecksLeaveTheModelAlone) {
  // The checksum is the little-endian word at bytes 18 and 19 and must equal the sum of the bytes
  // before it, here 0x44 against 0x44.
  Bytes access(kAccessCodeLength, 0);
  access[2] = 0x44;
  access[18] = 0x44;
  EXPECT_TRUE(ParseAccessCode(access.data(), access.size()));
  access[18] = 0x45;
  EXPECT_FALSE(ParseAccessCode(access.data(), access.size()));

  // The flag at byte 19 is matched by the checksum's low byte at 22; setting the high byte at 23
  // breaks the match.
  Bytes storage(kStorageTypesLength, 0);
  storage[19] = 1;
  storage[22] = 1;
  auto types = ParseStorageTypes(storage.data(), storage.size());
  ASSERT_TRUE(types);
  EXPECT_EQ((*types)[1], 1);
  storage[23] = 1;
  EXPECT_FALSE(ParseStorageTypes(storage.data(), storage.size()));

  // Selection: an out-of-range profile or layer keeps the old value, the rest is taken.
  auto model = DefaultModel();
  // The answer's profile byte of 5 is out of range, so 2 stays. Of the pairs from byte 3, profile
  // 1's layer 4 and profile 4's layer 9 are refused. Twelve bytes cut off the last pair's layer,
  // so that parse fails.
  model->settings[Setting::CurrentProfile] = 2;
  const Bytes selection = {0, 0, 5, 0, 3, 1, 4, 2, 1, 3, 0, 4, 9, 0, 0, 0, 0};
  ASSERT_TRUE(ParseSelection(selection.data(), selection.size()));
  ApplySelection(*ParseSelection(selection.data(), selection.size()), *model);
  EXPECT_FALSE(ParseSelection(selection.data(), 12));
  EXPECT_EQ(model->settings[Setting::CurrentProfile], 2);
  const int layers[] = {3, 0, 1, 0, 0};
  for (int p = 0; p < kProfileCount; ++p) EXPECT_EQ(model->profiles[p].currentLayer, layers[p]) << p;
}

}  // namespace
}  // namespace zuno
