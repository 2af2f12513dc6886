#include "option/settings/lcd_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace zuno::option {
namespace {

TEST(LcdSettings, ItemNamesIncludeTheItemsTheMenuDoesNotOffer) {
  struct Case {
    int code;
    const char* name;
  };
  for (const Case& c : {Case{0, "Date/Time"}, Case{1, "CPU Load"}, Case{2, "RAM Load"}, Case{3, "NET Load"},
                        Case{4, "Profile/Layer"}, Case{5, "Email"}, Case{6, "Skype"}, Case{7, "Team Speak"},
                        Case{8, "MSN"}, Case{255, "Deactivate"}, Case{9, ""}, Case{254, ""}})
    EXPECT_STREQ(LcdItemName(static_cast<std::uint8_t>(c.code)), c.name) << c.code;
}

TEST(LcdSettings, MenuCommandsGiveTheirItemCodes) {
  struct Case {
    unsigned command;
    int code;
  };
  for (const Case& c : {Case{1000, 0}, Case{1001, 1}, Case{1003, 3}, Case{1008, 8}, Case{1009, 0}, Case{1019, 0},
                        Case{1020, 255}})
    EXPECT_EQ(LcdItemOfCommand(c.command), c.code) << c.command;
  // Every menu entry's command names the entry's own item.
  for (const LcdMenuEntry& entry : kLcdItemMenu)
    EXPECT_STREQ(LcdItemName(LcdItemOfCommand(entry.command)), entry.name);
}

TEST(LcdSettings, FieldNumbers) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  for (const Case& c : {Case{"", 0}, Case{"110", 110}, Case{"0995", 995}, Case{"12ab", 12}, Case{"abc", 0},
                        Case{"99999999999", INT_MAX}})
    EXPECT_EQ(FieldNumber(c.text), c.value) << c.text;
}

// A menu command ends the choice whether or not a slot waits for it; a second command finds
// none waiting; commands that are not the menu's leave the choice open.
TEST(LcdSettings, AnItemChoiceGivesTheOpenedSlotTheCommandsItemOnce) {
  auto working = std::make_unique<ConfigModel>();
  LcdItemChoice choice;
  EXPECT_EQ(choice.Take(1001, *working), LcdItemChoice::Outcome::kIgnored);
  choice.Open(4);
  EXPECT_EQ(choice.Take(999, *working), LcdItemChoice::Outcome::kNotMenus);
  EXPECT_EQ(choice.Take(1021, *working), LcdItemChoice::Outcome::kNotMenus);
  EXPECT_EQ(choice.Take(1006, *working), LcdItemChoice::Outcome::kTaken);
  EXPECT_EQ(working->lcd[4].item, 6);
  EXPECT_EQ(choice.Take(1020, *working), LcdItemChoice::Outcome::kIgnored);
  EXPECT_EQ(working->lcd[4].item, 6);
  for (int slot : {-1, kLcdSlotCount}) {
    choice.Open(slot);
    EXPECT_EQ(choice.Take(1001, *working), LcdItemChoice::Outcome::kIgnored);
  }
  choice.Open(0);
  EXPECT_EQ(choice.Take(1020, *working), LcdItemChoice::Outcome::kTaken);
  EXPECT_EQ(working->lcd[0].item, kLcdItemNone);
}

// The dialog opens on damaged texts without reading past their fields, and takes what was
// typed cut at the fields, with the numbers' leading digits.
TEST(LcdSettings, Pop3FieldsRoundTripAndStayWithinTheirFields) {
  LcdOptions options{};
  std::memset(options.pop3Server, 's', sizeof options.pop3Server);  // no terminator
  SetText(options.pop3User, "ann", 3);
  SetText(options.pop3Password, "pw", 2);
  options.pop3Port = 110;
  options.mailIntervalMinutes = 5;
  const Pop3Fields opened = Pop3FieldsOf(options);
  EXPECT_EQ(opened,
            (Pop3Fields{std::string(sizeof options.pop3Server, 's'), "110", "ann", "pw", "5"}));

  TakePop3Fields(options, {"mail.example.org", "995x", "bob", std::string(150, 'p'), ""});
  EXPECT_EQ(FieldText(options.pop3Server), "mail.example.org");
  EXPECT_EQ(options.pop3Port, 995);
  EXPECT_EQ(FieldText(options.pop3User), "bob");
  EXPECT_EQ(FieldText(options.pop3Password), std::string(sizeof options.pop3Password - 1, 'p'));
  EXPECT_EQ(options.mailIntervalMinutes, 0);
  EXPECT_EQ(Pop3FieldsOf(options).port, "995");
}

class LcdPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearConfig(*working);
    SetDefaultConfig(*working);
    options = DefaultLcdOptions();
    samples.now = {2009, 12, 31, 14, 5};
  }
  void Assign(std::array<int, kLcdSlotCount> items) {
    for (int i = 0; i < kLcdSlotCount; ++i) working->lcd[i].item = static_cast<std::uint8_t>(items[i]);
  }
  LcdRows At(std::uint64_t ms) { return PreviewLcdRows(*working, options, samples, ms); }

  std::unique_ptr<ConfigModel> working = std::make_unique<ConfigModel>();
  LcdOptions options{};
  LcdSamples samples;
};

// Row 1 alternates the date and time with the CPU load at its speed; row 2 shows the
// current profile and layer; a slot whose item no applet serves stays empty.
TEST_F(LcdPreview, ShowsTheComposedRowsCyclingAtTheRowSpeeds) {
  Assign({0, 3, 1, 4, 255, 8});
  working->settings[Setting::Row1Speed] = 20;
  working->settings[Setting::Row2Speed] = 50;
  working->settings[Setting::CurrentProfile] = 1;
  working->profiles[1].currentLayer = 2;
  options.dateFormat = 1;
  options.timeFormat = 1;
  EXPECT_EQ(At(0)[0], "09/12/31 02:05PM");
  EXPECT_EQ(At(0)[1], "Profile2/Layer3 ");
  EXPECT_EQ(At(2000)[0], "CPU LOAD: 12%   ");
  EXPECT_EQ(At(4000)[0], "09/12/31 02:05PM");
  options.dateFormat = 3;
  options.timeFormat = 0;
  EXPECT_EQ(At(0)[0], "311209    14:05 ");  // the clock applet writes the year in two digits
}

TEST_F(LcdPreview, EveryItemDeactivatedShowsTheIdleScreen) {
  Assign({255, 255, 255, 255, 255, 255});
  EXPECT_EQ(At(0)[0], "KORVAN          ");
  EXPECT_EQ(At(0)[1], "SET THE RULES   ");
}

TEST_F(LcdPreview, ADamagedCurrentLayerLeavesTheProfileItemBlank) {
  Assign({4, 255, 255, 5, 6, 2});
  working->settings[Setting::Row2Speed] = 10;
  working->profiles[0].currentLayer = 9;
  EXPECT_EQ(At(0)[0], std::string(16, ' '));
  EXPECT_EQ(At(0)[1], "INBOX: 3        ");
  EXPECT_EQ(At(1000)[1], "MSG:echo123     ");
  EXPECT_EQ(At(2000)[1], "RAM LOAD: 38%   ");
}

}  // namespace
}  // namespace zuno::option
