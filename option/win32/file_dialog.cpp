#include "option/win32/file_dialog.h"

#include <algorithm>

#include "option/settings/file_choice.h"

namespace zuno::option::win32 {

std::vector<std::string> ChooseFiles(HWND owner, const FileDialogRequest& request) {
  // Room for many names when several files may be chosen.
  std::vector<char> file(32 * 1024, '\0');
  std::copy_n(request.initial.begin(), std::min(request.initial.size(), file.size() - 2),
              file.begin());
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = request.filter;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = request.defaultExtension;
  dialog.Flags = request.flags;
  if (!(request.save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog))) return {};
  return SplitChosenFiles(file.data(), file.size());
}

}  // namespace zuno::option::win32
