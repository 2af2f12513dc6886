// The running service measured from outside, at real speed (no time scale):
//   1. key latency: an injected key event of the calculator key until its synthetic input
//      reaches a low-level hook, over N presses (median, 99th percentile), and where the
//      time goes: the emulator and the service stamp each stage into the latency probe; the
//      goal is the keyboard's event to the service's synthetic input under 1 ms at the 99th
//      percentile; beside it what Wine itself takes to carry a SendInput to a hook;
//   2. macro timing: a 200-event macro played by the service and, for reference, by plain
//      chained Sleep waits; the absolute error of each delay and the drift of the whole;
//   3. idle CPU: the service's processor time over S seconds with nothing happening.
// service_bench [PRESSES [IDLE_SECONDS]]; exits 1 when the key path or the macro timing misses
// its goals.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/win32/latency_probe.h"
#include "e2e/bench_macro.h"
#include "e2e/probe_block.h"
#include "e2e/processes.h"
#include "e2e/service_harness.h"
#include "tools/bench/figures.h"
#include "tools/win32/input_recorder.h"

namespace zuno::e2e {
namespace {

constexpr int kMacroKey = 4;  // key number 5

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

struct Timing {
  bool complete = false;
  double medianMs = 0, p99Ms = 0, maxMs = 0, driftMs = 0;
  std::vector<double> errorsMs;  // each delay's, in the macro's order, for the bench report
};

// Compares the recorded key events with the benchmark macro's delays.
Timing MeasureTiming(const std::vector<tools::RecordedInput>& recorded) {
  const std::vector<KeyEvent> macro = BenchMacro();
  std::vector<tools::RecordedInput> keys;
  for (const tools::RecordedInput& input : recorded)
    if (!input.mouse) keys.push_back(input);
  Timing timing;
  if (keys.size() != macro.size()) return timing;
  timing.complete = true;
  std::vector<double> errors;
  double scheduled = 0;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const double delay = macro[i].delayMs == 0 ? 1 : macro[i].delayMs;
    errors.push_back(std::fabs(static_cast<double>(keys[i + 1].timeUs - keys[i].timeUs) / 1000.0 - delay));
    scheduled += delay;
  }
  timing.errorsMs = errors;
  timing.medianMs = Percentile(errors, 0.5);
  timing.p99Ms = Percentile(errors, 0.99);
  timing.maxMs = *std::max_element(errors.begin(), errors.end());
  timing.driftMs = static_cast<double>(keys.back().timeUs - keys.front().timeUs) / 1000.0 - scheduled;
  return timing;
}

void PrintTiming(const char* who, const Timing& timing) {
  if (!timing.complete) {
    std::printf("  %-28s the recorded input does not match the macro\n", who);
    return;
  }
  std::printf("  %-28s %8.3f %8.3f %8.3f %9.3f\n", who, timing.medianMs, timing.p99Ms, timing.maxMs, timing.driftMs);
}

// The player's figures and every delay's error, under service.macro.<player>.
void RecordTiming(const std::string& player, const char* who, const Timing& timing) {
  if (!timing.complete) return;
  const std::string key = "service.macro." + player,
                    words = std::string("macro delay error, ") + who;
  bench::Figure(key + ".median", timing.medianMs, "ms", words + ": median");
  bench::Figure(key + ".p99", timing.p99Ms, "ms", words + ": 99th percentile");
  bench::Figure(key + ".max", timing.maxMs, "ms", words + ": largest");
  bench::Figure(key + ".drift", timing.driftMs, "ms", words + ": drift of the whole macro");
  bench::Samples(key + ".error", timing.errorsMs, "ms");
}

using LatencyProbe = ProbeBlock<win32::LatencyStamps, win32::LatencyStage>;

// The key path cut at the probe's stages, in the order an event passes them.
struct Segment {
  const char* name;
  std::vector<double> ms;
};

bool WaitForCount(tools::InputRecorder& recorder, std::size_t count, DWORD timeoutMs) {
  return WaitFor([&] { return recorder.Count() >= count; }, timeoutMs);
}

// What Wine takes to carry one synthetic key from SendInput to a low-level hook of the same
// process (F24, which nothing acts on): the floor of the key path's last stage.
std::vector<double> MeasureSendInputToHook(int presses) {
  std::vector<double> ms;
  tools::InputRecorder recorder;
  for (int i = 0; i < presses; ++i) {
    recorder.Clear();
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = VK_F24;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    const std::int64_t start = tools::InputRecorder::NowUs();
    SendInput(1, &inputs[0], sizeof(INPUT));
    if (!WaitForCount(recorder, 1, 5000)) break;
    ms.push_back(static_cast<double>(recorder.Events().front().timeUs - start) / 1000.0);
    SendInput(1, &inputs[1], sizeof(INPUT));
    WaitForCount(recorder, 2, 5000);
  }
  return ms;
}

// A part of the key path as figures and samples for the report, beside its stages.
void RecordPath(const std::string& key, const std::string& words, const std::vector<double>& ms) {
  if (ms.empty()) return;
  bench::Figure("service.key_path." + key + ".median", Percentile(ms, 0.5), "ms",
                words + ", median");
  bench::Figure("service.key_path." + key + ".p99", Percentile(ms, 0.99), "ms",
                words + ", 99th percentile");
  bench::Samples("service.key_path." + key, ms, "ms");
}

// How steady the machine itself is: 500 sleeps of 10 ms at a 1 ms timer resolution. A
// virtual machine whose host takes its processors away shows here what no player can avoid.
void PrintMachineStalls() {
  timeBeginPeriod(1);
  double worst = 0;
  int over5 = 0;
  for (int i = 0; i < 500; ++i) {
    const std::int64_t start = tools::InputRecorder::NowUs();
    Sleep(10);
    const double late = static_cast<double>(tools::InputRecorder::NowUs() - start) / 1000.0 - 10.0;
    worst = std::max(worst, late);
    if (late > 5.0) ++over5;
  }
  timeEndPeriod(1);
  std::printf("== this machine: 500 sleeps of 10 ms, the latest %.2f ms late, %d more than 5 ms late\n", worst,
              over5);
  bench::Figure("machine.sleep.latest", worst, "ms",
                "this machine: the latest of 500 sleeps of 10 ms, how late");
  bench::Figure("machine.sleep.over_5ms", over5, "sleeps",
                "this machine: sleeps of 10 ms more than 5 ms late, of 500");
}

int Run(int presses, int idleSeconds) {
  PrintMachineStalls();
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "1");
  LatencyProbe probe(win32::kLatencyProbeName);
  if (!probe.Ready()) std::fprintf(stderr, "the latency probe could not be created: no breakdown\n");
  ServiceHarness harness;
  if (!harness.StartEmulator()) {
    std::fprintf(stderr, "the emulator did not start\n");
    return 1;
  }
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  SetDefaultConfig(*model);
  KeyRecord& record = model->profiles[0].layers[0].macroKeyInfo[kMacroKey];
  record.functionCode = 32;
  const std::vector<KeyEvent> macro = BenchMacro();
  record.eventCount = static_cast<std::uint16_t>(macro.size());
  std::copy(macro.begin(), macro.end(), record.events);
  if (!SaveConfig(*model, harness.install.Directory()) || !harness.StartServiceOnKeyboard()) {
    std::fprintf(stderr, "the service did not start on the emulated keyboard\n");
    harness.StopAll();
    return 1;
  }
  Sleep(1000);

