// The copy of the user's settings the updater makes before it sends anything: a new firmware
// may come up with the keyboard's memory empty, and no update may cost a user the profiles
// and macros.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace zuno::update {

// Copies config.ini, the five profile files and config\sequence.dat of the installation
// `directory` (with its trailing separator) into a new folder config\Backup-YYYYMMDD-HHMMSS
// (local time of `now`; "-2", "-3" ... when that folder exists), each copy written
// atomically. Files that do not exist are left out. The folder's path, or nothing when the
// folder could not be made or a file could not be read or written.
std::optional<std::string> BackUpSettings(const std::string& directory, std::time_t now);

}  // namespace zuno::update
