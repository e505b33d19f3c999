/*
 * Runs an on-screen developer console: overlay panels, a command table and a filter on the log.
 * Init installs the log handler and makes a switched-off node; SetupConsole builds the panels,
 * clears the commands, switches the node on and raises hasSetup, and UninstallConsole lowers it
 * again. While the node is on, overlay draws go through DrawPanels to the panels, where a preset
 * button sends its text to ExecuteCommand. Run then splits the line, finds the command by name and
 * invokes it. The flag hasSetup also decides whether LogFormat passes a line on.
 */
#include "devtools/DebugConsole.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "devtools/DebugConsoleRemote.h"
#include "devtools/DebugConsoleView.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Overlay.h"

namespace QxCommon {
namespace {

Ref<DebugConsole> instance;
// Read by the log handler on any thread.
std::atomic<bool> hasSetup{false};
DebugConsole::Callback onSetup, onUninstall;
engine::Log::Handler previousHandler;
// Whether the logger's handler is ours, so that a second installation keeps the first one's predecessor.
bool handlerInstalled = false;
// Goes with the engine's reset, as the textures do.
engine::Resettable<engine::Ptr<engine::Texture>> blackTex;

// Built anew for each button, since the font size follows the current screen height.
engine::Overlay::Style ButtonStyle() {
  engine::Overlay::Style style;
  style.fontSize = DebugConsole::FontSize();
  style.align = engine::TextAlign::Center;
  return style;
}

// The delimiter pairs of the command line.
constexpr std::pair<char, char> kGroups[] = {{'"', '"'}, {'{', '}'}, {'(', ')'}, {'[', ']'}};

// Returns a view into the caller's text, which must outlive the result; text of blanks alone comes
// back empty. The cast to unsigned char matters because std::isspace is undefined for negative
// values, which bytes of UTF-8 text can be.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

// ---- GUIHelper

Rect GUIHelper::RatioRect(float x, float y, float width, float height) {
  // Horizontal values scale with the width, vertical ones with the height: on a 1000 by 500
  // screen, (0.1, 0.2, 0.5, 0.1) becomes x 100, y 100, width 500, height 50.
  const auto w = static_cast<float>(engine::Screen::Width());
  const auto h = static_cast<float>(engine::Screen::Height());
  return {w * x, h * y, w * width, h * height};
}

Rect GUIHelper::LayoutIndexRect(int index, int countPerRow, float itemWidth, float itemHeight, float startX,
                                float startY) {
  const int w = engine::Screen::Width();
  const int h = engine::Screen::Height();
  const int cellWidth = static_cast<int>(static_cast<float>(w) * itemWidth);
  const int cellHeight = static_cast<int>(static_cast<float>(h) * itemHeight);
  // A countPerRow of 0 means one endless row and must be caught before the division. With 5 a row,
  // index 7 lands in column 2 of row 1, counted from 0.
  const int column = countPerRow == 0 ? index : index % countPerRow;
  const int row = countPerRow == 0 ? 0 : index / countPerRow;
  // Cells are cut to whole pixels first, then set 5 pixels apart whatever the screen size.
  const int x = static_cast<int>(static_cast<float>(w) * startX) + (cellWidth + 5) * column;
  const int y = static_cast<int>(static_cast<float>(h) * startY) + (cellHeight + 5) * row;
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(cellWidth), static_cast<float>(cellHeight)};
}

void GUIHelper::PrintShadowedText(std::string_view text, Rect rect, int fontSize) {
  engine::Overlay::Style style;
  style.fontSize = fontSize;
  style.textColor = engine::kBlack;
  // The black copy, 1.5 pixels right and down, must be drawn first or it would cover the white
  // text.
  engine::Overlay::Label({rect.x + 1.5f, rect.y + 1.5f, rect.width, rect.height}, text, style);
  style.textColor = engine::kWhite;
  engine::Overlay::Label(rect, text, style);
}

void GUIHelper::PrintScrollText(std::string_view text, Rect rect, float& scrollPosition) {
  engine::Overlay::Style style;
  style.fontSize = 23;
  style.align = engine::TextAlign::Left;
  style.background = engine::kBlack;
  const float barWidth = static_cast<float>(engine::Screen::Width()) * 0.05f;
  scrollPosition = engine::Overlay::ScrollText(rect, text, scrollPosition, barWidth, style);
}

void GUIHelper::DrawButton(std::string_view label, const std::function<void()>& onClick, engine::Color colour,
                           Rect rect, float width, float height) {
  // Zero counts as a real size here; only a negative value keeps the rectangle's own.
  if (width >= 0) rect.width = width;
  if (height >= 0) rect.height = height;
  engine::Overlay::Style style = ButtonStyle();
  style.background = colour;
  if (engine::Overlay::Button(rect, label, style) && onClick) onClick();
}

engine::Ptr<engine::Texture> GUIHelper::MakeTex(int width, int height, engine::Color colour) {
  return engine::Texture::FromBitmap(engine::Bitmap(width, height, engine::ToColor32(colour)));
}

engine::Ref<engine::Texture> GUIHelper::FullScreenBlackTex() {
  if (!*blackTex) *blackTex = MakeTex(engine::Screen::Width(), engine::Screen::Height(), engine::kBlack);
  return *blackTex;
}

// ---- panels

void ConsoleMainMenu::AddConsoleComponent(std::shared_ptr<ConsoleComponent> panel) {
  panels_.push_back(std::move(panel));
}

void ConsoleMainMenu::SetCurrentComponent(std::shared_ptr<ConsoleComponent> panel) { current_ = std::move(panel); }

void ConsoleMainMenu::OnGUIDrawing() {
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    // In fractions of the screen height, the first button sits at 0.01 + 0.18 + 0.07 = 0.26, just
    // below the trigger button, and each further one 0.08 lower.
    const float y = DebugConsole::RSpacing + DebugConsole::BtnRTopY + DebugConsole::BtnRHeight +
                    (DebugConsole::RSpacing + DebugConsole::BtnRHeight) * static_cast<float>(i);
    const Rect rect =
        GUIHelper::RatioRect(DebugConsole::RSpacing, y, DebugConsole::BtnRWidth, DebugConsole::BtnRHeight);
    if (engine::Overlay::Button(rect, panels_[i]->ComponentName(), ButtonStyle())) {
      // Pressing the button of the open panel closes it, which leaves current_ null and only the
      // buttons drawn.
      current_ = current_ == panels_[i] ? nullptr : panels_[i];
    }
  }
  // A copy: the panel may change the menu.
  if (const auto current = current_) current->OnGUIDrawing();
}

