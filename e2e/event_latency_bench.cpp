// Latency of the emulator path: from a `press` control command to the event word in the
// host's hands (semaphore wake-up, then FetchEvent), and the FetchEvent call alone, over the
// emulator's pipe and over its fast channel. Prints the median and the 99th percentile, and
// for comparison what the platform's bare primitives cost on this machine: a semaphore
// wake-up of another thread (a channel call is two of them), and a 16-byte round trip over a
// named pipe to another thread (the least a FetchEvent over the pipe can take).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/device_link.h"
#include "core/win32/driver_win32.h"
#include "core/win32/system_clock.h"
#include "e2e/emulator_process.h"
#include "sim/win32/control_client.h"
#include "tools/bench/figures.h"
#include "tools/bench/percentile.h"

namespace {

double MicrosSince(double startMs) { return 1000.0 * (zuno::win32::StopwatchMs() - startMs); }

// Prints the distribution and records it under `key` for the bench report.
void PrintPercentiles(const std::string& key, const char* what, const std::vector<double>& micros) {
  using zuno::bench::Percentile;
  const double median = Percentile(micros, 0.5), p99 = Percentile(micros, 0.99);
  std::printf("%s, %zu samples: median %.0f us, 99th percentile %.0f us, max %.0f us\n", what,
              micros.size(), median, p99, Percentile(micros, 1.0));
  zuno::bench::Figure(key + ".median", median, "us", std::string(what) + ": median");
  zuno::bench::Figure(key + ".p99", p99, "us", std::string(what) + ": 99th percentile");
  zuno::bench::Samples(key, micros, "us");
}

// One thread releases a semaphore, another wakes on it and answers through a second one.
void MeasureSemaphorePingPong(int samples) {
  zuno::UniqueHandle ping(CreateSemaphoreA(nullptr, 0, 1, nullptr));
  zuno::UniqueHandle pong(CreateSemaphoreA(nullptr, 0, 1, nullptr));
  std::thread other([&] {
    for (int i = 0; i < samples; ++i) {
      WaitForSingleObject(ping.Get(), INFINITE);
      ReleaseSemaphore(pong.Get(), 1, nullptr);
    }
  });
  std::vector<double> micros;
  for (int i = 0; i < samples; ++i) {
    const double start = zuno::win32::StopwatchMs();
    ReleaseSemaphore(ping.Get(), 1, nullptr);
    WaitForSingleObject(pong.Get(), INFINITE);
    micros.push_back(MicrosSince(start) / 2);  // one way
  }
  other.join();
  PrintPercentiles("emulator.floor.semaphore_wakeup",
                   "platform floor: semaphore wake-up of another thread (half a ping-pong)",
                   micros);
}

// 16 bytes to another thread over a byte-mode named pipe and 16 back.
void MeasurePipeRoundTrip(int samples) {
  const char* path = "\\\\.\\pipe\\ZunoLatencyFloor";
  zuno::UniqueHandle server(CreateNamedPipeA(path, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                             1, 4096, 4096, 0, nullptr));
  std::thread other([&] {
    if (!ConnectNamedPipe(server.Get(), nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
    std::uint8_t buffer[16];
    DWORD moved = 0;
    for (int i = 0; i < samples; ++i) {
      if (!ReadFile(server.Get(), buffer, sizeof buffer, &moved, nullptr)) return;
      if (!WriteFile(server.Get(), buffer, sizeof buffer, &moved, nullptr)) return;
    }
  });
  zuno::UniqueHandle client(
      CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  std::vector<double> micros;
  std::uint8_t buffer[16] = {};
  DWORD moved = 0;
  for (int i = 0; client && i < samples; ++i) {
    const double start = zuno::win32::StopwatchMs();
    if (!WriteFile(client.Get(), buffer, sizeof buffer, &moved, nullptr) ||
        !ReadFile(client.Get(), buffer, sizeof buffer, &moved, nullptr))
      break;
    micros.push_back(MicrosSince(start));
  }
  other.join();
  if (!micros.empty())
    PrintPercentiles("emulator.floor.pipe_round_trip",
                     "platform floor: 16-byte round trip over a named pipe", micros);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zuno;
  const int samples = argc > 1 ? std::atoi(argv[1]) : 2000;
  e2e::EmulatorProcess emulator;
  if (!emulator.Start()) {
    std::fprintf(stderr, "the emulator did not start\n");
    return 1;
  }
  for (const bool channel : {false, true}) {
    UniqueHandle semaphore(CreateSemaphoreA(nullptr, 0, 100, nullptr));
    win32::Win32Driver driver;
    if (!channel) driver.KeepToThePipe();
    win32::SystemClock clock;
    DeviceLink link(driver, clock);
    if (!link.OpenDevice(
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(semaphore.Get()))) ||
        driver.OnChannel() != channel) {
      std::fprintf(stderr, "the emulated keyboard did not open %s\n",
                   channel ? "on the channel" : "on the pipe");
      return 1;
    }
    std::vector<double> whole, fetch;
    whole.reserve(static_cast<std::size_t>(samples));
    fetch.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
      const double start = zuno::win32::StopwatchMs();
      auto answer = sim::SendControlCommand("press 1");
      std::uint32_t word = 0;
      if (!answer || !answer->ok || WaitForSingleObject(semaphore.Get(), 5000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "event %d was lost\n", i);
        return 1;
      }
      const double awake = zuno::win32::StopwatchMs();
      if (!link.FetchEvent(word) || word != 0x03000001u) {
        std::fprintf(stderr, "event %d was lost\n", i);
        return 1;
      }
      fetch.push_back(MicrosSince(awake));
      whole.push_back(MicrosSince(start));
    }
    link.CloseDevice();
    const std::string over = channel ? "the emulator's channel" : "the emulator's pipe";
    const std::string key = channel ? "emulator.channel" : "emulator";
    PrintPercentiles(key + ".press_to_fetch",
                     ("press -> FetchEvent returned, over " + over).c_str(), whole);
    PrintPercentiles(key + ".fetch_call", ("  the FetchEvent call alone, over " + over).c_str(),
                     fetch);
  }
  MeasureSemaphorePingPong(samples);
  MeasurePipeRoundTrip(samples);
  return 0;
}
