// The configuration application from outside: started from the files alone and beside the
// running service on the emulated keyboard, worked with the real pointer. Screenshots land
// in this build folder's screenshots/.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/config_model.h"
#include "core/config_store.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/key_codes.h"
#include "core/process_links.h"
#include "core/program_messages.h"
#include "core/win32/shared_block.h"
#include "e2e/service_harness.h"
#include "option/macros/macro_library.h"
#include "option/settings/win32/web_browser.h"
#include "tools/win32/input_recorder.h"
#include "tools/win32/program_windows.h"
#include "tools/win32/screenshot.h"
#include "winui/window.h"

namespace zuno {
namespace {

using e2e::EmulatorSays;
using e2e::LogLength;
using e2e::LogNames;
using e2e::WaitFor;

// Where the main window's controls are (client coordinates of their centres).
constexpr int kSlotX[kProfileCount] = {8, 165, 322, 479, 637};
constexpr int kLayerX[kProfileCount][kLayerCount] = {
    {68, 92, 116, 140}, {225, 249, 273, 297}, {382, 406, 430, 454}, {540, 564, 588, 612}, {698, 722, 746, 770}};
constexpr POINT kApply = {676, 578}, kCancel = {752, 578}, kStoreType = {761, 497}, kHelpBar = {300, 578};
constexpr POINT kBrightnessTab = {242, 94}, kAdvancedTab = {399, 94}, kUpdateTab = {556, 94};
// Points of the Brightness page (page coordinates): the energy-saving slider and box, the
// key slider.
constexpr POINT kSavingSlider = {547, 125}, kSavingBox = {430, 81}, kKeySlider = {118, 292};
// Points of the Advanced page: the Caps Lock box, "Open Driver Menu", the first and fifth
// LCD item selectors, Restore Defaults, the LCD preview; of the Update page, its button.
constexpr POINT kCapsLockBox = {590, 108}, kOpenDriverMenu = {610, 221}, kSelector1 = {120, 59},
                kSelector5 = {120, 238}, kRestoreDefaults = {406, 259}, kPreview = {406, 190};
constexpr POINT kUpdateButton = {117, 128};
// Points of the Main page: keys B5, B11 and M-1, the Esc switch key.
constexpr POINT kKeyB5 = {256, 142}, kKeyB11 = {412, 142}, kKeyM1 = {93, 298}, kEscSwitch = {127, 117};
constexpr int kShortcutWidth = 420;
constexpr POINT kShortcutCtrl = {91, 112}, kShortcutShift = {144, 112}, kShortcutOk = {44, 177};
constexpr int kSmallDialogWidth = 303;
constexpr POINT kSmallOk = {99, 174}, kSmallCancel = {186, 174};
constexpr POINT kLoad = {485, 462}, kSave = {615, 462}, kEdit = {740, 462};
constexpr int kStorageWidth = 397, kWarningWidth = 346, kGameProfileWidth = 522;
constexpr POINT kKeyboardOfLayer2 = {178, 112}, kWarningOk = {122, 176};
POINT SlotButton(int slot) { return {kSlotX[slot] + 40, 497}; }
POINT LayerButton(int slot, int layer) { return {kLayerX[slot][layer] + 11, 547}; }
POINT NameLabel(int slot) { return {kSlotX[slot] + 70, 524}; }

const char* const kNames[kProfileCount] = {"Office", "Raid night", "Racing", "Shooter", "Strategy"};

HWND WaitForOptionDialog(int width) {
  HWND found = nullptr;
  WaitFor(
      [&] {
        auto dialogs = tools::ProgramDialogs("ZunoOption.exe", width);
        found = dialogs.empty() ? nullptr : dialogs.front();
        return found != nullptr;
      },
      5000);
  if (found) Sleep(200);  // painted
  return found;
}

// The platform's file dialog, worked with the keyboard as a user would: the whole name typed
// over what it proposes, then Enter.
bool ChooseInFileDialog(const char* title, const std::string& path) {
  HWND dialog = nullptr;
  if (!WaitFor([&] { return (dialog = FindWindowA(nullptr, title)) && IsWindowVisible(dialog); }, 10000)) return false;
  Sleep(500);
  SetForegroundWindow(dialog);
  tools::StrikeKey(VK_END);
  tools::StrikeKey(VK_BACK, 64);
  tools::TypeText(path);
  tools::StrikeKey(VK_RETURN);
  return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000);
}

// Slot 5's layer 2 kept in the keyboard, through the storage type dialog and its warning,
// with real clicks; false (said why) when a dialog did not come.
bool ChooseKeyboardForLayer2(HWND window) {
  tools::ClickClientPoint(window, kStoreType);
  HWND storage = WaitForOptionDialog(kStorageWidth);
  EXPECT_TRUE(storage) << "no storage type dialog";
  if (!storage) return false;
  tools::ClickClientPoint(storage, kKeyboardOfLayer2);
  HWND warning = WaitForOptionDialog(kWarningWidth);
  EXPECT_TRUE(warning) << "no keyboard macro warning";
  if (!warning) return false;
  tools::ClickClientPoint(warning, kWarningOk);
  return true;
}

HWND OptionWindow() { return FindWindowA(nullptr, kOptionWindowTitle); }
HWND ControlAt(HWND window, POINT point) { return ChildWindowFromPointEx(window, point, CWP_ALL); }

// A window's text; a control of another process is asked for it (GetWindowText would give
// only the text the window system keeps for captions).
std::string TextOf(HWND window) {
  char text[512] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length);
  return text;
}

BOOL CALLBACK CountOptionWindow(HWND window, LPARAM found) {
  if (winui::WindowText(window) == kOptionWindowTitle) ++*reinterpret_cast<int*>(found);
  return TRUE;
}