void MainMenuTrigger::OnGUIDrawing() {
  const Rect rect = GUIHelper::RatioRect(DebugConsole::RSpacing, DebugConsole::BtnRTopY, DebugConsole::BtnRWidth * 0.5f,
                                         DebugConsole::BtnRHeight);
  // The press is handled before the test below, so the menu appears or goes in the same pass.
  if (engine::Overlay::Button(rect, "Console", ButtonStyle())) ShowMenu = !ShowMenu;
  if (ShowMenu) MainMenu->OnGUIDrawing();
}

void CommandButtonPanel::AddPresetCommandStr(std::string commandText, std::string label) {
  // Has to come before the moves below, which empty commandText.
  if (label.empty()) label = commandText;
  presets_.emplace_back(std::move(commandText), std::move(label));
}

void CommandButtonPanel::OnGUIDrawing() {
  for (std::size_t i = 0; i < presets_.size(); ++i) {
    // The menu's own column ends at 0.01 + 0.15 = 0.16 of the width, so the grid starts to the
    // right of it.
    const Rect rect = GUIHelper::LayoutIndexRect(static_cast<int>(i), 5, DebugConsole::BtnRWidth,
                                                 DebugConsole::BtnRHeight, 0.1837112f, 0.06644553f);
    if (engine::Overlay::Button(rect, presets_[i].second, ButtonStyle())) {
      // A copy: the command may change the buttons.
      const std::string command = presets_[i].first;
      DebugConsole::ExecuteCommand(command);
    }
  }
}

void TimerScaler::OnGUIDrawing() {
  engine::Overlay::Style style;
  style.fontSize = DebugConsole::FontSize();
  Rect rect = GUIHelper::RatioRect(0.1522538f, 0.8427167f, 0.7863817f, 0.1159396f);
  // The track and thumb are 3 % of the screen high, at the top of the area.
  rect.height = static_cast<float>(engine::Screen::Height()) * 0.03f;
  TimeScale = engine::Overlay::Slider(rect, TimeScale, 0, 3, style);
  // Once this panel is no longer drawn, nothing here touches the scale, so the last chosen one
  // stays in force.
  engine::Time::SetScale(TimeScale);
}

// The first figure comes half a second after construction; until then shown_ is empty.
FpsDetector::FpsDetector() : nextPublish_(engine::Time::RealNow() + kUpdatePeriod) {}

