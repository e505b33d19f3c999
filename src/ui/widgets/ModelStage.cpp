#include "ui/widgets/ModelStage.h"

#include "assets/AC_UI.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

// Far enough apart that no stage's camera sees the next one's figure.
constexpr float kStageSpacing = 100;

// A window hidden for reuse keeps its stage and its figure, and a window over another has one of its own: stages made
// from one template would stand on one spot and each camera would draw the other's figure too. The new stage takes the
// first place along the row that no other stage holds.
void StandApart(Node& stage) {
  const Vec3 home = stage.Position();
  List<Vec3> taken;
  for (const Ref<Node>& root : Scenes::Roots()) {
    if (root.Get() != &stage && root->Find("stageCamera")) taken.push_back(root->Position());
  }
  for (int slot = 0;; ++slot) {
    const Vec3 spot = home + Vec3(kStageSpacing * static_cast<float>(slot), 0, 0);
    const bool free =
        std::ranges::none_of(taken, [&](const Vec3& other) { return glm::distance(other, spot) < kStageSpacing / 2; });
    if (free) return stage.SetPosition(spot);
  }
}

}  // namespace

Ref<Node> OpenModelStage(std::string_view name, const Ref<RenderTextureTool>& tool) {
  const Ref<Node> stage = AC_UI::GetAssetFromUI<Node>(name);
  if (!stage) return stage;
  // A window is kept for reuse across scenes, the map's and a battle's among them: its stage goes with the window and
  // not with the scene it was made in, or the window would come back with its figure gone.
  stage->MakePersistent();
  StandApart(*stage);
  if (!tool) return stage;
  tool->RenderCamera = stage->FindDeep("stageCamera")->Get<Camera>();
  tool->Root = stage->FindDeep("modelRoot");
  // Enabled again so that it draws through the stage's camera.
  tool->node->SetActive(false);
  tool->node->SetActive(true);
  return stage;
}

}  // namespace game
