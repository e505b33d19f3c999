#include "ui/widgets/ModelStage.h"

#include "assets/AC_UI.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

Ref<Node> OpenModelStage(std::string_view name, const Ref<RenderTextureTool>& tool) {
  const Ref<Node> stage = AC_UI::GetAssetFromUI<Node>(name);
  if (!stage) return stage;
  // A window is kept for reuse across scenes, the map's and a battle's among them: its stage goes with the window and
  // not with the scene it was made in, or the window would come back with its figure gone.
  stage->MakePersistent();
  if (!tool) return stage;
  tool->RenderCamera = stage->FindDeep("stageCamera")->Get<Camera>();
  tool->Root = stage->FindDeep("modelRoot");
  // Enabled again so that it draws through the stage's camera.
  tool->node->SetActive(false);
  tool->node->SetActive(true);
  return stage;
}

}  // namespace game
