#pragma once

#include <string>
#include <string_view>

#include "common/Prelude.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "ui/lists/ListView.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace QxCommon {

using engine::List;
using engine::New;
using engine::Ptr;
using engine::Ref;

struct ConsoleCommand;
class DebugConsole;

/// One line of the log as the view keeps it.
struct ConsoleLogEntry {
  /// Counts the lines taken in since the view was made.
  int serial = 0;
  engine::LogLevel level = engine::LogLevel::Info;
  std::string time;
  std::string message;
};

/// A row of the log list: the time and the first line of the message, coloured by its level.
class ConsoleLogRow : public game::BaseListViewItem {
  REFLECTED;

  Ref<engine::Text> label;

  void SetData(const std::any& data, Ref<game::ListView> listView) override;
  /// Shows the whole entry below the list.
  void OnSelect();

 private:
  int serial_ = -1;
};

/// A row of the command table: the name and its description. A tap puts the name into the input line.
class ConsoleCommandRow : public game::BaseListViewItem {
  REFLECTED;

  Ref<engine::Text> nameText, infoText;

  void SetData(const std::any& data, Ref<game::ListView> listView) override;
  void OnSelect();

 private:
  std::string name_;
};

/// The console's own window: a badge with the counts of lines, warnings and errors that opens a panel with the log
/// list, the command table and the input line. It is made from the built-in template "DebugConsole/DebugConsoleView",
/// so it shows before any bundle is open, and its labels are fixed English texts for the same reason.
class DebugConsoleView : public engine::Component {
  REFLECTED;

  static constexpr std::string_view kTemplate = "DebugConsoleView";
  /// The oldest lines go beyond this many.
  static constexpr int kMaxEntries = 500;

  /// Instantiates the template under the console's node and registers the built-in commands.
  static Ref<DebugConsoleView> Create(DebugConsole& console, Ref<engine::Node> parent);
  /// Any thread. Keeps the line for the view and passes it on to the remote console while that is enabled.
  static void OnLogMessageReceived(engine::LogLevel level, std::string_view message);
  /// Logs a summary of the device and the system.
  static void LogSystemInfo();
  static List<ConsoleCommand> BuiltInCommands();

  Ref<engine::Node> panel, logPage, commandPage;
  Ref<engine::Text> badgeText, detailText;
  Ref<game::ListView> logList, commandList;
  Ref<engine::InputField> input;

  void OnToggle();
  void OnShowLog();
  void OnShowCommands();
  void OnClear();
  void OnRun();

  /// The lines taken in so far, oldest first.
  const List<ConsoleLogEntry>& Entries() const { return *entries_; }
  void ShowEntry(int serial);
  void FillInput(std::string_view text);
  bool IsOpen() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUpdate() override;
  void OnSubmit(std::string line);
  void Submit(std::string line);
  void RefreshBadge();
  void RefreshCommands();

  // Bound to the log list as it is, and changed in place.
  Ptr<List<ConsoleLogEntry>> entries_ = New<List<ConsoleLogEntry>>();
  int warnings_ = 0, errors_ = 0;
  int total_ = 0;
  /// Set when the panel opens: the log is shown at its newest line until the panel's layout stands.
  bool followLog_ = false;
  /// The list's height when it was last drawn.
  float shownHeight_ = -1;
  int nextSerial_ = 0;
};

}  // namespace QxCommon