void FpsDetector::OnUpdate() {
  // A paused frame has no length and tells nothing of the rate.
  const float delta = engine::Time::Delta();
  if (delta > 0) {
    // The frame length is in scaled time, so the scale is divided by it to get the real rate: at
    // scale 2 a length of 0.04 means 50 frames a second.
    accumulated_ += engine::Time::Scale() / delta;
    ++frames_;
  }
  // Stands outside the test above and goes by real time, so periods also end while the game is
  // paused.
  if (engine::Time::RealNow() >= nextPublish_) Publish();
}

void FpsDetector::Publish() {
  nextPublish_ = engine::Time::RealNow() + kUpdatePeriod;
  // A period without counted frames keeps the old figure and avoids dividing by zero. Two frames
  // at 60 and 50 give "55.0"; the inner braces take the number of decimals from kDecimals.
  if (frames_ > 0) shown_ = fmt::format("{:.{}f}", accumulated_ / static_cast<float>(frames_), kDecimals);
  accumulated_ = 0;
  frames_ = 0;
}

std::string FpsDetector::Label() const {
  return fmt::format("FPS: {0} / {1}", shown_, engine::Time::TargetFrameRate());
}

void FpsDetector::OnGUIDrawing() {
  GUIHelper::PrintShadowedText(Label(), GUIHelper::RatioRect(0.005446143f, 0.9274625f, 0.5f, 0.06330022f), 16);
}

void AssetSourceIndicator::OnGUIDrawing() {
  GUIHelper::PrintShadowedText("资源包", GUIHelper::RatioRect(0.9f, 0.9574625f, 0.3f, 0.06330022f), 16);
}

void ConsoleRemoteDeviceInfo::OnGUIDrawing() {
  if (!DebugConsoleRemote::Enabled()) return;
  // Asked for once and then kept, since this runs at each draw.
  if (device_.empty()) device_ = DebugConsoleRemote::DeviceInfo() + " / " + DebugConsoleRemote::LaunchTime();
  GUIHelper::PrintShadowedText(device_, GUIHelper::RatioRect(0.01f, 0.01f, 0.35f, 0.07f), 16);
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  GUIHelper::PrintShadowedText(fmt::format("{:02}时{:02}分{:02}秒", local.tm_hour, local.tm_min, local.tm_sec),
                               GUIHelper::RatioRect(0.01f, 0.033f, 0.35f, 0.07f), 16);
}

// ---- the log handler

void CustomLogHandler::Init() {
  // Installed twice, the handler would keep itself as the one it forwards to, and a line would call itself forever.
  if (handlerInstalled) return;
  previousHandler = engine::Log::SetHandler(&CustomLogHandler::LogFormat);
  handlerInstalled = true;
  engine::OnReset([] {
    // Puts the former handler back and empties our copy, so that a later Init can install afresh.
    engine::Log::SetHandler(std::exchange(previousHandler, {}));
    handlerInstalled = false;
  });
}

void CustomLogHandler::LogFormat(engine::LogLevel logType, std::string_view line) {
  // Lines that arrive before the set-up or after the uninstall are dropped here, not queued for
  // later.
  if (!DebugConsole::NeedToLog()) return;
  try {
    // The former handler goes first; if it throws, the view does not get this line.
    if (previousHandler) previousHandler(logType, line);
    DebugConsoleView::OnLogMessageReceived(logType, line);
  } catch (const std::exception& error) {
    // The handler in force again is this one, so the warning goes where the line could not.
    engine::Log::Warning(error.what());
  }
}

// ---- the console

void DebugConsole::Init(Callback setupCallback, Callback uninstallCallback) {
  CustomLogHandler::Init();
  onSetup = std::move(setupCallback);
  onUninstall = std::move(uninstallCallback);
  // A later call only hands over its callbacks; the console node stays the first one's.
  if (instance) return;
  engine::OnReset([] {
    hasSetup = false;
    onSetup = {};
    onUninstall = {};
    instance = {};
  });
  const Ref<engine::Node> node = engine::Node::Create("[DebugConsole]");
  // The node is off before the component joins it and stays off until SetupConsole.
  node->SetActive(false);
  node->MakePersistent();
  instance = node->Add<DebugConsole>();
}

DebugConsole& DebugConsole::GetInstance() {
  if (!instance) throw std::logic_error("Please call init before use");
  return *instance;
}

