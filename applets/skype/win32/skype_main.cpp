// ZunoLCDSkype.exe: call and chat notices of a running Skype client on an LCD line, cleared
// two minutes after the last one.
#include <windows.h>

#include <memory>
#include <string_view>

#include "applets/framework/win32/applet_shell.h"
#include "applets/framework/win32/service_lcd_sink.h"
#include "applets/skype/skype_notices.h"
#include "applets/skype/win32/skype_window_port.h"
#include "core/config_store.h"
#include "core/program_directory.h"

namespace zuno::applets::win32 {
namespace {

class SkypeApplet : public AppletHandler {
 public:
  void OnStart(HWND window) override {
    window_ = window;
    LcdOptions unused{};
    ReadLcdOptions(ProgramDirectory(), unused, /*fromApplet=*/true);
    // RegisterWindowMessageA returns 0 on failure; the checks below and in OnMessage rely on that.
    attachMessage_ = RegisterWindowMessageA("SkypeControlAPIAttach");
    discoverMessage_ = RegisterWindowMessageA("SkypeControlAPIDiscover");
    port_ = std::make_unique<SkypeWindowPort>(window_, discoverMessage_);
    notices_ = std::make_unique<SkypeNotices>(*port_, sink_);
    // Without both message ids there is no attach handshake, so Start and the attach timer are
    // skipped. The idle timer below still runs and still clears the line.
    if (attachMessage_ != 0 && discoverMessage_ != 0) {
      notices_->Start();
      SetTimer(window_, kSkypeAttachTimerId, kSkypeTimerPeriodMs, nullptr);
    }
    SetTimer(window_, kSkypeIdleTimerId, kSkypeTimerPeriodMs, nullptr);
  }
  void OnTimer(UINT_PTR id) override {
    if (id == kSkypeAttachTimerId) {
      // OnAttachTimer returns false once attached to a live window, and the timer is stopped then.
      if (!notices_->OnAttachTimer()) KillTimer(window_, kSkypeAttachTimerId);
    } else if (id == kSkypeIdleTimerId) {
      // GetTickCount wraps after about 49.7 days; the tests check that a notice standing across
      // the wrap is still timed correctly.
      notices_->OnIdleTimer(GetTickCount());
    }
  }
  void OnStop() override {
    KillTimer(window_, kSkypeAttachTimerId);
    KillTimer(window_, kSkypeIdleTimerId);
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (!notices_) return false;
    // The message != 0 test keeps an unregistered id from matching WM_NULL, which is 0.
    if (message != 0 && message == attachMessage_) {
      // The attach message carries the status in lParam and Skype's window in wParam.
      notices_->OnAttach(static_cast<std::uint32_t>(lParam), static_cast<SkypeWindow>(wParam));
      result = 0;
      return true;
    }
    if (message != 0 && message == discoverMessage_) {
      result = 0;
      return true;
    }
    if (message == WM_COPYDATA) return OnCopyData(wParam, lParam, result);
    return false;
  }

 private:
  bool OnCopyData(WPARAM sender, LPARAM lParam, LRESULT& result) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    std::string_view text;
    if (data && data->lpData) text = {static_cast<const char*>(data->lpData), data->cbData};
    // Each notification ends with a newline, which also separates its last token.
    if (!notices_->OnCopyData(static_cast<SkypeWindow>(sender), std::string(text) + "\n",
                              GetTickCount()))
      return false;
    // TRUE tells the sender the data was taken. Returning false above reports the message as not
    // handled here.
    result = TRUE;
    return true;
  }

  HWND window_ = nullptr;
  UINT attachMessage_ = 0;
  UINT discoverMessage_ = 0;
  ServiceLcdSink sink_;
  std::unique_ptr<SkypeWindowPort> port_;
  // notices_ is built from *port_ and sink_ and is declared after both, so it is destroyed before
  // either.
  std::unique_ptr<SkypeNotices> notices_;
};

}  // namespace
}  // namespace zuno::applets::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zuno::applets::win32::SkypeApplet applet;
  return zuno::applets::win32::RunApplet(zuno::applets::kSkypeApplet, applet);
}
