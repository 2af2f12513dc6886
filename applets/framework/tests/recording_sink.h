// Records the lines an applet hands to the service, as the service would store them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "applets/framework/lcd_sink.h"

namespace zuno::applets::testing {

class RecordingSink : public LcdSink {
 public:
  struct Line {
    std::uint8_t type;
    std::string text;  // all 16 bytes of the record, zeros included
  };
  bool SendLcdLine(std::uint8_t type, std::string_view text) override {
    const LcdLineRecord record = BuildLcdLine(type, text);
    lines.push_back({record.item, std::string(record.text, sizeof record.text)});
    return serviceRunning;
  }
  // Pads a text to the 16 bytes of a record.
  static std::string Padded(std::string_view text) {
    std::string padded(text.substr(0, 16));
    padded.resize(16, '\0');
    return padded;
  }

  std::vector<Line> lines;
  bool serviceRunning = true;
};

}  // namespace zuno::applets::testing
