// The configuration application with a fully populated configuration (five profile files of
// about 1.35 MB) and a full macro library (39 sets of 50 macros of 500 events, about 8 MB of
// sequence.dat), at real speed under Wine:
// - start-up: from the process start to the first painted main window (the checked Main
//   tab's colour on the screen), median of several starts, and the program's peak working
//   set;
// - the loads that start-up does, ours against the platform's profile functions reading the
//   same key records and macros one by one;
// - an apply: the working copy written to the LCD settings, the block (when there is one),
//   the five profile files, the access code and the library, median of several.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/process_links.h"
#include "core/tests/model_fixture.h"
#include "core/win32/process_ports_win32.h"
#include "core/win32/start_probe.h"
#include "core/win32/system_clock.h"
#include "e2e/emulator_process.h"
#include "e2e/installation.h"
#include "e2e/probe_block.h"
#include "e2e/processes.h"
#include "option/macros/macro_library.h"
#include "option/settings/configuration.h"
#include "skin/skin_colours.h"
#include "tools/bench/figures.h"
#include "tools/win32/screenshot.h"

namespace zuno {
namespace {

constexpr int kStarts = 7;
constexpr int kApplies = 5;
constexpr int kSets = 39, kMacros = 50;
// The checked Main tab at client (80, 100): the accent blue of the skin, as the screen holds it.
constexpr POINT kMainTab = {80, 100};
constexpr COLORREF kCheckedTab = skin::kAccentColour;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void FillLibrary(option::MacroLibrary& library) {
  char name[64];
  for (int s = 0; s < kSets; ++s) {
    std::snprintf(name, sizeof name, "Bench set %d", s);
    library.AddMacroSet(name);
    for (int m = 0; m < kMacros; ++m) {
      std::snprintf(name, sizeof name, "Macro %d", m);
      library.AddMacro(s, name);
      option::MacroRecord& macro = *library.FindMacro(s, m);
      macro.eventCount = kMaxKeyEvents;
      for (int e = 0; e < kMaxKeyEvents; ++e)
        macro.events[e] = KeyEvent{static_cast<std::uint8_t>(4 + (e + m) % 40), static_cast<std::uint8_t>(1 + e % 2),
                                   static_cast<std::uint16_t>(e + s)};
    }
  }
}

std::size_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

// One start: the time to the window drawn whole (every control painted), and the peak
// working set once it shows.
using StartProbe = e2e::ProbeBlock<win32::StartStamps, win32::StartStage>;

// The stages of ZunoOption's start, each the time since the one before: the first from the
// benchmark's CreateProcess, the last to the window's colour on the screen.
constexpr const char* kStageNames[] = {
    "process start, libraries loaded",
    "the menus' frames set up",
    "the main window's pictures",
    "the main window's controls",
    "the pages",
    "settings loaded and shown",
    "the main window's own paint",
    "its controls' paints",
    "the paint on the screen",
};
constexpr const char* kStageKeys[] = {"process",  "libraries",      "pictures",
                                      "controls", "pages",          "settings",
                                      "paint",    "controls_paint", "screen"};
// The stamps up to the whole window drawn, and the stages they make with the paint on the
// screen.
constexpr int kPaintStamps = static_cast<int>(win32::StartStage::kWindowPainted) + 1;
constexpr int kStageCount = kPaintStamps + 1;

struct StartResult {
  double paintedMs = 0, peakMegabytes = 0;
  RECT window{};
  std::vector<double> stagesMs;  // empty when a stage was not stamped
  double libraryMs = -1;         // the library read once the window is drawn; -1 when not seen
};

// Starts a program and waits until its window shows the checked-tab colour where the Main
// tab is and, for ZunoOption (with a probe), until every control of it is drawn: the Main tab
// is the first of them to paint, and the rest paint after it. Then its peak working set,
// and the window closed.
std::optional<StartResult> StartOnce(const std::function<UniqueHandle()>& start, const char* title,
                                     StartProbe* probe) {
  if (probe) probe->Clear();
  StartResult result;
  const double started = win32::StopwatchMs();
  UniqueHandle process = start();
  if (!process) return std::nullopt;
  HWND window = nullptr;
  for (;;) {
    window = FindWindowA(nullptr, title);
    if (window && IsWindowVisible(window)) {
      POINT at = kMainTab;
      ClientToScreen(window, &at);
      const bool drawn = probe == nullptr || probe->Us(win32::StartStage::kWindowPainted) != 0;
      if (drawn && tools::ScreenPixel(at.x, at.y) == kCheckedTab) break;
    }
    if (win32::StopwatchMs() - started > 30000) return std::nullopt;
    Sleep(1);
  }
  const double painted = win32::StopwatchMs();
  result.paintedMs = painted - started;
  GetWindowRect(window, &result.window);
  if (probe) {
    double before = started;
    for (int stage = 0; stage < kPaintStamps; ++stage) {
      const std::int64_t us = probe->Us(static_cast<win32::StartStage>(stage));
      if (us == 0) break;
      const double at = static_cast<double>(us) / 1000.0;
      result.stagesMs.push_back(at - before);
      before = at;
    }
    if (static_cast<int>(result.stagesMs.size()) == kPaintStamps)
      result.stagesMs.push_back(painted - before);
    else
      result.stagesMs.clear();
    // The peak working set counts the library, which is read once the window shows.
    const auto library = [&] { return probe->Us(win32::StartStage::kLibraryLoaded); };
    while (library() == 0 && win32::StopwatchMs() - painted < 10000) Sleep(1);
    if (library() != 0)
      result.libraryMs =
          static_cast<double>(library() - probe->Us(win32::StartStage::kWindowPainted)) / 1000.0;
  }
  Sleep(300);
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process.Get(), &counters, sizeof counters);
  result.peakMegabytes = static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
  PostMessageA(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.Get(), 10000) != WAIT_OBJECT_0) return std::nullopt;
  return result;
}

