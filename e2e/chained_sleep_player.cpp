// The benchmark's reference: the benchmark macro played the common way, each key sent with
// keybd_event and followed by Sleep(delay), at the default timer resolution.
#include <windows.h>

#include "e2e/bench_macro.h"

int main() {
  Sleep(300);  // the recorder is already listening; let its start settle
  for (const zuno::KeyEvent& event : zuno::e2e::BenchMacro()) {
    const BYTE virtualKey = static_cast<BYTE>('A' + (event.keyCode - 0x04));
    keybd_event(virtualKey, static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0)), event.action == 2 ? KEYEVENTF_KEYUP : 0, 0);
    Sleep(event.delayMs);
  }
  return 0;
}
