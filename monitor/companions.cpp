/*
 * Starts and closes the programs that run beside the monitor: the on-screen display, and each LCD
 * applet only while the LCD assignment shows one of its items. Applets are found and closed by
 * window title through the window port, and started by path below the installation directory
 * through the program launcher. Closing only posts a close message, so each program ends by
 * itself.
 */
#include "monitor/companions.h"

#include <cstdint>
#include <initializer_list>

#include "core/process_links.h"
#include "core/program_directory.h"

namespace zuno::monitor {
namespace {

struct Applet {
  const char* title;
  const char* file;  // below the installation directory's Applets folder
  std::initializer_list<std::uint8_t> items;
};

// In the order in which they are started and closed.
const Applet kApplets[] = {
    {kCpuRamWindowTitle, "ZunoLCDCpu.exe", {1, 2}},
    {kPop3WindowTitle, "ZunoLCDPOP3.EXE", {5}},
    {kSkypeWindowTitle, "ZunoLCDSkype.exe", {6}},
    {kClockWindowTitle, "ZunoLCDClock.exe", {0}},
};

// True as soon as any slot of the assignment shows any of the applet's items; an empty assignment
// needs no applet.
bool Needed(const Applet& applet, const LcdAssignment& lcd) {
  for (const LcdItemPair& slot : lcd)
    for (std::uint8_t item : applet.items)
      if (slot.item == item) return true;
  return false;
}

}  // namespace

Companions::Companions(WindowPort& windows, ProgramLauncher& programs, std::string directory)
    : windows_(windows), programs_(programs), directory_(std::move(directory)) {}

// Time the companions get to end by themselves after their close message.
constexpr std::uint32_t kCompanionGraceMs = 1000;

void Companions::StartOsd() { programs_.StartCompanion(directory_ + "ZunoOSD.exe", ""); }

void Companions::EndStarted() { programs_.EndCompanions(kCompanionGraceMs); }

// Running means a window with the applet's title exists; a needed applet without one is started,
// and a running one no longer needed is asked to close.
void Companions::UpdateApplets(const LcdAssignment& lcd) {
  for (const Applet& applet : kApplets) {
    bool running = windows_.WindowExists(applet.title);
    bool needed = Needed(applet, lcd);
    if (needed && !running)
      programs_.StartCompanion(directory_ + "Applets" + kPathSeparator + applet.file, "");
    else if (!needed && running)
      windows_.PostToWindow(applet.title, kWmClose, 0, 0);
  }
}

// Posts the close message to every applet title, whether or not that applet is running.
void Companions::CloseApplets() {
  for (const Applet& applet : kApplets) windows_.PostToWindow(applet.title, kWmClose, 0, 0);
}

void Companions::CloseConfiguration() { windows_.PostToWindow(kOptionWindowTitle, kWmClose, 0, 0); }

void Companions::CloseOsd() { windows_.PostToWindow(kOsdWindowTitle, kWmClose, 0, 0); }

}  // namespace zuno::monitor
