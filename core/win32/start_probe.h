// Time stamps of a program's start, read by the start-up benchmark to say where the time of
// the configuration application's first painted window goes.
//
// The benchmark creates the named block before it starts the program and clears it for each
// start; the program looks for it once, at its first stamp, and writes each stage's
// performance-counter time into it, the first time only. Without the block, as always
// outside the benchmark, a stamp costs one test of a pointer.
#pragma once

#include <cstdint>

namespace zuno::win32 {

enum class StartStage : int {
  kEntered,         // the program's entry point runs: the process and its libraries are loaded
  kLibrariesReady,  // the menus' frames are set up (OLE waits for the support pages' browser)
  kWindowPictures,  // the main window's own pictures are loaded, its controls not yet made
  kControlsMade,    // the main window's controls are made
  kPagesMade,       // the pages are made
  kSettingsLoaded,  // the settings are loaded and shown
  kFirstPaint,      // the main window's own first paint is drawn (its controls paint after it)
  kWindowPainted,   // every control of the window is drawn too: the first timer message after
                    // the first paint, which comes only once no paint is pending
  kLibraryLoaded,   // the macro library is read, after the first paint
  kCount,
};

inline constexpr const char* kStartProbeName = "Local\\ZunoStartProbe";

struct StartStamps {
  volatile std::int64_t ticks[static_cast<int>(StartStage::kCount)];
};

void StampStart(StartStage stage);

}  // namespace zuno::win32
