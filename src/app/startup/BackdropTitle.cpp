#include "app/startup/BackdropTitle.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"

namespace game {

COMPONENT(BackdropTitle, Component, FIELDS(title));

void BackdropTitle::OnUpdate() {
  const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
  // A panel is a window with a frame of its own; the title screen is laid straight on the backdrop.
  const Ref<Node> panel = top ? top->node->Find("mainRoot") : Ref<Node>();
  const bool covered = panel && panel->ActiveInHierarchy();
  if (title->ActiveSelf() == covered) title->SetActive(!covered);
}

}  // namespace game