int CountOptionWindows() {
  int count = 0;
  EnumWindows(&CountOptionWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

void Screenshot(HWND window, const char* name) {
  CreateDirectoryA("screenshots", nullptr);
  Sleep(300);  // painted
  EXPECT_TRUE(tools::SaveWindowScreenshot(window, std::string("screenshots\\option-") + name + ".bmp"));
}

std::unique_ptr<ConfigModel> Saved(const std::string& directory) {
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  EXPECT_TRUE(LoadConfig(*model, directory));
  return model;
}

// The layer buttons the window lets the user click: exactly those of `slot`.
void ExpectLayerButtonsOf(HWND window, int slot) {
  for (int s = 0; s < kProfileCount; ++s)
    for (int l = 0; l < kLayerCount; ++l)
      EXPECT_EQ(IsWindowEnabled(ControlAt(window, LayerButton(s, l))) != 0, s == slot) << "slot " << s << " layer " << l;
}

// The page the main window shows now, once it is the one with a control at `probe`.
HWND ShownPage(HWND window, POINT probe) {
  HWND page = nullptr;
  WaitFor(
      [&] {
        page = ChildWindowFromPointEx(window, POINT{400, 300}, CWP_SKIPINVISIBLE);
        return page && page != window && ChildWindowFromPointEx(page, probe, CWP_ALL) != page;
      },
      3000);
  return page;
}

// Picks the `entry`-th entry (from 1) of the popup menu that a click on `point` opens.
bool PickFromMenu(HWND window, POINT point, int entry) {
  tools::ClickClientPoint(window, point);
  if (!WaitFor([] { return FindWindowA("#32768", nullptr) != nullptr; }, 3000)) return false;
  Sleep(200);
  tools::StrikeKey(VK_DOWN, entry);
  tools::StrikeKey(VK_RETURN);
  return WaitFor([] { return FindWindowA("#32768", nullptr) == nullptr || !IsWindowVisible(FindWindowA("#32768", nullptr)); },
                 3000);
}

// The first row of what the preview or the keyboard shows.
std::string FirstRow(const std::string& text) {
  const std::size_t start = !text.empty() && text.front() == '|' ? 1 : 0;
  return text.substr(start, 16);
}

// A web server of one page on this machine: it notes the first line of every request.
class TinyWebServer {
 public:
  TinyWebServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyWebServer() {
    closesocket(listener_);
    if (thread_.joinable()) thread_.join();
    WSACleanup();
  }
  int port() const { return port_; }
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    for (;;) {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      char buffer[2048];
      const int got = recv(client, buffer, sizeof buffer - 1, 0);
      if (got > 0) {
        const std::string request(buffer, static_cast<std::size_t>(got));
        {
          std::lock_guard lock(mutex_);
          requests_.push_back(request.substr(0, request.find("\r\n")));
        }
        const char answer[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 28\r\n\r\n"
                              "<html><body>ok</body></html>";
        send(client, answer, sizeof answer - 1, 0);
      }
      closesocket(client);
    }
  }

  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

BOOL CALLBACK NoteVisibleChild(HWND child, LPARAM found) {
  if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
  return TRUE;
}

std::string ClassOf(HWND window) {
  char name[128] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

class OptionE2e : public ::testing::Test, public e2e::ServiceHarness {
 protected:
  void TearDown() override {
    if (HWND window = OptionWindow()) PostMessageA(window, WM_CLOSE, 0, 0);
    if (option_) WaitForSingleObject(option_.Get(), 10000);
    StopAll();
    SetEnvironmentVariableA("ZUNO_TIME_SCALE", nullptr);
  }

  // The settings files of a user who named the five slots and left slot 2 on layer 4.
  void PrepareFiles() {
    auto model = std::make_unique<ConfigModel>();
    SetDefaultConfig(*model);
    for (int slot = 0; slot < kProfileCount; ++slot)
      SetText(model->profiles[slot].profileName, kNames[slot], std::strlen(kNames[slot]));
    model->settings[Setting::CurrentProfile] = 1;
    model->profiles[1].currentLayer = 3;
    ASSERT_TRUE(SaveConfig(*model, install.Directory()));
  }

  HWND StartOption() {
    option_ = install.Start("ZunoOption.exe");
    EXPECT_TRUE(option_);
    WaitFor([] { return OptionWindow() != nullptr && IsWindowVisible(OptionWindow()); });
    HWND window = OptionWindow();
    if (window) Sleep(300);  // the first paint
    return window;
  }

  // The user's files, the keyboard, the service on it and the window; null (and said why)
  // when one of them did not come up.
  HWND StartAllOnKeyboard() {
    PrepareFiles();
    if (!StartEmulator()) {
      ADD_FAILURE() << "the keyboard emulator did not start";
      return nullptr;
    }
    if (!StartServiceOnKeyboard()) {
      ADD_FAILURE() << "the service did not open the keyboard: " << EmulatorSays("log");
      return nullptr;
    }
    return StartOption();
  }

  bool OptionEnds() { return WaitForSingleObject(option_.Get(), 10000) == WAIT_OBJECT_0; }

  // The notice that the macro library could not be read, closed with its OK when it came;
  // whether it came.
  bool DismissLibraryNotice() {
    HWND notice = WaitForOptionDialog(kSmallDialogWidth);
    if (!notice) return false;
    Screenshot(notice, "library-notice");
    tools::ClickClientPoint(notice, POINT{150, 174});
    return WaitFor([&] { return !IsWindow(notice); }, 3000);
  }

  UniqueHandle option_;
};

// Without the service the window shows what the files hold, one instance only; Apply writes
// the files and gives OK and Apply back at once.
TEST_F(OptionE2e, WithoutTheServiceItWorksFromTheFiles) {
  PrepareFiles();
  HWND window = StartOption();
  ASSERT_TRUE(window);
  Screenshot(window, "main");
  for (int slot = 0; slot < kProfileCount; ++slot) EXPECT_EQ(TextOf(ControlAt(window, NameLabel(slot))), kNames[slot]);
  ExpectLayerButtonsOf(window, 1);

  UniqueHandle second = install.Start("ZunoOption.exe");
  ASSERT_TRUE(second);
  ASSERT_EQ(WaitForSingleObject(second.Get(), 10000), WAIT_OBJECT_0) << "a second instance stayed";
  EXPECT_EQ(CountOptionWindows(), 1);

  tools::ClickClientPoint(window, LayerButton(1, 2));
  HWND apply = ControlAt(window, kApply);
  tools::ClickClientPoint(window, kApply);
  EXPECT_TRUE(WaitFor([&] { return Saved(install.Directory())->profiles[1].currentLayer == 2; }, 5000));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 2000)) << "no service: not busy";
  HidAccessCode code{};
  EXPECT_TRUE(ReadAccessCode(install.Directory(), code));

  // A click on another slot's layer button does nothing: it is disabled.
  tools::ClickClientPoint(window, LayerButton(3, 0));
  Sleep(200);
  ExpectLayerButtonsOf(window, 1);
}

// Damaged files: a profile name of 2,047 characters, a key record whose sum is wrong, a
// section twice, a current slot and layer out of range, a library that claims 99,999 sets
// and macros. The window opens and shows what could be read, each name cut at its field;
// the values out of range are normalised, and an apply writes them so.
TEST_F(OptionE2e, DamagedFilesStillOpenTheWindow) {
  PrepareFiles();
  ASSERT_TRUE(IniFile(ConfigIniPath(install.Directory())).WriteInt("Setting", "CurrentProfile", 9));
  const std::string longName(2047, 'x');
  const std::string profile = "[Setting]\r\nProFileName=" + longName + "\r\nCurrentLayer=99999\r\n[Layer0]\r\n"
                              "MacroKeyInfo3=00112233\r\n[Layer0]\r\nLayerName=twice\r\n";
  ASSERT_TRUE(WriteFileAtomically(ProfileFilePath(install.Directory(), 2), profile));
  const std::string library = "[SetMacro]\r\nnumber=99999\r\n0=" + longName + "\r\n1=Raid\r\n[Raid]\r\nnumber=99999\r\n"
                              "0=0102\r\n";
  ASSERT_TRUE(WriteFileAtomically(MacroLibraryPath(install.Directory()), library));
  HWND window = StartOption();
  ASSERT_TRUE(window) << "the window did not open";
  EXPECT_EQ(TextOf(ControlAt(window, NameLabel(2))), std::string(sizeof(ProfileRecord::profileName) - 1, 'x'));
  EXPECT_EQ(TextOf(ControlAt(window, NameLabel(1))), kNames[1]);
  DismissLibraryNotice();
  ExpectLayerButtonsOf(window, 0);
  tools::ClickClientPoint(window, kApply);
  EXPECT_TRUE(WaitFor([&] { return TextOf(ControlAt(window, kHelpBar)) == "Saved. The keyboard service is not running."; },
                      5000))
      << TextOf(ControlAt(window, kHelpBar));
  const auto saved = Saved(install.Directory());
  EXPECT_EQ(saved->settings[Setting::CurrentProfile], 0);
  EXPECT_EQ(IniFile(ProfileFilePath(install.Directory(), 2)).ReadInt("Setting", "CurrentLayer", -1), 0);
  tools::ClickClientPoint(window, SlotButton(2));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(ControlAt(window, LayerButton(2, 0))) != 0; }, 3000));
}

