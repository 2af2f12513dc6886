// The platform's file dialog, as the program's dialogs open it.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

namespace zuno::option::win32 {

struct FileDialogRequest {
  const char* filter;            // pairs of NUL-ended strings: what is shown, the pattern
  const char* defaultExtension;  // added to a typed name without one
  std::string initial;           // the folder and name shown first
  DWORD flags;                   // OFN_ flags
  bool save = false;             // the save dialog rather than the open one
};

// The chosen path; with OFN_ALLOWMULTISELECT and several files, the folder followed by the
// names. Empty when the user cancelled.
std::vector<std::string> ChooseFiles(HWND owner, const FileDialogRequest& request);

}  // namespace zuno::option::win32
