// ZunoKeyboardSim.exe: the built-in keyboard. Without a command it runs the emulated
// keyboard, serving the driver's five operations on \\.\pipe\ZunoFltr and control commands
// on its own pipe, with --window also as a window to press its keys in (--no-strip: without
// its strip of packets and events at first); with a command it asks the running emulator
// and prints the answer.
//
//   ZunoKeyboardSim.exe [--window [--no-strip]] [--version N] [--busy N]
//   ZunoKeyboardSim.exe press M-1
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/driver_pipe_protocol.h"
#include "core/win32/driver_pipe_server.h"
#include "core/win32/latency_probe.h"
#include "core/win32/system_clock.h"
#include "sim/control_command.h"
#include "sim/engine_driver.h"
#include "sim/keyboard_engine.h"
#include "sim/win32/control_client.h"
#include "sim/win32/control_server.h"
#include "sim/win32/keyboard_window.h"
#include "winui/message_loop.h"

namespace {

using namespace zuno;
using sim::kControlPipePath;

// The window's own control commands: `window`, what it shows now, and `where NAME`, the
// point of its client area at the middle of a key, for scripts that click it.
std::optional<sim::ControlReply> WindowCommand(const sim::win32::KeyboardWindow* window,
                                               const std::string& line) {
  if (line == "window") {
    const std::string shown = window ? window->Describe() : "";
    if (shown.empty()) return sim::ControlReply{false, "no keyboard window is open\n"};
    return sim::ControlReply{true, shown};
  }
  constexpr std::string_view kWhere = "where ";
  if (line.rfind(kWhere, 0) != 0) return std::nullopt;
  if (!window) return sim::ControlReply{false, "no keyboard window is open\n"};
  const std::string name = line.substr(kWhere.size());
  const auto position = sim::FindControlByName(name);
  if (!position) return sim::ControlReply{false, "no key named " + name + " on the window\n"};
  const POINT point = window->ControlCentre(*position);
  return sim::ControlReply{true, std::to_string(point.x) + " " + std::to_string(point.y) + "\n"};
}

// The keyboard as a window on this thread, the control pipe on another: `quit` closes the
// window, and closing the window ends the emulator.
int RunWindow(sim::KeyboardEngine& engine, bool stripShown) {
  SetProcessDPIAware();
  sim::win32::KeyboardWindow window(engine, stripShown);
  if (!window.Open(SW_SHOWNORMAL)) {
    std::fprintf(stderr, "ZunoKeyboardSim: cannot open the keyboard window (error %lu)\n",
                 GetLastError());
    return 1;
  }
  const HWND handle = window.hwnd();
  bool served = true;
  std::atomic<bool> controlEnded{false};
  std::thread control([&] {
    served = sim::win32::ServeControlCommands(
        engine, [&window](const std::string& line) { return WindowCommand(&window, line); });
    controlEnded = true;
    PostMessageA(handle, WM_CLOSE, 0, 0);
  });
  winui::RunMessageLoop();
  // Closed by the user: the control pipe's wait for a client ends with our own `quit`.
  if (!controlEnded) sim::SendControlCommand("quit", 2000);
  control.join();
  return served ? 0 : 1;
}

int RunEmulator(int version, int busy, bool withWindow, bool stripShown) {
  win32::SystemClock clock;
  sim::KeyboardEngine engine(clock);
  if (version >= 0) engine.ForceFirmwareVersion(static_cast<std::uint16_t>(version));
  if (busy > 0) engine.SetBusyCount(busy);
  // Each client gets a driver of its own over the one keyboard. The pipe server hands over a
  // duplicate of the client's semaphore: one release per event.
  win32::DriverPipeServer server(
      [&engine] {
        return std::make_unique<sim::EngineDriver>(engine, [](std::uint32_t semaphore) {
          win32::StampLatency(win32::LatencyStage::kSemaphoreReleased);
          return ReleaseSemaphore(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(semaphore)), 1,
                                  nullptr) != FALSE;
        });
      },
      kDriverPipePath);
  if (!server.Start()) {
    std::fprintf(stderr, "ZunoKeyboardSim: %s is taken (is an emulator running already?)\n", kDriverPipePath);
    return 1;
  }
  std::printf("ZunoKeyboardSim: keyboard ready on %s (firmware %d)\n", kDriverPipePath,
              version >= 0 ? version : 107);
  std::fflush(stdout);

  const int result = withWindow ? RunWindow(engine, stripShown)
                                : (sim::win32::ServeControlCommands(engine, nullptr) ? 0 : 1);
  // Calls held by a stalled loader return, so their connections can end.
  engine.StallLoader(false);
  server.Stop();
  return result;
}

int RunCommand(const std::string& line) {
  auto answer = sim::SendControlCommand(line);
  if (!answer) {
    std::fprintf(stderr, "ZunoKeyboardSim: no emulator is running\n");
    return 2;
  }
  std::fwrite(answer->text.data(), 1, answer->text.size(), answer->ok ? stdout : stderr);
  return answer->ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int version = -1;
  int busy = 0;
  bool withWindow = false;
  bool stripShown = true;
  int i = 1;
  while (i < argc) {
    if (std::strcmp(argv[i], "--window") == 0) {
      withWindow = true;
      ++i;
    } else if (std::strcmp(argv[i], "--no-strip") == 0) {
      stripShown = false;
      ++i;
    } else if (i + 1 < argc && std::strcmp(argv[i], "--version") == 0) {
      version = std::atoi(argv[i + 1]);
      i += 2;
    } else if (i + 1 < argc && std::strcmp(argv[i], "--busy") == 0) {
      busy = std::atoi(argv[i + 1]);
      i += 2;
    } else {
      break;
    }
  }
  if (i >= argc) return RunEmulator(version, busy, withWindow, stripShown);
  std::string line;
  for (; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    line += argv[i];
  }
  return RunCommand(line);
}