  // 1. Key latency, whole and by stage.
  using win32::LatencyStage;
  std::vector<double> latencies;
  // From the semaphore release on: what a real keyboard's driver leaves to the service.
  std::vector<double> keyboardPath;
  // From the keyboard's event (the emulator has the press) to the synthetic input going out,
  // and on to the hook.
  std::vector<double> eventToInput, eventToHook;
  Segment segments[] = {
      {"control command to the emulator", {}},   {"emulator to the semaphore release", {}},
      {"release to the reader's wake-up", {}},   {"wake-up to FetchEvent returned", {}},
      {"dispatch to the synthetic input", {}},   {"input to the hook", {}},
  };
  {
    tools::InputRecorder recorder;
    for (int i = 0; i < presses; ++i) {
      recorder.Clear();
      if (probe.Ready()) probe.Clear();
      const std::int64_t start = tools::InputRecorder::NowUs();
      EmulatorSays("press 14");  // the calculator key: one extended press and release
      if (!WaitForCount(recorder, 1, 5000)) {
        std::fprintf(stderr, "press %d gave no input\n", i);
        break;
      }
      const std::int64_t hooked = recorder.Events().front().timeUs;
      latencies.push_back(static_cast<double>(hooked - start) / 1000.0);
      WaitForCount(recorder, 2, 5000);
      if (!probe.Ready()) continue;
      const std::int64_t stamps[] = {start,
                                     probe.Us(LatencyStage::kCommandRead),
                                     probe.Us(LatencyStage::kSemaphoreReleased),
                                     probe.Us(LatencyStage::kReaderAwake),
                                     probe.Us(LatencyStage::kEventFetched),
                                     probe.Us(LatencyStage::kInputSent),
                                     hooked};
      if (std::find(std::begin(stamps), std::end(stamps), 0) != std::end(stamps)) continue;
      for (std::size_t s = 0; s < std::size(segments); ++s)
        segments[s].ms.push_back(static_cast<double>(stamps[s + 1] - stamps[s]) / 1000.0);
      keyboardPath.push_back(static_cast<double>(hooked - stamps[2]) / 1000.0);
      eventToInput.push_back(static_cast<double>(stamps[5] - stamps[1]) / 1000.0);
      eventToHook.push_back(static_cast<double>(hooked - stamps[1]) / 1000.0);
    }
  }
  std::printf("== a press command to the synthetic input at a hook (calculator key, %zu presses)\n",
              latencies.size());
  std::printf("  median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n", Percentile(latencies, 0.5),
              Percentile(latencies, 0.99), latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()));
  bench::Figure("service.key.median", Percentile(latencies, 0.5), "ms",
                "press command to the synthetic input at a hook: median");
  bench::Figure("service.key.p99", Percentile(latencies, 0.99), "ms",
                "press command to the synthetic input at a hook: 99th percentile");
  if (!segments[0].ms.empty()) {
    std::printf("  by stage (%zu presses with every stamp):   median      p99      max\n", segments[0].ms.size());
    for (const Segment& segment : segments)
      std::printf("    %-36s %8.3f %8.3f %8.3f\n", segment.name, Percentile(segment.ms, 0.5),
                  Percentile(segment.ms, 0.99), *std::max_element(segment.ms.begin(), segment.ms.end()));
    std::printf("    %-36s %8.3f %8.3f %8.3f\n", "semaphore release to the hook", Percentile(keyboardPath, 0.5),
                Percentile(keyboardPath, 0.99), *std::max_element(keyboardPath.begin(), keyboardPath.end()));
    std::printf("    %-36s %8.3f %8.3f %8.3f\n", "key event to the synthetic input",
                Percentile(eventToInput, 0.5), Percentile(eventToInput, 0.99),
                *std::max_element(eventToInput.begin(), eventToInput.end()));
    std::printf("    %-36s %8.3f %8.3f %8.3f\n", "key event to the hook",
                Percentile(eventToHook, 0.5), Percentile(eventToHook, 0.99),
                *std::max_element(eventToHook.begin(), eventToHook.end()));
    // The stages in the order an event passes them, then the part a real driver leaves to us,
    // then the whole: the report draws each as a cumulative curve.
    for (const Segment& segment : segments) {
      const std::string key = "service.key_path." + bench::KeyPart(segment.name);
      bench::Figure(key + ".median", Percentile(segment.ms, 0.5), "ms",
                    std::string("key path stage: ") + segment.name + ", median");
      bench::Figure(key + ".p99", Percentile(segment.ms, 0.99), "ms",
                    std::string("key path stage: ") + segment.name + ", 99th percentile");
      bench::Samples(key, segment.ms, "ms");
    }
    bench::Figure("service.key_path.semaphore_release_to_the_hook.median",
                  Percentile(keyboardPath, 0.5), "ms",
                  "key path from the semaphore release to the hook, median");
    bench::Figure("service.key_path.semaphore_release_to_the_hook.p99",
                  Percentile(keyboardPath, 0.99), "ms",
                  "key path from the semaphore release to the hook, 99th percentile");
    bench::Samples("service.key_path.semaphore_release_to_the_hook", keyboardPath, "ms");
    bench::Samples("service.key_path.control_command_to_the_hook", latencies, "ms");
    RecordPath("key_event_to_the_synthetic_input",
               "key path from the key event to the synthetic input", eventToInput);
    RecordPath("key_event_to_the_hook", "key path from the key event to the hook", eventToHook);
  }
  const std::vector<double> wineInput = MeasureSendInputToHook(presses);
  if (!wineInput.empty())
    std::printf("  Wine's own SendInput to a hook in this process:    %8.3f %8.3f %8.3f\n",
                Percentile(wineInput, 0.5), Percentile(wineInput, 0.99),
                *std::max_element(wineInput.begin(), wineInput.end()));
  RecordPath("wine_sendinput_to_a_hook",
             "Wine's own SendInput to a hook (the floor of the last stage)", wineInput);
  const bool keyPathMet = !eventToInput.empty() && Percentile(eventToInput, 0.99) < 1.0;
  std::printf("  goal (key event to the synthetic input, p99 < 1 ms): %s\n",
              keyPathMet ? "met" : "MISSED");

  // 2. Macro timing.
  Timing ours, chained;
  {
    tools::InputRecorder recorder;
    EmulatorSays("press 5");
    WaitForCount(recorder, macro.size(), 30000);
    Sleep(200);
    ours = MeasureTiming(recorder.Events());
  }
  {
    tools::InputRecorder recorder;
    if (UniqueHandle player =
            StartProcess("\"" + DistDirectory() + "..\\e2e\\chained_sleep_player.exe\""))
      WaitForSingleObject(player.Get(), 60000);
    Sleep(200);
    chained = MeasureTiming(recorder.Events());
  }
  double total = 0;
  for (const KeyEvent& event : macro) total += event.delayMs;
  std::printf("== macro timing: %zu events, delays 1..50 ms, %.0f ms in all (errors in ms)\n", macro.size(), total);
  std::printf("  %-28s %8s %8s %8s %9s\n", "", "median", "p99", "max", "drift");
  PrintTiming("the service (deadlines)", ours);
  PrintTiming("chained Sleep, default tick", chained);
  RecordTiming("ours", "the service (deadlines)", ours);
  RecordTiming("chained_sleep", "chained Sleep, default tick", chained);
  if (ours.complete && chained.complete) {
    // How many times larger the chained waits' errors are than ours.
    auto ratio = [](double theirs, double mine) { return theirs / std::max(mine, 0.001); };
    std::printf("  %-28s %7.1fx %7.1fx %7.1fx %8.1fx\n", "chained / service", ratio(chained.medianMs, ours.medianMs),
                ratio(chained.p99Ms, ours.p99Ms), ratio(chained.maxMs, ours.maxMs),
                ratio(std::fabs(chained.driftMs), std::fabs(ours.driftMs)));
    bench::Figure("service.macro.chained_over_ours.median", ratio(chained.medianMs, ours.medianMs),
                  "x", "macro delay error: chained Sleep's median over the service's");
    bench::Figure("service.macro.chained_over_ours.p99", ratio(chained.p99Ms, ours.p99Ms), "x",
                  "macro delay error: chained Sleep's 99th percentile over the service's");
  }
  const bool goals = ours.complete && ours.medianMs <= 1.0 && ours.p99Ms <= 3.0 && std::fabs(ours.driftMs) <= 5.0;
  std::printf("  goals (median <= 1, p99 <= 3, |drift| <= 5): %s\n", goals ? "met" : "MISSED");

  // 3. Idle CPU.
  const std::string program = harness.install.Directory() + "ZunoMonitor.exe";
  const double before = ProcessorMs(harness.service.Get(), program);
  Sleep(static_cast<DWORD>(idleSeconds) * 1000);
  const double busyMs = ProcessorMs(harness.service.Get(), program) - before;
  std::printf("== idle service over %d s: %.1f ms of processor time (%.3f%% of one core)\n", idleSeconds, busyMs,
              100.0 * busyMs / (idleSeconds * 1000.0));
  bench::Figure("service.idle.cpu_time", busyMs, "ms",
                "idle service: processor time over " + std::to_string(idleSeconds) + " s");
  bench::Figure("service.idle.cpu", 100.0 * busyMs / (idleSeconds * 1000.0), "%",
                "idle service: processor time, share of one core");

  harness.StopAll();
  return goals && keyPathMet ? 0 : 1;
}

}  // namespace
}  // namespace zuno::e2e

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
  return zuno::e2e::Run(presses > 0 ? presses : 1000, idleSeconds > 0 ? idleSeconds : 60);
}
