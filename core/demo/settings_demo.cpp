// A tour of the settings store and the shared block, run by `make demo` from a fresh
// installation directory until the keyboard service takes that place.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "core/program_directory.h"
#include "core/win32/shared_block.h"

namespace {

using namespace zuno;

void PrintSettings(const ConfigModel& model) {
  for (int i = 0; i < kGlobalSettingCount; ++i)
    std::printf("  %-16s %d\n", kGlobalSettingKeys[i], model.settings.values[i]);
  // Profiles and layers are printed one-based.
  for (int slot = 0; slot < kProfileCount; ++slot)
    std::printf("  profile %d: \"%s\", layer %d \"%s\"\n", slot + 1, model.profiles[slot].profileName,
                model.profiles[slot].currentLayer + 1,
                model.profiles[slot].layers[model.profiles[slot].currentLayer & 3].layerName);
}

// The configuration application's side: open the block, rename profile 2, hand it back.
int RunPeer() {
  // Fails when no process has created the block, for example when the peer is started on its own.
  auto block = win32::SharedBlock::Open();
  if (!block) {
    std::printf("  peer: no shared block\n");
    return 1;
  }
  auto model = std::make_unique<ConfigModel>();
  // Works on a private copy; the block changes only through CopyIn below.
  block->CopyOut(*model);
  std::printf("  peer: opened \"%s\", found profile 2 \"%s\"\n", kSharedBlockName, model->profiles[1].profileName);
  SetText(model->profiles[1].profileName, "Racing", 6);
  // Set before CopyIn so the flag reaches the block together with the rename.
  model->profileOrLayerChanged = 1;
  block->CopyIn(*model);
  std::printf("  peer: renamed profile 2 and copied the block back\n");
  return 0;
}

int RunTour(const char* self) {
  const std::string dir = ProgramDirectory();
  std::printf("Installation directory: %s\n\n", dir.c_str());

  auto model = std::make_unique<ConfigModel>();
  // LoadConfig expects a block the caller has just cleared.
  ClearConfig(*model);
  LoadConfig(*model, dir);
  std::printf("1. A fresh installation loads the defaults:\n");
  PrintSettings(*model);

  model->settings[Setting::LogoBrightness] = 1;
  SetText(model->profiles[0].profileName, "Work", 4);
  model->profiles[0].layers[0].macroKeyInfo[40].functionCode = 32;
  SetText(model->profiles[0].layers[0].macroKeyInfo[40].macroName, "Combo", 5);
  SaveConfig(*model, dir);
  std::printf("\n2. SaveConfig writes config.ini and the five profile files:\n");
  for (const std::string& path : {ConfigIniPath(dir), ProfileFilePath(dir, 0), ProfileFilePath(dir, 4)})
    std::printf("  %-60s %8zu bytes\n", path.c_str(), ReadWholeFile(path).value_or("").size());
  std::printf("  [Setting] LogoBrightness = %d, profile 1 is \"%s\", key M-1 plays \"%s\"\n",
              IniFile(ConfigIniPath(dir)).ReadInt("Setting", "LogoBrightness", -1),
              IniFile(ProfileFilePath(dir, 0)).ReadString("Setting", "ProFileName", "").c_str(),
              model->profiles[0].layers[0].macroKeyInfo[40].macroName);

  std::printf("\n3. The service's shared block carries the whole model (%zu bytes) to another program:\n",
              sizeof(ConfigModel));
  auto block = win32::SharedBlock::Create(*model);
  if (!block) {
    std::printf("  could not create the block (is a service running?)\n");
    return 1;
  }
  // The quotes keep a program path with spaces together as one argument.
  std::string command = std::string("\"") + self + "\" --peer";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessA may modify the command-line buffer, so it gets the string's writable data
  // rather than a literal.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return 1;
  // Waiting for the peer to exit ensures its CopyIn has happened before the block is copied out
  // again.
  WaitForSingleObject(info.hProcess, INFINITE);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  // Overwrites the local model with the block, so the peer's rename and flag become visible here.
  block->CopyOut(*model);
  std::printf("  service: the block now names profile 2 \"%s\" (profile or layer changed: %d)\n",
              model->profiles[1].profileName, model->profileOrLayerChanged);

  std::printf("\n4. Single values the service writes on its own:\n");
  WriteDeviceFlag(dir, 1);
  WriteFirmwareVersion(dir, 107);
  HidAccessCode code{};
  code.createdUnixSeconds = 1'800'000'000u;
  WriteAccessCode(dir, code);
  std::string text = ReadWholeFile(ConfigIniPath(dir)).value_or("");
  std::printf("%s\n", text.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Unbuffered output keeps this process's lines in order with the peer's lines on the same
  // console.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // The same executable serves both roles; "--peer" selects the configuration application's side.
  if (argc > 1 && std::strcmp(argv[1], "--peer") == 0) return RunPeer();
  return RunTour(argv[0]);
}