// Slot 3 and then Cancel: the window closes and nothing is written.
TEST_F(OptionE2e, CancelWritesNothing) {
  PrepareFiles();
  const auto before = ReadWholeFile(ConfigIniPath(install.Directory()));
  ASSERT_TRUE(before);
  HWND window = StartOption();
  ASSERT_TRUE(window);
  tools::ClickClientPoint(window, SlotButton(2));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(ControlAt(window, LayerButton(2, 0))) != 0; }, 3000));
  tools::ClickClientPoint(window, kCancel);
  EXPECT_TRUE(OptionEnds());
  EXPECT_EQ(ReadWholeFile(ConfigIniPath(install.Directory())), before);
}

// Beside the service: the window starts from the service's block, a layer button applied
// sends the keyboard the selection and nothing else, and OK and Apply stay disabled until
// the service says it is done. The keyboard's own profile key reaches the open window.
TEST_F(OptionE2e, WithTheServiceAnAppliedLayerReachesTheKeyboard) {
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  const int slot = Setting("CurrentProfile");
  ExpectLayerButtonsOf(window, slot);

  // A slow keyboard keeps the service at work long enough to see the window wait for it.
  EmulatorSays("busy 1");
  const std::size_t mark = LogLength();
  tools::ClickClientPoint(window, LayerButton(slot, 2));
  HWND apply = ControlAt(window, kApply);
  tools::ClickClientPoint(window, kApply);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(apply); }, 2000));
  // While busy the help bar says how far the service's upload is (its progress messages).
  HWND helpBar = ControlAt(window, kHelpBar);
  PostMessageA(window, UM_APPLY_PROGRESS, 3, 12);
  EXPECT_TRUE(WaitFor([&] { return TextOf(helpBar) == "Uploading key 3 of 12 to the keyboard..."; }, 2000))
      << TextOf(helpBar);
  EmulatorSays("busy 0");
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 30000)) << "UM_APPLY_DONE never came";
  EXPECT_EQ(TextOf(helpBar), "Applied");
  // The window woke only once the service had sent everything, the access code last: the
  // selection and the storage types that every upload carries, no settings, no key.
  std::vector<std::string> sends;
  for (const std::string& name : LogNames("send", mark))
    if (name.rfind("LCD text", 0) != 0) sends.push_back(name);
  EXPECT_EQ(sends, (std::vector<std::string>{"selection", "storage types", "access code"}));
  const auto saved = Saved(install.Directory());
  EXPECT_EQ(saved->profiles[slot].currentLayer, 2);
  std::string layers = "CurrentLayer=";
  for (int p = 0; p < kProfileCount; ++p) layers += (p ? "," : "") + std::to_string(saved->profiles[p].currentLayer);
  EXPECT_NE(EmulatorSays("state").find(layers), std::string::npos) << layers << "\n" << EmulatorSays("state");

  // The keyboard's profile key: the service tells the window, which follows.
  const int other = (slot + 2) % kProfileCount;
  EmulatorSays("profile " + std::to_string(other + 1));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(ControlAt(window, LayerButton(other, 0))) != 0; }));
  ExpectLayerButtonsOf(window, other);
  Screenshot(window, "main-service");

  // The keyboard's brightness key while a layer choice waits unapplied: the window takes the
  // new brightness and keeps the choice, so the next apply sends the choice and leaves the
  // keyboard's brightness as the key set it.
  tools::ClickClientPoint(window, LayerButton(other, 3));
  EmulatorSays("light logo 3");
  ASSERT_TRUE(WaitFor([&] { return EmulatorSays("state").find("LogoBrightness=3 ") != std::string::npos; }));
  Sleep(500);  // the service's reload message reaches the window
  tools::ClickClientPoint(window, kApply);
  ASSERT_TRUE(WaitFor([&] { return Saved(install.Directory())->profiles[other].currentLayer == 3; }, 5000));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 30000));
  const std::string state = EmulatorSays("state");
  EXPECT_NE(state.find("LogoBrightness=3 "), std::string::npos) << state;
  EXPECT_EQ(Saved(install.Directory())->settings[Setting::LogoBrightness], 3);

  // A macro recorded on the keyboard: the service reads it back, the window reloads and the
  // macro joins the library.
  EmulatorSays("record 5 1 41");
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::string library = ReadWholeFile(MacroLibraryPath(install.Directory())).value_or("");
        return library.find("[Keyboard]") != std::string::npos;
      },
      60000))
      << ReadWholeFile(MacroLibraryPath(install.Directory())).value_or("no library");
}

// The profile buttons: Edit renames the slot's profile; Save writes it to a file chosen in
// the platform's dialog; Load reads that file into another slot, which then holds the same
// profile and hands all of its keys to the service with the next apply.
TEST_F(OptionE2e, AProfileSavedAndLoadedIntoAnotherSlotIsTheSame) {
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  tools::ClickClientPoint(window, SlotButton(1));

  tools::ClickClientPoint(window, kEdit);
  HWND edit = WaitForOptionDialog(kGameProfileWidth);
  ASSERT_TRUE(edit) << "no game profile dialog";
  tools::ClickClientPoint(edit, POINT{200, 86});
  tools::StrikeKey(VK_END);
  tools::StrikeKey(VK_BACK, 30);
  tools::TypeText("Raid team");
  tools::ClickClientPoint(edit, POINT{44, 323});
  EXPECT_TRUE(WaitFor([&] { return TextOf(ControlAt(window, NameLabel(1))) == "Raid team"; }, 3000));

  CreateDirectoryA((install.Directory() + "exports").c_str(), nullptr);
  const std::string chosen = install.Directory() + "exports\\Raid export.kkp";
  tools::ClickClientPoint(window, kSave);
  ASSERT_TRUE(ChooseInFileDialog("Save As", chosen)) << "the save dialog";
  ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(chosen).has_value(); }, 5000));
  // The copy follows the chosen file.
  EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(install.Directory() + "config\\Raid export.kkp").has_value(); }, 5000))
      << "the config folder's copy";

  tools::ClickClientPoint(window, SlotButton(3));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(ControlAt(window, LayerButton(3, 0))) != 0; }, 3000));
  tools::ClickClientPoint(window, kLoad);
  ASSERT_TRUE(ChooseInFileDialog("Open", chosen)) << "the open dialog";
  EXPECT_TRUE(WaitFor([&] { return TextOf(ControlAt(window, NameLabel(3))) == "Raid team"; }, 3000));
  EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(install.Directory() + "Raid export.kkp").has_value(); }, 5000))
      << "the program directory's copy";

  HWND apply = ControlAt(window, kApply);
  tools::ClickClientPoint(window, kApply);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(apply); }, 2000));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 30000));
  const auto saved = Saved(install.Directory());
  EXPECT_EQ(std::memcmp(&saved->profiles[3], &saved->profiles[1], sizeof(ProfileRecord)), 0);
  auto block = win32::SharedBlock::Open();
  ASSERT_TRUE(block);
  auto shared = std::make_unique<ConfigModel>();
  ASSERT_TRUE(block->CopyOut(*shared));
  int flagged = 0, others = 0;
  for (int p = 0; p < kProfileCount; ++p)
    for (int l = 0; l < kLayerCount; ++l)
      for (int k = 0; k < kKeyCount; ++k) (p == 3 ? flagged : others) += shared->keyChangedA[KeyFlagIndex(p, l, k)];
  EXPECT_EQ(flagged, kLayerCount * kKeyCount) << "every key of the loaded slot";
  EXPECT_EQ(others, 0);
}

