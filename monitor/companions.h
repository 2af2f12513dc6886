// The programs the service starts and closes beside itself: the on-screen display, the
// four LCD applets and the configuration application.
#pragma once

#include <string>

#include "core/config_model.h"
#include "monitor/ports.h"

namespace zuno::monitor {

class Companions {
 public:
  // `directory` is the installation directory with its trailing separator.
  Companions(WindowPort& windows, ProgramLauncher& programs, std::string directory);

  void StartOsd();
  // Starts each applet an LCD slot needs and is not running, closes each running one that
  // no slot needs.
  void UpdateApplets(const LcdAssignment& lcd);
  void CloseApplets();
  void CloseConfiguration();
  void CloseOsd();
  // After the close messages: any companion this service started that is still running a
  // moment later (one started just before the close, whose window did not exist yet) is
  // ended.
  void EndStarted();

 private:
  WindowPort& windows_;
  ProgramLauncher& programs_;
  std::string directory_;
};

}  // namespace zuno::monitor
