#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/core/ScopeExit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UIManager.h"

// The yard: the scene behind the drill ground screen where the army stands, loaded while the screen shows.
namespace game {

Task<> DrillGroundWindow::LoadFormationScene() {
  if (sceneLoaded || loading_) co_return;
  loading_ = true;
  // A load that fails may be tried again at the next opening.
  const engine::ScopeExit loaded([this] { loading_ = false; });
  const std::string name{AC_Scenes::ToStringQuick(AC_Scenes::Items::buzhenBG4)};
  co_await AssetBundleManager::CacheAssetBundleAsync(AC_Scenes::Container().GetBundleName(name));
  co_await NextFrame(this);
  const auto scene = co_await Scenes::LoadAsync(name, SceneMode::Additive);
  // Closed while the yard was on its way: it goes again at once.
  if (!node->ActiveInHierarchy()) {
    Scenes::Unload(scene);
    co_return;
  }
  scene_ = scene;
  sceneLoaded = true;
  setUp_ = true;
  BindYard(scene);
}

void DrillGroundWindow::UnloadFormationScene() {
  if (!sceneLoaded) return;
  BindYard({});
  if (scene_) Scenes::Unload(scene_);
  scene_ = {};
  sceneLoaded = false;
}

void DrillGroundWindow::BindYard(Ref<Scene> scene) {
  Ref<Camera> camera;
  for (const auto& root : scene ? scene->Roots() : List<Ref<Node>>{}) {
    if (!camera) camera = root->GetInChildren<Camera>();
  }
  armyRayCaster = camera ? camera->node->Get<UIClickToScene>() : Ref<UIClickToScene>{};
  if (armyRayCaster) {
    // The yard's camera draws straight on the screen, not into a picture of the design size.
    armyRayCaster->screenScaleX = armyRayCaster->screenScaleY = 1;
    armyRayCaster->node->SetActive(node->ActiveInHierarchy());
  }
  _formation->SetYardCamera(camera);
  // The yard lies behind the whole screen, where the backdrop was; the mask under the screen still takes the taps
  // that miss it, but lets the yard be seen.
  if (const auto backdrop = node->FindDeep("backdrop")) backdrop->SetActive(!camera);
  if (const auto mask = maskLayer ? maskLayer->Get<Image>() : Ref<Image>{}) {
    Color tint = mask->GetColor();
    if (camera) maskAlpha_ = tint.a;
    tint.a = camera ? 0.f : maskAlpha_;
    mask->SetColor(tint);
  }
  // Where the backdrop was, the windows under the screen would show over the yard, such as the map's heads-up window:
  // they are not drawn while the yard stands behind the screen.
  UIManager::Instance().CoverWindowsBelow(*this, camera != nullptr);
}

Task<> DrillGroundWindow::ShowRayCasterLater() {
  co_await NextFrame(this);
  if (armyRayCaster) armyRayCaster->node->SetActive(true);
}

}  // namespace game
