// The private message numbers (WM_USER + n) by which the programs of the suite speak to each
// other's windows, found by title and posted. They are an interface: a number keeps its
// meaning in every program. The skinned controls' notifications to their dialogs are in
// skin/control_messages.h, and a window that hears both kinds keeps them apart (the build holds
// the two sets distinct). Portable: the core and the models use these without <windows.h>.
#pragma once

#include <array>

namespace zuno {

inline constexpr unsigned kWmUser = 1024;

// Between the programs.
inline constexpr unsigned UM_APPLY_ALL = 1224;  // option → service (wParam 1: reset the keyboard
                                                // instead); option → clock and mail applets
inline constexpr unsigned UM_COPY_BLOCK_A = 1226;  // → service: copy the block in, nothing else
inline constexpr unsigned UM_COPY_BLOCK_B = 1227;
inline constexpr unsigned UM_IGNORED_A = 1228;  // → service: accepted and ignored
inline constexpr unsigned UM_IGNORED_B = 1229;
inline constexpr unsigned UM_IGNORED_C = 1274;
inline constexpr unsigned UM_RELOAD_ALL = 1254;      // service → option: settings read back
inline constexpr unsigned UM_RELOAD_PROFILE = 1255;  // service → option: profile or layer changed
inline constexpr unsigned UM_APPLY_DONE = 1256;      // service → option: the apply is finished
inline constexpr unsigned UM_RELOAD_LIGHTING = 1257;  // service → option: backlights, Windows key
inline constexpr unsigned UM_NEW_MACRO = 1258;        // → option: open the macro manager
inline constexpr unsigned UM_APPLY_PROGRESS =
    1259;  // service → option, while applying: wParam the key
           // record now uploaded (1..), lParam how many
inline constexpr unsigned UM_TRAY_NOTIFY = 1036;  // the shell → service: tray icon callback
                                                  // (tests post it as the shell would)
inline constexpr unsigned UM_OSD_SHOW = 1324;     // service → on-screen display

// What an apply asks of the keyboard: UM_APPLY_ALL's wParam to the service.
enum class ApplyMode : unsigned {
  kUpload = 0,         // upload the settings that changed
  kResetKeyboard = 1,  // put the keyboard back to its defaults instead
};
// The mode a word carries; any word but 1 asks for an upload, as the service always read it.
constexpr ApplyMode ApplyModeOf(unsigned long long word) {
  return word == 1 ? ApplyMode::kResetKeyboard : ApplyMode::kUpload;
}
constexpr unsigned WordOf(ApplyMode mode) { return static_cast<unsigned>(mode); }

// Every number above: the toolkit checks its own against these.
inline constexpr std::array kProgramMessages = {
    UM_APPLY_ALL, UM_COPY_BLOCK_A,   UM_COPY_BLOCK_B,   UM_IGNORED_A,  UM_IGNORED_B,
    UM_IGNORED_C, UM_RELOAD_ALL,     UM_RELOAD_PROFILE, UM_APPLY_DONE, UM_RELOAD_LIGHTING,
    UM_NEW_MACRO, UM_APPLY_PROGRESS, UM_TRAY_NOTIFY,    UM_OSD_SHOW};

}  // namespace zuno
