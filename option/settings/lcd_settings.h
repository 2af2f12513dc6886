// The LCD settings of the Advanced page, apart from their windows: where the row slots'
// selectors sit, the names of the items a slot can show, the menu that offers them and the
// choice made in it, the POP3 dialog's fields, and the preview of the display as the service
// would compose it from the working copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "applets/clock/clock_line.h"
#include "core/config_model.h"
#include "core/lcd_image.h"

namespace zuno::option {

// The caption of a slot's selector: the item's name, also for the three items the menu does
// not offer (3 "NET Load", 7 "Team Speak", 8 "MSN"); empty for an unknown code.
const char* LcdItemName(std::uint8_t code);

struct LcdMenuEntry {
  unsigned command;
  const char* name;
};
// The selector's menu, in its order.
inline constexpr std::array<LcdMenuEntry, 7> kLcdItemMenu{{{1000, "Date/Time"},
                                                           {1001, "CPU Load"},
                                                           {1002, "RAM Load"},
                                                           {1004, "Profile/Layer"},
                                                           {1005, "Email"},
                                                           {1006, "Skype"},
                                                           {1020, "Deactivate"}}};
inline constexpr unsigned kFirstLcdCommand = 1000, kLastLcdCommand = 1020;
// The item code of a menu command of 1000..1020: 1001..1008 give 1..8, 1020 gives 255 and
// every other command 0.
std::uint8_t LcdItemOfCommand(unsigned command);

// The selectors of the six row slots, three per row.
inline constexpr std::array<const char*, kLcdSlotCount> kLcdSelectorSpecs = {
    "LCD Display output-row11,40,50,160,18,Choose which information is shown in row 1",
    "LCD Display output-row12,40,76,160,18,Choose which information is shown in row 1",
    "LCD Display output-row13,40,102,160,18,Choose which information is shown in row 1",
    "LCD Display output-row21,40,203,160,18,Choose which information is shown in row 2",
    "LCD Display output-row22,40,229,160,18,Choose which information is shown in row 2",
    "LCD Display output-row23,40,255,160,18,Choose which information is shown in row 2",
};

// The item menu of one selector: opened for a slot, ended by any command of 1000..1020, which
// gives that slot the command's item.
class LcdItemChoice {
 public:
  enum class Outcome {
    kNotMenus,  // not a command of the item menu
    kIgnored,   // the menu's, but no slot was waiting for it
    kTaken,     // the slot's item is written
  };
  void Open(int slot) { slot_ = slot; }
  Outcome Take(unsigned command, ConfigModel& working);

 private:
  int slot_ = -1;
};

// A number typed into one of the POP3 dialog's digit fields: its leading digits, 0 when it
// starts with none; values past the field's range are held at the largest int.
std::int32_t FieldNumber(std::string_view text);

// The POP3 dialog's five fields as texts.
struct Pop3Fields {
  std::string server, port, user, password, interval;
  friend bool operator==(const Pop3Fields&, const Pop3Fields&) = default;
};
// The account's fields as the dialog opens on them: a text without its terminator (a damaged
// file) is read to its field's end.
Pop3Fields Pop3FieldsOf(const LcdOptions& options);
// The account as typed: texts cut at their fields, numbers by FieldNumber. Nothing is checked
// beyond that: an empty server or a port of 0 are kept as they are.
void TakePop3Fields(LcdOptions& options, const Pop3Fields& fields);

// Stand-in values for what the applets would deliver, so that the preview shows realistic
// lines without the applets.
struct LcdSamples {
  applets::LocalTime now;
  int cpuLoad = 12;
  std::uint32_t ramLoad = 38;
  int mailCount = 3;
  std::string skype = "MSG:echo123";
};

// The two rows the keyboard would show `elapsedMs` after the service sent the image composed
// from the working copy's six slot items, current profile and layer and row speeds, with
// the date and time in the options' formats and the samples for the other applets. The idle
// screen when every slot is deactivated.
LcdRows PreviewLcdRows(const ConfigModel& working, const LcdOptions& options,
                       const LcdSamples& samples, std::uint64_t elapsedMs);

}  // namespace zuno::option