bool DebugConsole::IsInstalled() { return static_cast<bool>(instance); }
bool DebugConsole::NeedToLog() { return hasSetup.load(std::memory_order_relaxed); }
bool DebugConsole::HasSetup() const { return NeedToLog(); }
// A screen 1080 pixels high gives a size of 30.
int DebugConsole::FontSize() { return engine::Screen::Height() / 36; }

void DebugConsole::SetupConsole() {
  if (HasSetup()) return;
  // The panels of an earlier set-up are still here, because UninstallConsole leaves them, so they
  // are cleared before new ones are made.
  panels_.clear();
  panels_.push_back(std::make_shared<FpsDetector>());
  const auto trigger = std::make_shared<MainMenuTrigger>();
  panels_.push_back(trigger);
  // This panel must be in the menu before any command is registered: RegisterCommands looks it up
  // there by type to add the preset buttons.
  const auto buttons = std::make_shared<CommandButtonPanel>();
  trigger->MainMenu->AddConsoleComponent(buttons);
  trigger->MainMenu->AddConsoleComponent(std::make_shared<TimerScaler>());
  trigger->MainMenu->SetCurrentComponent(buttons);
  // The command table is filled anew: the view's own commands, then the set-up callback's.
  commands_.clear();
  listStringCommands_.clear();
  // Holds the failure until hasSetup is true. Logged inside the catch, it would be dropped by
  // LogFormat.
  std::string missingView;
  try {
    view_ = DebugConsoleView::Create(*this, node);
  } catch (const std::exception& error) {
    // The overlay and the commands work without the view.
    missingView = error.what();
  }
  node->SetActive(true);
  // Raised before the next line is logged, or that line would be lost as well.
  hasSetup = true;
  engine::Log::Info("DebugConsole **Setup**");
  if (!missingView.empty()) engine::Log::Error("DebugConsole: no log view: {}", missingView);
  // Runs last, so the callback finds the panels and the view's commands in place and can add its
  // own.
  if (onSetup) onSetup(*this);
}

void DebugConsole::UninstallConsole() {
  if (!HasSetup()) return;
  // There is no view if its creation failed during the set-up.
  if (view_) {
    view_->node->Destroy();
    view_ = {};
  }
  node->SetActive(false);
  hasSetup = false;
  engine::Log::Info("DebugConsole **Uninstall**");
  // The callback runs with the node already off; panels and commands are still there to be read
  // until the next set-up.
  if (onUninstall) onUninstall(*this);
}

void DebugConsole::RegisterCommands(const List<ConsoleCommand>& commands) {
  for (const ConsoleCommand& command : commands) {
    // Names are not checked for duplicates. Run takes the first match, so a later command of the
    // same name is listed but not reached by typing it.
    commands_.push_back(command);
    if (command.attribute.IsPreset) AddPresetCommandStr(command.name, command.attribute.Info);
    if (command.attribute.IsListString) listStringCommands_.push_back(command.name);
  }
}

List<std::string> DebugConsole::CommandNames() const {
  List<std::string> names;
  for (const ConsoleCommand& command : commands_) names.push_back(command.name);
  return names;
}

void DebugConsole::AddConsoleComponent(std::shared_ptr<ConsoleComponent> panel) { panels_.push_back(std::move(panel)); }

void DebugConsole::AddComponentToMainMenu(std::shared_ptr<ConsoleComponent> panel) {
  // Without a menu, as before the first SetupConsole, the panel is dropped without a word.
  if (const auto menu = GetMainMenu()) menu->AddConsoleComponent(std::move(panel));
}

void DebugConsole::AddPresetCommandStr(std::string commandText, std::string label) {
  if (const auto menu = GetMainMenu()) {
    if (const auto buttons = menu->GetConsoleComponent<CommandButtonPanel>()) {
      buttons->AddPresetCommandStr(std::move(commandText), std::move(label));
    }
  }
}

std::shared_ptr<ConsoleMainMenu> DebugConsole::GetMainMenu() const {
  const auto trigger = GetConsoleComponent<MainMenuTrigger>();
  return trigger ? trigger->MainMenu : nullptr;
}

void DebugConsole::CloseMainMenu() {
  if (const auto trigger = GetConsoleComponent<MainMenuTrigger>()) trigger->ShowMenu = false;
}

bool DebugConsole::IsMainMenuShown() const {
  const auto trigger = GetConsoleComponent<MainMenuTrigger>();
  return trigger && trigger->ShowMenu;
}

