#include "update/firmware_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/loader_packets.h"
#include "core/tests/fake_driver.h"
#include "core/tests/temp_dir.h"
#include "core/tests/virtual_clock.h"

namespace zuno::update {
namespace {

using testing::FakeDriver;
using testing::VirtualClock;

constexpr std::uint32_t kSemaphore = 0x1234;
constexpr const char* kBackUpNote =
    "failed: The settings could not be backed up. Nothing was sent to the keyboard.";
constexpr const char* kStoppedNote =
    "failed: Stopped: the keyboard waits in its loader. Run the updater again to finish.";

// A scripted driver whose opening and closing go into the journal, the opening with the time.
class JournalDriver : public FakeDriver {
 public:
  JournalDriver(std::vector<std::string>& journal, Clock& clock)
      : journal_(journal), clock_(clock) {}
  bool Open() override {
    journal_.push_back("open driver at " + std::to_string(clock_.NowMs()));
    return FakeDriver::Open();
  }
  void Close() override {
    journal_.push_back("close driver");
    FakeDriver::Close();
  }

 private:
  std::vector<std::string>& journal_;
  Clock& clock_;
};

// The update with every port and the observer written into one journal, in order. The
// emulated loader answers every status request with `loaderStatus`. Everything runs on the
// test's thread; the window's part (handing the download's end over) is HandOverEnd.
struct Rig : UpdateObserver, ServicePort, SettingsPort {
  explicit Rig(const std::string& imagePath)
      : update(driver, clock, *this, *this, *this, imagePath) {
    driver.answer = [this](std::uint8_t* buffer, std::size_t length) {
      if (length != kLoaderStatusLength || buffer[1] != kLoaderPacketHeader) return false;
      buffer[0] = loaderStatus;
      return true;
    };
  }

  bool Close() override {
    journal.push_back("close service");
    return serviceRunning;
  }
  void Start() override { journal.push_back("start service"); }
  bool BackUp() override {
    journal.push_back("back up");
    return backUpWorks;
  }
  void MarkForRestore() override { journal.push_back("mark"); }

  void DownloadStarting(std::uint32_t length) override {
    journal.push_back("starting " + std::to_string(length));
  }
  void Failed(const std::string& note) override { journal.push_back("failed: " + note); }
  void Succeeded() override { journal.push_back("succeeded"); }
  bool AskToStop() override {
    journal.push_back("ask");
    const bool stop = answer();
    journal.push_back("answered");
    return stop;
  }
  void WithdrawStopQuestion() override { journal.push_back("withdraw"); }
  void DownloadStopped() override { journal.push_back("stopped"); }
  void BlockSent(int block) override { blocks.push_back(block); }
  void DownloadEnded(bool done) override {
    journal.push_back(done ? "ended done" : "ended failed");
    ended = done;
  }
  void KeyboardBack() override { journal.push_back("keyboard back"); }

  // The window hands the download's end over on its own thread.
  void HandOverEnd() {
    if (!ended) return;
    const bool done = *ended;
    ended.reset();
    update.OnDownloadEnded(done);
  }

