// The configuration application's dialogs, each run modally on the test's thread while a
// second thread works it as a user would: real clicks and keystrokes, screenshots.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/win32/keyboard_layout_win32.h"
#include "option/keys/win32/shortcut_dialog.h"
#include "option/settings/profile_slots.h"
#include "option/settings/win32/game_profile_dialog.h"
#include "option/settings/win32/lcd_dialogs.h"
#include "option/settings/win32/storage_type_dialog.h"
#include "option/win32/option_dialogs.h"
#include "option/win32/tests/dialog_driver.h"
#include "skin/win32/skin_menu.h"
#include "tools/win32/program_windows.h"

namespace zuno::option::win32 {
namespace {

// WaitForDialog and Shows look a dialog up by these values. kStorage and kPop3 are equal, which
// works only because no test here has both of those dialogs open at once.
constexpr int kSmall = 303, kKeyboardWarning = 346, kStorage = 397, kGameProfile = 522;
constexpr int kDateFormat = 398, kTimeFormat = 304, kPop3 = 397, kShortcut = 420;

class OptionDialogs : public ::testing::Test {
 protected:
  // CoolMenu is installed once before the suite's first test and removed after its last, so every
  // dialog here runs with it in place.
  static void SetUpTestSuite() { skin::win32::CoolMenu::Install(); }
  static void TearDownTestSuite() { skin::win32::CoolMenu::Uninstall(); }
};

// Each question is shown twice, each time as a fresh dialog. A click at its OK point must end it
// with IDOK, and a click at its close point with IDCANCEL. Only the first run takes the
// screenshot, and the case name goes into every failure because one test covers all six questions.
TEST_F(OptionDialogs, EachQuestionEndsAsItsButtonsSay) {
  struct Case {
    Question question;
    const char* name;
    int width;
    POINT ok, close;
  };
  // The OK and close points differ between questions, and the keyboard warning is looked up by its
  // own value, so each case carries its own points and lookup value.
  const Case cases[] = {
      {Question::kDeleteMacroSet, "delete-set", kSmall, {77, 174}, {286, 15}},
      {Question::kDeleteMacro, "delete-macro", kSmall, {77, 174}, {286, 15}},
      {Question::kMacroSetNeeded, "set-needed", kSmall, {147, 174}, {286, 15}},
      {Question::kKeyboardWarning, "keyboard-warning", kKeyboardWarning, {122, 176}, {331, 15}},
      {Question::kHddWarning, "hdd-warning", kSmall, {99, 176}, {288, 15}},
      {Question::kDriverReset, "driver-reset", kSmall, {99, 174}, {288, 15}},
  };
  for (const Case& c : cases) {
    QuestionDialog confirmed(c.question);
    EXPECT_EQ(RunWorked(confirmed,
                        [&] {
                          // A null handle means no matching dialog was found, and the ASSERT then
                          // leaves only this worker lambda.
                          HWND dialog = WaitForDialog(c.width);
                          ASSERT_TRUE(dialog) << c.name;
                          Screenshot(dialog, c.name);
                          Click(dialog, c.ok.x, c.ok.y);
                        }),
              IDOK)
        << c.name;
    QuestionDialog closed(c.question);
    EXPECT_EQ(RunWorked(closed,
                        [&] {
                          HWND dialog = WaitForDialog(c.width);
                          ASSERT_TRUE(dialog) << c.name;
                          Click(dialog, c.close.x, c.close.y);
                        }),
              IDCANCEL)
        << c.name << ": the close button counts as Cancel";
  }
}

// Blanks are no name; a name is taken without its surrounding blanks, at most 15 characters
// of it; a set's existing name is refused.
TEST_F(OptionDialogs, AMacroSetNameIsTrimmedLimitedAndNew) {
  // The library already holds Raid, so the second name typed below collides with it.
  MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("Raid"));
  MacroSetNameDialog dialog(library);
  constexpr POINT kYes = {97, 176}, kEdit = {150, 108};
  EXPECT_EQ(RunWorked(dialog,
                      [&] {
                        HWND window = WaitForDialog(kSmall);
                        ASSERT_TRUE(window);
                        // Three blanks trim to nothing, so Yes is refused and the blanks stay in
                        // the edit.
                        tools::TypeText("   ");
                        Click(window, kYes.x, kYes.y);
                        EXPECT_TRUE(Shows(kSmall)) << "blanks only: the dialog stays";
                        // Clicking Yes moved the focus to the button, so the edit is clicked again
                        // before typing. End and three Backspaces then remove the three blanks
                        // still there.
                        Click(window, kEdit.x, kEdit.y);
                        tools::StrikeKey(VK_END);
                        for (int i = 0; i < 3; ++i) tools::StrikeKey(VK_BACK);
                        // Trimmed, " raid " is refused against the existing Raid, so the check
                        // ignores letter case as well as the surrounding blanks.
                        tools::TypeText(" raid ");
                        tools::StrikeKey(VK_RETURN);
                        EXPECT_TRUE(Shows(kSmall)) << "an existing set's name: the dialog stays";
                        Screenshot(window, "create-set");
                        Click(window, kEdit.x, kEdit.y);
                        tools::StrikeKey(VK_END);
                        // Six Backspaces remove the six characters of " raid ".
                        for (int i = 0; i < 6; ++i) tools::StrikeKey(VK_BACK);
                        // The edit keeps 15 characters: the two leading blanks plus "Strategy
                        // game" (13 characters); the rest is dropped.
                        tools::TypeText("  Strategy games and more");
                        EXPECT_EQ(TextAt(window, 100, 108), "  Strategy game") << "15 characters";
                        tools::StrikeKey(VK_RETURN);
                      }),
            IDOK);
  // Trimming the 15 kept characters removes the two leading blanks and leaves 13.
  EXPECT_EQ(dialog.name(), "Strategy game");
}

// The player button's menu chooses; OK hands the choice over, Cancel does not.
TEST_F(OptionDialogs, TheMediaPlayerIsChosenFromTheButtonsMenu) {
  constexpr POINT kChoice = {113, 86}, kOk = {48, 176}, kCancel = {122, 176};
  // choose builds the worker for one run: it opens the button's menu, picks an entry by keyboard
  // and ends with a click at end. The inner lambda captures by value, so each returned worker
  // holds its own end point.
  auto choose = [&](POINT end) {
    return [=] {
      HWND window = WaitForDialog(kSmall);
      ASSERT_TRUE(window);
      Click(window, kChoice.x, kChoice.y);
      ASSERT_TRUE(WaitForMenu()) << "no menu";
      // The fixed pauses let the menu finish drawing before the screenshot and finish closing
      // before the last click.
      Sleep(50);
      Screenshot(window, "media-player");
      for (int i = 0; i < 4; ++i) tools::StrikeKey(VK_DOWN);  // the fourth entry: Winamp
      tools::StrikeKey(VK_RETURN);
      Sleep(200);
      Click(window, end.x, end.y);
    };
  };
  // Both dialogs start on player 2. After OK the dialog reports 3, the entry the four Down strokes
  // reached.
  MediaPlayerDialog chosen(2);
  EXPECT_EQ(RunWorked(chosen, choose(kOk)), IDOK);
  EXPECT_EQ(chosen.player(), 3);
  EXPECT_STREQ(MediaPlayerName(chosen.player()), "Winamp");
  MediaPlayerDialog cancelled(2);
  EXPECT_EQ(RunWorked(cancelled, choose(kCancel)), IDCANCEL);
  EXPECT_STREQ(MediaPlayerName(2), "VLC Media Player");
}

// The current choice asks nothing; the other asks first, and a confirmed change ends the
// dialog at once with that one change.
TEST_F(OptionDialogs, AStorageTypeChangesAfterItsWarningOnly) {
  constexpr POINT kHddLayer1 = {109, 90}, kKeyboardLayer2 = {178, 112};
  constexpr POINT kWarningOk = {122, 176}, kWarningCancel = {199, 176};
  // The starting choice is all zeros, so the first click below selects what is already chosen.
  StorageTypeDialog dialog(StorageChoice{0, 0, 0, 0});
  EXPECT_EQ(RunWorked(dialog,
                      [&] {
                        HWND window = WaitForDialog(kStorage);
                        ASSERT_TRUE(window);
                        Screenshot(window, "storage-type");
                        Click(window, kHddLayer1.x, kHddLayer1.y);
                        // The pause gives a warning time to appear before the test checks that
                        // none did.
                        Sleep(300);
                        EXPECT_FALSE(Shows(kKeyboardWarning)) << "the current choice asks nothing";
                        Click(window, kKeyboardLayer2.x, kKeyboardLayer2.y);
                        HWND warning = WaitForDialog(kKeyboardWarning);
                        ASSERT_TRUE(warning);
                        Click(warning, kWarningCancel.x, kWarningCancel.y);
                        Sleep(300);
                        EXPECT_TRUE(Shows(kStorage)) << "a cancelled warning leaves the dialog open";
                        Click(window, kKeyboardLayer2.x, kKeyboardLayer2.y);
                        warning = WaitForDialog(kKeyboardWarning);
                        ASSERT_TRUE(warning);
                        // Confirming the warning ends the storage dialog itself with IDOK, with no
                        // further click on it.
                        Click(warning, kWarningOk.x, kWarningOk.y);
                      }),
            IDOK);
  // Only the second field differs from the starting choice, going from 0 to 1.
  EXPECT_EQ(dialog.choice(), (StorageChoice{0, 1, 0, 0}));
}

// Edit shows the profile's texts and Cancel keeps them; Create starts empty and OK stores
// the empty texts, the key assignments untouched.
TEST_F(OptionDialogs, TheGameProfileDialogEditsOnlyTheNamesAndPrograms) {
  // The record is allocated and zeroed in full, so every field not set below is empty. before
  // keeps a copy for the byte comparison after Cancel.
  auto profile = std::make_unique<ProfileRecord>();
  std::memset(profile.get(), 0, sizeof *profile);
  SetText(profile->profileName, "Raid night", 10);
  SetText(profile->layers[0].layerName, "Tanks", 5);
  SetText(profile->layers[3].gameFile, "C:\\Games\\raid.exe", 18);
  // This key assignment is not shown by the dialog; it must still be 32 after Create's OK.
  profile->layers[1].macroKeyInfo[7].functionCode = 32;
  const auto before = std::make_unique<ProfileRecord>(*profile);
  constexpr POINT kOk = {44, 323}, kCancel = {118, 323};

  GameProfileDialog edit(*profile, GameProfileDialog::Mode::kEdit);
  EXPECT_EQ(RunWorked(edit,
                      [&] {
                        HWND window = WaitForDialog(kGameProfile);
                        ASSERT_TRUE(window);
                        Screenshot(window, "game-profile");
                        EXPECT_EQ(TextAt(window, 200, 86), "Raid night");
                        EXPECT_EQ(TextAt(window, 150, 146), "Tanks");
                        EXPECT_EQ(TextAt(window, 350, 209), "C:\\Games\\raid.exe");
                        // Text typed into the profile name edit must not reach the record, since
                        // Cancel follows.
                        Click(window, 200, 86);
                        tools::TypeText("changed");
                        Click(window, kCancel.x, kCancel.y);
                      }),
            IDCANCEL);
  // Cancel must leave every byte of the record as it was, not only the texts.
  EXPECT_EQ(std::memcmp(profile.get(), before.get(), sizeof *profile), 0);

  // Create runs on the same, still unchanged record, yet opens with an empty name edit.
  GameProfileDialog create(*profile, GameProfileDialog::Mode::kCreate);
  EXPECT_EQ(RunWorked(create,
                      [&] {
                        HWND window = WaitForDialog(kGameProfile);
                        ASSERT_TRUE(window);
                        EXPECT_EQ(TextAt(window, 200, 86), "");
                        Click(window, kOk.x, kOk.y);
                      }),
            IDOK);
  // OK on the empty edits writes empty texts over Raid night, Tanks and the game path, while the
  // key assignment set above survives.
  const GameProfileTexts texts = GameProfileTextsOf(*profile);
  EXPECT_EQ(texts.profileName, "");
  EXPECT_EQ(texts.layerNames[0], "");
  EXPECT_EQ(texts.gameFiles[3], "");
  EXPECT_EQ(profile->layers[1].macroKeyInfo[7].functionCode, 32);
}

// A click on a format makes it the dialog's value; OK hands it over, Cancel and the close
// button end without it.
TEST_F(OptionDialogs, TheDateAndTimeFormatsAreChosenByTheirRadioButtons) {
  struct Case {
    LcdFormat format;
    const char* name;
    int width;
    // start is the value the dialog opens with; value is what it holds after the end click.
    int start;
    POINT choice;  // the centre of the radio button chosen
    POINT end;
    INT_PTR result;
    int value;
  };
  // In date-format-cancel the start is 2 and the click moves it to 0. value then shows the click
  // even though Cancel ends the dialog. date-format-close covers the close button as a third way
  // to end.
  const Case cases[] = {
      {LcdFormat::kDate, "date-format", kDateFormat, 2, {298, 70}, {151, 142}, IDOK, 3},
      {LcdFormat::kDate, "date-format-cancel", kDateFormat, 2, {48, 70}, {235, 142}, IDCANCEL, 0},
      {LcdFormat::kDate, "date-format-close", kDateFormat, 1, {126, 70}, {383, 15}, IDCANCEL, 1},
      {LcdFormat::kTime, "time-format", kTimeFormat, 0, {142, 90}, {102, 178}, IDOK, 1},
      {LcdFormat::kTime, "time-format-cancel", kTimeFormat, 1, {67, 90}, {187, 178}, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    LcdFormatDialog dialog(c.format, c.start);
    EXPECT_EQ(RunWorked(dialog,
                        [&] {
                          HWND window = WaitForDialog(c.width);
                          ASSERT_TRUE(window) << c.name;
                          Click(window, c.choice.x, c.choice.y);
                          // Only the OK cases are captured, one screenshot per name.
                          if (c.result == IDOK) Screenshot(window, c.name);
                          Click(window, c.end.x, c.end.y);
                        }),
              c.result)
        << c.name;
    // The dialog's value is the last click; only the caller's OK takes it.
    EXPECT_EQ(dialog.value(), c.value) << c.name;
  }
}

// The account as stored fills the edits; the port and interval take digits only; OK takes
// what was typed, an empty port as 0 and a password up to its field's 99 characters; Cancel
// hands nothing over.
TEST_F(OptionDialogs, ThePop3DialogTakesTheAccountAsTyped) {
  // Each account field gets a known value so the first run can read it back from its edit.
  LcdOptions options = DefaultLcdOptions();
  SetText(options.pop3Server, "mail.example.com", 16);
  SetText(options.pop3User, "ann", 3);
  SetText(options.pop3Password, "secret", 6);
  options.pop3Port = 995;
  options.mailIntervalMinutes = 5;
  constexpr POINT kServer = {264, 87}, kPort = {264, 108}, kPassword = {264, 182}, kInterval = {196, 211};
  constexpr POINT kOk = {149, 273}, kCancel = {234, 273};
  // clear empties a field with End and 20 Backspaces. That is enough for every text set here; the
  // longest, the server, has 16 characters.
  auto clear = [](HWND window, POINT field) {
    Click(window, field.x, field.y);
    tools::StrikeKey(VK_END);
    for (int i = 0; i < 20; ++i) tools::StrikeKey(VK_BACK);
  };

  Pop3Dialog typed(options);
  EXPECT_EQ(RunWorked(typed,
                      [&] {
                        HWND window = WaitForDialog(kPop3);
                        ASSERT_TRUE(window);
                        EXPECT_EQ(TextAt(window, kServer.x, kServer.y), "mail.example.com");
                        EXPECT_EQ(TextAt(window, kPort.x, kPort.y), "995");
                        EXPECT_EQ(TextAt(window, kPassword.x, kPassword.y), "secret");
                        EXPECT_EQ(TextAt(window, kInterval.x, kInterval.y), "5");
                        clear(window, kPort);
                        clear(window, kInterval);
                        // The edit refuses the letter as it is typed, so the interval field holds
                        // 15.
                        tools::TypeText("1x5");
                        clear(window, kPassword);
                        // 104 characters are typed, but the password field keeps only 99 of them.
                        tools::TypeText(std::string(104, 'p'));
                        Screenshot(window, "pop3");
                        Click(window, kOk.x, kOk.y);
                      }),
            IDOK);
  EXPECT_STREQ(typed.options().pop3Server, "mail.example.com");
  EXPECT_EQ(typed.options().pop3Port, 0) << "an empty port is stored as 0";
  EXPECT_EQ(typed.options().mailIntervalMinutes, 15) << "the letter was refused";
  EXPECT_EQ(std::string(typed.options().pop3Password), std::string(99, 'p'));

  // A second dialog is built from the same options. Clearing the server and then cancelling must
  // leave this dialog's server as it was passed in.
  Pop3Dialog cancelled(options);
  EXPECT_EQ(RunWorked(cancelled,
                      [&] {
                        HWND window = WaitForDialog(kPop3);
                        ASSERT_TRUE(window);
                        clear(window, kServer);
                        Click(window, kCancel.x, kCancel.y);
                      }),
            IDCANCEL);
  EXPECT_STREQ(cancelled.options().pop3Server, "mail.example.com") << "Cancel hands nothing over";
}

// None disables the other four boxes without clearing them; a key without a row (a media
// key) changes nothing; Ctrl alone is a key too, the last one touched.
TEST_F(OptionDialogs, TheShortcutDialogCapturesTheLastKeyTouched) {
  // The dialog takes its key names from layout; the starting code is shown as A.
  zuno::win32::Win32KeyboardLayout layout;
  ShortcutModifiers choices;
  choices.ctrl = true;
  // Ctrl starts checked so the test can tell whether checking None clears it.
  ShortcutDialog dialog(0x04, choices, layout);
  constexpr POINT kNone = {30, 112}, kCtrl = {91, 112}, kKeyName = {306, 109}, kOk = {44, 177};
  EXPECT_EQ(RunWorked(dialog,
                      [&] {
                        HWND window = WaitForDialog(kShortcut);
                        ASSERT_TRUE(window);
                        EXPECT_EQ(TextAt(window, kKeyName.x, kKeyName.y), "A");
                        // The first click on None checks it and disables the other boxes; the
                        // second click unchecks it and enables them again.
                        Click(window, kNone.x, kNone.y);
                        // CWP_ALL makes ChildWindowFromPointEx return the Ctrl box even though it
                        // is now disabled. The point is taken in the dialog's client coordinates.
                        HWND ctrl = ChildWindowFromPointEx(window, kCtrl, CWP_ALL);
                        EXPECT_FALSE(IsWindowEnabled(ctrl)) << "None disables Ctrl";
                        Screenshot(window, "shortcut-none");
                        Click(window, kNone.x, kNone.y);
                        EXPECT_TRUE(IsWindowEnabled(ctrl));
                        tools::StrikeKey(VK_VOLUME_MUTE);
                        // The pause gives the dialog time to react to the media key before its key
                        // name is read back.
                        Sleep(200);
                        EXPECT_EQ(TextAt(window, kKeyName.x, kKeyName.y), "A") << "a media key changes nothing";
                        tools::StrikeKey(VK_LCONTROL);  // as the left Ctrl key reports itself
                        // Polls up to 60 times at 50 ms, about three seconds, because the key name
                        // changes some time after the stroke.
                        for (int i = 0; i < 60 && TextAt(window, kKeyName.x, kKeyName.y) != "Left Control"; ++i)
                          Sleep(50);
                        EXPECT_EQ(TextAt(window, kKeyName.x, kKeyName.y), "Left Control");
                        Click(window, kOk.x, kOk.y);
                      }),
            IDOK);
  // The stored code is the left Ctrl key's, which replaced the starting key.
  EXPECT_EQ(dialog.keyCode(), 0xE0);
  EXPECT_FALSE(dialog.choices().none);
  EXPECT_TRUE(dialog.choices().ctrl) << "Ctrl kept its state while None was checked";
}

}  // namespace
}  // namespace zuno::option::win32
