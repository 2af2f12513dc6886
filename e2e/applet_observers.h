// What the applet and display tests observe the programs with: waits that keep this
// thread's windows answering, a window standing in for the service that records the LCD
// lines it is handed, and an orderly end of a program found by its window title.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winui/window.h"

namespace zuno::e2e {

// Polls `condition` while dispatching this thread's messages, so that programs sending to
// our windows are answered. False after the time-out.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 15000);
// Dispatches messages for `ms` milliseconds.
void PumpFor(DWORD ms);

// A hidden window titled "KorvanZunoMonitor" that keeps every LCD line record sent to it.
class ServiceStandIn : public winui::Window {
 public:
  struct Line {
    std::uint8_t type;
    std::string text;  // the 16 text bytes of the record
  };
  ServiceStandIn();

  const std::vector<Line>& Lines() const { return lines_; }
  // The lines of one type, in order.
  std::vector<std::string> TextsOf(std::uint8_t type) const;

 protected:
  LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT& data) override;

 private:
  std::vector<Line> lines_;
};

// The record's text for `text`: cut or zero-padded to 16 bytes.
std::string LcdText(const std::string& text);

// The process owning the window with this title, or null.
HANDLE OpenProcessOfWindow(const char* title);
// Posts WM_CLOSE to the window with this title and waits for its process to end; a process
// still running after `timeoutMs` is ended by force. True when it ended on its own.
bool CloseProgramWindow(const char* title, DWORD timeoutMs = 10000);

}  // namespace zuno::e2e
