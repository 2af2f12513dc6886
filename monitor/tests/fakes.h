// Fakes of the service's ports that write every call into one shared list of effects, in
// order, so a test compares what happened with one list. Plus a rig with the emulated
// keyboard behind a real DeviceLink and a virtual clock.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/config_model.h"
#include "core/device_link.h"
#include "core/key_codes.h"
#include "core/process_links.h"
#include "core/tests/temp_dir.h"
#include "core/tests/us_layout.h"
#include "core/tests/virtual_clock.h"
#include "monitor/companions.h"
#include "monitor/device_jobs.h"
#include "monitor/dispatch.h"
#include "monitor/lcd_content.h"
#include "monitor/ports.h"
#include "monitor/service_state.h"
#include "sim/engine_driver.h"
#include "sim/keyboard_engine.h"

namespace zuno::monitor::testing {

using zuno::testing::UsLayout;

using Effects = std::vector<std::string>;

inline std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

class FakePorts : public WindowPort,
                  public SharedBlockPort,
                  public ProgramLauncher,
                  public InputPort,
                  public ForegroundProgram,
                  public MediaPlayer,
                  public MacroPlayer,
                  public ServiceShell {
 public:
  // WindowPort: every title in `windows` exists.
  bool WindowExists(std::string_view title) override {
    return windows.count(std::string(title)) > 0;
  }
  bool PostToWindow(std::string_view title, unsigned message, std::uint32_t wParam,
                    std::uint32_t lParam) override {
    if (!WindowExists(title)) return false;
    Note("post " + std::string(title) + " " + std::to_string(message) + " " +
         std::to_string(wParam) + " " + Hex(lParam));
    return true;
  }
  // SharedBlockPort
  bool CopyIntoBlock(const ConfigModel& model) override {
    Note("block in");
    block = std::make_unique<ConfigModel>(model);
    return true;
  }
  bool CopyOutOfBlock(ConfigModel& model) override {
    Note("block out");
    if (block) model = *block;
    return block != nullptr;
  }
  // ProgramLauncher
  bool StartProgram(const std::string& path, const std::string& arguments) override {
    Note("start " + path + (arguments.empty() ? "" : " " + arguments));
    return true;
  }
  void EndCompanions(std::uint32_t graceMs) override {
    Note("end companions " + std::to_string(graceMs));
  }
  // InputPort: "key <vk> <scan> [ext] [up]" in hexadecimal.
  void SendKey(unsigned virtualKey, unsigned scanCode, unsigned flags) override {
    std::string text = "key " + Hex(virtualKey) + " " + Hex(scanCode);
    if (flags & kKeyExtended) text += " ext";
    if (flags & kKeyUp) text += " up";
    Note(text);
    if (clock) keyTimes.push_back(clock->NowMs());
  }
  // "mouse <flags> <data>" in hexadecimal.
  void SendMouseButton(unsigned flags, unsigned data) override {
    Note("mouse " + Hex(flags) + " " + Hex(data));
  }
  // ForegroundProgram
  std::optional<std::string> ForegroundModuleName() override { return foreground; }
  // MediaPlayer
  void OpenPlayer(int player) override { Note("open player " + std::to_string(player)); }
  void PlayerCommand(int player, int code) override {
    Note("player " + std::to_string(player) + " " + std::to_string(code));
  }
  // MacroPlayer
  void Start(const MacroBuffer& buffer) override {
    Note("macro start " + std::to_string(buffer.eventCount));
    lastMacro = std::make_unique<MacroBuffer>(buffer);
  }
  void PauseOrResume() override { Note("macro pause/resume"); }
  void Stop() override { Note("macro stop"); }
  // ServiceShell
  bool PostDeviceJob(unsigned job, std::uint32_t argument) override {
    Note("job " + std::to_string(job) + " " + Hex(argument));
    return acceptJobs;
  }
  void PostOpenConfiguration() override { Note("open configuration"); }
  void AddTrayIcon() override { Note("tray add"); }
  void RemoveTrayIcon() override { Note("tray remove"); }
  void StartForegroundTimer() override { Note("timer start"); }
  void StopForegroundTimer() override { Note("timer stop"); }

  void Note(std::string effect) { effects.push_back(std::move(effect)); }

  Effects effects;
  std::set<std::string> windows;
  std::unique_ptr<ConfigModel> block;
  std::optional<std::string> foreground;
  std::unique_ptr<MacroBuffer> lastMacro;
  bool acceptJobs = true;
  Clock* clock = nullptr;
  std::vector<std::uint64_t> keyTimes;
};

inline const std::set<std::string> kAllWindows = {kOptionWindowTitle, kOsdWindowTitle,
                                                  kClockWindowTitle,  kCpuRamWindowTitle,
                                                  kPop3WindowTitle,   kSkypeWindowTitle};

// The whole portable service against the emulated keyboard, in a fresh installation folder.
struct Rig {
  Rig()
      : engine(clock),
        driver(engine, [](std::uint32_t) { return true; }),
        link(driver, clock),
        lcd(model, link, state),
        companions(ports, ports, dir.Directory()),
        jobs(model, dir.Directory(), link, state, lcd, companions,
             JobPorts{ports, ports, ports, ports}),
        dispatcher(model, dir.Directory(), link, state, jobs, companions,
                   DispatchPorts{ports, ports, ports, ports, layout, ports, ports, ports}) {
    ClearConfig(Model());
    SetDefaultConfig(Model());
    ports.clock = &clock;
    link.OpenDevice(1);
    std::uint32_t word;
    while (engine.PopEvent(word)) {
    }
  }

  // The configuration, reached without its lock: a test that uses this runs the service's
  // parts on its own thread, one at a time.
  ConfigModel& Model() {
    return model.Change([](ConfigModel& m) -> ConfigModel& { return m; });
  }

  // The names of the packets sent to the keyboard since `from` (an index into its log).
  std::vector<std::string> SentSince(std::size_t from = 0) const {
    std::vector<std::string> names;
    auto log = engine.Log();
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].direction == sim::Direction::kSend) names.push_back(log[i].name);
    return names;
  }

  zuno::testing::TempDir dir;
  zuno::testing::VirtualClock clock;
  sim::KeyboardEngine engine;
  sim::EngineDriver driver;
  DeviceLink link;
  ServiceState state;
  GuardedModel model;
  FakePorts ports;
  UsLayout layout;
  LcdContent lcd;
  Companions companions;
  DeviceJobs jobs;
  Dispatcher dispatcher;
};

}  // namespace zuno::monitor::testing
