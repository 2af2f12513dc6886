/*
 * Copies the user's settings files into a new backup folder. BackUpSettings lists config.ini, the
 * macro library and every profile slot's file, then gets a folder stamped with the local time of
 * `now` from MakeBackupFolder. It reads each source whole and writes it under its bare file name.
 * A source that is not found is skipped; any other read failure, or a failed write, ends the copy
 * with no path returned.
 */
#include "update/settings_backup.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/config_model.h"
#include "core/config_store.h"
#include "core/file_io.h"
#include "core/program_directory.h"

namespace zuno::update {
namespace {

// Returns the text after the last slash or backslash, or the whole path when it has neither;
// "config\sequence.dat" gives "sequence.dat".
std::string FileName(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A folder of its own below config\: the dated name, or the first free numbered one.
std::optional<std::string> MakeBackupFolder(const std::string& directory, std::time_t now) {
  char stamp[32];
  const std::tm* local = std::localtime(&now);
  if (local == nullptr || std::strftime(stamp, sizeof stamp, "Backup-%Y%m%d-%H%M%S", local) == 0)
    return std::nullopt;
  const std::string base = directory + "config" + kPathSeparator + stamp;
  // The stamped name is tried first, then "-2" up to "-100". create_directories returns false with
  // no error when the folder already exists, which moves on to the next number; a real error gives
  // up at once.
  for (int n = 1; n <= 100; ++n) {
    const std::string folder = n == 1 ? base : base + "-" + std::to_string(n);
    std::error_code error;
    if (std::filesystem::create_directories(std::filesystem::path(folder), error))
      return folder + kPathSeparator;
    if (error) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> BackUpSettings(const std::string& directory, std::time_t now) {
  std::vector<std::string> sources = {ConfigIniPath(directory), MacroLibraryPath(directory)};
  for (int slot = 0; slot < kProfileCount; ++slot) sources.push_back(ProfileFilePath(directory, slot));
  const std::optional<std::string> folder = MakeBackupFolder(directory, now);
  if (!folder) return std::nullopt;
  for (const std::string& source : sources) {
    bool notFound = false;
    const std::optional<std::string> contents = ReadWholeFile(source, &notFound);
    if (!contents) {
      if (notFound) continue;
      return std::nullopt;
    }
    if (!WriteFileAtomically(*folder + FileName(source), *contents)) return std::nullopt;
  }
  return *folder;
}

}  // namespace zuno::update
