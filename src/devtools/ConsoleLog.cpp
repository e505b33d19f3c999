/*
 * Keeps the latest text of each tag and paints the whole list at each overlay draw while enabled.
 * Show goes through Ins, which makes the component on demand, to Log, which stores the line.
 */
#include "devtools/ConsoleLog.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Overlay.h"

namespace game {
namespace {

Ref<ConsoleLog> instance;

}  // namespace

ConsoleLog& ConsoleLog::Ins() {
  if (!instance) {
    const Ref<Node> node = Node::Create("");
    node->MakePersistent();
    instance = node->Add<ConsoleLog>();
  }
  return *instance;
}

void ConsoleLog::Show(std::string_view value, std::string_view tag) { Ins().Log(value, tag); }

void ConsoleLog::SetColor(engine::Texture& texture, engine::Color colour) { texture.Fill(colour); }

void ConsoleLog::Log(std::string_view value, std::string_view tag) {
  // Logging "4" and then "5" under one tag leaves a single line, "tag:5", in its old place.
  const auto line = std::ranges::find(lines_, tag, &std::pair<std::string, std::string>::first);
  if (line != lines_.end()) {
    line->second = value;
  } else {
    lines_.emplace_back(tag, value);
  }
}

std::string ConsoleLog::Text() const {
  std::string text = "log:\r\n";
  for (const auto& [tag, value] : lines_) text += tag + ":" + value + "\r\n";
  return text;
}

void ConsoleLog::Draw() {
  engine::Overlay::Style style;
  style.textColor = engine::kBlack;
  const std::string text = Text();
  // Black goes first and green over it in the same rectangle.
  engine::Overlay::Label(PositionRect, text, style);
  style.textColor = {0, 1, 0, 1};
  engine::Overlay::Label(PositionRect, text, style);
}

void ConsoleLog::OnEnable() {
  engine::Overlay::OnDraw().Add(this, [this] { Draw(); });
}
void ConsoleLog::OnDisable() { engine::Overlay::OnDraw().RemoveAll(this); }
void ConsoleLog::OnDestroy() {
  // Another ConsoleLog's end must not clear the reference that Ins hands out.
  if (instance.Get() == this) instance = {};
}

COMPONENT(ConsoleLog, engine::Component);

}  // namespace game
