/*
 * Takes log lines from any thread into a locked inbox, and once a frame moves them into the list
 * that the log page shows, with the badge counts kept beside it. Rows have no link to the window
 * of their own: a tap goes through `current`, which is set while a view is enabled. Text from the
 * input line or from the run action ends in `Submit`, which hands it to
 * `DebugConsole::ExecuteCommand`. The log list is bound to `entries_` itself, so changes to the
 * entries are followed by a redraw when the log page is visible.
 */
#include "devtools/DebugConsoleView.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleRemote.h"
#include "engine/bundle/Bundle.h"
#include "engine/core/Reset.h"
#include "engine/io/Device.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"

namespace QxCommon {
namespace {

using engine::LogLevel;

// Indexed by the numeric value of `LogLevel`, as is `kTypeNames`: a new or reordered level needs
// both tables changed, or the lookup picks a wrong entry or reads past the end.
constexpr engine::Color kLevelColors[] = {
    {0.96f, 0.91f, 0.80f},  // a plain line, cream
    {0.91f, 0.72f, 0.29f},  // a warning, gold
    {0.93f, 0.36f, 0.31f},  // an error
    {0.93f, 0.36f, 0.31f},  // an exception
};
constexpr std::string_view kTypeNames[] = {"Log", "Warning", "Error", "Exception"};

// Lines arrive on any thread; the view takes them on the main thread.
struct Inbox {
  // Guards `lines`; hold it for every read or write of them.
  std::mutex mutex;
  List<ConsoleLogEntry> lines;
};
engine::Resettable<Inbox> inbox;
// The enabled view, or null while there is none, so rows test it before use.
Ref<DebugConsoleView> current;

// Uses `localtime_r`, which fills the caller's own buffer, because log lines are stamped on
// whichever thread wrote them. Parts are padded to two digits: five past nine gives "09:05:00".
std::string LocalClock() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec);
}

// Without a line break `find` gives `npos` and the whole text is kept; "sysinfo\nDevice: ..."
// gives "sysinfo".
std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

struct CommandEntry {
  std::string name, info;
};

}  // namespace

// ---- rows

void ConsoleLogRow::SetData(const std::any& data, Ref<game::ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto& entry = *DataAs<ConsoleLogEntry>(data);
  // The row remembers the serial and not the entry, since entries move or vanish when the list is
  // trimmed or cleared.
  serial_ = entry.serial;
  label->SetText(fmt::format("{} {}", entry.time, FirstLine(entry.message)));
  label->SetColor(kLevelColors[static_cast<int>(entry.level)]);
}

void ConsoleLogRow::OnSelect() {
  if (current) current->ShowEntry(serial_);
}

void ConsoleCommandRow::SetData(const std::any& data, Ref<game::ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto& command = *DataAs<CommandEntry>(data);
  name_ = command.name;
  nameText->SetText(command.name);
  infoText->SetText(command.info);
}

void ConsoleCommandRow::OnSelect() {
  // The trailing space lets arguments be typed straight after the name.
  if (current) current->FillInput(name_ + " ");
}

// ---- the view

Ref<DebugConsoleView> DebugConsoleView::Create(DebugConsole& console, Ref<engine::Node> parent) {
  const auto prototype =
      engine::Resources::Load<engine::Template>(fmt::format("{}/{}", DebugConsole::ResFolder, kTemplate));
  if (!prototype) throw engine::StateError(fmt::format("The console's template {} is missing", kTemplate));
  const Ref<DebugConsoleView> view = prototype->Instantiate(parent)->Get<DebugConsoleView>();
  console.RegisterCommands(BuiltInCommands());
  return view;
}

