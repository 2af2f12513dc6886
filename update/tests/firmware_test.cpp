/*
 * Tests the firmware image (block count, zero fill, per-block sums, size limits, path from
 * config.ini) and FirmwareDownload's packet dialogue. The dialogue runs first against Loader, a
 * FakeDriver whose status answers are scripted, and then against the emulated keyboard engine, in
 * virtual time throughout. Each case counts the packets sent and checks the waits in virtual
 * milliseconds, so the resend and polling rules show up as exact numbers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <fstream>
#include <numeric>
#include <vector>

#include "core/ini_file.h"
#include "core/tests/fake_driver.h"
#include "core/tests/temp_dir.h"
#include "core/tests/virtual_clock.h"
#include "sim/control_command.h"
#include "sim/engine_driver.h"
#include "sim/keyboard_engine.h"
#include "update/firmware_download.h"
#include "update/firmware_image.h"

namespace zuno::update {
namespace {

using testing::FakeDriver;
using testing::VirtualClock;

// The bytes are i*7+1 cut to 8 bits, so blocks differ and none is all zeros; byte 129, for
// example, is 904 mod 256 = 136.
std::vector<std::uint8_t> Bytes(std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

// A loader whose every status answer is scripted (then 1); the status request is its only
// query.
struct Loader {
  Loader() {
    // Only a query of the status length whose second byte is the loader header is answered; any
    // other query fails. Each answer takes the front of the script, and kLoaderAccepted is used
    // once the script is empty.
    driver.answer = [this](std::uint8_t* b, std::size_t n) {
      if (n != kLoaderStatusLength || b[1] != kLoaderPacketHeader) return false;
      ++statusReads;
      b[0] = answers.empty() ? kLoaderAccepted : answers.front();
      if (!answers.empty()) answers.pop_front();
      return true;
    };
  }
  FakeDriver driver;
  VirtualClock clock;
  std::atomic<bool> closing{false};
  FirmwareDownload download{driver, clock, closing};
  std::deque<std::uint8_t> answers;
  int statusReads = 0;
};

TEST(FirmwareImage, BlocksAndSumsOfA130And128ByteImage) {
  struct Case {
    std::size_t length;
    std::size_t blocks;
    std::size_t sums;
  };
  // 130 bytes make 3 blocks, the last holding 2 bytes. 128 bytes make exactly 2 blocks but 3 sums,
  // the extra all-zero block summing to 0. 256000 = 4000 × 64 gives 4001 sums.
  for (const Case& c : {Case{130, 3, 3}, Case{128, 2, 3}, Case{1, 1, 1}, Case{256000, 4000, 4001}}) {
    SCOPED_TRACE(c.length);
    const std::vector<std::uint8_t> bytes = Bytes(c.length);
    const auto image = MakeFirmwareImage(bytes.data(), bytes.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->length, c.length);
    EXPECT_EQ(image->BlockCount(), c.blocks);
    ASSERT_EQ(image->blockSums.size(), c.sums);
    for (std::size_t j = 0; j < c.sums; ++j) {
      unsigned sum = 0;
      // The expected sum stops at the image's end, since the zero fill adds nothing. The cast
      // keeps the low 16 bits, as the image's sums do.
      for (std::size_t k = j * 64; k < (j + 1) * 64 && k < c.length; ++k) sum += bytes[k];
      EXPECT_EQ(image->blockSums[j], static_cast<std::uint16_t>(sum)) << j;
    }
  }
  // The last block is completed with zeros.
  const std::vector<std::uint8_t> bytes = Bytes(130);
  const auto image = MakeFirmwareImage(bytes.data(), bytes.size());
  // Block 2 starts at byte 128, so its byte 1 is the file's byte 129 and its byte 2 lies past the
  // 130-byte end.
  EXPECT_EQ(image->Block(2)[1], bytes[129]);
  EXPECT_EQ(image->Block(2)[2], 0);
}

TEST(FirmwareImage, EmptyAndOversizedImagesAreRefused) {
  // 256001 is one byte over the loader's room; length 0 is refused even with a valid pointer.
  const std::vector<std::uint8_t> bytes = Bytes(256001);
  EXPECT_FALSE(MakeFirmwareImage(bytes.data(), 0));
  EXPECT_FALSE(MakeFirmwareImage(bytes.data(), bytes.size()));
  EXPECT_FALSE(LoadFirmwareImage("no such file"));
}

// The file's size decides before anything is read. The terabyte file is sparse (it takes no
// room on the disk), and reading it first would ask for a terabyte of memory.
TEST(FirmwareImage, AFileIsRefusedByItsSizeBeforeItIsRead) {
  struct Case {
    const char* name;
    std::uint64_t length;
    bool loads;
  };
  const Case cases[] = {{"empty", 0, false},
                        {"one byte", 1, true},
                        {"the loader's room", kMaxFirmwareImageLength, true},
                        {"one byte more", kMaxFirmwareImageLength + 1, false},
                        {"a terabyte", std::uint64_t{1} << 40, false}};
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("image.bin");
    {
      // Zeros up to the last byte, which is 0x5A.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      if (c.length > 0) {
        // Writing one byte at offset length-1 gives a file of exactly c.length bytes, all zero but
        // the last.
        out.seekp(static_cast<std::streamoff>(c.length - 1));
        out.put('\x5A');
      }
      ASSERT_TRUE(out.good());
    }
    const std::optional<FirmwareImage> image = LoadFirmwareImage(path);
    ASSERT_EQ(image.has_value(), c.loads);
    if (!c.loads) continue;
    EXPECT_EQ(image->length, c.length);
    EXPECT_EQ(image->data[c.length - 1], 0x5A);
    // Only the last byte is nonzero, so the last block's sum is 0x5A. (length-1)/64 is that
    // block's index, 3999 for the largest image.
    EXPECT_EQ(image->blockSums[(c.length - 1) / kLoaderBlockSize], 0x5A);
  }
}

TEST(FirmwareImage, PathFromTheUpdatersSettings) {
  testing::TempDir dir;
  EXPECT_EQ(FirmwareImagePath(dir.Directory()), dir.Directory());  // no name: nothing to read
  // A bare name is joined to the updater's directory; a name with a separator comes back as
  // written.
  IniFile(dir.File("config.ini")).WriteString("Firmware", "Name", "zuno107.bin");
  EXPECT_EQ(FirmwareImagePath(dir.Directory()), dir.File("zuno107.bin"));
  const std::string elsewhere = std::string("images") + kPathSeparator + "zuno.bin";
  IniFile(dir.File("config.ini")).WriteString("Firmware", "Name", elsewhere);
  EXPECT_EQ(FirmwareImagePath(dir.Directory()), elsewhere);
}

TEST(FirmwareDownload, PacketsOfA130ByteImageInOrder) {
  Loader loader;
  const std::vector<std::uint8_t> bytes = Bytes(130);
  const auto image = MakeFirmwareImage(bytes.data(), bytes.size());
  std::vector<int> progress;
  ASSERT_TRUE(loader.download.DownloadFirmware(*image, [&](int block) { progress.push_back(block); }));
  const auto sent = loader.driver.Sent();
  // Start, size and prepare, then a header and a data packet for each of the 3 blocks: 9 sends.
  ASSERT_EQ(sent.size(), 3u + 2 * 3);
  EXPECT_EQ(sent[0], BuildLoaderStart());
  // The size packet carries 130 in bytes 4 to 7, low byte first, followed by the trailer code.
  EXPECT_EQ(sent[1], (Packet{0x5B, 0x1E, 0x01, 0x00, 130, 0, 0, 0, kLoaderTrailerCode[0], kLoaderTrailerCode[1],
                             kLoaderTrailerCode[2], kLoaderTrailerCode[3]}));
  EXPECT_EQ(sent[2], (Packet{0x5B, 0x1E, 0x02, 0x00, 0xEC}));
  for (std::uint16_t i = 0; i < 3; ++i) {
    // Each header carries its block's index and that block's sum.
    EXPECT_EQ(sent[3 + 2 * i], BuildLoaderBlockHeader(i, image->blockSums[i]));
    EXPECT_EQ(sent[4 + 2 * i], BuildLoaderBlockData(image->Block(i)));
  }
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2}));
  // The waits: 3 × (500 + first status wait 100 + 500), then per block the header's
  // status wait 100, 50, the data's status wait 100 and 100: the 350 ms floor.
  EXPECT_EQ(loader.clock.NowMs(), 3u * 1100 + 3 * 350);
}

TEST(FirmwareDownload, TheSizePacketOfA65536ByteImage) {
  // 65536 is 0x10000, so the third length byte carries the 1.
  const Packet size = BuildLoaderSize(65536);
  EXPECT_EQ(std::vector<std::uint8_t>(size.begin() + 4, size.begin() + 8),
            (std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0x00}));
}

TEST(FirmwareDownload, ResendRulesOfTheStartPacket) {
  struct Case {
    const char* name;
    std::deque<std::uint8_t> answers;
    bool accepted;
    std::size_t sends;
  };
  // Traced from the rows: after each 2 the packet goes again, and four 2s fail on the fourth send.
  // A 4 followed by three 2s also stops at four sends. 4s alone stop after 1 + kMaxResendRequests
  // sends, and an unknown status fails after the first send.
  const Case cases[] = {
      {"accepted", {1}, true, 1},
      {"error twice, then accepted", {2, 2, 1}, true, 3},
      {"error four times", {2, 2, 2, 2, 1}, false, 4},
      {"send again, then error three times", {4, 2, 2, 2, 1}, false, 4},
      {"send again, bounded", std::deque<std::uint8_t>(40, 4), false, 1 + kMaxResendRequests},
      {"unknown status", {7}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loader loader;
    loader.answers = c.answers;
    EXPECT_EQ(loader.download.SendLoaderPacket(BuildLoaderStart(), 500), c.accepted);
    EXPECT_EQ(loader.driver.Sent().size(), c.sends);
  }
}

TEST(FirmwareDownload, AKeyboardStuckBusyIsAsked90TimesOnItsSchedule) {
  Loader loader;
  // 200 busy answers outlast the 90 reads, so the read gives up with busy rather than accepted.
  loader.answers = std::deque<std::uint8_t>(200, kLoaderBusy);
  const LoaderStatus status = loader.download.ReadLoaderStatus();
  EXPECT_FALSE(status.accepted);
  EXPECT_EQ(status.status, kLoaderBusy);
  EXPECT_EQ(loader.statusReads, 90);
  // 100 + 100 + 200 + 400 + 600 + 1500 + 500, then 83 × 1500.
  EXPECT_EQ(loader.clock.NowMs(), 3400u + 83 * 1500);
}

TEST(FirmwareDownload, ClosingTheUpdaterEndsTheDialogueAtTheNextWait) {
  Loader loader;
  loader.answers = std::deque<std::uint8_t>(200, kLoaderBusy);
  // The sleep hook raises the closing flag once virtual time reaches 1000 ms. The download must
  // notice it at its next wait: only the start packet goes out, and time stays within 1100 ms.
  loader.clock.onSleep = [&](std::uint64_t now) {
    if (now >= 1000) loader.closing = true;
  };
  const std::vector<std::uint8_t> bytes = Bytes(64);
  EXPECT_FALSE(loader.download.DownloadFirmware(*MakeFirmwareImage(bytes.data(), bytes.size()), nullptr));
  EXPECT_EQ(loader.driver.Sent().size(), 1u);
  EXPECT_LE(loader.clock.NowMs(), 1100u);
}

TEST(FirmwareDownload, NoPacketAfterTheFailingOne) {
  Loader loader;
  // Start, size and prepare pass; the first block header meets four errors.
  loader.answers = {1, 1, 1, 2, 2, 2, 2};
  const std::vector<std::uint8_t> bytes = Bytes(200);
  EXPECT_FALSE(loader.download.DownloadFirmware(*MakeFirmwareImage(bytes.data(), bytes.size()), nullptr));
  EXPECT_EQ(loader.driver.Sent().size(), 3u + 4);
}

// The updater's download against the emulated keyboard, in virtual time.
struct EmulatedKeyboard : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(driver.Open()); }
  VirtualClock clock;
  sim::KeyboardEngine engine{clock};
  sim::EngineDriver driver{engine, [](std::uint32_t) { return true; }};
  std::atomic<bool> closing{false};
  FirmwareDownload download{driver, clock, closing};
};

// The whole dialogue against the emulated keyboard's loader: every block arrives with its
// sum checked, the keyboard comes back with the image's version.
TEST_F(EmulatedKeyboard, TheLoaderTakesTheWholeImage) {
  std::vector<std::uint8_t> bytes = Bytes(1000);
  // The magic comes first, then 108, 0 in bytes 4 and 5; the version query later reads 108 back in
  // its byte 0.
  std::copy(kFirmwareImageMagic.begin(), kFirmwareImageMagic.end(), bytes.begin());
  bytes[4] = 108;
  bytes[5] = 0;
  const auto image = MakeFirmwareImage(bytes.data(), bytes.size());
  std::vector<int> progress;
  ASSERT_TRUE(download.DownloadFirmware(*image, [&](int block) { progress.push_back(block); }));
  // 1000 bytes are 15 full blocks plus 40 bytes, so 16 blocks.
  EXPECT_EQ(progress.size(), 16u);
  EXPECT_EQ(engine.LoaderBlocks(), 16u);
  EXPECT_FALSE(engine.InLoader());
  std::vector<std::uint32_t> words;
  for (std::uint32_t word; engine.PopEvent(word);) words.push_back(word);
  // The returning keyboard queues the gone word and then the present word, the pair the updater's
  // event reader waits for.
  EXPECT_EQ(words, (std::vector<std::uint32_t>{0x70000002, 0x70000001}));
  Packet version = BuildQuery(kQueryFirmwareVersion, kFirmwareVersionLength);
  ASSERT_TRUE(driver.Query(version.data(), version.size()));
  EXPECT_EQ(version[0], 108);

  // Told to, the keyboard stays gone after the next update until it is plugged.
  ASSERT_TRUE(sim::RunControlCommand(engine, "loader-return on-plug").ok);
  ASSERT_TRUE(download.DownloadFirmware(*image, [](int) {}));
  words.clear();
  for (std::uint32_t word; engine.PopEvent(word);) words.push_back(word);
  EXPECT_EQ(words, (std::vector<std::uint32_t>{0x70000002}));
  EXPECT_FALSE(sim::RunControlCommand(engine, "loader-return later").ok);
}

// The resend rules against the emulated loader itself: a packet answered 2 or 4 was not
// taken, and the loader takes it when it comes again, whichever packet it is (the last
// block included: the keyboard restarts only once that is taken). Busy answers before a 4
// change nothing. Four answers of 2 end the download, with nothing sent after.
TEST(EmulatedLoader, TakesAgainWhatItDidNotTake) {
  struct Case {
    std::vector<const char*> disturbances;
    bool done;
    std::size_t sends;  // 9 undisturbed: start, size, prepare, and 3 blocks of header and data
  };
  // Busy answers cost no send: "3 2" then "4 1" on data 0 adds one. "2 3 on size" adds three sends
  // (12), and "4 5 on prepare" adds five (14). The failing "2 4 on data 1" traces as 3 setup
  // packets + block 0's 2 + header 1 + four data sends = 10.
  const Case cases[] = {
      {{"loader-answer 4 1 on start"}, true, 10},
      {{"loader-answer 2 3 on size"}, true, 12},
      {{"loader-answer 4 5 on prepare"}, true, 14},
      {{"loader-answer 2 3 on header 1"}, true, 12},
      {{"loader-answer 3 2 on data 0", "loader-answer 4 1 on data 0"}, true, 10},
      {{"loader-answer 4 2 on data 1"}, true, 11},
      {{"loader-answer 2 1 on data 2"}, true, 10},
      {{"loader-answer 2 2 on header 2", "loader-answer 4 1 on data 2"}, true, 12},
      {{"loader-answer 2 4 on data 1"}, false, 3 + 2 + 1 + 4},
      {{"loader-answer 4 40 on header 0"}, false, 3 + 1 + kMaxResendRequests},
  };
  std::vector<std::uint8_t> bytes = Bytes(130);
  std::copy(kFirmwareImageMagic.begin(), kFirmwareImageMagic.end(), bytes.begin());
  bytes[4] = 108;
  bytes[5] = 0;
  const auto image = MakeFirmwareImage(bytes.data(), bytes.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disturbances.back());
    VirtualClock clock;
    std::atomic<bool> closing{false};
    sim::KeyboardEngine keyboard{clock};
    sim::EngineDriver port{keyboard, [](std::uint32_t) { return true; }};
    ASSERT_TRUE(port.Open());
    // Each case gets a fresh clock, engine and download, so no disturbance or loader state carries
    // over.
    FirmwareDownload loader{port, clock, closing};
    for (const char* disturbance : c.disturbances) ASSERT_TRUE(sim::RunControlCommand(keyboard, disturbance).ok);
    EXPECT_EQ(loader.DownloadFirmware(*image, nullptr), c.done);
    std::size_t sends = 0;
    for (const sim::LogEntry& entry : keyboard.Log()) {
      sends += entry.direction == sim::Direction::kSend;
      // No case may leave the emulated loader logging a refused packet, so every resend is one it
      // is ready to take.
      EXPECT_EQ(entry.name.find("refused"), std::string::npos) << entry.name;
    }
    EXPECT_EQ(sends, c.sends);
    std::vector<std::uint32_t> words;
    for (std::uint32_t word; keyboard.PopEvent(word);) words.push_back(word);
    // A failed download leaves the keyboard in its loader with no events queued; a finished one
    // has taken all 3 blocks and returns with version 108.
    EXPECT_EQ(keyboard.InLoader(), !c.done);
    if (!c.done) {
      EXPECT_TRUE(words.empty());
      continue;
    }
    EXPECT_EQ(keyboard.LoaderBlocks(), 3u);
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x70000002, 0x70000001}));
    Packet version = BuildQuery(kQueryFirmwareVersion, kFirmwareVersionLength);
    ASSERT_TRUE(port.Query(version.data(), version.size()));
    EXPECT_EQ(version[0], 108);
  }
}

// The emulated loader refuses what is out of place, and answers as told to misbehave.
TEST_F(EmulatedKeyboard, TheLoaderChecksItsPackets) {
  // `{1}` makes byte 0 equal 1 and the rest 0, so the block's sum is 1: header (0, 1) would match
  // it, and header (0, 2) in the wrong-sum case does not.
  const std::uint8_t block[64] = {1};
  Packet badStart = BuildLoaderStart();
  badStart[11] ^= 1;
  Packet badTrailer = BuildLoaderSize(64);
  // In the size packet bytes 8 to 11 are the trailer code, so this flips a bit of its last byte.
  badTrailer[11] ^= 1;
  struct Case {
    const char* name;
    std::vector<Packet> before;
    Packet packet;
  };
  const Case cases[] = {
      {"start with a wrong code", {}, badStart},
      {"size before start", {}, BuildLoaderSize(64)},
      {"size with a wrong trailer", {BuildLoaderStart()}, badTrailer},
      {"oversized image", {BuildLoaderStart()}, BuildLoaderSize(256001)},
      {"block before prepare", {BuildLoaderStart(), BuildLoaderSize(128)}, BuildLoaderBlockHeader(0, 1)},
      {"second block first", {BuildLoaderStart(), BuildLoaderSize(128), BuildLoaderPrepare()}, BuildLoaderBlockHeader(1, 1)},
      {"data without header", {BuildLoaderStart(), BuildLoaderSize(128), BuildLoaderPrepare()}, BuildLoaderBlockData(block)},
      {"wrong sum", {BuildLoaderStart(), BuildLoaderSize(128), BuildLoaderPrepare(), BuildLoaderBlockHeader(0, 2)},
       BuildLoaderBlockData(block)},
  };
  // The cases share one engine and run after the refusals before them. Each case's setup packets
  // are still asserted accepted, and only its last packet must be answered with an error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Packet& packet : c.before) ASSERT_TRUE(download.SendLoaderPacket(packet, 0));
    // A bare Send skips the status dialogue, so the refusal is read once by ReadLoaderStatus.
    ASSERT_TRUE(driver.Send(c.packet.data(), c.packet.size()));
    EXPECT_EQ(download.ReadLoaderStatus().status, kLoaderError);
  }
  // Told to answer 3 twice and then 4 once, the loader has the host poll and send again.
  ASSERT_TRUE(engine.ForceLoaderAnswers(kLoaderBusy, 2));
  ASSERT_TRUE(engine.ForceLoaderAnswers(kLoaderResend, 1));
  const std::size_t before = engine.Log().size();
  EXPECT_TRUE(download.SendLoaderPacket(BuildLoaderStart(), 0));
  std::size_t sends = 0;
  for (std::size_t i = before; i < engine.Log().size(); ++i) sends += engine.Log()[i].direction == sim::Direction::kSend;
  // The two busy answers are polled with no send, and the single resend answer costs one more
  // send: 2 in all.
  EXPECT_EQ(sends, 2u);
}

}  // namespace
}  // namespace zuno::update
