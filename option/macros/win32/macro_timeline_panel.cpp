/*
 * Shows one library macro as bars in the timeline grid and writes edited bars back into the macro.
 * LoadMacro finds the macro, and ShowMacro keeps the bars made from it in loaded_. Comparing the
 * grid with loaded_ tells whether the user has edited it, and those edits are committed as a
 * history step of their own before a timing change or an undo or redo. Adding a bar starts a key
 * capture that disables the panel and the manager until OnHookKey gets a usable key. Test play
 * lines and timing refusals share one strip, drawn only while the grid still holds the bars they
 * were made from.
 */
#include "option/macros/win32/macro_timeline_panel.h"

#include <algorithm>

#include <deque>

#include "core/key_names.h"
#include "option/keys/win32/key_capture_hook.h"
#include "option/macros/macro_timeline.h"
#include "option/win32/option_dialogs.h"
#include "option/win32/option_resources.h"
#include "skin/control_messages.h"
#include "skin/skin_colours.h"
#include "skin/win32/fonts.h"
#include "skin/win32/skin_menu.h"

namespace zuno::option::win32 {
namespace {

// The grid draws its own frame on its face, so it is cut to that face's outline rather than
// given a window border.
constexpr RECT kGridRect = {2, 23, 481, 350};
// Where the last test play's line goes: the strip between its caption and the zoom.
constexpr RECT kPlayedRect = {132, 2, 394, 21};

// A null macro gives an empty bar list. Otherwise the raw count passes through UsableEventCount
// before it sizes the span of events.
std::vector<skin::TimelineBar> BarsOf(const MacroRecord* macro) {
  if (macro == nullptr) return {};
  return EventsToBars(
      {macro->events, static_cast<std::size_t>(UsableEventCount(macro->eventCount))});
}

}  // namespace

// The context and scroll skin are kept as references, so both must outlive the panel.
MacroAdvancedEditorPanel::MacroAdvancedEditorPanel(const MacroEditorContext& context,
                                                   const skin::win32::ScrollSkin& scrollSkin)
    : SkinnedDialog(kBmpPanelMask, kBmpTimelinePanelFace, Kind::kPage),
      context_(context),
      scrollSkin_(scrollSkin) {}

// Returns false at the first control that fails, and the later controls are then not created. The
// add and delete buttons at y 330 lie inside the grid's rectangle, which runs from 23 to 350.
bool MacroAdvancedEditorPanel::CreateControls() {
  // The grid first: the bar buttons sit in its lower left corner, above it.
  if (!grid_.Create(
          kGridRect, hwnd_, kTimelineGridId, scrollSkin_,
          [this](int key) { return KeyCodeName(static_cast<std::uint8_t>(key), layout_); }) ||
      !skin::win32::CreateBitmapButton(hwnd_, add_, "BUTTON_ADD,5,330,30,20,", kBarAddFaces,
                                       false) ||
      !skin::win32::CreateBitmapButton(hwnd_, delete_, "BUTTON_DELETE,35,330,30,20,",
                                       kBarDeleteFaces, false) ||
      !skin::win32::CreateBitmapButton(hwnd_, zoomIn_, "BUTTON_ZOOM_OUT,435,1,22,20,",
                                       kZoomPlusFaces, false) ||
      !skin::win32::CreateBitmapButton(hwnd_, zoomOut_, "BUTTON_ZOOM_IN,457,1,22,20,",
                                       kZoomMinusFaces, false))
    return false;
  // Clipping siblings stops the grid's painting from covering the add and delete buttons that
  // overlap it.
  SetWindowLongA(grid_.hwnd(), GWL_STYLE,
                 GetWindowLongA(grid_.hwnd(), GWL_STYLE) | WS_CLIPSIBLINGS);
  // Raising the two buttons to the top of the z order keeps them above the grid.
  for (HWND button : {add_.hwnd(), delete_.hwnd()})
    SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  OnClicked(add_.hwnd(), [this] { AddClicked(); });
  // This changes only the grid. The macro changes later, when the bars are committed.
  OnClicked(delete_.hwnd(), [this] { grid_.DeleteSelectedBar(); });
  // The left button magnifies (less time in view), the right one shows more time.
  OnClicked(zoomIn_.hwnd(), [this] { grid_.ZoomIn(); });
  OnClicked(zoomOut_.hwnd(), [this] { grid_.ZoomOut(); });
  return true;
}

// The key capture is stopped while the window it was started on still exists.
void MacroAdvancedEditorPanel::OnDestroy() {
  capture_.Stop();
  SkinnedDialog::OnDestroy();
}

// FindMacro may give null. The grid is then emptied, and every later edit path checks macro_
// first.
void MacroAdvancedEditorPanel::LoadMacro(int set, int macro) {
  macro_ = context_.library->FindMacro(set, macro);
  ShowMacro();
}

void MacroAdvancedEditorPanel::ShowMacro() {
  loaded_ = BarsOf(macro_);
  grid_.SetBars(loaded_);
}

// The vector starts at the grid's maximum size for GetBars to fill, then shrinks to the count it
// returns. For example, three bars leave a vector of three.
std::vector<skin::TimelineBar> MacroAdvancedEditorPanel::GridBars() const {
  std::vector<skin::TimelineBar> bars(skin::kTimelineMaxBars);
  bars.resize(static_cast<std::size_t>(grid_.GetBars(bars)));
  return bars;
}

std::vector<KeyEvent> MacroAdvancedEditorPanel::PlayedEvents() const {
  if (macro_ == nullptr) return {};
  const std::span<const KeyEvent> events{
      macro_->events, static_cast<std::size_t>(UsableEventCount(macro_->eventCount))};
  // When CommittedEvents gives nothing, the macro's own events are played unchanged.
  const std::optional<std::vector<KeyEvent>> committed = CommittedEvents(events, GridBars());
  return committed ? *committed : std::vector<KeyEvent>(events.begin(), events.end());
}

void MacroAdvancedEditorPanel::ShowTestPlay(const TestPlayReport& report) {
  // The played events with the delays achieved: their bars are where the keys really went.
  std::vector<KeyEvent> played = PlayedEvents();
  std::vector<skin::TimelineBar> ghosts;
  // Ghost bars appear only when every event has a delay entry, nothing is missing and the play ran
  // to its end. Otherwise the ghosts are cleared.
  if (report.delays.size() == played.size() && report.missing == 0 && !report.stopped) {
    // The last event's delay is never replaced. An achieved 12.4 ms rounds to 12 and 12.6 ms to
    // 13, and the result is clamped to the 0 to 65535 range of the 16-bit field.
    for (std::size_t i = 0; i + 1 < played.size(); ++i)
      if (report.delays[i].achievedMs)
        played[i].delayMs = static_cast<std::uint16_t>(
            std::min(65535.0, std::max(0.0, *report.delays[i].achievedMs + 0.5)));
    ghosts = EventsToBars(played);
  }
  grid_.SetGhosts(ghosts);
  played_ = report.ShortSummary();
  refused_ = false;
  // This snapshot lets OnPaintFace hide the line as soon as the grid changes.
  playedBars_ = GridBars();
  RECT strip = kPlayedRect;
  // Only the strip is repainted, without erasing its background.
  InvalidateRect(hwnd_, &strip, FALSE);
}

void MacroAdvancedEditorPanel::OnPaintFace(HDC dc) {
  // Nothing is drawn when there is no line or when the bars have changed since it was made.
  if (played_.empty() || GridBars() != playedBars_) return;
  const winui::Font font = skin::win32::MakeFont("Arial", 11, 0, FW_NORMAL);
  winui::Selection selection(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, refused_ ? 0x40B0FF : skin::kHighlightColour);
  RECT area = kPlayedRect;
  DrawTextA(dc, played_.c_str(), static_cast<int>(played_.size()), &area,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void MacroAdvancedEditorPanel::OnContextMenu(HWND, POINT screen) {
  // No menu opens while a new bar waits for its key.
  if (capturing()) return;
  static constexpr int kWidths[] = {250, 110};
  const winui::Font font = skin::win32::MakeFont("Arial", 15, 0, FW_NORMAL);
  std::deque<skin::win32::SkinMenu> menus;
  skin::win32::SkinMenu& menu = skin::win32::BuildSkinMenu(
      menus, TimelineTimingMenu(!grid_.model().chosen().empty()), font.Get(), kWidths);
  if (screen.x == -1 && screen.y == -1) GetCursorPos(&screen);  // from the keyboard
  menu.TrackPopup(hwnd_, screen.x, screen.y);
}

LRESULT MacroAdvancedEditorPanel::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != UM_TIMELINE_MOVE_CHOSEN)
    return SkinnedDialog::OnPrivateMessage(message, wParam, lParam);
  // The cast goes through LPARAM, which is signed, so a negative move amount packed in wParam
  // comes back negative.
  ApplyTiming(BarTiming::kMove, static_cast<int>(static_cast<LPARAM>(wParam)));
  return 0;
}

void MacroAdvancedEditorPanel::OnCommand(int id, int code, HWND control) {
  // Menu commands come with no control and a notification code of 0. Every other command goes to
  // the base dialog.
  if (control != nullptr || code != 0) {
    SkinnedDialog::OnCommand(id, code, control);
    return;
  }
  RunTimingCommand(static_cast<unsigned>(id));
}

void MacroAdvancedEditorPanel::RunTimingCommand(unsigned command) {
  // Chooses every bar by index. With four bars this is {0, 1, 2, 3}.
  if (command == kTimingChooseAll) {
    std::vector<int> all(static_cast<std::size_t>(grid_.model().count()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    grid_.Choose(std::move(all));
    return;
  }
  const std::optional<TimingCommand> timing = FindTimingCommand(command);
  if (!timing) return;
  if (macro_ == nullptr) {
    AskForMacroSet(context_);
    return;
  }
  int value = timing->value;
  // The dialog checks each value it is offered against copies of the bars and the choice taken
  // before it opened. The refusal text that ChangeBarTiming returns is what the dialog shows.
  if (timing->question) {
    const std::vector<skin::TimelineBar> bars = GridBars();
    const std::vector<int> chosen = grid_.model().chosen();
    TimingValueDialog ask(timing->question, timing->initial, [&](int v) {
      return ChangeBarTiming(bars, chosen, timing->bars, v).refusal;
    });
    // Cancelling leaves the grid and the macro untouched.
    if (ask.RunModal(context_.manager) != IDOK) return;
    value = ask.value();
  }
  ApplyTiming(timing->bars, value);
}

bool MacroAdvancedEditorPanel::ApplyTiming(BarTiming kind, int value) {
  if (macro_ == nullptr) return false;
  // What the grid changed before is a step of its own.
  if (GridBars() != loaded_) CommitBars();
  const TimingResult result = ChangeBarTiming(GridBars(), grid_.model().chosen(), kind, value);
  // A refusal leaves the grid as it was and puts the reason in the strip. The snapshot keeps the
  // reason visible until the bars change.
  if (!result.ok()) {
    played_ = result.refusal;
    refused_ = true;
    playedBars_ = GridBars();
    RECT strip = kPlayedRect;
    InvalidateRect(hwnd_, &strip, FALSE);
    return false;
  }
  // The choice is saved before SetBars and given back after it, so the same indexes stay chosen.
  const std::vector<int> chosen = grid_.model().chosen();
  grid_.SetBars(result.bars);
  grid_.Choose(chosen);
  // Committing makes this change one history step.
  CommitBars();
  return true;
}

void MacroAdvancedEditorPanel::CommitBars() {
  if (macro_ == nullptr) return;
  std::vector<skin::TimelineBar> bars = GridBars();
  const std::optional<std::vector<KeyEvent>> events = CommittedEvents(
      {macro_->events, static_cast<std::size_t>(UsableEventCount(macro_->eventCount))}, bars);
  // Bars as they were loaded leave the macro as it is, to the last byte.
  if (!events) {
    loaded_ = std::move(bars);
    return;
  }
  // The macro's state before the write is kept so that the history can record the change.
  const MacroState before = MacroState::Of(*macro_);
  MacroState after;
  std::copy(events->begin(), events->end(), after.events.begin());
  after.count = static_cast<std::int32_t>(events->size());
  after.ApplyTo(*macro_);
  // The change is recorded only when the context has histories.
  if (context_.histories) context_.histories->For(macro_).Changed(before, *macro_);
  // After this the grid matches loaded_ again, so the next commit check sees no pending edits.
  loaded_ = std::move(bars);
}

void MacroAdvancedEditorPanel::StepHistory(bool undo) {
  if (macro_ == nullptr || capturing() || context_.histories == nullptr) return;
  // Changes still only in the grid become a step of their own first, so undo takes them back.
  if (GridBars() != loaded_) CommitBars();
  MacroHistory& history = context_.histories->For(macro_);
  // When there is nothing to undo or redo, the grid is left as it is.
  if (!(undo ? history.Undo(*macro_) : history.Redo(*macro_))) return;
  // Rebuilds the bars from the macro, so loaded_ and the grid match it again.
  ShowMacro();
}

void MacroAdvancedEditorPanel::AddClicked() {
  if (macro_ == nullptr) {
    AskForMacroSet(context_);
    return;
  }
  // AddBar gives the new bar's index, or a negative value when no bar was added.
  pendingBar_ = grid_.AddBar();
  if (pendingBar_ < 0) return;
  // Without the hook no key would come: the bar stays without one, for the user to delete.
  if (!capture_.Start(hwnd_)) {
    pendingBar_ = -1;
    return;
  }
  // The panel and the manager stay disabled while the key arrives through the hook rather than
  // through window input.
  if (context_.enableManager) context_.enableManager(false);
  EnableWindow(hwnd_, FALSE);
}

// Releases are not told apart from presses: whichever comes first sets the key.
void MacroAdvancedEditorPanel::OnHookKey(UINT virtualKey, bool) {
  if (!capturing()) return;
  const std::uint8_t code = VirtualKeyToKeyCode(virtualKey, layout_);
  if (code == 0) return;  // keep waiting for a key that has a key code
  grid_.SetBarKey(pendingBar_, code);
  // Clearing pendingBar_ ends capturing() before the capture stops and the windows are enabled
  // again.
  pendingBar_ = -1;
  capture_.Stop();
  if (context_.enableManager) context_.enableManager(true);
  EnableWindow(hwnd_, TRUE);
}

}  // namespace zuno::option::win32
