// Latency of the emulator path: from a `press` control command to the event word in the
// host's hands (semaphore wake-up, then FetchEvent through the driver pipe). Prints the
// median and the 99th percentile.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/device_link.h"
#include "core/win32/driver_win32.h"
#include "core/win32/system_clock.h"
#include "e2e/emulator_process.h"
#include "sim/win32/control_client.h"

int main(int argc, char** argv) {
  using namespace zuno;
  const int samples = argc > 1 ? std::atoi(argv[1]) : 2000;
  e2e::EmulatorProcess emulator;
  if (!emulator.Start()) {
    std::fprintf(stderr, "the emulator did not start\n");
    return 1;
  }
  winui::UniqueHandle semaphore(CreateSemaphoreA(nullptr, 0, 100, nullptr));
  win32::Win32Driver driver;
  win32::SystemClock clock;
  DeviceLink link(driver, clock);
  if (!link.OpenDevice(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(semaphore.Get())))) {
    std::fprintf(stderr, "the emulated keyboard did not open\n");
    return 1;
  }
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    QueryPerformanceCounter(&start);
    auto answer = sim::SendControlCommand("press 1");
    std::uint32_t word = 0;
    if (!answer || !answer->ok || WaitForSingleObject(semaphore.Get(), 5000) != WAIT_OBJECT_0 ||
        !link.FetchEvent(word) || word != 0x03000001u) {
      std::fprintf(stderr, "event %d was lost\n", i);
      return 1;
    }
    QueryPerformanceCounter(&end);
    micros.push_back(1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
  }
  link.CloseDevice();
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
  std::printf("press -> FetchEvent over the emulator pipe, %d samples: median %.0f us, 99th percentile %.0f us, max %.0f us\n",
              samples, at(0.5), at(0.99), micros.back());
  return 0;
}