// The thumb of a page's slider whose rectangle contains a point of the page.
HWND SliderThumb(HWND page, POINT at) { return GetWindow(ControlAt(page, at), GW_CHILD); }

LONG LeftOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r.left;
}

// A real drag with the left button between two points of the screen.
void DragOnScreen(POINT from, POINT to) {
  SetCursorPos(from.x, from.y);
  Sleep(50);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &input, sizeof input);
  constexpr int kSteps = 10;
  for (int step = 1; step <= kSteps; ++step) {
    Sleep(30);
    SetCursorPos(from.x + (to.x - from.x) * step / kSteps,
                 from.y + (to.y - from.y) * step / kSteps);
    input.mi.dwFlags =
        MOUSEEVENTF_MOVE;  // a move of nothing: the window hears where the pointer is
    SendInput(1, &input, sizeof input);
  }
  Sleep(50);
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof input);
  Sleep(300);
}

// A real drag with the left button from a window's centre by `dx` pixels.
void Drag(HWND window, int dx) {
  RECT r{};
  GetWindowRect(window, &r);
  const POINT from{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  DragOnScreen(from, POINT{from.x + dx, from.y});
}

// The Brightness page: the energy-saving slider dragged to its end shows 15,0 in its box and
// is applied; a brightness key on the keyboard moves the page's slider.
TEST_F(OptionE2e, TheBrightnessPageSetsTheLightsAndFollowsTheKeyboard) {
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  tools::ClickClientPoint(window, kBrightnessTab);
  // The visible page, once it is the Brightness page (the one with a slider there).
  HWND page = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        page = ChildWindowFromPointEx(window, POINT{400, 300}, CWP_SKIPINVISIBLE);
        return page && page != window && ControlAt(page, kSavingSlider) != page;
      },
      3000));
  Screenshot(window, "brightness");

  HWND saving = SliderThumb(page, kSavingSlider);
  ASSERT_TRUE(saving);
  Drag(saving, 400);
  HWND savingEdit = GetDlgItem(ControlAt(page, kSavingBox), 401);  // the box's edit
  EXPECT_TRUE(WaitFor([&] { return TextOf(savingEdit) == "15,0"; }, 2000)) << TextOf(savingEdit);
  const std::size_t mark = LogLength();
  HWND apply = ControlAt(window, kApply);
  tools::ClickClientPoint(window, kApply);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(apply); }, 2000));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 30000));
  EXPECT_EQ(Saved(install.Directory())->settings[Setting::KeyLightSaving], 150);
  const auto sends = LogNames("send", mark);
  EXPECT_NE(std::find(sends.begin(), sends.end(), "general settings"), sends.end());

  HWND keyThumb = SliderThumb(page, kKeySlider);
  EmulatorSays("light key 0");
  ASSERT_TRUE(WaitFor([&] { return EmulatorSays("state").find("KeyBrightness=0 ") != std::string::npos; }));
  Sleep(1000);  // the service's reload reaches the window
  const LONG before = LeftOf(keyThumb);
  EmulatorSays("light key 5");
  EXPECT_TRUE(WaitFor([&] { return LeftOf(keyThumb) > before; }, 5000)) << "the key slider did not follow";
}

// Slot 5's storage type through its dialog and the warning, with real clicks: the change is
// applied at once, slot 5 with that layer becomes current, and the keyboard takes the new
// storage types.
TEST_F(OptionE2e, AStorageTypeChangeIsAppliedAtOnce) {
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  const std::size_t mark = LogLength();
  ASSERT_TRUE(ChooseKeyboardForLayer2(window));
  EXPECT_TRUE(WaitFor([] { return tools::ProgramDialogs("ZunoOption.exe", kStorageWidth).empty(); }, 3000));

  HWND apply = ControlAt(window, kApply);
  ASSERT_TRUE(WaitFor([&] { return EmulatorSays("state").find("HDDKeyboard=0,1,0,0") != std::string::npos; }, 30000))
      << "the change was not applied at once";
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 30000)) << "UM_APPLY_DONE never came";
  ExpectLayerButtonsOf(window, 4);
  const std::string state = EmulatorSays("state");
  EXPECT_NE(state.find("HDDKeyboard=0,1,0,0"), std::string::npos) << state;
  EXPECT_NE(state.find("CurrentProfile=4 "), std::string::npos) << state;
  const auto saved = Saved(install.Directory());
  EXPECT_EQ(saved->profiles[4].layers[1].hddKeyboard, 1);
  EXPECT_EQ(saved->profiles[4].currentLayer, 1);
  const auto sends = LogNames("send", mark);
  EXPECT_NE(std::find(sends.begin(), sends.end(), "storage types"), sends.end());
}

// The Advanced page: Caps Lock locked, the Windows key opening the configuration, the
// profile/layer item on row 1 and slot 5 deactivated. The preview shows row 1 at once; the
// apply reaches the keyboard, the files and the keyboard's display, which shows what the
// preview showed.
TEST_F(OptionE2e, TheAdvancedPageLocksKeysAndFillsTheLcdAsPreviewed) {
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  tools::ClickClientPoint(window, kAdvancedTab);
  HWND page = ShownPage(window, kCapsLockBox);
  ASSERT_TRUE(page);
  HWND preview = ControlAt(page, kPreview);
  ASSERT_NE(preview, page) << "no preview";

  tools::ClickClientPoint(page, kCapsLockBox);
  tools::ClickClientPoint(page, kOpenDriverMenu);
  ASSERT_TRUE(PickFromMenu(page, kSelector1, 4)) << "no menu under the first selector";
  ASSERT_TRUE(PickFromMenu(page, kSelector5, 7));
  // The service's block holds the keyboard's own selection.
  char current[32];
  std::snprintf(current, sizeof current, "Profile%d/Layer%d ", Setting("CurrentProfile") + 1,
                Saved(install.Directory())->profiles[Setting("CurrentProfile")].currentLayer + 1);
  EXPECT_TRUE(WaitFor([&] { return FirstRow(TextOf(preview)) == current; }, 2000)) << TextOf(preview);
  Screenshot(window, "advanced");

  HWND apply = ControlAt(window, kApply);
  tools::ClickClientPoint(window, kApply);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(apply); }, 2000));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 30000));
  const std::string state = EmulatorSays("state");
  EXPECT_NE(state.find("CapsLockKey=0"), std::string::npos) << state;
  EXPECT_NE(state.find("WindowsKey=1"), std::string::npos) << state;
  const auto saved = Saved(install.Directory());
  EXPECT_EQ(saved->settings[Setting::CapsLockKey], 0);
  EXPECT_EQ(saved->settings[Setting::WindowsKey], 1);
  EXPECT_EQ(saved->lcd[0].item, 4);
  EXPECT_EQ(saved->lcd[4].item, kLcdItemNone);
  EXPECT_EQ(saved->lcd[4].slot, 4);
  EXPECT_TRUE(WaitFor([&] { return FirstRow(EmulatorSays("lcd")) == FirstRow(TextOf(preview)); }, 15000))
      << "keyboard: " << EmulatorSays("lcd") << " preview: " << TextOf(preview);
}

