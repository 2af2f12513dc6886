/*
 * Hashes the path's bytes into 64 bits and returns them as sixteen zero-padded lowercase hex
 * digits for naming a lock.
 */
#include "core/file_io.h"

#include <cstdio>

namespace zuno {

std::string PathLockKey(std::string_view normalizedPath) {
  std::uint64_t hash = 1469598103934665603ull;
  for (char c : normalizedPath) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace zuno
