// Every private message number of the suite (WM_USER + n), in one place. The numbers are an
// interface: between the programs (found by window title, posted), between a thread and its
// owner, and between the skinned controls and the dialogs that hold them. A number keeps its
// meaning everywhere. Portable: the core and the models use these without <windows.h>.
#pragma once

namespace zuno {

inline constexpr unsigned kWmUser = 1024;

// Between the programs.
inline constexpr unsigned UM_APPLY_ALL = 1224;       // option → service (wParam 1: reset the keyboard
                                                     // instead); option → clock and mail applets
inline constexpr unsigned UM_COPY_BLOCK_A = 1226;    // → service: copy the block in, nothing else
inline constexpr unsigned UM_COPY_BLOCK_B = 1227;
inline constexpr unsigned UM_IGNORED_A = 1228;       // → service: accepted and ignored
inline constexpr unsigned UM_IGNORED_B = 1229;
inline constexpr unsigned UM_IGNORED_C = 1274;
inline constexpr unsigned UM_RELOAD_ALL = 1254;      // service → option: settings read back
inline constexpr unsigned UM_RELOAD_PROFILE = 1255;  // service → option: profile or layer changed
inline constexpr unsigned UM_APPLY_DONE = 1256;      // service → option: the apply is finished
inline constexpr unsigned UM_RELOAD_LIGHTING = 1257; // service → option: backlights, Windows key
inline constexpr unsigned UM_NEW_MACRO = 1258;       // → option: open the macro manager
inline constexpr unsigned UM_APPLY_PROGRESS = 1259;  // service → option, while applying: wParam the key
                                                     // record now uploaded (1..), lParam how many
inline constexpr unsigned UM_TRAY_NOTIFY = 1036;     // the shell → service: tray icon callback
inline constexpr unsigned UM_OSD_SHOW = 1324;        // service → on-screen display

// Thread messages (PostThreadMessage to a worker's thread identifier).
inline constexpr unsigned TM_PLAY_MACRO = 1648;  // service's macro thread: play the buffer
inline constexpr unsigned TM_DEVICE_JOB = 1649;  // service's worker thread: wParam the job
inline constexpr unsigned TM_CHECK_MAIL = 1616;  // mail applet's worker: check the mailbox once

// From the skinned controls to the dialogs that hold them.
inline constexpr unsigned UM_SLIDER_CHANGED = 1094;  // wParam the value, lParam the slider's id
inline constexpr unsigned UM_SPIN_CHANGED = 1114;    // wParam the value, lParam the box's id
inline constexpr unsigned UM_EDIT_ENTER = 1116;      // edit → parent on Enter: wParam 13, lParam 0
inline constexpr unsigned UM_CONTROL_HOVER = 1124;   // wParam 1 entering / 0 leaving, lParam help id
inline constexpr unsigned UM_QUICK_HELP = 1125;      // → main window: show the current help text
inline constexpr unsigned UM_HOOK_KEY = 1034;        // key capture hook → capturing window
inline constexpr unsigned UM_TIMELINE_EDGE_DRAGGED = 1280;    // row bar → timeline grid
inline constexpr unsigned UM_TIMELINE_HEADER_CLICKED = 1282;  // row header → grid; also the
                                                              // key hint label's click
inline constexpr unsigned UM_LIST_EDIT_DONE = 1524;  // event list → notify window: wParam the item
inline constexpr unsigned UM_LIST_CONTEXT = 1724;    // event list → parent: right click

// Inside the firmware updater.
inline constexpr unsigned UM_DOWNLOAD_PROGRESS = 1424;  // wParam the block just sent
inline constexpr unsigned UM_DOWNLOAD_FINISHED = 1426;  // lParam 1 success, 0 failure
inline constexpr unsigned UM_KEYBOARD_BACK = 1428;      // → success dialog: the keyboard returned

// Registered (RegisterWindowMessage) by name rather than numbered.
inline constexpr const char* kBitmapEditKillFocusMessage = "BitmapEdit_KillFocus";

}  // namespace zuno