// Restore Defaults asks first: Cancel changes nothing; OK resets every profile and the LCD
// items, and applies at once with the restore request, the window busy until the service is
// done (its keyboard reset waits 70 s, shortened here by the time scale).
TEST_F(OptionE2e, RestoreDefaultsResetsEverythingAfterItsWarning) {
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50");
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  tools::ClickClientPoint(window, kAdvancedTab);
  HWND page = ShownPage(window, kRestoreDefaults);
  ASSERT_TRUE(page);

  tools::ClickClientPoint(page, kRestoreDefaults);
  HWND warning = WaitForOptionDialog(kSmallDialogWidth);
  ASSERT_TRUE(warning) << "no driver reset warning";
  Screenshot(warning, "driver-reset");
  tools::ClickClientPoint(warning, kSmallCancel);
  ASSERT_TRUE(WaitFor([] { return tools::ProgramDialogs("ZunoOption.exe", kSmallDialogWidth).empty(); }, 3000));
  EXPECT_EQ(TextOf(ControlAt(window, NameLabel(2))), kNames[2]) << "Cancel changed something";

  HWND apply = ControlAt(window, kApply);
  tools::ClickClientPoint(page, kRestoreDefaults);
  warning = WaitForOptionDialog(kSmallDialogWidth);
  ASSERT_TRUE(warning);
  tools::ClickClientPoint(warning, kSmallOk);
  EXPECT_TRUE(WaitFor([&] { return TextOf(ControlAt(window, NameLabel(2))) == "Default3"; }, 3000));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 60000)) << "UM_APPLY_DONE never came";
  const auto saved = Saved(install.Directory());
  for (int slot = 0; slot < kProfileCount; ++slot) {
    const char* name = saved->profiles[slot].profileName;
    EXPECT_EQ(std::string(name, TextEnd(saved->profiles[slot].profileName)), "Default" + std::to_string(slot + 1));
  }
  EXPECT_EQ(saved->settings[Setting::CurrentProfile], 0);
  EXPECT_EQ(saved->lcd[0].item, kLcdItemNone);
  EXPECT_NE(EmulatorSays("state").find("CurrentProfile=0 "), std::string::npos) << EmulatorSays("state");
}

// The Update page's button opens the address built from the two versions on the support
// host that config.ini names. Where the platform has a web engine, the browser control fills
// the page and opens it; where it has none (this Wine runs without its HTML engine), the page
// shows the address and a button that opens it in the system's own browser, instead of a
// blank white area.
TEST_F(OptionE2e, TheUpdatePageOpensTheSupportAddress) {
  PrepareFiles();
  TinyWebServer server;
  ASSERT_NE(server.port(), 0);
  const std::string host = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  IniFile ini(ConfigIniPath(install.Directory()));
  ASSERT_TRUE(ini.WriteString("Support", "Host", host));
  ASSERT_TRUE(ini.WriteInt("Setting", "FWVersion", 105));
  HWND window = StartOption();
  ASSERT_TRUE(window);
  tools::ClickClientPoint(window, kUpdateTab);
  HWND page = ShownPage(window, kUpdateButton);
  ASSERT_TRUE(page);
  HWND button = ControlAt(page, kUpdateButton);
  Screenshot(window, "update");
  tools::ClickClientPoint(page, kUpdateButton);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(button); }, 3000)) << "the button stayed";

  std::vector<HWND> children;
  ASSERT_TRUE(WaitFor(
      [&] {
        children.clear();
        EnumChildWindows(page, &NoteVisibleChild, reinterpret_cast<LPARAM>(&children));
        return !children.empty();
      },
      5000))
      << "the page stayed empty";
  const std::string address = host + "support_driver_7310000000016_1.67_1.05";
  if (option::win32::WebBrowser::EngineAvailable()) {
    // The browser's window fills the page and asks the server for the page.
    HWND browser = children.front();
    RECT place{};
    GetWindowRect(browser, &place);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right - place.left, 785) << ClassOf(browser);
    EXPECT_EQ(place.bottom - place.top, 330) << ClassOf(browser);
    const std::string expected = "GET /support_driver_7310000000016_1.67_1.05 HTTP/1.1";
    EXPECT_TRUE(WaitFor(
        [&] {
          const auto requests = server.Requests();
          return std::find(requests.begin(), requests.end(), expected) != requests.end();
        },
        10000))
        << "the server saw " << server.Requests().size() << " requests";
    Sleep(1000);
    Screenshot(window, "update-browser");
  } else {
    // The address, in full, and the button that opens it elsewhere.
    EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                            [&](HWND child) { return TextOf(child) == address; }))
        << "no label shows " << address;
    HWND open = ChildWindowFromPointEx(page, kUpdateButton, CWP_SKIPINVISIBLE);
    ASSERT_NE(open, button) << "the page's own button is hidden, not reused";
    ASSERT_TRUE(open);
    EXPECT_TRUE(IsWindowVisible(open));
    RECT place{};
    GetWindowRect(open, &place);
    EXPECT_EQ(place.right - place.left, 185);
    Screenshot(window, "update-no-engine");
  }
  EXPECT_TRUE(IsWindow(window)) << "the window went with the browser";
}

// The browser control itself, in this process: made on a window, it opens the address it is
// given (the server sees the request), whether or not an engine can draw what comes back.
TEST(WebBrowserE2e, OpensTheAddressItIsGiven) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  TinyWebServer server;
  ASSERT_NE(server.port(), 0);
  HWND parent = CreateWindowExA(0, "STATIC", "browser host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(parent);
  {
    option::win32::WebBrowser browser;
    ASSERT_TRUE(browser.Create(parent, RECT{0, 0, 380, 260}));
    ASSERT_TRUE(browser.Navigate("http://127.0.0.1:" + std::to_string(server.port()) + "/page"));
    const std::string expected = "GET /page HTTP/1.1";
    EXPECT_TRUE(WaitFor(
        [&] {
          MSG message;
          while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
          const auto requests = server.Requests();
          return std::find(requests.begin(), requests.end(), expected) != requests.end();
        },
        10000))
        << "the server saw " << server.Requests().size() << " requests";
  }
  DestroyWindow(parent);
  OleUninitialize();
}

