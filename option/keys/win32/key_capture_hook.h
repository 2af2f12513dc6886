// `KeyCapture`: a low-level keyboard hook for the whole desktop that hands every key stroke
// to one window (UM_HOOK_KEY: the virtual key; 0x80 in lParam for a release) and swallows
// it, so that no program sees keys while a shortcut or a macro is being captured. The window
// that captures holds the owner: the hook goes when it stops or when the owner goes. At most
// one hook is in the program: a capture started by another owner ends this one's.
#pragma once

#include <windows.h>

namespace zuno::option::win32 {

class KeyCapture {
 public:
  KeyCapture() = default;
  ~KeyCapture() { Stop(); }
  KeyCapture(const KeyCapture&) = delete;
  KeyCapture& operator=(const KeyCapture&) = delete;

  // Sends the keys to `window` from now on; false when the system refused the hook.
  bool Start(HWND window);
  // Removes the hook if this owner holds it.
  void Stop();
  bool active() const;
};

}  // namespace zuno::option::win32
