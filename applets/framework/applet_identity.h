// The names under which each applet runs once and by which the service finds it.
#pragma once

#include <cstdint>

#include "core/process_links.h"

namespace zuno::applets {

struct AppletIdentity {
  const char* instanceMutex;
  const char* windowTitle;
  // Usually the title; the POP3 applet's window belongs to its application framework's class.
  const char* windowClass;
};

inline constexpr AppletIdentity kClockApplet{kClockInstanceMutex, kClockWindowTitle,
                                             kClockWindowTitle};
inline constexpr AppletIdentity kCpuRamApplet{kCpuRamInstanceMutex, kCpuRamWindowTitle,
                                              kCpuRamWindowTitle};
inline constexpr AppletIdentity kPop3Applet{kPop3InstanceMutex, kPop3WindowTitle,
                                            "ZunoLCDPOP3Window"};
inline constexpr AppletIdentity kSkypeApplet{kSkypeInstanceMutex, kSkypeWindowTitle,
                                             kSkypeWindowTitle};

// The timer every applet runs its work on; the Skype applet adds one to attach.
inline constexpr unsigned kAppletTimerId = 500;

}  // namespace zuno::applets
