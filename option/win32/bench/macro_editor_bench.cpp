// The macro manager's editors with the largest macro (500 events, every one with a delay, so
// the basic editor's list holds 1,000 rows), at real speed under Wine: loading it into the
// basic editor (the list rebuilt, as after every recorded stroke), loading it into the
// timeline editor (events to bars), and committing the timeline (bars to events), each the
// median and the slowest of several runs. The goal is under 50 ms per panel. Then a change of
// timing in bulk on the whole macro (under 20 ms), and a test play of a 500-event macro into
// the manager's own hooks: the error of each delay, median under 1 ms and largest under 3.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/win32/keyboard_layout_win32.h"
#include "core/win32/system_clock.h"
#include "option/macros/macro_library.h"
#include "option/macros/macro_recording.h"
#include "option/macros/macro_timeline.h"
#include "option/macros/macro_timing.h"
#include "option/macros/win32/macro_manager_dialog.h"
#include "option/macros/win32/test_player.h"
#include "skin/win32/skin_menu.h"
#include "tools/bench/figures.h"

namespace zuno::option::win32 {
namespace {

constexpr int kRuns = 21;
constexpr double kGoalMs = 50.0;
constexpr double kBulkGoalMs = 20.0;

// 250 keys, each pressed while the one before is still down: 500 events, each with a delay.
void FillLargestMacro(MacroRecord& macro) {
  for (int k = 0; k < kMaxKeyEvents / 2; ++k) {
    const auto key = static_cast<std::uint8_t>(0x04 + k % 26);
    macro.events[2 * k] = {key, kActionPress, static_cast<std::uint16_t>(20 + k % 7)};
    macro.events[2 * k + 1] = {key, kActionRelease, static_cast<std::uint16_t>(15 + k % 5)};
  }
  macro.eventCount = kMaxKeyEvents;
}

struct Figure {
  double median;
  double slowest;
};

template <typename Work>
Figure Measure(Work work) {
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const double start = zuno::win32::StopwatchMs();
    work();
    runs.push_back(zuno::win32::StopwatchMs() - start);
  }
  std::sort(runs.begin(), runs.end());
  return {runs[runs.size() / 2], runs.back()};
}

// Prints a figure and records its median under `key` for the bench report.
bool Report(const char* key, const char* what, Figure figure, double goal = kGoalMs) {
  std::printf("%-52s median %7.2f ms, slowest %7.2f ms\n", what, figure.median, figure.slowest);
  std::string_view words(what);
  words.remove_prefix(std::min(words.find_first_not_of(' '), words.size()));
  bench::Figure(key, figure.median, "ms", "macro editors: " + std::string(words) + ", median");
  return figure.median < goal;
}

// 500 events, each key pressed and released, delays of 1 to 20 ms: about five seconds.
std::vector<KeyEvent> TestPlayMacro() {
  std::vector<KeyEvent> events;
  for (int i = 0; i < kMaxKeyEvents; ++i)
    events.push_back({static_cast<std::uint8_t>(0x04 + (i / 2) % 26),
                      static_cast<std::uint8_t>(i % 2 == 0 ? kActionPress : kActionRelease),
                      static_cast<std::uint16_t>(1 + (i * 37) % 20)});
  return events;
}

bool MeasureTestPlay() {
  TestPlayer player;
  const std::vector<KeyEvent> events = TestPlayMacro();
  if (!player.Start(nullptr, WM_NULL, events)) {
    std::printf("the test play could not start (no hook)\n");
    return false;
  }
  while (player.running()) Sleep(20);
  TestPlayer::Delivery delivery;
  const TestPlayReport report = player.Finish(&delivery);
  const TestPlayReport& sent = delivery.sent;
  const bool met = report.medianErrorMs < 1.0 && report.largestErrorMs < 3.0 && report.missing == 0;
  std::printf(
      "test play, 500 events, delays 1..20 ms: %d delays, error median %.3f ms, largest "
      "%.3f ms, drift %+.3f ms, %d never came   goal (median < 1, largest < 3): %s\n",
      report.measured, report.medianErrorMs, report.largestErrorMs, report.driftMs, report.missing,
      met ? "met" : "MISSED");
  bench::Figure("editor.test_play.median", report.medianErrorMs, "ms",
                "macro manager's test play: delay error, median (goal < 1)");
  bench::Figure("editor.test_play.largest", report.largestErrorMs, "ms",
                "macro manager's test play: delay error, largest (goal < 3)");
  bench::Figure("editor.test_play.drift", report.driftMs, "ms",
                "macro manager's test play: drift of the whole");
  // Where the largest error comes from: the same play measured where the player sent each
  // event, before the system carried it to the hook.
  // The system returns from each send only once the hook has seen the input, so a slow
  // delivery also makes the next send late.
  std::printf(
      "  the same play at the player's sends: error median %.3f ms, largest %.3f ms; the "
      "slowest send (the system carrying one input to the hook): %.3f ms\n",
      sent.medianErrorMs, sent.largestErrorMs, delivery.longestSendMs);
  bench::Figure("editor.test_play.sent_largest", sent.largestErrorMs, "ms",
                "macro manager's test play: delay error at the player's sends, largest");
  bench::Figure("editor.test_play.slowest_send", delivery.longestSendMs, "ms",
                "macro manager's test play: the slowest send, the system carrying one input "
                "to the hook");
  return met;
}

int Run() {
  skin::win32::CoolMenu::Install();
  MacroLibrary library;
  library.AddMacroSet("Bench");
  library.AddMacro(0, "Largest");
  MacroRecord& macro = *library.FindMacro(0, 0);
  FillLargestMacro(macro);
  const MacroRecord original = macro;
  const KeyRecord noKey{};
  MacroManagerDialog manager(library, noKey, 0, false);
  if (!manager.CreateModeless(nullptr)) {
    std::printf("the macro manager could not be made\n");
    return 1;
  }
  bool met = true;
  met &= Report("editor.basic.load", "basic editor: load (1,000 list rows)",
                Measure([&] { manager.recorder().LoadMacro(0, 0); }));
  std::printf("  rows shown: %d\n", manager.recorder().list().Count());
  zuno::win32::Win32KeyboardLayout layout;
  Report("editor.basic.row_texts", "  of which the rows' texts", Measure([&] {
           BuildEventRows({macro.events, 500}, -1, layout);
         }));
  met &= Report("editor.timeline.load", "timeline editor: load (events to 250 bars)",
                Measure([&] { manager.timeline().LoadMacro(0, 0); }));
  std::printf("  bars shown: %d\n", manager.timeline().grid().model().count());
  met &=
      Report("editor.timeline.commit", "timeline editor: commit (250 bars to events)", Measure([&] {
               macro = original;
               manager.timeline().LoadMacro(0, 0);
               manager.timeline().CommitBars();
             }));
  const std::vector<KeyEvent> events(original.events, original.events + kMaxKeyEvents);
  Report("editor.conversions", "conversions alone: events to bars and back",
         Measure([&] { BarsToEvents(EventsToBars(events)); }));
  // The change itself, then as the timeline makes it: shown, committed, an undo step.
  const std::vector<skin::TimelineBar> bars = EventsToBars(events);
  met &= Report("editor.bulk.bars", "bulk: 250 bars scaled to 200 % (the change alone)",
                Measure([&] { ChangeBarTiming(bars, {}, BarTiming::kScale, 200); }), kBulkGoalMs);
  met &= Report("editor.bulk.delays", "bulk: 500 delays scaled to 150 % (the change alone)",
                Measure([&] { ChangeDelays(events, {}, DelayTiming::kScale, 150); }), kBulkGoalMs);
  met &= Report("editor.bulk.timeline", "bulk: timeline scales 250 bars, shown and committed",
                Measure([&] {
                  macro = original;
                  manager.timeline().LoadMacro(0, 0);
                  manager.timeline().ApplyTiming(BarTiming::kScale, 200);
                }),
                kBulkGoalMs);
  met &= MeasureTestPlay();
  manager.Destroy();
  skin::win32::CoolMenu::Uninstall();
  std::printf(met ? "every figure within its goal\n" : "a figure missed its goal\n");
  return met ? 0 : 1;
}

}  // namespace
}  // namespace zuno::option::win32

int main() { return zuno::option::win32::Run(); }
