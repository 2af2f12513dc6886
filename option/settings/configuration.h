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
#include "core/program_messages.h"
#include "option/macros/macro_library.h"
#include "option/settings/apply_progress.h"

namespace zuno::option {

// The firmware version as the main window shows it: "1.67" for 167, empty below 100 and,
// with `upperBound` (at start), above 500.
std::string FirmwareVersionText(int version, bool upperBound);

// The three change words of `working` against `applied`: the fourteen general settings other
// than the current profile and the Esc switch; the current profile or any profile's current
// layer; the Esc switch.
void ComputeChangeWords(ConfigModel& working, const ConfigModel& applied);

// A profile's name, ending at the field's end when no terminator comes first.
std::string ProfileName(const ProfileRecord& profile);

class Configuration {
 public:
  // `directory` is the installation directory with its trailing separator; `block` is the
  // service's shared block, or null when there is none: every copy to or from it is then
  // skipped. A block port may fail any copy (no service, or a mutex that was abandoned).
  Configuration(std::string directory, WindowPort& windows, SharedBlockPort* block);

  // The start: the LCD options from config.ini; the applied copy from the block (its change
  // flags cleared) or else from the files (the defaults when they cannot be read); the macro
  // library; the working copy equal to the applied one; the key records' macros merged into
  // the library, which is saved when that changed it. Until it has completed, Apply writes
  // nothing: a start cut short must not write an empty configuration over the user's.
  void Load() {
    LoadSettings();
    LoadMacros();
  }
  // The same start in two steps, for a window that shows the settings before it reads the
  // library: everything but the library, then the library and the merge. Between the two a
  // reload's merge waits for the library, and `macros()` and Apply read it first.
  void LoadSettings();
  void LoadMacros();
  bool loaded() const { return loaded_; }
  bool settingsLoaded() const { return settingsLoaded_; }
  bool libraryLoaded() const { return libraryLoaded_; }
  // The library file exists but could not be read whole: it is never written over (the
  // library in memory holds what could be read, and the key records keep their macros).
  bool libraryKeptAsFound() const { return !libraryWritable_; }

  // Applies the working copy with `value` (1: the service resets the keyboard first):
  // config.ini written once (settings, LCD settings, access code) and the applets told; the
  // change words computed; the block written and, only when that succeeded, the service
  // told; then the profile files and the macro library written. Once the service was told, the
  // change flags are cleared and the applied copy made equal; otherwise both stay for the next
  // apply. The report says what happened: the caller waits for UM_APPLY_DONE only when the service
  // was told.
  [[nodiscard]] ApplyReport Apply(ApplyMode mode);

  // Restore Defaults, before its apply: the working copy's globals, LCD items and five
  // profiles to their defaults, its change flags cleared, the LCD options to theirs.
  void RestoreDefaults();

  // UM_RELOAD_ALL: the applied copy from the block (flags cleared) over the working copy,
  // the macros merged and saved (after the macro manager, when it is open). UM_RELOAD_PROFILE:
  // the applied copy from the block over the working copy. UM_RELOAD_LIGHTING: the applied
  // copy from the block, of which only the three brightnesses and the three Windows-key
  // settings replace the working copy's. Each is false, and changes nothing, when the block
  // could not be read.
  bool ReloadAll();
  bool ReloadProfile();
  bool ReloadLighting();

  ConfigModel& working() { return *working_; }
  const ConfigModel& applied() const { return *applied_; }
  LcdOptions& lcdOptions() { return lcdOptions_; }
  // The library, read first when the start has not read it yet.
  MacroLibrary& macros();
  // The macro manager edits the library in place: from its opening to its end the library
  // is the manager's working copy, which nothing else saves. At the end OK keeps the changes
  // in the file; otherwise the library is read again from the file, which drops them all.
  // Macros a reload brought meanwhile are merged then. False when the file should have been
  // written and was not.
  void BeginMacroEditing() { macroEditing_ = true; }
  [[nodiscard]] bool EndMacroEditing(bool kept);
  const std::string& directory() const { return directory_; }

 private:
  // The applied copy from the block, its change flags cleared; false when there is none.
  bool ReadBlock();
  // The key records' macros into the library; the library saved when that changed it and
  // it may be written. False when a save failed.
  bool MergeAndSaveMacros();
  bool SaveMacros();

  std::string directory_;
  WindowPort& windows_;
  SharedBlockPort* block_;
  std::unique_ptr<ConfigModel> applied_;
  std::unique_ptr<ConfigModel> working_;
  LcdOptions lcdOptions_{};
  MacroLibrary macros_;
  bool loaded_ = false;
  bool settingsLoaded_ = false;
  bool libraryLoaded_ = false;
  bool libraryWritable_ = false;
  bool macroEditing_ = false;
  bool mergePending_ = false;
};

}  // namespace zuno::option
