/*
 * Launches the emulator from the installation tree and ends it, using control commands both to
 * confirm it answers and to ask it to quit. Start calls Stop first, so only one owned process
 * exists.
 */
#include "e2e/emulator_process.h"

#include "e2e/processes.h"

#include <windows.h>

#include "core/program_directory.h"
#include "sim/win32/control_client.h"

namespace zuno::e2e {

std::string DistDirectory() { return ParentDirectory(ProgramDirectory()) + "dist\\"; }

bool EmulatorProcess::Start(const std::string& arguments) {
  Stop();
  sim::SendControlCommand("quit", 0);  // one left over from an earlier run would answer for us
  process_ = StartProcess("\"" + DistDirectory() + "ZunoKeyboardSim.exe\" " + arguments);
  if (!process_) return false;
  // Polls 100 times at 50 ms intervals, giving the emulator about five seconds to answer. It fails
  // early if the process has already exited.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0) return false;
    if (auto answer = sim::SendControlCommand("state", 0); answer && answer->ok) return true;
    Sleep(50);
  }
  return false;
}

void EmulatorProcess::Stop() {
  if (!process_) return;
  sim::SendControlCommand("quit");
  // Forces the process to end with exit code 1 if it ignores quit for five seconds.
  if (WaitForSingleObject(process_.Get(), 5000) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
  process_.Reset();
}

}  // namespace zuno::e2e