  std::vector<std::string> journal;
  VirtualClock clock;
  JournalDriver driver{journal, clock};
  bool serviceRunning = true;
  bool backUpWorks = true;
  std::uint8_t loaderStatus = kLoaderAccepted;
  std::function<bool()> answer = [] { return false; };
  std::vector<int> blocks;
  std::optional<bool> ended;  // reported, not yet handed over
  FirmwareUpdate update;
};

// An image file of `length` bytes in `dir` (none for 0); its path.
std::string ImageFile(const testing::TempDir& dir, std::size_t length) {
  const std::string path = dir.File("image.bin");
  if (length > 0) std::ofstream(path, std::ios::binary) << std::string(length, '\x5A');
  return path;
}

// The journal of an update that began and started its download of 130 bytes (3 blocks).
std::vector<std::string> Started(std::vector<std::string> then) {
  std::vector<std::string> journal = {"close service", "open driver at 1000", "back up",
                                      "starting 130"};
  journal.insert(journal.end(), then.begin(), then.end());
  return journal;
}

// The whole procedure as the window runs it, and its close once the update ended: a close
// then neither asks nor stops anything.
TEST(FirmwareUpdate, TheStepsInTheirOrderAndWhatEachFailureTellsTheUser) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> arrange;
    std::size_t imageLength;  // 0: no file
    std::vector<std::string> journal;
    std::size_t sends;
  };
  const Case cases[] = {
      {"the update", [](Rig&) {}, 130,
       Started({"ended done", "mark", "succeeded", "close driver", "start service"}), 3 + 2 * 3},
      {"no service to close: no wait",
       [](Rig& r) { r.serviceRunning = false; },
       130,
       {"close service", "open driver at 0", "back up", "starting 130", "ended done", "mark",
        "succeeded", "close driver", "start service"},
       3 + 2 * 3},
      {"no keyboard",
       [](Rig& r) { r.driver.present = false; },
       130,
       {"close service", "open driver at 1000", "failed: "},
       0},
      {"the keyboard's events cannot reach the updater",
       [](Rig& r) { r.driver.acceptRegister = false; },
       130,
       {"close service", "open driver at 1000", "close driver", "failed: "},
       0},
      {"no image",
       [](Rig&) {},
       0,
       {"close service", "open driver at 1000", "failed: ", "close driver"},
       0},
      {"an image larger than the loader takes",
       [](Rig&) {},
       kMaxFirmwareImageLength + 1,
       {"close service", "open driver at 1000", "failed: ", "close driver"},
       0},
      {"the settings cannot be backed up",
       [](Rig& r) { r.backUpWorks = false; },
       130,
       {"close service", "open driver at 1000", "back up", kBackUpNote, "close driver"},
       0},
      {"the loader refuses the start", [](Rig& r) { r.loaderStatus = kLoaderError; }, 130,
       Started({"ended failed", "failed: ", "close driver"}), 1 + kMaxErrorResends},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    Rig rig(ImageFile(dir, c.imageLength));
    c.arrange(rig);
    rig.update.Begin(kSemaphore);
    if (rig.update.StartDownload()) rig.update.Download();
    rig.HandOverEnd();
    EXPECT_TRUE(rig.update.RequestClose());
    rig.update.Finish(/*threadsEnded=*/true);
    EXPECT_EQ(rig.journal, c.journal);
    EXPECT_EQ(rig.driver.Sent().size(), c.sends);
    EXPECT_EQ(rig.driver.registeredSemaphore, rig.driver.present ? kSemaphore : 0u);
    EXPECT_EQ(rig.blocks, (c.sends == 9 ? std::vector<int>{0, 1, 2} : std::vector<int>{}));
  }
}