std::optional<StartResult> StartOption(const e2e::Installation& install, StartProbe* probe) {
  return StartOnce([&] { return install.Start("ZunoOption.exe"); }, kOptionWindowTitle, probe);
}

double PlatformLoadMs(const std::string& directory, const option::MacroLibrary& library) {
  const double start = win32::StopwatchMs();
  auto record = std::make_unique<KeyRecord>();
  char key[32];
  for (int p = 0; p < kProfileCount; ++p) {
    const std::string file = ProfileFilePath(directory, p);
    for (int l = 0; l < kLayerCount; ++l) {
      std::snprintf(key, sizeof key, "Layer%d", l);
      const std::string section = key;
      for (int k = 0; k < kKeyCount; ++k)
        for (const char* prefix : {"MacroKeyInfo", "sMacroKeyInfo"}) {
          std::snprintf(key, sizeof key, "%s%d", prefix, k);
          GetPrivateProfileStructA(section.c_str(), key, record.get(), sizeof *record, file.c_str());
        }
    }
  }
  auto macro = std::make_unique<option::MacroRecord>();
  const std::string sequence = MacroLibraryPath(directory);
  for (int s = 0; s < library.SetCount(); ++s) {
    const std::string section(option::TrimmedName(library.FindMacroSet(s)->name));
    for (std::size_t m = 0; m < library.FindMacroSet(s)->macros.size(); ++m) {
      std::snprintf(key, sizeof key, "%d", static_cast<int>(m));
      GetPrivateProfileStructA(section.c_str(), key, macro.get(), sizeof *macro, sequence.c_str());
    }
  }
  return win32::StopwatchMs() - start;
}

double OurLoadMs(const std::string& directory) {
  const double start = win32::StopwatchMs();
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  LoadConfig(*model, directory);
  option::MacroLibrary library;
  option::LoadMacroLibrary(library, directory);
  return win32::StopwatchMs() - start;
}

}  // namespace
}  // namespace zuno

