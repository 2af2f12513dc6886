// The applets' way to the service: one LcdLineRecord sent as WM_COPYDATA to the window
// titled "KorvanZunoMonitor". Safe to use from any thread.
#pragma once

#include "applets/framework/lcd_sink.h"

namespace zuno::applets::win32 {

class ServiceLcdSink : public LcdSink {
 public:
  // Returns when the service has stored the line; false when its window was not found.
  bool SendLcdLine(std::uint8_t type, std::string_view text) override;
};

}  // namespace zuno::applets::win32