// Closing while the download runs asks first. Going on lets the download finish; stopping
// ends it at its next wait with nothing sent after, tells how to finish, hears nothing more
// from the download (not even an end already on its way) and leaves the service stopped. A
// thread held in a driver call holds the driver, which is then not closed under it.
TEST(FirmwareUpdate, ClosingWhileTheDownloadRunsAsksAndStopsOnlyWhenTold) {
  struct Case {
    const char* name;
    bool stop;
    bool threadsEnded;
    std::vector<std::string> journal;
  };
  const Case cases[] = {
      {"go on", false, true,
       Started({"ask", "answered", "ended done", "mark", "succeeded", "close driver",
                "start service"})},
      {"stop", true, true, Started({"ask", "answered", "stopped", kStoppedNote, "close driver"})},
      {"stop, a thread held in the driver", true, false,
       Started({"ask", "answered", "stopped", kStoppedNote})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    Rig rig(ImageFile(dir, 130));
    rig.update.Begin(kSemaphore);
    ASSERT_TRUE(rig.update.StartDownload());
    // The user closes once block 0 went out; a second close while the question is open
    // asks nothing more.
    std::optional<bool> closes;
    std::size_t sentAtAnswer = 0;
    std::vector<int> blocksAtAnswer;
    rig.answer = [&] {
      EXPECT_FALSE(rig.update.RequestClose());
      sentAtAnswer = rig.driver.Sent().size();
      blocksAtAnswer = rig.blocks;
      return c.stop;
    };
    rig.clock.onSleep = [&](std::uint64_t) {
      if (!closes && rig.driver.Sent().size() == 5) closes = rig.update.RequestClose();
    };
    rig.update.Download();
    ASSERT_TRUE(closes);
    EXPECT_EQ(*closes, c.stop);
    if (c.stop) {
      EXPECT_EQ(rig.driver.Sent().size(), sentAtAnswer);
      EXPECT_EQ(rig.blocks, blocksAtAnswer);
      EXPECT_FALSE(rig.ended);
      rig.update.OnDownloadEnded(true);  // an end that was already in the window's queue
      rig.update.Download();             // a start that was already in the thread's queue
      EXPECT_EQ(rig.driver.Sent().size(), sentAtAnswer);
    } else {
      EXPECT_EQ(rig.driver.Sent().size(), 9u);
      rig.HandOverEnd();
      EXPECT_TRUE(rig.update.RequestClose());
    }
    rig.update.Finish(c.threadsEnded);
    EXPECT_EQ(rig.journal, c.journal);
  }
}

// The download's end handed over while the stop question is open: the question goes at once
// and the end is told after it, whatever the user answered; nothing stops.
TEST(FirmwareUpdate, AnEndThatArrivesWhileTheUserIsAskedWithdrawsTheQuestion) {
  struct Case {
    bool done;
    bool stop;  // the answer the user gave meanwhile
  };
  for (const Case& c :
       {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.done ? "done" : "failed") + (c.stop ? ", stop" : ", go on"));
    testing::TempDir dir;
    Rig rig(ImageFile(dir, 130));
    if (!c.done) rig.loaderStatus = kLoaderError;
    rig.update.Begin(kSemaphore);
    ASSERT_TRUE(rig.update.StartDownload());
    rig.update.Download();  // its end waits in the window's queue
    rig.answer = [&] {
      rig.HandOverEnd();
      return c.stop;
    };
    EXPECT_FALSE(rig.update.RequestClose());
    EXPECT_FALSE(rig.update.Stopped());
    EXPECT_TRUE(rig.update.RequestClose());  // the window's close after the end was told
    rig.update.Finish(/*threadsEnded=*/true);
    const std::vector<std::string> told =
        c.done ? std::vector<std::string>{"mark", "succeeded", "close driver", "start service"}
               : std::vector<std::string>{"failed: ", "close driver"};
    std::vector<std::string> journal =
        Started({c.done ? "ended done" : "ended failed", "ask", "withdraw", "answered"});
    journal.insert(journal.end(), told.begin(), told.end());
    EXPECT_EQ(rig.journal, journal);
  }
}

// The keyboard is back when it reports itself present (0x70000001) after the download began;
// nothing before the download counts, nothing is read once the update stopped or without a
// keyboard.
TEST(FirmwareUpdate, TheKeyboardIsBackWhenItReportsItselfPresent) {
  struct Case {
    const char* name;
    std::deque<std::uint32_t> events;
    bool readBeforeTheStart;
    bool stopFirst;
    bool present;
    int reports;
    bool back;
  };
  const Case cases[] = {
      {"gone, then present", {0x70000002, 0x70000001}, false, false, true, 1, true},
      {"gone only", {0x70000002}, false, false, true, 0, false},
      {"another event's value 1", {0x01000001, 0x03000001}, false, false, true, 0, false},
      {"present before the download began", {0x70000001}, true, false, true, 1, false},
      {"present after the stop", {0x70000001}, false, true, true, 0, false},
      {"no keyboard", {0x70000001}, false, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    Rig rig(ImageFile(dir, 130));
    rig.driver.present = c.present;
    rig.update.Begin(kSemaphore);
    const auto readAll = [&] {
      rig.driver.events = c.events;
      for (std::size_t i = 0; i < c.events.size(); ++i) rig.update.ReadEvent();
    };
    if (c.readBeforeTheStart) readAll();
    if (rig.update.StartDownload()) rig.update.Download();
    if (c.stopFirst) rig.update.Stop();
    if (!c.readBeforeTheStart) readAll();
    EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "keyboard back"), c.reports);
    EXPECT_EQ(rig.update.KeyboardIsBack().load(), c.back);
  }
}

}  // namespace
}  // namespace zuno::update