void DebugConsoleView::OnLogMessageReceived(LogLevel level, std::string_view message) {
  {
    // The lock ends before the remote part below, so sending holds up neither other logging
    // threads nor the main thread's pickup.
    const std::lock_guard lock(inbox->mutex);
    inbox->lines.push_back({.level = level, .time = LocalClock(), .message = std::string(message)});
    // Nobody takes them while the view is gone; keep only what it would show.
    if (inbox->lines.size() > static_cast<std::size_t>(kMaxEntries)) inbox->lines.erase(inbox->lines.begin());
  }
  if (DebugConsoleRemote::Enabled()) {
    DebugConsoleRemote::SendLog(DebugConsoleRemote::FormatLogEntry(kTypeNames[static_cast<int>(level)], message, ""));
  }
}

void DebugConsoleView::LogSystemInfo() {
  const engine::DeviceInfo& device = engine::Device::Info();
  const engine::GraphicsInfo& graphics = engine::Device::Graphics();
  engine::Log::Info(
      "sysinfo\nDevice: {} ({})\nSystem: {}\nProcessor: {} x {}\nMemory: {} MB\nGraphics: {} {} ({}), {} MB\n"
      "Screen: {} x {}",
      device.name, device.model, device.operatingSystem, device.processorType, device.processorCount,
      device.systemMemoryMegabytes, graphics.vendor, graphics.name, graphics.version, graphics.memoryMegabytes,
      engine::Screen::Width(), engine::Screen::Height());
}

List<ConsoleCommand> DebugConsoleView::BuiltInCommands() {
  return {Command("sysinfo", {"Logs the device and the system"}, &DebugConsoleView::LogSystemInfo)};
}

void DebugConsoleView::OnEnable() {
  current = this;
  if (input) input->onSubmit.Add(this, &DebugConsoleView::OnSubmit);
  RefreshBadge();
}

void DebugConsoleView::OnDisable() {
  if (input) input->onSubmit.RemoveAll(this);
  // Clears the pointer only if it is still this view's: another view enabled in the meantime stays
  // reachable.
  if (current.Get() == this) current = {};
}

void DebugConsoleView::OnUpdate() {
  // The menu of preset commands spreads over the top right where the badge sits: the badge steps aside meanwhile.
  const bool menuShown = DebugConsole::IsInstalled() && DebugConsole::GetInstance().IsMainMenuShown();
  // Equal values mean the badge is in the wrong state, shown along with the menu or hidden without
  // it, so `SetActive` runs only on a change.
  if (const Ref<engine::Node> badge = badgeText->node->Parent(); badge && badge->ActiveSelf() == menuShown) {
    badge->SetActive(!menuShown);
  }
  // A panel just opened is laid out after its first drawing, which found the list without height and showed no row:
  // the list is drawn again until its height stands, at its newest line when the panel was opened to follow it.
  if (logPage->ActiveInHierarchy()) {
    const float height = logList->GetClipRect().height;
    // Example: the panel opens with height 0 and is drawn so; layout then gives 300, which
    // differs, so the list is redrawn at its end; the next frame finds 300 again and following
    // stops.
    if (height != shownHeight_) {
      OnShowLog();
    } else if (followLog_ && height > 0) {
      followLog_ = false;
    }
  }
  List<ConsoleLogEntry> arrived;
  {
    const std::lock_guard lock(inbox->mutex);
    if (inbox->lines.empty()) return;
    // Swapping empties the inbox in one short step, so the lock is not held while the lines are
    // counted and the list is drawn.
    arrived.swap(inbox->lines);
  }
  for (ConsoleLogEntry& entry : arrived) {
    // Serials go on rising even after `OnClear`, so a row's old serial can't come to mean a newer
    // line.
    entry.serial = nextSerial_++;
    ++total_;
    if (entry.level == LogLevel::Warning) ++warnings_;
    // Counts exceptions too, as they rank above errors.
    if (entry.level >= LogLevel::Error) ++errors_;
    entries_->push_back(std::move(entry));
  }
  // With 520 entries the oldest 20 go. The counts are not lowered, so the badge may say 520 while
  // the list holds 500.
  if (entries_->size() > static_cast<std::size_t>(kMaxEntries)) {
    entries_->erase(entries_->begin(), entries_->end() - kMaxEntries);
  }
  RefreshBadge();
  if (logPage->ActiveInHierarchy()) OnShowLog();
}

