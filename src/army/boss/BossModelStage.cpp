/*
 * Fetches the boss stage, lowers it by the given depth and connects its camera and model root to
 * the caller's picture tool.
 */
#include "army/boss/BossModelStage.h"

#include "assets/AC_UI.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

namespace {

constexpr std::string_view kStage = "BossModelStage";

}  // namespace

Ref<Node> MountBossStage(RenderTextureTool& tool, float depth) {
  const Ref<Node> stage = AC_UI::GetAssetFromUI<Node>(kStage);
  if (!stage) return {};
  stage->SetPosition(stage->Position() - Vec3(0, depth, 0));
  // A stage without this camera node leaves the tool's earlier camera in place, whereas Root is
  // overwritten in either case.
  if (const Ref<Node> camera = stage->FindDeep("stageCamera")) tool.RenderCamera = camera->Get<Camera>();
  tool.Root = stage->FindDeep("modelRoot");
  // Enabled again, the tool gives its new camera the picture's texture.
  tool.node->SetActive(false);
  tool.node->SetActive(true);
  return stage;
}

}  // namespace game
