// Saving and loading a fully populated configuration (all 820 key records of each array
// with 500 events and names): our store, which reads and writes each file once, against
// the same save and load done with the platform's profile functions one key at a time.
// Prints the ratio and our peak memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/program_directory.h"
#include "core/tests/model_fixture.h"
#include "core/tests/temp_dir.h"
#include "tools/bench/figures.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace zuno {
namespace {

// Reports the peak working set on Windows. Elsewhere it uses getrusage's ru_maxrss, which Linux
// reports in kilobytes, so dividing by 1024 gives megabytes.
double PeakMemoryMegabytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

// Two fully populated configurations that differ in every value, saved in turn so that
// every save really changes every key, as the first save after a change of profile would.
const ConfigModel& Populated(int which) {
  // Built once, on first use, and on the heap, since each ConfigModel is 3375288 bytes by the
  // layout asserts. FillModel with 1 and with 2 gives the two differing models.
  static const auto models = [] {
    auto m = std::make_unique<ConfigModel[]>(2);
    testing::FillModel(m[0], 1);
    testing::FillModel(m[1], 2);
    return m;
  }();
  return models[which];
}

void BM_OurSaveAndLoad(benchmark::State& state) {
  testing::TempDir dir;
  // The files exist, as in an installation.
  if (!SaveConfig(Populated(1), dir.Directory())) state.SkipWithError("save failed");
  auto loaded = std::make_unique<ConfigModel>();
  // Alternates models 0 and 1 so each save rewrites every value; the first iteration saves 0 over
  // the 1 written above.
  int which = 0;
  for (auto _ : state) {
    if (!SaveConfig(Populated(which), dir.Directory())) state.SkipWithError("save failed");
    ClearConfig(*loaded);
    LoadConfig(*loaded, dir.Directory());
    benchmark::DoNotOptimize(loaded.get());
    which ^= 1;
  }
  // After N iterations the last save used (N - 1) % 2 and which is N % 2, so which ^ 1 names the
  // model loaded last. For example, N = 3 saves 0, 1, 0 and leaves which = 1.
  if (!testing::StoredPartsEqual(*loaded, Populated(which ^ 1)))
    state.SkipWithError("loaded a different model");
  // RatioReporter picks this counter up and publishes it as a figure.
  state.counters["peak_MB"] = PeakMemoryMegabytes();
}
BENCHMARK(BM_OurSaveAndLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);

#ifdef _WIN32
// The save and load as the platform functions do them: one call per value, each of which
// reads, parses and rewrites the whole file.
std::string Fmt(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Makes one call per value: 16 globals, 6 LCD pairs, and per profile 2 keys plus, per layer, 4
// fields and 82 key records. That is 22 + 5 × (2 + 4 × 86) = 1752 writes per save.
void PlatformSave(const ConfigModel& model, const std::string& dir) {
  const std::string config = ConfigIniPath(dir);
  for (int i = 0; i < kGlobalSettingCount; ++i)
    WritePrivateProfileStringA("Setting", kGlobalSettingKeys[i],
                               std::to_string(model.settings.values[i]).c_str(), config.c_str());
  for (int i = 0; i < kLcdSlotCount; ++i)
    WritePrivateProfileStructA("LCDInfoSetting", Fmt("LCD%d", i).c_str(),
                               const_cast<LcdItemPair*>(&model.lcd[i]), 2, config.c_str());
  for (int slot = 0; slot < kProfileCount; ++slot) {
    const ProfileRecord& p = model.profiles[slot];
    const std::string path = ProfileFilePath(dir, slot);
    WritePrivateProfileStringA("Setting", "ProFileName", p.profileName, path.c_str());
    WritePrivateProfileStringA("Setting", "CurrentLayer", std::to_string(p.currentLayer).c_str(), path.c_str());
    for (int l = 0; l < kLayerCount; ++l) {
      const LayerRecord& layer = p.layers[l];
      const std::string section = Fmt("Layer%d", l);
      const char* s = section.c_str();
      WritePrivateProfileStringA(s, "LayerName", layer.layerName, path.c_str());
      WritePrivateProfileStringA(s, "GameFile", layer.gameFile, path.c_str());
      WritePrivateProfileStringA(s, "MediaOption", std::to_string(layer.mediaOption).c_str(), path.c_str());
      WritePrivateProfileStringA(s, "HDDKeyboard", std::to_string(layer.hddKeyboard).c_str(), path.c_str());
      for (int k = 0; k < kKeyCount; ++k) {
        WritePrivateProfileStructA(s, Fmt("MacroKeyInfo%d", k).c_str(),
                                   const_cast<KeyRecord*>(&layer.macroKeyInfo[k]), sizeof(KeyRecord), path.c_str());
        WritePrivateProfileStructA(s, Fmt("sMacroKeyInfo%d", k).c_str(),
                                   const_cast<KeyRecord*>(&layer.sMacroKeyInfo[k]), sizeof(KeyRecord), path.c_str());
      }
    }
  }
}

void PlatformLoad(ConfigModel& model, const std::string& dir) {
  const std::string config = ConfigIniPath(dir);
  for (int i = 0; i < kGlobalSettingCount; ++i)
    model.settings.values[i] = static_cast<int>(GetPrivateProfileIntA("Setting", kGlobalSettingKeys[i], -1, config.c_str()));
  for (int i = 0; i < kLcdSlotCount; ++i)
    GetPrivateProfileStructA("LCDInfoSetting", Fmt("LCD%d", i).c_str(), &model.lcd[i], 2, config.c_str());
  // One heap KeyRecord of 2044 bytes is reused for every key read and then copied into place.
  auto scratch = std::make_unique<KeyRecord>();
  for (int slot = 0; slot < kProfileCount; ++slot) {
    ProfileRecord& p = model.profiles[slot];
    const std::string path = ProfileFilePath(dir, slot);
    GetPrivateProfileStringA("Setting", "ProFileName", "", p.profileName, sizeof p.profileName, path.c_str());
    p.currentLayer = static_cast<int>(GetPrivateProfileIntA("Setting", "CurrentLayer", -1, path.c_str()));
    for (int l = 0; l < kLayerCount; ++l) {
      LayerRecord& layer = p.layers[l];
      const std::string section = Fmt("Layer%d", l);
      const char* s = section.c_str();
      GetPrivateProfileStringA(s, "LayerName", "", layer.layerName, sizeof layer.layerName, path.c_str());
      GetPrivateProfileStringA(s, "GameFile", "", layer.gameFile, sizeof layer.gameFile, path.c_str());
      layer.mediaOption = static_cast<int>(GetPrivateProfileIntA(s, "MediaOption", -1, path.c_str()));
      layer.hddKeyboard = static_cast<int>(GetPrivateProfileIntA(s, "HDDKeyboard", -1, path.c_str()));
      for (int k = 0; k < kKeyCount; ++k) {
        GetPrivateProfileStructA(s, Fmt("MacroKeyInfo%d", k).c_str(), scratch.get(), sizeof(KeyRecord), path.c_str());
        layer.macroKeyInfo[k] = *scratch;
        GetPrivateProfileStructA(s, Fmt("sMacroKeyInfo%d", k).c_str(), scratch.get(), sizeof(KeyRecord), path.c_str());
        layer.sMacroKeyInfo[k] = *scratch;
      }
    }
  }
}

void BM_PlatformSaveAndLoad(benchmark::State& state) {
  testing::TempDir dir;
  // The same existing files, written quickly.
  if (!SaveConfig(Populated(1), dir.Directory())) state.SkipWithError("save failed");
  auto loaded = std::make_unique<ConfigModel>();
  // Always saves model 0, so the comparison after the loop checks against model 0.
  for (auto _ : state) {
    PlatformSave(Populated(0), dir.Directory());
    ClearConfig(*loaded);
    PlatformLoad(*loaded, dir.Directory());
    benchmark::DoNotOptimize(loaded.get());
  }
  if (!testing::StoredPartsEqual(*loaded, Populated(0))) state.SkipWithError("loaded a different model");
}
// Iterations(1) pins the run to a single pass, so the per-iteration time is that one save and
// load.
BENCHMARK(BM_PlatformSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// Keeps each benchmark's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Records real time per iteration under each benchmark's function name. Runs with an error or no
  // iterations are left out, so a skipped benchmark gives no ratio, while the console output still
  // follows for every run.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      seconds_[run.run_name.function_name] =
          run.real_accumulated_time / static_cast<double>(run.iterations);
      if (auto peak = run.counters.find("peak_MB"); peak != run.counters.end())
        bench::Figure("store.ours.peak_memory", peak->second.value, "MB",
                      "settings store: peak working set of the save + load benchmark");
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints nothing when either time is missing, as on builds without _WIN32 where the platform
  // benchmark is not compiled. For example, 0.02 s against 2.0 s prints 20.0 ms, 2000.0 ms and 100
  // times faster.
  void PrintRatio() const {
    auto ours = seconds_.find("BM_OurSaveAndLoad");
    auto platform = seconds_.find("BM_PlatformSaveAndLoad");
    if (ours == seconds_.end() || platform == seconds_.end()) return;
    std::printf("\nsave + load: ours %.1f ms, platform functions %.1f ms: ours is %.0f times faster\n",
                ours->second * 1e3, platform->second * 1e3, platform->second / ours->second);
    bench::Figure("store.ours.save_load", ours->second * 1e3, "ms",
                  "settings store: save + load of a full configuration, ours");
    bench::Figure("store.platform.save_load", platform->second * 1e3, "ms",
                  "settings store: the same with the platform's profile functions");
    bench::Figure("store.platform_over_ours", platform->second / ours->second, "x",
                  "settings store: how many times faster ours is");
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace zuno

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zuno::RatioReporter reporter;
  // PrintRatio must follow RunSpecifiedBenchmarks, since the times it divides are gathered by
  // ReportRuns during the runs.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
