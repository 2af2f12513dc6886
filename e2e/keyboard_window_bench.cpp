// `make bench`: what the keyboard window costs.
//   1. redraw: the whole window painted and put on the screen (an invalidation answered at
//      once), in this process, with text on the LCD and the strip full; median, 99th
//      percentile and largest, against the goal of 5 ms.
//   2. idle: ZunoKeyboardSim.exe --window with LCD rows that turn, and its processor time
//      over S seconds with nothing else happening.
//   keyboard_window_bench [REDRAWS [IDLE_SECONDS]]   (defaults 500 and 20)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/lcd_image.h"
#include "core/win32/driver_win32.h"
#include "core/win32/system_clock.h"
#include "e2e/emulator_process.h"
#include "e2e/processes.h"
#include "sim/control_command.h"
#include "sim/keyboard_engine.h"
#include "sim/panel_model.h"
#include "sim/win32/keyboard_window.h"
#include "sim/win32/panel_painter.h"
#include "tools/bench/figures.h"
#include "tools/bench/percentile.h"

namespace zuno::e2e {
namespace {

// The LCD frames that put these texts in the slots: row 1 has two, so it turns.
std::vector<std::vector<std::uint8_t>> LcdFrames(const char* first, const char* second,
                                                 const char* row2) {
  // Only the slots given a text are set. Each is filled with spaces first and the text is copied
  // without its terminator, so a short text is padded with spaces.
  LcdSlotTable slots = EmptyLcdSlots();
  const char* texts[kLcdSlotCount] = {first, second, nullptr, row2, nullptr, nullptr};
  for (int i = 0; i < kLcdSlotCount; ++i) {
    if (!texts[i]) continue;
    slots[i].item = 0;
    std::memset(slots[i].text, ' ', sizeof slots[i].text);
    std::memcpy(slots[i].text, texts[i], std::strlen(texts[i]));
  }
  LcdImage image{};
  // If the image cannot be built, no frames come back and callers send nothing.
  if (!BuildLcdImage(slots, image)) return {};
  // Each frame is a four-byte header followed by half of the image. Bytes 0 to 63 go in the first
  // frame and the rest, up to kLcdImageSize, in the second.
  std::vector<std::uint8_t> part1{0x01, 0x5B, 0x03, 0}, part2{0x02, 0x5B, 0x03, 0};
  part1.insert(part1.end(), image, image + 64);
  part2.insert(part2.end(), image + 64, image + kLcdImageSize);
  return {part1, part2};
}

using bench::Percentile;

// Fills an in-process engine with LCD text and some state, opens the real window and times whole
// redraws. It then times the painter alone into an off-screen bitmap. It prints and records both
// and returns whether the on-screen p99 is under 5 ms.
bool MeasureRedraw(int redraws) {
  win32::SystemClock clock;
  sim::KeyboardEngine engine(clock);
  // The frames go straight into the engine, with no driver in between.
  for (const auto& frame : LcdFrames("12:30 Sun 13 Dec", "CPU 12% RAM 40%", "Profile1/Layer1"))
    engine.Send(frame.data(), frame.size());
  // Each command changes the state the window paints. Presses are paired with releases, so no key
  // stays held.
  for (const char* command : {"press 1", "release 1", "profile 2", "light key 3", "press M-1",
                              "release M-1", "pause", "media 16", "layer 2"})
    sim::RunControlCommand(engine, command);
  // This must come before the window opens, so that the client rectangle, and the painter scale
  // taken from it, are in real pixels.
  SetProcessDPIAware();
  sim::win32::KeyboardWindow window(engine, true);
  if (!window.Open(SW_SHOWNORMAL)) {
    std::printf("  the keyboard window could not be opened\n");
    return false;
  }
  RECT client{};
  GetClientRect(window.hwnd(), &client);
  std::vector<double> ms;
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  for (int i = 0; i < redraws; ++i) {
    QueryPerformanceCounter(&start);
    // RDW_UPDATENOW has the paint handled before RedrawWindow returns, so each interval covers the
    // whole paint.
    RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    QueryPerformanceCounter(&end);
    // Converts ticks to milliseconds: 30000 ticks at a frequency of 10 MHz is 3 ms.
    ms.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                 static_cast<double>(frequency.QuadPart));
  }
  // The painter alone, into a canvas of the window's size: what is ours of the redraw.
  std::vector<double> paintMs;
  {
    // The picture is read once, outside the loop, so only Paint is timed.
    const sim::PanelPicture picture = sim::ReadPicture(engine, -1, -1, 0, true);
    // The scale is in per cent from the client width: a client 1.5 times kPanelWidth gives 150,
    // with the fraction truncated.
    sim::win32::PanelPainter painter(sim::win32::PanelScale{client.right * 100 / sim::kPanelWidth});
    HDC screen = GetDC(nullptr);
    HDC canvas = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(canvas, bitmap);
    for (int i = 0; i < redraws; ++i) {
      QueryPerformanceCounter(&start);
      painter.Paint(canvas, picture);
      QueryPerformanceCounter(&end);
      paintMs.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                        static_cast<double>(frequency.QuadPart));
    }
    // The old object goes back into the canvas before the bitmap is deleted, because a bitmap
    // still selected into a DC cannot be deleted.
    SelectObject(canvas, old);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    ReleaseDC(nullptr, screen);
  }
  DestroyWindow(window.hwnd());
  // max_element is dereferenced without a check; main makes redraws at least 1, so neither vector
  // is empty.
  const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99),
               most = *std::max_element(ms.begin(), ms.end());
  std::printf("== keyboard window: %d redraws of the whole window (%ld x %ld), in ms\n", redraws,
              client.right, client.bottom);
  std::printf("  on the screen   median %.3f  p99 %.3f  max %.3f   goal (p99 < 5): %s\n", median,
              p99, most, p99 < 5.0 ? "met" : "MISSED");
  std::printf("  painting alone  median %.3f  p99 %.3f  max %.3f\n", Percentile(paintMs, 0.5),
              Percentile(paintMs, 0.99), *std::max_element(paintMs.begin(), paintMs.end()));
  bench::Figure("window.redraw.median", median, "ms",
                "keyboard window: whole redraw on the screen, median");
  bench::Figure("window.redraw.p99", p99, "ms",
                "keyboard window: whole redraw on the screen, 99th percentile (goal < 5)");
  bench::Figure("window.paint.median", Percentile(paintMs, 0.5), "ms",
                "keyboard window: painting alone, median");
  bench::Figure("window.paint.p99", Percentile(paintMs, 0.99), "ms",
                "keyboard window: painting alone, 99th percentile");
  return p99 < 5.0;
}

