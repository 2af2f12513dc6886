#include "sim/win32/control_server.h"

#include <windows.h>

#include <cstdio>

#include "core/win32/handles.h"
#include "core/win32/latency_probe.h"
#include "core/win32/pipe_io.h"
#include "sim/win32/control_client.h"

namespace zuno::sim::win32 {
namespace {

constexpr std::size_t kMaxCommandLength = 1024;

// One control exchange: the command line and '\n' in; a status byte ('0' done, '1' refused)
// and the text out, then the emulator closes the connection.
std::string ReadLine(HANDLE pipe) {
  // The client writes its line at once: read what has come rather than byte by byte, which
  // under Wine costs a round trip to the server each.
  std::string line;
  char buffer[256];
  DWORD read = 0;
  while (line.size() < kMaxCommandLength && ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) &&
         read > 0) {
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
                                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 2, 65536,
                                       65536, 0, nullptr));
}

void Reply(HANDLE pipe, bool ok, const std::string& text) {
  std::string bytes = (ok ? "0" : "1") + text;
  zuno::win32::WriteAll(pipe, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  FlushFileBuffers(pipe);
}

}  // namespace

bool ServeControlCommands(KeyboardEngine& engine, const ProgramCommand& programCommand) {
  UniqueHandle next = CreateControlPipe();
  for (;;) {
    UniqueHandle control = std::move(next);
    if (!control) {
      std::fprintf(stderr, "ZunoKeyboardSim: cannot create the control pipe (error %lu)\n",
                   GetLastError());
      return false;
    }
    const bool connected =
        ConnectNamedPipe(control.Get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected) {
      next = CreateControlPipe();
      continue;
    }
    const std::string line = ReadLine(control.Get());
    zuno::win32::StampLatency(zuno::win32::LatencyStage::kCommandRead);
    if (line == "quit") {
      Reply(control.Get(), true, "bye\n");
      DisconnectNamedPipe(control.Get());
      return true;
    }
    std::optional<ControlReply> own = programCommand ? programCommand(line) : std::nullopt;
    ControlReply reply = own ? std::move(*own) : RunControlCommand(engine, line);
    // Made once the command has run, so that it costs the command nothing, and before the
    // reply, so that the client's next command finds it.
    next = CreateControlPipe();
    Reply(control.Get(), reply.ok, reply.text);
    DisconnectNamedPipe(control.Get());
  }
}

}  // namespace zuno::sim::win32