List<std::string> DebugConsole::SplitCommandLine(std::string_view line) {
  List<std::string> pieces;
  line = Trim(line);
  std::size_t at = 0;
  // The line "a (b c) d" gives "a", "b c" and "d". Groups do not nest, as a group ends at the
  // first closing character: "(a (b) c)" gives "a (b" and "c)".
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    const char* close = nullptr;
    for (const auto& [open, closing] : kGroups) {
      if (line[at] == open) close = &closing;
    }
    if (close) {
      const std::size_t end = line.find(*close, at + 1);
      // A group left open runs to the end of the line; at then passes the end and the loop stops.
      const std::size_t stop = end == std::string_view::npos ? line.size() : end;
      pieces.emplace_back(line.substr(at + 1, stop - at - 1));
      at = stop + 1;
    } else {
      // Delimiters count only at the start of a piece. Inside one, as in a"b, the quote is plain
      // text.
      const std::size_t end = std::min(line.find(' ', at), line.size());
      pieces.emplace_back(line.substr(at, end - at));
      at = end;
    }
  }
  return pieces;
}

// Throws if Init has not run, while failures inside Run are logged.
void DebugConsole::ExecuteCommand(std::string_view commandLine) { GetInstance().Run(commandLine); }

void DebugConsole::Run(std::string_view line) {
  // A list-string command gets the rest of the line as one quoted argument, blanks and all.
  List<std::string> words;
  // Splits at each single blank and keeps empty words, so that joining them restores the spacing:
  // "gm add  5" becomes gm "add  5" if gm is a list-string command.
  for (std::size_t at = 0;;) {
    const std::size_t blank = line.find(' ', at);
    words.emplace_back(line.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at));
    if (blank == std::string_view::npos) break;
    at = blank + 1;
  }
  std::string rebuilt(line);
  // A bare name is left as it is, so it reaches the count check below with no arguments.
  if (words.size() > 1 && std::ranges::find(listStringCommands_, words[0]) != listStringCommands_.end()) {
    rebuilt = words[0] + " \"";
    for (std::size_t i = 1; i < words.size(); ++i) rebuilt += (i > 1 ? " " : "") + words[i];
    rebuilt += '"';
  }

  // The name is the text up to the first blank, even when it starts like a group; only the arguments group.
  const std::string_view trimmed = Trim(rebuilt);
  if (trimmed.empty()) return;
  const std::size_t nameEnd = std::min(trimmed.find(' '), trimmed.size());
  const std::string name(trimmed.substr(0, nameEnd));
  List<std::string> pieces = SplitCommandLine(trimmed.substr(nameEnd));
  const auto command = std::ranges::find(commands_, name, &ConsoleCommand::name);
  if (command == commands_.end()) {
    engine::Log::Error("Console: no command \"{}\"", name);
    return;
  }
  // Must come before the call: the wrapper made by Command reads its arguments by position and
  // does not check how many there are.
  if (static_cast<int>(pieces.size()) != command->parameterCount) {
    engine::Log::Error("Console: {} takes {} arguments, not {}", name, command->parameterCount, pieces.size());
    return;
  }
  // A copy: the command may register others.
  const auto invoke = command->invoke;
  try {
    // An argument such as "12x" for an integer parameter throws during conversion, before the
    // method runs, and ends up in the log like an exception from the method itself.
    invoke(pieces);
  } catch (const std::exception& error) {
    engine::Log::Error("Console: {} failed: {}", name, error.what());
  }
}

void DebugConsole::OnUpdate() {
  // Loops over a copy, so a panel may add others meanwhile; those get their first update in the
  // next round. The copied pointers also keep the panels alive if the list is cleared. DrawPanels
  // does the same.
  for (const auto& panel : List<std::shared_ptr<ConsoleComponent>>(panels_)) panel->OnUpdate();
}

void DebugConsole::DrawPanels() {
  for (const auto& panel : List<std::shared_ptr<ConsoleComponent>>(panels_)) panel->OnGUIDrawing();
}

void DebugConsole::OnEnable() {
  // Registered under this, the key by which OnDisable removes it.
  engine::Overlay::OnDraw().Add(this, [this] { DrawPanels(); });
}
void DebugConsole::OnDisable() { engine::Overlay::OnDraw().RemoveAll(this); }

void DebugConsole::OnDestroy() {
  // Only the registered console clears the reference; afterwards Init can make a new one.
  if (instance.Get() == this) instance = {};
}

COMPONENT(DebugConsole, engine::Component);

}  // namespace QxCommon