// Starts the emulator as its own process with its window and sends it the LCD frames through the
// driver, as the service would. It then measures the process's processor time over the given
// seconds.
void MeasureIdle(int seconds) {
  EmulatorProcess emulator;
  if (!emulator.Start("--window")) {
    std::printf("  the emulator did not start\n");
    return;
  }
  win32::Win32Driver driver;
  if (!driver.Open()) {
    std::printf("  the emulator's driver did not open\n");
    return;
  }
  for (const auto& frame : LcdFrames("12:30 Sun 13 Dec", "CPU 12% RAM 40%", "Profile1/Layer1"))
    driver.Send(frame.data(), frame.size());
  // Closing the driver first means this process sends nothing during the interval being measured.
  driver.Close();
  Sleep(1000);  // the window has drawn what it was sent
  const std::string program = DistDirectory() + "ZunoKeyboardSim.exe";
  const double before = ProcessorMs(emulator.handle(), program);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  const double busyMs = ProcessorMs(emulator.handle(), program) - before;
  std::printf(
      "== idle keyboard window over %d s, its LCD row 1 turning: %.1f ms of processor time "
      "(%.3f%% of one core)\n",
      seconds, busyMs, 100.0 * busyMs / (seconds * 1000.0));
  // Share of one core: 40 ms busy over 20 s gives 100 × 40 / 20000 = 0.2 per cent.
  bench::Figure("window.idle.cpu", 100.0 * busyMs / (seconds * 1000.0), "%",
                "keyboard window idle, its LCD row turning: processor time, share of one core");
}

}  // namespace
}  // namespace zuno::e2e

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number. Zero or a negative count falls back to the
  // defaults below, so "abc" gives 500 redraws.
  const int redraws = argc > 1 ? std::atoi(argv[1]) : 500;
  const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 20;
  const bool met = zuno::e2e::MeasureRedraw(redraws > 0 ? redraws : 500);
  zuno::e2e::MeasureIdle(idleSeconds > 0 ? idleSeconds : 20);
  // Only the redraw goal decides the exit code; the idle figure never fails the run.
  return met ? 0 : 1;
}
