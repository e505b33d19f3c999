/*
 * Keeps the fire on the watchtower in step with the held warnings: while enabled it listens to
 * needWarningAction, and a raise sets the fire from NeedWarning.
 */
#include "city/watchtower/CityBuildWarningTower.h"

#include "city/watchtower/WarningTowerManager.h"
#include "city/watchtower/WarningTowerWindow.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(CityBuildWarningTower, CityBuildBase, FIELDS(fireEffect));

void CityBuildWarningTower::OnEnable() {
  CityBuildBase::OnEnable();
  GameDocument::Instance()->WarningTowerManager->needWarningAction.Add(this, &CityBuildWarningTower::WarningEffect);
}

void CityBuildWarningTower::OnDisable() {
  CityBuildBase::OnDisable();
  // The document or its manager may already be gone when the building is disabled, so both are
  // tested before the handler is removed.
  if (const auto document = GameDocument::Instance(); document && document->WarningTowerManager) {
    document->WarningTowerManager->needWarningAction.Remove(this, &CityBuildWarningTower::WarningEffect);
  }
  WarningTowerMsg::Instance()->Hide();
}

void CityBuildWarningTower::Locking() {
  CityBuildBase::Locking();
  if (fireEffect) fireEffect->SetActive(false);
}

void CityBuildWarningTower::Unlocking() {
  CityBuildBase::Unlocking();
  // Locking puts the fire out whatever is held, so unlocking has to read the state from the
  // manager again.
  WarningEffect();
}

void CityBuildWarningTower::WarningEffect() {
  if (fireEffect) fireEffect->SetActive(GameDocument::Instance()->WarningTowerManager->NeedWarning());
}

void CityBuildWarningTower::FunctionBtnClick_3() {
  UIManager::Instance().OpenWindow<WarningTowerWindow>([](Ref<WarningTowerWindow> window) { window->ShowData(); },
                                                       kFullScreen);
}

}  // namespace game
