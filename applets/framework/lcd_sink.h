// What the applets share: the line types they report and the port through which a line
// reaches the keyboard service. The Win32 adapter sends the LcdLineRecord as WM_COPYDATA.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/process_links.h"

namespace zuno::applets {

// Items of an LCD slot, as the service files the lines.
inline constexpr std::uint8_t kLineDateTime = 0;
inline constexpr std::uint8_t kLineCpuLoad = 1;
inline constexpr std::uint8_t kLineRamLoad = 2;
inline constexpr std::uint8_t kLineMailCount = 5;
inline constexpr std::uint8_t kLineSkypeStatus = 6;

// The characters one LCD line carries; longer texts are cut, shorter ones padded with zeros.
inline constexpr std::size_t kLcdLineLength = 16;

class LcdSink {
 public:
  virtual ~LcdSink() = default;
  // Hands one line to the service. False when the service's window was not found and the
  // line was dropped; applets use that to decide what else to send and when to clear.
  virtual bool SendLcdLine(std::uint8_t type, std::string_view text) = 0;
};

// The record a sink sends for a line. An empty view may carry no data pointer at all, and
// copying from a null pointer is undefined even for zero bytes.
inline LcdLineRecord BuildLcdLine(std::uint8_t type, std::string_view text) {
  return text.empty() ? MakeLcdLine(type, "", 0) : MakeLcdLine(type, text.data(), text.size());
}

}  // namespace zuno::applets
