#include "option/macros/win32/test_player.h"

#include <algorithm>
#include <optional>

#include "core/win32/keyboard_layout_win32.h"
#include "playback/macro_player.h"
#include "playback/win32/precise_clock.h"

namespace zuno::option::win32 {

namespace {

std::int64_t NowUs() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<std::int64_t>(now.QuadPart / frequency * 1'000'000 +
                                   now.QuadPart % frequency * 1'000'000 / frequency);
}

}  // namespace

struct TestPlayer::Play : playback::InputPort {
  explicit Play(std::span<const KeyEvent> played) : events(played.begin(), played.end()) {
    for (auto& seen : seenUs) seen = -1;
    for (auto& sent : sentUs) sent = -1;
  }

  // The player's input, marked with the event it belongs to.
  void SendKey(unsigned virtualKey, unsigned scanCode, unsigned flags) override {
    DWORD eventFlags = 0;
    if (flags & playback::kKeyExtended) eventFlags |= KEYEVENTF_EXTENDEDKEY;
    if (flags & playback::kKeyUp) eventFlags |= KEYEVENTF_KEYUP;
    const ULONG_PTR mark = Mark();
    Timed([&] {
      keybd_event(static_cast<BYTE>(virtualKey), static_cast<BYTE>(scanCode), eventFlags, mark);
    });
  }
  void SendMouseButton(unsigned flags, unsigned data) override {
    const ULONG_PTR mark = Mark();
    Timed([&] { mouse_event(flags, 0, 0, data, mark); });
  }
  // The system returns from a send once the hook has seen the input.
  template <typename Send>
  void Timed(const Send& send) {
    const std::int64_t before = NowUs();
    send();
    longestSendUs = std::max(longestSendUs.load(), NowUs() - before);
  }
  // The mark of the event being played; its first input's sending is stamped here.
  ULONG_PTR Mark() {
    const auto index = static_cast<std::size_t>(engine.Position());
    if (index < events.size()) Stamp(sentUs[index]);
    return static_cast<ULONG_PTR>(kTestPlayInputMark | index);
  }
  static void Stamp(std::atomic<std::int64_t>& at) {
    std::int64_t none = -1;
    at.compare_exchange_strong(none, NowUs());
  }

  // The hooks' side: the first input of each event is its moment.
  bool Seen(ULONG_PTR extra) {
    if ((extra & kTestPlayMarkMask) != kTestPlayInputMark) return false;
    const std::size_t index = extra & ~kTestPlayMarkMask;
    if (index < events.size()) Stamp(seenUs[index]);
    return true;
  }

  std::vector<KeyEvent> events;
  // Per event: when the hook saw its first input, and when the player sent it (µs).
  std::array<std::atomic<std::int64_t>, kMaxKeyEvents> seenUs;
  std::array<std::atomic<std::int64_t>, kMaxKeyEvents> sentUs;
  std::atomic<std::int64_t> longestSendUs{0};  // the player's sends only: one thread writes
  std::atomic<bool> stopped{false};
  zuno::win32::Win32KeyboardLayout layout;
  playback::win32::PrecisePlaybackClock clock;
  playback::MacroEngine engine{*this, layout, clock, [] { return true; }};
};

namespace {

// The play the hooks stamp for: one at a time in the program.
std::atomic<TestPlayer::Play*> g_play{nullptr};

// The keyboard's and the mouse's hook: both structures carry the extra information.
template <typename Info>
LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    TestPlayer::Play* play = g_play.load();
    if (play && play->Seen(reinterpret_cast<const Info*>(lParam)->dwExtraInfo)) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TestPlayer::TestPlayer() = default;

TestPlayer::~TestPlayer() {
  Stop();
  if (thread_.joinable()) thread_.join();
  g_play = nullptr;
}

bool TestPlayer::Start(HWND window, UINT doneMessage, std::span<const KeyEvent> events) {
  if (running_ || events.empty() || g_play.load()) return false;
  if (thread_.joinable()) thread_.join();
  if (events.size() > static_cast<std::size_t>(kMaxKeyEvents)) events = events.first(kMaxKeyEvents);
  play_ = std::make_unique<Play>(events);
  Play* play = play_.get();
  g_play = play;
  running_ = true;
  // The hook thread: the hooks are called on it, so it does nothing but wait for messages
  // while the player runs on a thread of its own.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> hooked{false};
  thread_ = std::thread([this, play, window, doneMessage, ready, &hooked] {
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // this thread's queue, for WM_QUIT
    // A stamp is only as exact as this thread is quick to take its turn.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HHOOK keys = SetWindowsHookExA(WH_KEYBOARD_LL, &Hook<KBDLLHOOKSTRUCT>, instance, 0);
    HHOOK mouse = SetWindowsHookExA(WH_MOUSE_LL, &Hook<MSLLHOOKSTRUCT>, instance, 0);
    hooked = keys && mouse;
    SetEvent(ready);
    if (keys && mouse) {
      const DWORD hookThread = GetCurrentThreadId();
      std::thread player([play, hookThread] {
        playback::MacroBuffer buffer{};
        for (const KeyEvent& event : play->events) buffer.events[buffer.eventCount++] = event;
        play->engine.Start(buffer);
        {
          playback::win32::PlaybackTiming timing;
          play->engine.Play();
        }
        PostThreadMessageA(hookThread, WM_QUIT, 0, 0);
      });
      while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
      player.join();
    }
    if (keys) UnhookWindowsHookEx(keys);
    if (mouse) UnhookWindowsHookEx(mouse);
    g_play = nullptr;
    running_ = false;
    PostMessageA(window, doneMessage, 0, 0);
  });
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  if (!hooked) {
    thread_.join();
    play_.reset();
    return false;
  }
  return true;
}

void TestPlayer::Stop() {
  if (!running_ || !play_) return;
  play_->stopped = true;
  play_->engine.Stop();
  // Waits still running return at once: the player lets go of its keys without pausing.
  play_->clock.Cancel();
}

TestPlayReport TestPlayer::Finish(Delivery* delivery) {
  if (thread_.joinable()) thread_.join();
  if (!play_) return {};
  const auto measure = [this](const auto& stamps) {
    std::vector<std::optional<std::int64_t>> times;
    for (std::size_t i = 0; i < play_->events.size(); ++i) {
      const std::int64_t at = stamps[i].load();
      times.push_back(at >= 0 ? std::optional<std::int64_t>(at) : std::nullopt);
    }
    return MeasureTestPlay(play_->events, times, play_->stopped);
  };
  TestPlayReport report = measure(play_->seenUs);
  if (delivery) {
    delivery->sent = measure(play_->sentUs);
    delivery->longestSendMs = static_cast<double>(play_->longestSendUs.load()) / 1000.0;
  }
  play_.reset();
  return report;
}

}  // namespace zuno::option::win32