// Walks a key's menu with the keyboard as a user can: `downs` entries down each level, and
// into the submenu between levels; with a name, a screenshot of the open menus is taken
// before the choice.
bool WalkKeyMenu(HWND page, POINT key, std::initializer_list<int> downs, const char* screenshot = nullptr) {
  tools::ClickClientPoint(page, key);
  if (!WaitFor([] { return FindWindowA("#32768", nullptr) != nullptr; }, 3000)) return false;
  Sleep(300);
  bool first = true;
  for (int down : downs) {
    if (!first) {
      tools::StrikeKey(VK_RIGHT);
      Sleep(300);
    }
    first = false;
    tools::StrikeKey(VK_DOWN, down);
  }
  if (screenshot) Screenshot(GetAncestor(page, GA_ROOT), screenshot);
  tools::StrikeKey(VK_RETURN);
  Sleep(300);
  return true;
}

bool ApplyAndWait(HWND window) {
  HWND apply = ControlAt(window, kApply);
  tools::ClickClientPoint(window, kApply);
  return WaitFor([&] { return !IsWindowEnabled(apply); }, 2000) &&
         WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 30000);
}

// What the keyboard's press and release of key `key` (1..41) make the service send, as
// (virtual key, up) pairs with the modifiers made generic.
std::vector<std::pair<DWORD, bool>> InputOfKey(int key, std::size_t expected) {
  tools::InputRecorder recorder;
  EmulatorSays("tap " + std::to_string(key));
  WaitFor([&] { return recorder.Count() >= expected; }, 5000);
  Sleep(300);
  std::vector<std::pair<DWORD, bool>> input;
  for (const tools::RecordedInput& event : recorder.Events()) {
    if (event.mouse) continue;
    DWORD virtualKey = event.virtualKey;
    if (virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL) virtualKey = VK_CONTROL;
    if (virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) virtualKey = VK_SHIFT;
    input.emplace_back(virtualKey, event.up);
  }
  return input;
}

// A macro of the library assigned to M-1 through the key's menus reaches the key's record,
// the keyboard's next press plays exactly the macro.
TEST_F(OptionE2e, AMacroOfTheLibraryIsAssignedThroughTheKeysMenu) {
  option::MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("Raid") && library.AddMacro(0, "Dash"));
  option::MacroRecord& dash = *library.FindMacro(0, 0);
  dash.eventCount = 2;
  dash.events[0] = {0x1D, kActionPress, 30};  // the Z position
  dash.events[1] = {0x1D, kActionRelease, 30};
  ASSERT_TRUE(option::SaveMacroLibrary(library, install.Directory()));
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  HWND page = ShownPage(window, kKeyM1);
  ASSERT_TRUE(page);
  // The current function, "Assign Macro"; "Create New Macro...", "Raid"; "Edit Macro...", "Dash".
  ASSERT_TRUE(WalkKeyMenu(page, kKeyM1, {2, 1, 1}, "key-menu"));
  ASSERT_TRUE(ApplyAndWait(window));
  const auto saved = Saved(install.Directory());
  const int slot = saved->settings[Setting::CurrentProfile];
  const KeyRecord& record = saved->profiles[slot].layers[saved->profiles[slot].currentLayer].macroKeyInfo[40];
  EXPECT_EQ(record.functionCode, kFunctionMacro);
  EXPECT_STREQ(record.setName, "Raid");
  EXPECT_STREQ(record.macroName, "Dash");
  const auto input = InputOfKey(41, 2);
  EXPECT_EQ(input, (std::vector<std::pair<DWORD, bool>>{{'Z', false}, {'Z', true}}));
}

// Ctrl and Shift chosen in the shortcut dialog and F5 captured from a real keystroke while
// it is open; the keyboard's next press of the key sends Ctrl, Shift and F5 in order.
TEST_F(OptionE2e, AShortcutIsCapturedFromARealKeystroke) {
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  HWND page = ShownPage(window, kKeyB5);
  ASSERT_TRUE(page);
  // The current function, "Assign Macro", "Internet Explorer", "Multimedia", "Profile",
  // "Assign a shortcut...".
  ASSERT_TRUE(WalkKeyMenu(page, kKeyB5, {6}));
  HWND dialog = WaitForOptionDialog(kShortcutWidth);
  ASSERT_TRUE(dialog) << "no shortcut dialog";
  tools::ClickClientPoint(dialog, kShortcutCtrl);
  tools::ClickClientPoint(dialog, kShortcutShift);
  tools::StrikeKey(VK_F5);
  Sleep(300);
  Screenshot(dialog, "shortcut");
  HWND name = ChildWindowFromPointEx(dialog, POINT{306, 109}, CWP_ALL);
  EXPECT_TRUE(WaitFor([&] { return TextOf(name) == "F5"; }, 3000)) << TextOf(name);
  tools::ClickClientPoint(dialog, kShortcutOk);
  ASSERT_TRUE(WaitFor([] { return tools::ProgramDialogs("ZunoOption.exe", kShortcutWidth).empty(); }, 3000));
  ASSERT_TRUE(ApplyAndWait(window));
  const auto input = InputOfKey(6, 6);
  EXPECT_EQ(input, (std::vector<std::pair<DWORD, bool>>{{VK_CONTROL, false},
                                                         {VK_SHIFT, false},
                                                         {VK_F5, false},
                                                         {VK_F5, true},
                                                         {VK_SHIFT, true},
                                                         {VK_CONTROL, true}}));
}

// The keys are drawn by one window over the keyboard's picture: a press on a key let go on
// another is no click, and a press between the keys drags the main window as anywhere else
// on the page's background.
TEST_F(OptionE2e, APressBetweenTheKeysDragsTheWindowAndOneSlidOffAKeyIsNoClick) {
  PrepareFiles();
  HWND window = StartOption();
  ASSERT_TRUE(window);
  HWND page = ShownPage(window, kKeyB5);
  ASSERT_TRUE(page);

  tools::DragClientPoints(page, kKeyB5, kKeyB11);
  Sleep(500);
  EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr) << "a press slid off its key opened its menu";

  RECT before{};
  GetWindowRect(window, &before);
  constexpr POINT kBetweenTheKeys = {300, 250};
  POINT from = kBetweenTheKeys;
  ClientToScreen(page, &from);
  DragOnScreen(from, POINT{from.x + 40, from.y + 25});
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_EQ(after.left - before.left, 40) << "the window was not dragged";
  EXPECT_EQ(after.top - before.top, 25);

  // The keys still answer a click.
  tools::ClickClientPoint(page, kKeyB5);
  EXPECT_TRUE(WaitFor([] { return FindWindowA("#32768", nullptr) != nullptr; }, 3000)) << "no menu";
  tools::StrikeKey(VK_ESCAPE);
}

// The hint label names a key's function while the pointer is on it; the Esc/MRec switch is
// chosen from its menu and reaches the keyboard with the apply.
TEST_F(OptionE2e, TheHintNamesAKeysFunctionAndTheSwitchReachesTheKeyboard) {
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  HWND page = ShownPage(window, kKeyB11);
  ASSERT_TRUE(page);
  POINT on = kKeyB11;
  ClientToScreen(page, &on);
  SetCursorPos(on.x - 3, on.y);
  Sleep(100);
  SetCursorPos(on.x, on.y);
  HWND hint = FindWindowExA(page, nullptr, "ZunoKeyHintLabel", nullptr);
  ASSERT_TRUE(hint);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(hint) != 0; }, 2000)) << "no hint";
  EXPECT_EQ(TextOf(hint), "Shift+\xA6\xC2");
  Screenshot(window, "main-page");

  ASSERT_TRUE(PickFromMenu(page, kEscSwitch, 1));
  ASSERT_TRUE(ApplyAndWait(window));
  EXPECT_NE(EmulatorSays("state").find("SwitchEscFlag=1"), std::string::npos) << EmulatorSays("state");
  EXPECT_EQ(Saved(install.Directory())->settings[Setting::SwitchEscFlag], 1);
}

