// What the macro manager gives its two editor panels: the library, the manager's controls to
// switch off while a panel captures keys, the undo histories, and the question shown when
// there is no macro to edit.
#pragma once

#include <windows.h>

#include <functional>

#include "option/macros/macro_history.h"
#include "option/macros/macro_library.h"

namespace zuno::option::win32 {

struct MacroEditorContext {
  MacroLibrary* library = nullptr;
  MacroHistories* histories = nullptr;
  // `EnableManagerControls`: false while a panel captures keys.
  std::function<void(bool)> enableManager;
  HWND manager = nullptr;
};

// "Please create a macro set first": the macro set needed question over the manager.
void AskForMacroSet(const MacroEditorContext& context);

}  // namespace zuno::option::win32
