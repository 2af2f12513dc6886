// A fresh directory for one test, removed afterwards.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "core/file_io.h"
#include "core/program_directory.h"

namespace zuno::testing {

// Creates a uniquely named directory with a config subdirectory under the system temp path, and
// removes the whole tree on destruction; copying is deleted so only one object removes it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    // The name combines a random number with a process-wide counter; when create_directory fails,
    // for example because the name exists, another name is tried.
    for (;;) {
      path_ = base / ("zuno-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
      std::error_code error;
      if (std::filesystem::create_directory(path_, error)) break;
    }
    std::filesystem::create_directory(path_ / "config");
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory with a trailing separator, as ProgramDirectory() gives it.
  std::string Directory() const { return path_.string() + kPathSeparator; }
  std::string File(const std::string& name) const { return Directory() + name; }

 private:
  std::filesystem::path path_;
};

inline void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadTextFile(const std::string& path) {
  // Gives an empty string when ReadWholeFile has no value.
  return ReadWholeFile(path).value_or(std::string());
}

}  // namespace zuno::testing
