#include "e2e/installation.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "e2e/emulator_process.h"
#include "e2e/processes.h"

namespace zuno::e2e {

Installation::Installation() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::random_device random;
  directory_ = std::string(temp) + "zuno-install-" + std::to_string(random()) + "\\";
  std::error_code error;
  // Both paths without their trailing separator: the library copies nothing otherwise.
  const std::filesystem::path dist = std::filesystem::path(DistDirectory()).parent_path();
  const std::filesystem::path target = std::filesystem::path(directory_).parent_path();
  std::filesystem::create_directories(target, error);
  std::filesystem::copy(dist, target, std::filesystem::copy_options::recursive, error);
  // A copy that stopped half-way leaves programs missing: say so, where the test's failure
  // will be read.
  if (error)
    std::fprintf(stderr, "installation: copying %s to %s failed: %s\n", dist.string().c_str(),
                 target.string().c_str(), error.message().c_str());
  std::filesystem::create_directories(directory_ + "config", error);
}

Installation::~Installation() {
  std::error_code error;
  std::filesystem::remove_all(directory_, error);
}

UniqueHandle Installation::Start(const std::string& program, const std::string& arguments) const {
  return StartProcess("\"" + directory_ + program + "\" " + arguments, directory_);
}

}  // namespace zuno::e2e
