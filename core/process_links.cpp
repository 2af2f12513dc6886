#include "process_links.h"

#include <cstring>

namespace zuno {

LcdLineRecord MakeLcdLine(std::uint8_t item, const char* text, std::size_t length) {
  LcdLineRecord record{};
  record.item = item;
  std::memcpy(record.text, text, length < sizeof record.text ? length : sizeof record.text);
  return record;
}

}  // namespace zuno
