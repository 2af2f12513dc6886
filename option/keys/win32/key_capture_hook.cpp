#include "option/keys/win32/key_capture_hook.h"

#include <cstdio>

#include "core/trace.h"
#include "skin/control_messages.h"

namespace zuno::option::win32 {
namespace {

// The one hook of the program, the window it feeds and the owner that holds it.
HHOOK g_hook = nullptr;
HWND g_window = nullptr;
const KeyCapture* g_owner = nullptr;

void TraceHook(const char* format, const void* handle) {
  char line[64];
  std::snprintf(line, sizeof line, format,
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(handle)));
  Trace(line);
}

LRESULT CALLBACK CaptureKey(int code, WPARAM, LPARAM lParam) {
  if (code >= 0) {
    const auto* stroke = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    char line[64];
    std::snprintf(line, sizeof line, "vkcode=%x,scancode=%x\n",
                  static_cast<unsigned>(stroke->vkCode), static_cast<unsigned>(stroke->scanCode));
    Trace(line);
    PostMessageA(g_window, UM_HOOK_KEY, stroke->vkCode, stroke->flags & 0x80);
  }
  // Nothing is passed on: while the hook is in, no program receives a key.
  return 1;
}

void RemoveHook() {
  if (g_hook == nullptr) return;
  TraceHook("Hhook: %x\r\n", g_hook);
  Trace(UnhookWindowsHookEx(g_hook) ? "UnHhook: Success \r\n" : "UnHhook: Fail \r\n");
  g_hook = nullptr;
  g_window = nullptr;
  g_owner = nullptr;
}

}  // namespace

bool KeyCapture::Start(HWND window) {
  RemoveHook();
  g_window = window;
  g_hook = SetWindowsHookExA(WH_KEYBOARD_LL, &CaptureKey, GetModuleHandleA(nullptr), 0);
  TraceHook("Hhook: %x\r\n", g_hook);
  if (g_hook == nullptr) {
    g_window = nullptr;
    return false;
  }
  g_owner = this;
  return true;
}

void KeyCapture::Stop() {
  if (active()) RemoveHook();
}

bool KeyCapture::active() const { return g_hook != nullptr && g_owner == this; }

}  // namespace zuno::option::win32
