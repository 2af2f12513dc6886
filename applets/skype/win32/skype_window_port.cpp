#include "applets/skype/win32/skype_window_port.h"

#include <string>

namespace zuno::applets::win32 {
namespace {

// Every top-level window gets the discover message; a hung one is given up on after this
// instead of holding the applet forever.
constexpr UINT kBroadcastTimeoutMs = 5000;

HWND AsWindow(SkypeWindow window) { return reinterpret_cast<HWND>(window); }

}  // namespace

void SkypeWindowPort::BroadcastDiscover() {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(HWND_BROADCAST, discoverMessage_, reinterpret_cast<WPARAM>(self_), 0,
                      SMTO_NORMAL | SMTO_ABORTIFHUNG, kBroadcastTimeoutMs, &ignored);
}

bool SkypeWindowPort::WindowExists(SkypeWindow window) { return IsWindow(AsWindow(window)) != FALSE; }

void SkypeWindowPort::SendCommand(SkypeWindow window, std::string_view command) {
  const std::string text(command);  // the terminating zero travels too
  COPYDATASTRUCT data{};
  data.dwData = 0;
  data.cbData = static_cast<DWORD>(text.size() + 1);
  data.lpData = const_cast<char*>(text.c_str());
  SendMessageA(AsWindow(window), WM_COPYDATA, reinterpret_cast<WPARAM>(self_),
               reinterpret_cast<LPARAM>(&data));
}

}  // namespace zuno::applets::win32
