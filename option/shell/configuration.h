// The configuration application's two copies of the configuration and their moves: the
// applied copy (what the service and the files hold) and the working copy (what the pages
// edit), loaded at start from the service's shared block or from the files, applied in the
// order the service relies on, and reloaded when the service says the keyboard changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/config_model.h"
#include "core/process_ports.h"
#include "option/macros/macro_library.h"

namespace zuno::option {

// The firmware version as the main window shows it: "1.67" for 167, empty below 100 and,
// with `upperBound` (at start), above 500.
std::string FirmwareVersionText(int version, bool upperBound);

// The three change words of `working` against `applied`: the fourteen general settings other
// than the current profile and the Esc switch; the current profile or any profile's current
// layer; the Esc switch.
void ComputeChangeWords(ConfigModel& working, const ConfigModel& applied);

// The current slot and a slot's current layer as the views show them: a damaged value shows
// as the first slot or layer, never as an index past the five slots or four layers.
int CurrentSlot(const ConfigModel& model);
int CurrentLayer(const ConfigModel& model, int slot);
// A profile's name, ending at the field's end when no terminator comes first.
std::string ProfileName(const ProfileRecord& profile);

class Configuration {
 public:
  // `directory` is the installation directory with its trailing separator; `block` is the
  // service's shared block, or null when no view of it is mapped (no service, or a block that
  // could not be mapped): every copy to or from it is then skipped.
  Configuration(std::string directory, WindowPort& windows, SharedBlockPort* block);

  // The start: the LCD options from config.ini; the applied copy from the block (its change
  // flags cleared) or else from the files (the defaults when they cannot be read); the macro
  // library; the working copy equal to the applied one; the key records' macros merged into
  // the library, which is saved when that changed it.
  void Load();

  // Applies the working copy with `value` (1: the service resets the keyboard first): the LCD
  // settings written and the applets told; the change words computed; the block written;
  // the service told; then the files, the access code and the macro library written; the
  // change flags cleared and the applied copy made equal. True when the service was told:
  // the caller then waits for UM_APPLY_DONE.
  bool Apply(std::uint32_t value);

  // Restore Defaults, before its apply: the working copy's globals, LCD items and five
  // profiles to their defaults, its change flags cleared, the LCD options to theirs.
  void RestoreDefaults();

  // UM_RELOAD_ALL: the applied copy from the block (flags cleared) over the working copy,
  // the macros merged and saved. UM_RELOAD_PROFILE: the applied copy from the block over the
  // working copy. UM_RELOAD_LIGHTING: the applied copy from the block, of which only the
  // three brightnesses and the three Windows-key settings replace the working copy's.
  void ReloadAll();
  void ReloadProfile();
  void ReloadLighting();

  ConfigModel& working() { return *working_; }
  const ConfigModel& applied() const { return *applied_; }
  LcdOptions& lcdOptions() { return lcdOptions_; }
  MacroLibrary& macros() { return macros_; }
  // After the macro manager: OK keeps its changes in the file; otherwise the library is read
  // again from the file, which drops them all.
  void KeepMacroChanges();
  void DropMacroChanges();
  const std::string& directory() const { return directory_; }

 private:
  // The applied copy from the block, its change flags cleared; false when there is none.
  bool ReadBlock();
  void MergeAndSaveMacros();

  std::string directory_;
  WindowPort& windows_;
  SharedBlockPort* block_;
  std::unique_ptr<ConfigModel> applied_;
  std::unique_ptr<ConfigModel> working_;
  LcdOptions lcdOptions_{};
  MacroLibrary macros_;
};

}  // namespace zuno::option