// On a layer kept in the keyboard (slot 5's second layer, made so through the storage type
// dialog) a key's new function goes into the keyboard's array of the layer, and the apply
// uploads exactly that key's record, which the keyboard then holds.
TEST_F(OptionE2e, AKeyOfALayerKeptInTheKeyboardIsUploadedAlone) {
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  ASSERT_TRUE(ChooseKeyboardForLayer2(window));
  ASSERT_TRUE(WaitFor([&] { return EmulatorSays("state").find("HDDKeyboard=0,1,0,0") != std::string::npos; }, 30000));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(ControlAt(window, kApply)) != 0; }, 30000));

  const std::size_t mark = LogLength();
  HWND page = ShownPage(window, kKeyM1);
  ASSERT_TRUE(page);
  // The current function, then "Assign Macro" ... "Deactivate", "EMail", "Calculator".
  ASSERT_TRUE(WalkKeyMenu(page, kKeyM1, {9}));
  ASSERT_TRUE(ApplyAndWait(window));
  const auto saved = Saved(install.Directory());
  EXPECT_EQ(saved->profiles[4].layers[1].sMacroKeyInfo[40].functionCode, kFunctionCalculator);
  EXPECT_NE(saved->profiles[4].layers[1].macroKeyInfo[40].functionCode, kFunctionCalculator);
  std::vector<std::string> uploads;
  for (const std::string& send : LogNames("send", mark))
    if (send.find("key-record chunk") != std::string::npos) uploads.push_back(send);
  ASSERT_FALSE(uploads.empty()) << "nothing was uploaded";
  for (const std::string& upload : uploads) EXPECT_NE(upload.find("(selector 17, key 40)"), std::string::npos) << upload;
  EXPECT_NE(EmulatorSays("key 5 2 41").find("function 3,"), std::string::npos) << EmulatorSays("key 5 2 41");
}

// The macro manager, opened from M-1's menu beside the running service. Cancel leaves the
// library's file as it was, byte for byte. A macro recorded from the real keyboard with its
// delays, kept with OK, given to M-1 and applied: the keyboard's press of M-1 plays it with
// the recorded delays.
TEST_F(OptionE2e, AMacroRecordedInTheManagerPlaysOnTheKeyWithItsDelays) {
  constexpr int kManagerWidth = 715;
  constexpr POINT kNew = {50, 443}, kOk = {562, 443}, kCancel = {650, 443};
  constexpr POINT kDelayBox = {484, 153}, kRecord = {544, 117};
  option::MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("Raid") && library.AddMacro(0, "Dash"));
  ASSERT_TRUE(option::SaveMacroLibrary(library, install.Directory()));
  const auto before = ReadWholeFile(MacroLibraryPath(install.Directory()));
  ASSERT_TRUE(before);
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  HWND page = ShownPage(window, kKeyM1);
  ASSERT_TRUE(page);
  // "Assign Macro"; "Raid" (a submenu opens on its first entry, "Create New Macro...");
  // its "Edit Macro...".
  auto openManager = [&] {
    EXPECT_TRUE(WalkKeyMenu(page, kKeyM1, {2, 1, 0}));
    return WaitForOptionDialog(kManagerWidth);
  };
  auto recordNewMacro = [&](HWND manager, const char* name, bool delays) {
    tools::ClickClientPoint(manager, kNew);
    Sleep(200);
    tools::TypeText(name);
    tools::StrikeKey(VK_RETURN);
    Sleep(300);
    if (delays) tools::ClickClientPoint(manager, kDelayBox);
    tools::ClickClientPoint(manager, kRecord);
    Sleep(300);
    tools::HoldKey('Q', 120, 80);
    tools::HoldKey('W', 150, 60);
    tools::ClickClientPoint(manager, kRecord);
    Sleep(300);
  };
  // A new macro, recorded, then Cancel.
  HWND manager = openManager();
  ASSERT_TRUE(manager) << "no macro manager";
  recordNewMacro(manager, "Junk", false);
  tools::ClickClientPoint(manager, kCancel);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(manager); }, 5000));
  Sleep(300);
  EXPECT_EQ(ReadWholeFile(MacroLibraryPath(install.Directory())), before) << "Cancel changed the library's file";

  manager = openManager();
  ASSERT_TRUE(manager) << "no macro manager";
  recordNewMacro(manager, "Burst", true);
  Screenshot(manager, "macro-manager-recorded");
  tools::ClickClientPoint(manager, kOk);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(manager); }, 5000));
  option::MacroLibrary saved;
  ASSERT_TRUE(WaitFor([&] {
    saved.Free();
    option::LoadMacroLibrary(saved, install.Directory());
    return saved.FindMacro(0, 1) != nullptr;
  }, 5000)) << "OK did not save the library";
  const option::MacroRecord burst = *saved.FindMacro(0, 1);
  EXPECT_STREQ(burst.name, "Burst");
  ASSERT_EQ(burst.eventCount, 4);

  // "Assign Macro", "Raid", then "Dash" and "Burst" after "Edit Macro...".
  ASSERT_TRUE(WalkKeyMenu(page, kKeyM1, {2, 1, 2}));
  ASSERT_TRUE(ApplyAndWait(window));
  // The key played: the four inputs in order, each gap the delay before it within 3 ms. The
  // test programs share two cores under `make test`, so a play with a gap past that is played
  // once more before it counts: one preemption of the service is not its player's error.
  const DWORD keys[] = {'Q', 'Q', 'W', 'W'};
  std::vector<tools::RecordedInput> played;
  double worstMs = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    tools::InputRecorder recorder;
    EmulatorSays("tap 41");
    WaitFor([&] { return recorder.Count() >= 4; }, 5000);
    Sleep(300);
    played.clear();
    for (const tools::RecordedInput& event : recorder.Events())
      if (!event.mouse) played.push_back(event);
    ASSERT_EQ(played.size(), 4u);
    worstMs = 0;
    for (std::size_t i = 1; i < 4; ++i)
      worstMs = std::max(
          worstMs, std::abs(static_cast<double>(played[i].timeUs - played[i - 1].timeUs) / 1000.0 -
                            burst.events[i - 1].delayMs));
    if (worstMs <= 3.0) break;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(played[i].virtualKey, keys[i]) << i;
    EXPECT_EQ(played[i].up, i % 2 == 1) << i;
    if (i == 0) continue;
    const double gapMs = static_cast<double>(played[i].timeUs - played[i - 1].timeUs) / 1000.0;
    EXPECT_NEAR(gapMs, burst.events[i - 1].delayMs, 3.0) << "after event " << i - 1;
  }
  // The delays are the recorded pauses, to the scheduler's tick.
  EXPECT_NEAR(burst.events[0].delayMs, 120, 25);
  EXPECT_NEAR(burst.events[1].delayMs, 80, 25);
  EXPECT_NEAR(burst.events[2].delayMs, 150, 25);
  EXPECT_EQ(burst.events[3].delayMs, 0);
}

