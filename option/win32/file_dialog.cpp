#include "option/win32/file_dialog.h"

#include <algorithm>

#include "core/win32/late_bound.h"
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
  // The common dialogs' library is loaded the first time a file is chosen.
  const auto choose = zuno::win32::LateBound<decltype(&GetOpenFileNameA)>(
      "comdlg32.dll", request.save ? "GetSaveFileNameA" : "GetOpenFileNameA");
  if (!choose || !choose(&dialog)) return {};
  return SplitChosenFiles(file.data(), file.size());
}

}  // namespace zuno::option::win32
