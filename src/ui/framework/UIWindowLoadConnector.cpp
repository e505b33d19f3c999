/*
 * Passes template loads by name on to `AC_UI`, at once or as a task, but answers a canvas request
 * with the live root canvas's node whenever there is one, ignoring the name.
 */
#include "ui/framework/UIWindowLoadConnector.h"

#include "assets/AC_UI.h"
#include "ui/framework/UICanvasRoot.h"

namespace game {

Ref<Node> UIWindowLoadConnector::LoadUI(std::string_view name) { return AC_UI::GetAssetFromUI<Node>(name); }

Task<Ref<Node>> UIWindowLoadConnector::AsyncLoadUI(std::string name) {
  return AC_UI::GetAssetAsyncFromUI<Node>(std::move(name));
}

Ref<Node> UIWindowLoadConnector::LoadCanvas(std::string_view name) {
  return UICanvasRoot::Instance() ? UICanvasRoot::Instance()->node : LoadUI(name);
}

void UIWindowLoadConnector::Release() { throw NotImplementedError("UIWindowLoadConnector::Release"); }

}  // namespace game
