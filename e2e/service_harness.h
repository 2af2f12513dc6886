// What the end-to-end tests of the service share: polling with a time-out, the emulator's
// control commands and packet log, and ZunoMonitor.exe started in a fresh installation on
// the emulated keyboard.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/config_model.h"
#include "core/win32/handles.h"
#include "e2e/emulator_process.h"
#include "e2e/installation.h"

namespace zuno::e2e {

// Polls every 50 ms until the condition holds; false after the time-out.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 15000);

// The emulator's answer to a control command; empty when it failed.
std::string EmulatorSays(const std::string& command);

// The decoded names of the emulator's log lines of one direction ("send" or "query"), in
// order, from line `from` on.
std::vector<std::string> LogNames(const std::string& direction, std::size_t from = 0);
std::size_t LogLength();

// The start-up read-back is over once the access code was renewed after it.
bool WaitForReadBack();

class RecordingWindow;

// Changes the running service's model through the shared block as the configuration
// application does (the three change words cleared, for `change` to set), posts
// UM_APPLY_ALL and waits until `option`, standing in for the application, hears
// UM_APPLY_DONE.
bool ApplyThroughBlock(RecordingWindow& option, const std::function<void(ConfigModel&)>& change,
                       DWORD timeoutMs = 30000);

// The emulator and a fresh installation for one test; the service is closed afterwards.
class ServiceHarness {
 public:
  // Starts the emulator; false when it did not answer.
  bool StartEmulator(const std::string& arguments = "") { return emulator.Start(arguments); }
  // Starts ZunoMonitor.exe with its command line and waits for its window.
  bool StartService(const std::string& arguments = "");
  // Starts the service and waits until it opened the keyboard and read its settings back.
  bool StartServiceOnKeyboard();
  // The same, and waits until the read-back has put its model into the shared block and
  // told `option`, the window standing in for the configuration application: from then on
  // a test may change the block without the read-back overwriting it.
  bool StartServiceAndPublishReadBack(RecordingWindow& option);
  // Closes the service by WM_CLOSE (ended by force after 15 s) and stops the emulator.
  void StopAll();
  int Setting(const char* key) const;

  EmulatorProcess emulator;
  Installation install;
  UniqueHandle service;
};

}  // namespace zuno::e2e
