// Skype's desktop application interface as window messages: the discover broadcast, and
// commands as copy-data sent to Skype's interface window.
#pragma once

#include <windows.h>

#include "applets/skype/skype_notices.h"

namespace zuno::applets::win32 {

class SkypeWindowPort : public SkypePort {
 public:
  // `self` is the applet's window, named in every message so Skype knows whom to answer.
  SkypeWindowPort(HWND self, UINT discoverMessage) : self_(self), discoverMessage_(discoverMessage) {}

  void BroadcastDiscover() override;
  bool WindowExists(SkypeWindow window) override;
  void SendCommand(SkypeWindow window, std::string_view command) override;

 private:
  HWND self_;
  UINT discoverMessage_;
};

}  // namespace zuno::applets::win32
