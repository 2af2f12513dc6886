// A function of a system library that the program loads when the function is first wanted,
// not at its start. Under Wine the shell's and the common dialogs' libraries (with the common
// controls they pull in) take tens of milliseconds to load, and the configuration application
// needs them only when a user browses for a file or opens a web page.
#pragma once

#include <windows.h>

namespace zuno::win32 {

// The function `name` of `library`, loaded now if it is not yet; null when either is missing.
// The library stays loaded for the rest of the program, as an imported one would.
template <typename Function>
Function LateBound(const char* library, const char* name) {
  HMODULE module = LoadLibraryA(library);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace zuno::win32
