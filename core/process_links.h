// Every name, window title, message number and record by which the programs of the suite
// meet. Programs find each other only through these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/config_model.h"
#include "core/program_messages.h"

namespace zuno {

// Named kernel objects.
inline constexpr const char* kMonitorInstanceMutex = "Korvan_Zuno_Monitor";
inline constexpr const char* kSharedBlockMutex = "Korvan_Zuno_Mutex_Object";
inline constexpr const char* kSharedBlockName = "Korvan_Zuno_Share_Data";
inline constexpr const char* kOptionInstanceMutex = "Korvan_Zuno_configure";
inline constexpr const char* kOsdInstanceMutex = "KORVAN_Zuno_OSD";
inline constexpr const char* kClockInstanceMutex = "KORVAN_Zuno_LCDClock";
inline constexpr const char* kCpuRamInstanceMutex = "KORVAN_Zuno_LCDCpuRam";
inline constexpr const char* kSkypeInstanceMutex = "KORVAN_Zuno_LCDSkype";
inline constexpr const char* kPop3InstanceMutex = "Korvan_Zuno_LCD_POP3";
inline constexpr const char* kUpdaterInstanceMutex = "KORVAN_Zuno_Keyboard_Firmware_Download";

inline constexpr std::size_t kSharedBlockSize = sizeof(ConfigModel);

// Window titles, always looked up with a null class name.
inline constexpr const char* kMonitorWindowTitle = "KorvanZunoMonitor";
inline constexpr const char* kOptionWindowTitle = "KORVAN Zuno Option";
inline constexpr const char* kOsdWindowTitle = "KORVAN Zuno OSD";  // also its class name
inline constexpr const char* kClockWindowTitle = "Zuno LCD Clock";
inline constexpr const char* kCpuRamWindowTitle = "Zuno LCD CPURAM";
inline constexpr const char* kPop3WindowTitle = "Zuno LCD Pop3";
inline constexpr const char* kSkypeWindowTitle = "Zuno LCD Skype";

// The message numbers between the programs are in core/program_messages.h.

// The extra information the service's synthetic keys carry ("ZUNO"), so that the
// emulator's keyboard window does not take them for the user typing on it.
inline constexpr std::uintptr_t kServiceInputTag = 0x5A554E4F;

// wParam of UM_OSD_SHOW.
inline constexpr unsigned kOsdShowProfileLayer = 50;  // lParam: profile << 16 | layer
inline constexpr unsigned kOsdShowMacro = 70;         // names from [MacroOSD]
inline constexpr unsigned kOsdClose = 30;

// Commands the service sends to its own window.
inline constexpr unsigned kCommandOpenConfiguration = 6001;
inline constexpr unsigned kCommandExit = 6002;
inline constexpr unsigned kTrayIconId = 102;

// The UM_OSD_SHOW lParam for a profile and layer.
constexpr std::uint32_t OsdProfileLayerParam(int profile, int layer) {
  return static_cast<std::uint32_t>(profile) << 16 | (static_cast<std::uint32_t>(layer) & 0xFFFF);
}

// The only WM_COPYDATA payload: one LCD line from an applet (dwData 0, cbData 21).
struct LcdLineRecord {
  std::uint8_t item;     // 0 date/time, 1 CPU, 2 RAM, 5 mail, 6 Skype
  char text[16];         // not NUL-terminated; positions after the text are 0
  std::uint8_t zero[4];  // ignored
};
static_assert(sizeof(LcdLineRecord) == 21);
static_assert(offsetof(LcdLineRecord, text) == 1);
static_assert(offsetof(LcdLineRecord, zero) == 17);

// A line record for `text`, cut at 16 characters.
LcdLineRecord MakeLcdLine(std::uint8_t item, const char* text, std::size_t length);

}  // namespace zuno
