// The framework's own promises, each tried on a real window: an exception in a handler stays
// inside the window procedure and is traced; an object that goes while its window is open
// takes the window with it and runs no handler on the way; WM_QUIT ends a modal dialog and
// reaches the loop outside; a key swallowed before the dialog manager never reaches it.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/trace.h"
#include "winui/dialog.h"
#include "winui/message_loop.h"
#include "winui/window.h"

namespace zuno::winui {
namespace {

constexpr UINT kThrow = WM_USER + 1;
constexpr UINT kAnswer = WM_USER + 2;

// Records what its handlers saw in a log that outlives it.
class Recorder : public Window {
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  bool Open() {
    return Create({"ZunoWinuiTestWindow"}, "winui test", WS_OVERLAPPEDWINDOW, 0, nullptr,
                  {0, 0, 200, 100});
  }

 protected:
  LRESULT OnUserMessage(UINT message, WPARAM, LPARAM) override {
    if (message == kThrow) throw std::runtime_error("a handler failed");
    if (message == kAnswer) return 42;
    return Default();
  }
  void OnDestroy() override {
    log_.push_back("destroy");
    Default();
  }

 private:
  std::vector<std::string>& log_;
};

class TraceLines {
 public:
  TraceLines() {
    SetTraceSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  ~TraceLines() { SetTraceSink({}); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

TEST(Window, AnExceptionInAHandlerStaysInsideAndIsTraced) {
  TraceLines trace;
  std::vector<std::string> log;
  Recorder window(log);
  ASSERT_TRUE(window.Open());

  EXPECT_EQ(SendMessageA(window.hwnd(), kThrow, 0, 0), 0);

  EXPECT_EQ(trace.lines(),
            std::vector<std::string>{"winui: exception in the handler of message 0x0401\n"});
  EXPECT_FALSE(window.InDispatch());
  EXPECT_EQ(SendMessageA(window.hwnd(), kAnswer, 0, 0), 42) << "the window stopped answering";
}

TEST(Window, AnObjectThatGoesTakesItsOpenWindowAndRunsNoHandlerOnTheWay) {
  std::vector<std::string> log;
  auto window = std::make_unique<Recorder>(log);
  ASSERT_TRUE(window->Open());
  const HWND hwnd = window->hwnd();
  ASSERT_TRUE(IsWindow(hwnd));

  window.reset();

  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(log.empty()) << "a handler ran on an object being destroyed";
  // Messages still queued for the window find nothing to call.
  PostMessageA(hwnd, kAnswer, 0, 0);
  PumpMessages();
}

TEST(Window, AWindowClosedNormallyRunsItsCloseHandlers) {
  std::vector<std::string> log;
  Recorder window(log);
  ASSERT_TRUE(window.Open());
  window.Destroy();
  EXPECT_EQ(log, std::vector<std::string>{"destroy"});
  EXPECT_EQ(window.hwnd(), nullptr);
}

// A modal dialog that asks the program to end while it runs.
class QuittingDialog : public Dialog {
 protected:
  bool OnInitDialog() override {
    PostQuitMessage(7);
    return true;
  }
};

TEST(Dialog, WmQuitEndsAModalDialogAndReachesTheLoopOutside) {
  QuittingDialog dialog;
  EXPECT_EQ(dialog.RunModal(nullptr), IDCANCEL);
  EXPECT_EQ(dialog.hwnd(), nullptr);

  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
      << "the request to end was swallowed by the dialog";
  EXPECT_EQ(message.wParam, 7u);
}

// A modeless dialog that may keep Escape from the dialog manager.
class EscapeDialog : public Dialog {
 public:
  explicit EscapeDialog(bool swallow) : swallow_(swallow) {}
  bool cancelled = false;

 protected:
  DialogTemplate MakeTemplate() const override {
    return DialogTemplate(WS_POPUP | WS_VISIBLE, 0, 100, 50, "escape");
  }
  bool OnKeyBeforeDialog(UINT key, HWND) override { return swallow_ && key == VK_ESCAPE; }
  void OnCancel() override { cancelled = true; }

 private:
  bool swallow_;
};

TEST(Dialog, AKeySwallowedBeforeTheDialogManagerNeverReachesIt) {
  for (const bool swallow : {false, true}) {
    SCOPED_TRACE(swallow ? "swallowed" : "offered to the dialog manager");
    EscapeDialog dialog(swallow);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    SetFocus(dialog.hwnd());
    PostMessageA(dialog.hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    PumpMessages();
    EXPECT_EQ(dialog.cancelled, !swallow);
  }
}

}  // namespace
}  // namespace zuno::winui