void DebugConsoleView::RefreshBadge() {
  badgeText->SetText(fmt::format("Log {}  ·  Warnings {}  ·  Errors {}", total_, warnings_, errors_));
}

bool DebugConsoleView::IsOpen() const { return panel->ActiveInHierarchy(); }

// The pages keep their own active state while the panel is hidden, so it reopens on the page last
// shown. `followLog_` has to be set before `OnShowLog`, which reads it to jump to the newest line.
void DebugConsoleView::OnToggle() {
  panel->SetActive(!panel->ActiveSelf());
  if (!IsOpen()) return;
  followLog_ = true;
  logPage->ActiveSelf() ? OnShowLog() : OnShowCommands();
}

void DebugConsoleView::OnShowLog() {
  commandPage->SetActive(false);
  logPage->SetActive(true);
  // Read before `UpdateList`, since added lines can change the scroll position and a reader at the
  // end would no longer count as being there.
  const bool atEnd = followLog_ || logList->ScrollPercent() >= 0.999f || !logList->Inited();
  logList->UpdateList(entries_);
  // Follows the newest line unless the reader scrolled up.
  if (atEnd) logList->SetScrollPercent(1);
  // Noted on every draw; `OnUpdate` compares it with the current height to tell whether another
  // draw is needed.
  shownHeight_ = logList->GetClipRect().height;
}

void DebugConsoleView::OnShowCommands() {
  logPage->SetActive(false);
  commandPage->SetActive(true);
  RefreshCommands();
}

// Builds the rows anew from the console's commands at each showing, so later registrations appear
// then. Without an installed console the table is empty.
void DebugConsoleView::RefreshCommands() {
  List<CommandEntry> rows;
  if (DebugConsole::IsInstalled()) {
    for (const ConsoleCommand& command : DebugConsole::GetInstance().Commands()) {
      rows.push_back({command.name, command.attribute.Info});
    }
  }
  commandList->UpdateList(std::move(rows));
}

// Lines still waiting in the inbox are not dropped: they arrive with the next update and count
// from zero.
void DebugConsoleView::OnClear() {
  entries_->clear();
  total_ = warnings_ = errors_ = 0;
  detailText->SetText("");
  RefreshBadge();
  if (logPage->ActiveInHierarchy()) OnShowLog();
}

void DebugConsoleView::ShowEntry(int serial) {
  const auto entry = std::ranges::find(*entries_, serial, &ConsoleLogEntry::serial);
  // The entry may have been trimmed or cleared since its row was drawn; the detail text then stays
  // as it was.
  if (entry == entries_->end()) return;
  detailText->SetText(
      fmt::format("[{}] {}  {}", kTypeNames[static_cast<int>(entry->level)], entry->time, entry->message));
}

void DebugConsoleView::FillInput(std::string_view text) {
  input->SetText(text);
  input->Select();
  input->SetCaretPosition(static_cast<int>(text.size()));
}

void DebugConsoleView::OnRun() { Submit(input->Text()); }

void DebugConsoleView::OnSubmit(std::string line) { Submit(std::move(line)); }

void DebugConsoleView::Submit(std::string line) {
  // The line is cleared before it runs, so a command may fill it anew.
  input->SetTextWithoutNotify("");
  // An empty line or one of spaces alone is cleared from the field but not run.
  if (line.find_first_not_of(' ') == std::string::npos) return;
  DebugConsole::ExecuteCommand(line);
}

COMPONENT(ConsoleLogRow, game::BaseListViewItem, FIELDS(label), ACTIONS(OnSelect));
COMPONENT(ConsoleCommandRow, game::BaseListViewItem, FIELDS(nameText, infoText), ACTIONS(OnSelect));
COMPONENT(DebugConsoleView, engine::Component,
          FIELDS(panel, logPage, commandPage, badgeText, detailText, logList, commandList, input),
          ACTIONS(OnToggle, OnShowLog, OnShowCommands, OnClear, OnRun));

}  // namespace QxCommon