// The service started after the window, killed during an apply, and started again under the
// open window: the window follows the service each time. An apply reaches the service that
// came later; when the service dies after taking an apply the window does not wait for ever;
// the restarted service takes the block the window still held, and the next apply completes
// with the keyboard holding the change.
TEST_F(OptionE2e, TheWindowReachesAServiceThatCameLaterOrCameBack) {
  // The service's read-backs, which read every key table when the access codes differ, at
  // fifty times the speed.
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50");
  PrepareFiles();
  HWND window = StartOption();
  ASSERT_TRUE(window);
  ASSERT_TRUE(StartEmulator());
  ASSERT_TRUE(StartServiceOnKeyboard()) << EmulatorSays("log");
  HWND helpBar = ControlAt(window, kHelpBar);
  // The service's read-back, when it ends, moves the window from the files' slot 2 to the
  // keyboard's own.
  const std::string keyboard = EmulatorSays("state");
  const std::size_t at = keyboard.find("CurrentProfile=");
  ASSERT_NE(at, std::string::npos) << keyboard;
  const int slot = keyboard[at + 15] - '0';
  ASSERT_NE(slot, 1);
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(ControlAt(window, LayerButton(slot, 0))) != 0; }, 60000))
      << "the window did not follow the service's reload";
  Sleep(500);
  auto keyboardHasLayer = [&](int layer) {
    const std::string state = EmulatorSays("state");
    const std::size_t at = state.find("CurrentLayer=");
    return at != std::string::npos && state.substr(at + 13 + 2 * slot, 1) == std::to_string(layer);
  };

  tools::ClickClientPoint(window, LayerButton(slot, 2));
  ASSERT_TRUE(ApplyAndWait(window));
  EXPECT_EQ(TextOf(helpBar), "Applied");
  EXPECT_TRUE(WaitFor([&] { return keyboardHasLayer(2); }, 5000)) << EmulatorSays("state");

  // A keyboard that answers slowly keeps the service at work; it dies meanwhile.
  EmulatorSays("busy 1000");
  tools::ClickClientPoint(window, LayerButton(slot, 1));
  HWND apply = ControlAt(window, kApply);
  tools::ClickClientPoint(window, kApply);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(apply); }, 2000));
  Sleep(1000);
  ASSERT_TRUE(TerminateProcess(service.Get(), 1));
  WaitForSingleObject(service.Get(), 5000);
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }, 5000)) << "the window stayed busy";
  EXPECT_EQ(TextOf(helpBar), "Not confirmed: the keyboard service ended. Settings saved.");
  Screenshot(window, "main-unconfirmed");
  EXPECT_EQ(Saved(install.Directory())->profiles[slot].currentLayer, 1);
  EmulatorSays("busy 0");

  const std::size_t mark = LogLength();
  ASSERT_TRUE(StartService()) << "the service did not come back beside the open window";
  ASSERT_TRUE(WaitFor([&] {
    const auto sends = LogNames("send", mark);
    return std::find(sends.begin(), sends.end(), "access code") != sends.end();
  })) << "no read-back after the restart";
  Sleep(1000);
  tools::ClickClientPoint(window, LayerButton(slot, 3));
  ASSERT_TRUE(ApplyAndWait(window)) << "the apply after the restart did not complete";
  EXPECT_EQ(TextOf(helpBar), "Applied");
  EXPECT_TRUE(WaitFor([&] { return keyboardHasLayer(3); }, 5000)) << EmulatorSays("state");
}

// Load acts on the slot chosen when it started, though a profile key on the keyboard moves
// the window to another slot while the file dialog is open. Loaded into slot 5, a layer the
// file keeps in the keyboard reaches the keyboard with its keys at the next apply.
TEST_F(OptionE2e, ALoadedProfileGoesToItsSlotAndItsKeyboardKeysReachTheKeyboard) {
  // The upload of the layer's 41 keys, at fifty times the speed.
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50");
  auto travel = std::make_unique<ProfileRecord>();
  SetDefaultProfile(*travel, 4);
  SetText(travel->profileName, "Travel", 6);
  travel->layers[1].hddKeyboard = 1;
  travel->layers[1].sMacroKeyInfo[40].functionCode = kFunctionCalculator;
  const std::string chosen = install.Directory() + "Travel.kkp";
  ASSERT_TRUE(ReplaceProfileFile(*travel, chosen));
  HWND window = StartAllOnKeyboard();
  ASSERT_TRUE(window);
  tools::ClickClientPoint(window, SlotButton(4));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(ControlAt(window, LayerButton(4, 0))) != 0; }, 3000));

  tools::ClickClientPoint(window, kLoad);
  ASSERT_TRUE(WaitFor([] { return FindWindowA(nullptr, "Open") != nullptr; }, 10000)) << "no open dialog";
  EmulatorSays("profile 2");
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(ControlAt(window, LayerButton(1, 0))) != 0; }, 10000))
      << "the keyboard's profile key did not reach the window";
  ASSERT_TRUE(ChooseInFileDialog("Open", chosen));
  EXPECT_TRUE(WaitFor([&] { return TextOf(ControlAt(window, NameLabel(4))) == "Travel"; }, 3000))
      << TextOf(ControlAt(window, NameLabel(4)));
  EXPECT_EQ(TextOf(ControlAt(window, NameLabel(1))), kNames[1]);

  ASSERT_TRUE(ApplyAndWait(window));
  EXPECT_EQ(TextOf(ControlAt(window, kHelpBar)), "Applied");
  EXPECT_NE(EmulatorSays("state").find("HDDKeyboard=0,1,0,0"), std::string::npos) << EmulatorSays("state");
  EXPECT_NE(EmulatorSays("key 5 2 41").find("function 3,"), std::string::npos) << EmulatorSays("key 5 2 41");
}

// A library that exists but cannot be read (another program holds it open) is never written:
// the user is told once at the start, and the apply leaves the file as it was.
TEST_F(OptionE2e, AnUnreadableLibraryIsLeftAsItWasAndTheUserIsTold) {
  PrepareFiles();
  option::MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("Raid") && library.AddMacro(0, "Dash"));
  ASSERT_TRUE(option::SaveMacroLibrary(library, install.Directory()));
  const std::string path = MacroLibraryPath(install.Directory());
  const auto before = ReadWholeFile(path);
  ASSERT_TRUE(before);
  UniqueHandle held(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  HWND window = StartOption();
  ASSERT_TRUE(window);
  EXPECT_TRUE(DismissLibraryNotice()) << "the user was not told";
  tools::ClickClientPoint(window, kApply);
  EXPECT_TRUE(WaitFor([&] { return TextOf(ControlAt(window, kHelpBar)) == "Saved. The keyboard service is not running."; },
                      5000))
      << TextOf(ControlAt(window, kHelpBar));
  held.Reset();
  EXPECT_EQ(ReadWholeFile(path), before);
}

}  // namespace
}  // namespace zuno
