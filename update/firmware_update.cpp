#include "update/firmware_update.h"

#include <utility>

#include "core/event_words.h"

namespace zuno::update {
namespace {

// The keyboard is present again: the new firmware runs.
constexpr std::uint32_t kKeyboardArrived = EventWord(kEventPresence, 1);
// How long a service that took the request to close is given to let go of the keyboard.
constexpr std::uint32_t kServiceLetGoMs = 1000;

}  // namespace

FirmwareUpdate::FirmwareUpdate(DriverPort& driver, Clock& clock, ServicePort& service,
                               SettingsPort& settings, UpdateObserver& observer,
                               std::string imagePath)
    : driver_(driver),
      clock_(clock),
      service_(service),
      settings_(settings),
      observer_(observer),
      imagePath_(std::move(imagePath)),
      download_(driver, clock, stopped_) {}

template <typename Report>
void FirmwareUpdate::FromThread(const Report& report) {
  std::lock_guard lock(reportLock_);
  if (!stopped_) report();
}

void FirmwareUpdate::Begin(std::uint32_t semaphore) {
  if (service_.Close()) clock_.SleepMs(kServiceLetGoMs);
  // A keyboard whose events cannot reach the updater counts as not there: the download fails
  // as it starts.
  bool open = driver_.Open();
  if (open && !driver_.RegisterSemaphore(semaphore)) {
    driver_.Close();
    open = false;
  }
  driverOpen_ = open;
}

bool FirmwareUpdate::StartDownload() {
  std::optional<FirmwareImage> image = driverOpen_ ? LoadFirmwareImage(imagePath_) : std::nullopt;
  if (!image) {
    observer_.Failed("");
    return false;
  }
  // Nothing goes to the keyboard before the user's settings are safe.
  if (!settings_.BackUp()) {
    observer_.Failed(kBackUpFailedNote);
    return false;
  }
  image_ = std::move(*image);
  keyboardBack_ = false;
  observer_.DownloadStarting(image_.length);
  downloading_ = true;
  return true;
}

void FirmwareUpdate::Download() {
  if (stopped_) return;  // told to start just as the update stopped: nothing goes out
  const bool done = download_.DownloadFirmware(
      image_, [this](int block) { FromThread([&] { observer_.BlockSent(block); }); });
  // A download the user stopped ends without a word: the user was told what happened.
  FromThread([&] { observer_.DownloadEnded(done); });
}

void FirmwareUpdate::OnDownloadEnded(bool done) {
  // An end reported just before the user stopped the download: the stop was answered already.
  if (stopped_) return;
  downloading_ = false;
  if (asking_) {
    // Whether to stop is no longer the question: it goes, and the end is told after it.
    endedWhileAsking_ = done;
    observer_.WithdrawStopQuestion();
    return;
  }
  if (!done) return observer_.Failed("");
  settings_.MarkForRestore();
  observer_.Succeeded();
  succeeded_ = true;
}

bool FirmwareUpdate::RequestClose() {
  if (asking_) return false;
  if (!downloading_) return true;
  // A download stopped halfway leaves the keyboard in its loader and the service stopped: the
  // user is asked first.
  asking_ = true;
  const bool stop = observer_.AskToStop();
  asking_ = false;
  if (endedWhileAsking_) {
    const bool done = *endedWhileAsking_;
    endedWhileAsking_.reset();
    OnDownloadEnded(done);
    return false;
  }
  if (!stop) return false;
  // The user insists: the download ends at its next wait, and the user learns how to finish.
  downloading_ = false;
  Stop();
  observer_.DownloadStopped();
  observer_.Failed(kStoppedNote);
  return true;
}

void FirmwareUpdate::Stop() {
  std::lock_guard lock(reportLock_);
  stopped_ = true;
}

void FirmwareUpdate::Finish(bool threadsEnded) {
  Stop();
  if (threadsEnded && driverOpen_) driver_.Close();
  driverOpen_ = false;
  if (succeeded_) service_.Start();
}

void FirmwareUpdate::ReadEvent() {
  std::uint32_t word = 0;
  if (stopped_ || !driverOpen_ || !driver_.FetchEvent(word) || word != kKeyboardArrived) return;
  // Set before the report: a success dialog that opens after it reads the flag instead.
  keyboardBack_ = true;
  FromThread([this] { observer_.KeyboardBack(); });
}

}  // namespace zuno::update