int main() {
  using namespace zuno;
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "1");
  e2e::Installation install;
  const std::string directory = install.Directory();
  {
    auto model = std::make_unique<ConfigModel>();
    testing::FillModel(*model, 1);
    model->settings[Setting::CurrentProfile] = 0;
    if (!SaveConfig(*model, directory)) return std::fprintf(stderr, "the configuration was not written\n"), 1;
    option::MacroLibrary library;
    FillLibrary(library);
    // The profiles' own macros are in the library already, as after any earlier start.
    option::MergeProfileMacros(library, *model);
    if (!option::SaveMacroLibrary(library, directory)) return std::fprintf(stderr, "no library\n"), 1;
  }
  std::printf("profile file %.2f MB each, sequence.dat %.2f MB\n", FileSize(ProfileFilePath(directory, 0)) / 1048576.0,
              FileSize(MacroLibraryPath(directory)) / 1048576.0);
  bench::Figure("option.input.profile_file", FileSize(ProfileFilePath(directory, 0)) / 1048576.0,
                "MB", "ZunoOption: the size of each profile file it reads");
  bench::Figure("option.input.library", FileSize(MacroLibraryPath(directory)) / 1048576.0, "MB",
                "ZunoOption: the size of the macro library it reads");

  StartProbe probe(win32::kStartProbeName);
  std::vector<double> painted, peak, library;
  std::vector<std::vector<double>> stages(kStageCount);
  RECT optionWindow{};
  for (int i = 0; i < kStarts; ++i) {
    const std::optional<StartResult> result = StartOption(install, &probe);
    if (!result) return std::fprintf(stderr, "start %d failed\n", i + 1), 1;
    painted.push_back(result->paintedMs);
    peak.push_back(result->peakMegabytes);
    optionWindow = result->window;
    for (std::size_t stage = 0; stage < result->stagesMs.size(); ++stage)
      stages[stage].push_back(result->stagesMs[stage]);
    if (result->libraryMs >= 0) library.push_back(result->libraryMs);
  }
  std::printf(
      "start-up to the window drawn whole: median %.1f ms (first %.1f, slowest %.1f) over %d "
      "starts\n",
      Median(painted), painted.front(), *std::max_element(painted.begin(), painted.end()), kStarts);
  std::printf("peak working set: %.2f MB (largest of the starts)\n",
              *std::max_element(peak.begin(), peak.end()));
  bench::Samples("option.startup", painted, "ms");
  bench::Figure("option.startup.median", Median(painted), "ms",
                "ZunoOption: start-up to the window drawn whole, median");
  bench::Figure("option.startup.first", painted.front(), "ms",
                "ZunoOption: start-up to the window drawn whole, first start");
  bench::Figure("option.peak_memory", *std::max_element(peak.begin(), peak.end()), "MB",
                "ZunoOption: peak working set, largest of the starts");
  if (!stages[0].empty()) {
    std::printf("  by stage (median of %zu starts):\n", stages[0].size());
    for (int stage = 0; stage < kStageCount; ++stage) {
      std::printf("    %-40s %8.1f ms\n", kStageNames[stage], Median(stages[stage]));
      bench::Figure(std::string("option.startup.stage.") + kStageKeys[stage], Median(stages[stage]),
                    "ms",
                    std::string("ZunoOption start-up stage: ") + kStageNames[stage] + ", median");
    }
  }
  if (!library.empty()) {
    std::printf("  the macro library read once the window is drawn: median %.1f ms\n",
                Median(library));
    bench::Figure("option.startup.library_after_paint", Median(library), "ms",
                  "ZunoOption: the macro library read once the window is drawn, median");
  }

  {
    // The floor: a program of ours that only makes and paints a window of the same size,
    // started the same way.
    const std::string floorCommand = "\"" + e2e::DistDirectory() + "..\\e2e\\start_floor.exe\" " +
                                     std::to_string(optionWindow.right - optionWindow.left) + " " +
                                     std::to_string(optionWindow.bottom - optionWindow.top) + " " +
                                     std::to_string(static_cast<unsigned long>(kCheckedTab));
    std::vector<double> floor;
    for (int i = 0; i < kStarts; ++i) {
      const std::optional<StartResult> result =
          StartOnce([&] { return e2e::StartProcess(floorCommand, install.Directory()); },
                    "Zuno start floor", nullptr);
      if (result) floor.push_back(result->paintedMs);
    }
    if (!floor.empty()) {
      std::printf(
          "the floor, a program that only makes and paints one window of the same size: median "
          "%.1f ms "
          "(ZunoOption takes %.2f times as long; goal: within 1.5 times, under 500 ms where the "
          "floor allows)\n",
          Median(floor), Median(painted) / Median(floor));
      bench::Figure("option.startup.floor", Median(floor), "ms",
                    "the start-up floor: a program that only makes and paints one window, median");
      bench::Figure("option.startup.over_floor", Median(painted) / Median(floor), "x",
                    "ZunoOption's start-up as a multiple of the floor");
    }
  }

  {
    // For reference: the same program on an installation without settings or macros.
    e2e::Installation empty;
    if (const std::optional<StartResult> result = StartOption(empty, &probe)) {
      std::printf(
          "for reference, an empty installation: window drawn whole %.1f ms, peak working set "
          "%.1f MB\n",
          result->paintedMs, result->peakMegabytes);
      bench::Figure("option.empty.startup", result->paintedMs, "ms",
                    "ZunoOption on an empty installation: start-up to the window drawn whole");
      bench::Figure("option.empty.peak_memory", result->peakMegabytes, "MB",
                    "ZunoOption on an empty installation: peak working set");
    }
  }

  option::MacroLibrary loaded;
  option::LoadMacroLibrary(loaded, directory);
  std::vector<double> ours, platform;
  for (int i = 0; i < 3; ++i) {
    ours.push_back(OurLoadMs(directory));
    platform.push_back(PlatformLoadMs(directory, loaded));
  }
  std::printf("the start-up loads: ours %.1f ms, the platform's profile functions %.1f ms (%.0f times as long)\n",
              Median(ours), Median(platform), Median(platform) / Median(ours));
  bench::Figure("option.loads.ours", Median(ours), "ms", "ZunoOption: the start-up loads, ours");
  bench::Figure("option.loads.platform", Median(platform), "ms",
                "ZunoOption: the start-up loads with the platform's profile functions");
  bench::Figure("option.loads.platform_over_ours", Median(platform) / Median(ours), "x",
                "ZunoOption: how many times as long the platform's loads take");

  {
    // Start-up's own work in this process, step by step.
    auto model = std::make_unique<ConfigModel>();
    option::MacroLibrary library;
    double t0 = win32::StopwatchMs();
    ClearConfig(*model);
    LoadConfig(*model, directory);
    const double t1 = win32::StopwatchMs();
    option::LoadMacroLibrary(library, directory);
    const double t2 = win32::StopwatchMs();
    option::MergeProfileMacros(library, *model);
    const double t3 = win32::StopwatchMs();
    option::SaveMacroLibrary(library, directory);
    const double t4 = win32::StopwatchMs();
    std::printf("start-up's steps: files %.1f ms, library %.1f ms, merge %.1f ms, library saved %.1f ms\n", t1 - t0,
                t2 - t1, t3 - t2, t4 - t3);
    bench::Figure("option.steps.files", t1 - t0, "ms",
                  "ZunoOption start-up step: the settings files loaded");
    bench::Figure("option.steps.library", t2 - t1, "ms",
                  "ZunoOption start-up step: the macro library loaded");
    bench::Figure("option.steps.merge", t3 - t2, "ms",
                  "ZunoOption start-up step: the profiles' macros merged");
    bench::Figure("option.steps.library_saved", t4 - t3, "ms",
                  "ZunoOption start-up step: the macro library saved");
  }

  win32::Win32Windows windows;
  option::Configuration configuration(directory, windows, nullptr);
  configuration.Load();
  std::vector<double> applies;
  for (int i = 0; i < kApplies; ++i) {
    ConfigModel& working = configuration.working();
    working.profiles[0].currentLayer = (working.profiles[0].currentLayer + 1) % kLayerCount;
    working.settings[Setting::LogoBrightness] = i % 6;
    const double start = win32::StopwatchMs();
    configuration.Apply(ApplyMode::kUpload);
    applies.push_back(win32::StopwatchMs() - start);
  }
  std::printf("apply (LCD settings, five profile files, access code, library): median %.1f ms over %d\n",
              Median(applies), kApplies);
  bench::Samples("option.apply", applies, "ms");
  bench::Figure("option.apply.median", Median(applies), "ms",
                "ZunoOption: apply of a full configuration, median");
  return 0;
}
