#pragma once

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/Prelude.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

/// The developer console: invisible until a log listener accepts the remote login, then a row of overlay panels and
/// the command line. It also owns the log's handler, which drops every line until the console is set up.
namespace engine {
class Texture;
}  // namespace engine

namespace QxCommon {

using engine::List;
using engine::Rect;
using engine::Ref;

class DebugConsoleView;

/// Marks a console command. `Info` is its description and the label of its preset button; a list-string command
/// takes the whole rest of the line as its one text parameter.
struct DebugConsoleItemAttribute {
  DebugConsoleItemAttribute(std::string info, bool isPreset = false, bool isListString = false)
      : Info(std::move(info)), IsPreset(isPreset), IsListString(isListString) {}
  std::string Info;
  bool IsPreset = false;
  bool IsListString = false;
};

/// One registered command: its arguments arrive as texts and are converted to the method's parameters.
struct ConsoleCommand {
  std::string name;
  DebugConsoleItemAttribute attribute;
  int parameterCount = 0;
  /// Throws `std::invalid_argument` naming the argument that does not convert.
  std::function<void(const List<std::string>&)> invoke;
};

namespace detail {
template <class T>
T ConvertArgument(const std::string& text, int index) {
  if constexpr (std::is_same_v<T, int>) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || text.empty()) {
      throw std::invalid_argument(fmt::format("argument {} \"{}\" is not an integer", index + 1, text));
    }
    return value;
  } else {
    static_assert(std::is_same_v<T, std::string>, "console commands take texts and integers");
    return text;
  }
}
}  // namespace detail

/// `Command("gm", {"Send a GM command", false, true}, &GameConsole::gm)`.
template <class Result, class... Args>
ConsoleCommand Command(std::string name, DebugConsoleItemAttribute attribute, Result (*method)(Args...)) {
  ConsoleCommand command{std::move(name), std::move(attribute), static_cast<int>(sizeof...(Args)), {}};
  command.invoke = [method](const List<std::string>& arguments) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      method(detail::ConvertArgument<std::remove_cvref_t<Args>>(arguments[I], static_cast<int>(I))...);
    }(std::index_sequence_for<Args...>{});
  };
  return command;
}

/// The base of every panel of the overlay.
class ConsoleComponent {
 public:
  virtual ~ConsoleComponent() = default;
  virtual std::string ComponentName() const = 0;
  /// Draws the panel in one overlay pass.
  virtual void OnGUIDrawing() = 0;
  virtual void OnUpdate() {}
};

class ConsoleMainMenu : public ConsoleComponent {
 public:
  std::string ComponentName() const override { return "ConsoleMainMenu"; }
  void OnGUIDrawing() override;

  void AddConsoleComponent(std::shared_ptr<ConsoleComponent> panel);
  void SetCurrentComponent(std::shared_ptr<ConsoleComponent> panel);
  template <class T>
  void SetCurrentComponent() {
    SetCurrentComponent(GetConsoleComponent<T>());
  }
  template <class T>
  std::shared_ptr<T> GetConsoleComponent() const {
    for (const auto& panel : panels_) {
      if (auto found = std::dynamic_pointer_cast<T>(panel)) return found;
    }
    return {};
  }
  const List<std::shared_ptr<ConsoleComponent>>& Panels() const { return panels_; }
  const std::shared_ptr<ConsoleComponent>& Current() const { return current_; }

 private:
  List<std::shared_ptr<ConsoleComponent>> panels_;
  std::shared_ptr<ConsoleComponent> current_;
};

class MainMenuTrigger : public ConsoleComponent {
 public:
  std::string ComponentName() const override { return "MainMenuTrigger"; }
  void OnGUIDrawing() override;

  std::shared_ptr<ConsoleMainMenu> MainMenu = std::make_shared<ConsoleMainMenu>();
  bool ShowMenu = false;
};

/// The preset buttons, five a row.
class CommandButtonPanel : public ConsoleComponent {
 public:
  std::string ComponentName() const override { return "Command"; }
  void OnGUIDrawing() override;
  void AddPresetCommandStr(std::string commandText, std::string label = {});
  const List<std::pair<std::string, std::string>>& Presets() const { return presets_; }

 private:
  List<std::pair<std::string, std::string>> presets_;
};

/// A slider from 0 to 3 that sets the game's time scale at every draw.
class TimerScaler : public ConsoleComponent {
 public:
  std::string ComponentName() const override { return "TimerScaler"; }
  void OnGUIDrawing() override;
  float TimeScale = 1;
};

/// The frame rate, averaged over half a second of real time.
class FpsDetector : public ConsoleComponent {
 public:
  FpsDetector();
  std::string ComponentName() const override { return "FpsDetector"; }
  void OnGUIDrawing() override;
  void OnUpdate() override;
  const std::string& Shown() const { return shown_; }
  std::string Label() const;

