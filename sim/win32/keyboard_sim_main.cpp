// ZunoKeyboardSim.exe: the built-in keyboard. Without a command it runs the emulated
// keyboard, serving the driver's five operations on \\.\pipe\ZunoFltr and control commands
// on its own pipe; with a command it asks the running emulator and prints the answer.
//
//   ZunoKeyboardSim.exe [--version N] [--busy N]
//   ZunoKeyboardSim.exe press M-1
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/driver_pipe_protocol.h"
#include "core/win32/driver_pipe_server.h"
#include "core/win32/handles.h"
#include "core/win32/latency_probe.h"
#include "core/win32/pipe_io.h"
#include "core/win32/system_clock.h"
#include "sim/control_command.h"
#include "sim/engine_driver.h"
#include "sim/keyboard_engine.h"
#include "sim/win32/control_client.h"

namespace {

using namespace zuno;
using sim::kControlPipePath;

constexpr std::size_t kMaxCommandLength = 1024;

// One control exchange: the command line and '\n' in; a status byte ('0' done, '1' refused)
// and the text out, then the emulator closes the connection.
std::string ReadLine(HANDLE pipe) {
  // The client writes its line at once: read what has come rather than byte by byte, which
  // under Wine costs a round trip to the server each.
  std::string line;
  char buffer[256];
  DWORD read = 0;
  while (line.size() < kMaxCommandLength && ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    line.append(buffer, read);
    if (const std::size_t end = line.find('\n'); end != std::string::npos) {
      line.resize(end);
      return line;
    }
  }
  if (line.size() > kMaxCommandLength) line.resize(kMaxCommandLength);
  return line;
}

UniqueHandle CreateControlPipe() {
  // Two instances: the next client finds its pipe while the one before is still served.
  return UniqueHandle(CreateNamedPipeA(kControlPipePath, PIPE_ACCESS_DUPLEX,
                                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 2, 65536, 65536, 0,
                                       nullptr));
}

void Reply(HANDLE pipe, bool ok, const std::string& text) {
  std::string bytes = (ok ? "0" : "1") + text;
  win32::WriteAll(pipe, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  FlushFileBuffers(pipe);
}

int RunEmulator(int version, int busy) {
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

  UniqueHandle next = CreateControlPipe();
  for (;;) {
    UniqueHandle control = std::move(next);
    if (!control) {
      std::fprintf(stderr, "ZunoKeyboardSim: cannot create the control pipe (error %lu)\n", GetLastError());
      engine.StallLoader(false);
      server.Stop();
      return 1;
    }
    const bool connected = ConnectNamedPipe(control.Get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected) {
      next = CreateControlPipe();
      continue;
    }
    const std::string line = ReadLine(control.Get());
    win32::StampLatency(win32::LatencyStage::kCommandRead);
    if (line == "quit") {
      Reply(control.Get(), true, "bye\n");
      DisconnectNamedPipe(control.Get());
      break;
    }
    sim::ControlReply reply = sim::RunControlCommand(engine, line);
    // Made once the command has run, so that it costs the command nothing, and before the
    // reply, so that the client's next command finds it.
    next = CreateControlPipe();
    Reply(control.Get(), reply.ok, reply.text);
    DisconnectNamedPipe(control.Get());
  }
  // Calls held by a stalled loader return, so their connections can end.
  engine.StallLoader(false);
  server.Stop();
  return 0;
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
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--version") == 0) version = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--busy") == 0) busy = std::atoi(argv[i + 1]);
    else break;
  }
  if (i >= argc) return RunEmulator(version, busy);
  std::string line;
  for (; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    line += argv[i];
  }
  return RunCommand(line);
}
