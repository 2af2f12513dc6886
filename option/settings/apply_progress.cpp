/*
 * Turns an apply's report and the service's later messages into help-bar text. Start is busy only
 * when the service was told. Progress, Done and Check speak only while busy, and Done or
 * Unconfirmed ends the wait. Each start or progress message renews lastHeardMs_, and the unsaved
 * list is carried into every final text.
 */
#include "option/settings/apply_progress.h"

namespace zuno::option {

std::string ApplyProgress::Start(const ApplyReport& report, std::uint64_t nowMs) {
  busy_ = report.serviceTold;
  lastHeardMs_ = nowMs;
  unsaved_ = report.unsaved;
  if (!report.loaded) return "Nothing applied: the settings could not be loaded.";
  // While busy, the text is left for the service's answer.
  if (busy_) return "";
  // The service is running but was not told, because the block copy or the post failed.
  if (report.serviceRunning)
    return unsaved_.empty() ? "Saved, but not applied: the keyboard service did not take them."
                            : "Not applied, and not saved: " + unsaved_ + ".";
  return unsaved_.empty() ? "Saved. The keyboard service is not running."
                          : "Not saved: " + unsaved_ + ".";
}

std::optional<std::string> ApplyProgress::Progress(std::int64_t done, std::int64_t total,
                                                   std::uint64_t nowMs) {
  if (!busy_) return std::nullopt;
  lastHeardMs_ = nowMs;
  // Done 3 of total 40 shows "Uploading key 3 of 40". A done of 0 or 41 shows nothing, though the
  // silence clock is still renewed.
  if (total <= 0 || done < 1 || done > total) return std::nullopt;
  return "Uploading key " + std::to_string(done) + " of " + std::to_string(total) +
         " to the keyboard...";
}

std::optional<std::string> ApplyProgress::Done() {
  if (!busy_) return std::nullopt;
  busy_ = false;
  if (unsaved_.empty()) return "Applied";
  return "Applied, but not saved: " + unsaved_ + ".";
}

std::optional<std::string> ApplyProgress::Check(std::uint64_t nowMs, bool serviceWindowThere) {
  if (!busy_) return std::nullopt;
  if (!serviceWindowThere) return Unconfirmed("the keyboard service ended");
  // If the service was last heard at 10000 ms, the wait ends at 310000 ms.
  if (nowMs >= lastHeardMs_ + kApplySilenceLimitMs)
    return Unconfirmed("the keyboard service did not answer");
  return std::nullopt;
}

std::string ApplyProgress::Unconfirmed(const char* why) {
  busy_ = false;
  std::string text = std::string("Not confirmed: ") + why + ". ";
  return text + (unsaved_.empty() ? "Settings saved." : "Not saved: " + unsaved_ + ".");
}

}  // namespace zuno::option