  static constexpr double kUpdatePeriod = 0.5;
  static constexpr int kDecimals = 1;

 private:
  void Publish();
  float accumulated_ = 0;
  int frames_ = 0;
  double nextPublish_ = 0;
  std::string shown_;
};

class AssetSourceIndicator : public ConsoleComponent {
 public:
  std::string ComponentName() const override { return "AssetSourceIndicator"; }
  void OnGUIDrawing() override;
};

/// The remote device's name and launch time, and the local clock, while the remote console is enabled.
class ConsoleRemoteDeviceInfo : public ConsoleComponent {
 public:
  std::string ComponentName() const override { return "ConsoleRemoteDeviceInfo"; }
  void OnGUIDrawing() override;

 private:
  std::string device_;
};

/// The console component on the persistent node "[DebugConsole]".
class DebugConsole : public engine::Component {
  REFLECTED;
  using Callback = std::function<void(DebugConsole&)>;

  static constexpr std::string_view ResFolder = "DebugConsole";
  static constexpr float BtnRWidth = 0.15f;
  static constexpr float BtnRHeight = 0.07f;
  static constexpr float RSpacing = 0.01f;
  static constexpr float BtnRTopY = 0.18f;

  /// Installs the log handler and makes the inactive console. A later call only replaces the two callbacks.
  static void Init(Callback onSetupSuccess, Callback onUninstall);
  /// Throws before `Init`.
  static DebugConsole& GetInstance();
  static bool IsInstalled();
  static bool NeedToLog();
  static int FontSize();
  /// Runs one command line, as typed or pressed. Failures are logged.
  static void ExecuteCommand(std::string_view commandLine);

  void SetupConsole();
  void UninstallConsole();
  bool HasSetup() const;

  /// Registers each command in order; preset ones also get a button.
  void RegisterCommands(const List<ConsoleCommand>& commands);
  void AddConsoleComponent(std::shared_ptr<ConsoleComponent> panel);
  void AddComponentToMainMenu(std::shared_ptr<ConsoleComponent> panel);
  void AddPresetCommandStr(std::string commandText, std::string label = {});
  template <class T>
  std::shared_ptr<T> GetConsoleComponent() const {
    for (const auto& panel : panels_) {
      if (auto found = std::dynamic_pointer_cast<T>(panel)) return found;
    }
    return {};
  }
  std::shared_ptr<ConsoleMainMenu> GetMainMenu() const;
  void CloseMainMenu();
  bool IsMainMenuShown() const;
  const List<std::shared_ptr<ConsoleComponent>>& Panels() const { return panels_; }
  /// The names registered so far, in order.
  List<std::string> CommandNames() const;
  const List<ConsoleCommand>& Commands() const { return commands_; }
  /// The log view, while the console is set up.
  Ref<DebugConsoleView> View() const { return view_; }

  /// The command line parser, without the list-string rewriting: pieces parted at blanks except inside a quoted or
  /// bracketed group. A line's name is taken off before, up to its first blank.
  static List<std::string> SplitCommandLine(std::string_view line);

  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Run(std::string_view line);
  void DrawPanels();

  List<std::shared_ptr<ConsoleComponent>> panels_;
  List<ConsoleCommand> commands_;
  List<std::string> listStringCommands_;
  Ref<DebugConsoleView> view_;
};

/// Passes log lines on to the handler it replaced while the console is set up, and drops them otherwise.
class CustomLogHandler {
 public:
  /// Does nothing while installed.
  static void Init();
  /// The logger's handler; a failure of the handler it forwards to is logged as a warning. Caught exceptions reach
  /// it as error lines too.
  static void LogFormat(engine::LogLevel logType, std::string_view line);
};

/// Overlay helpers; sizes are fractions of the screen.
namespace GUIHelper {
Rect RatioRect(float x, float y, float width, float height);
Rect LayoutIndexRect(int index, int countPerRow, float itemWidth, float itemHeight, float startX, float startY);
void PrintShadowedText(std::string_view text, Rect rect, int fontSize);
/// A word-wrapped text box on black that scrolls in the rectangle, with a bar 5 % of the screen wide; takes and
/// updates how far down it is scrolled, in pixels.
void PrintScrollText(std::string_view text, Rect rect, float& scrollPosition);
/// A button on the colour that runs `onClick` in the frame in which it is pressed. The overlay places by rectangle:
/// a width or height of -1 keeps the rectangle's own.
void DrawButton(std::string_view label, const std::function<void()>& onClick, engine::Color colour, Rect rect,
                float width = -1, float height = -1);
engine::Ptr<engine::Texture> MakeTex(int width, int height, engine::Color colour);
/// Screen-sized and black, made on first use.
engine::Ref<engine::Texture> FullScreenBlackTex();
}  // namespace GUIHelper

}  // namespace QxCommon
