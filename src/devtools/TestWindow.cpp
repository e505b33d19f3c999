/*
 * Joins the given texts into one string, a line for each, and shows it in the window's text field.
 */
#include "devtools/TestWindow.h"

#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {

void TestWindow::DynamicCall(const List<std::string>& param) {
  std::string shown;
  for (const std::string& text : param) shown += (shown.empty() ? "" : "\n") + text;
  paramText->SetText(shown);
}

COMPONENT(TestWindow, WindowBase, FIELDS(paramText));

}  // namespace game
