#include "support/journey/FreshWindow.h"

#include <regex>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"

namespace test {
namespace {

// A clock (00:29:35) or a count of seconds (1439s) moves between two readings a moment apart.
std::string WithoutRunningTime(const std::string& text) {
  static const std::regex clock(R"(\d+:\d\d(:\d\d)?|^\d+s$)");
  return std::regex_replace(text, clock, "#");
}

bool IsBadge(std::string_view name) {
  return name == "redPoint" || name == "RedPoint" || name == "red" || name == "badge" || name == "redDot";
}

void Read(const engine::Ref<engine::Node>& node, const std::string& path, bool scrolled, ShownState& state) {
  if (!node->ActiveSelf()) return;
  // Scaled to nothing, it shows nothing: a gain's figure between its flights keeps the last one's text.
  if (const engine::Vec3 scale = node->LocalScale(); scale.x == 0 || scale.y == 0) return;
  if (!scrolled && node->Get<engine::ScrollRect>()) return;
  if (const auto text = node->Get<engine::Text>(); text && text->Enabled()) {
    state[path] = "text \"" + WithoutRunningTime(text->Value()) + "\"";
  }
  if (const auto button = node->Get<engine::Selectable>()) {
    state[path + " (button)"] = button->Interactable() ? "shown" : "shown, greyed";
  }
  if (IsBadge(node->Name())) state[path] = "badge shown";
  std::map<std::string, int> seen;
  for (const engine::Ref<engine::Node>& child : node->Children()) {
    const int index = seen[child->Name()]++;
    Read(child, path + "/" + child->Name() + (index > 0 ? "#" + std::to_string(index) : ""), scrolled, state);
  }
}

}  // namespace

engine::Ref<game::WindowBase> TopWindowShown() {
  const engine::Ref<engine::Node> windows = game::UIManager::Instance().root;
  if (!windows || !windows->ActiveInHierarchy()) return {};
  engine::Ref<game::WindowBase> top;
  int highest = 0;
  for (const auto& child : windows->RawChildren()) {
    if (!child || !child->ActiveInHierarchy()) continue;
    const engine::Ref<game::WindowBase> window = child->Get<game::WindowBase>();
    if (!window || !window->canvas || window->winStatus == game::WindowStatus::End ||
        window->winStatus == game::WindowStatus::Destroyed)
      continue;
    const int order = window->canvas->SortingOrder();
    if (!top || order >= highest) {
      top = window;
      highest = order;
    }
  }
  return top;
}

ShownState ShownStateOf(const engine::Ref<engine::Node>& window, bool scrolled) {
  ShownState state;
  if (window) Read(window, window->Name(), scrolled, state);
  return state;
}

std::string Differences(const ShownState& shown, const ShownState& afresh) {
  std::string out;
  for (const auto& [control, value] : shown) {
    const auto other = afresh.find(control);
    const std::string fresh = other == afresh.end() ? "not shown" : other->second;
    if (fresh != value) out += control + ": shows " + value + ", opened afresh " + fresh + "\n";
  }
  for (const auto& [control, value] : afresh) {
    if (!shown.contains(control)) out += control + ": not shown, opened afresh " + value + "\n";
  }
  return out;
}

}  // namespace test
