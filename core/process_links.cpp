#include "core/process_links.h"

#include <cstring>

namespace zuno {

LcdLineRecord MakeLcdLine(std::uint8_t item, const char* text, std::size_t length) {
  LcdLineRecord record{};
  record.item = item;
  const std::size_t kept = length < sizeof record.text ? length : sizeof record.text;
  if (kept > 0) std::memcpy(record.text, text, kept);  // an empty line may come without a buffer
  return record;
}

}  // namespace zuno
