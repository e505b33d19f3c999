/*
 * Adds a fire to the base building that follows WarningTowerManager, switched by the manager's
 * event while the tower is enabled and again whenever a refresh unlocks or locks it.
 */
#include "city/buildings/CityBuildWarningTower.h"

#include "city/watchtower/WarningTowerManager.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"

namespace game {

COMPONENT(CityBuildWarningTower, CityBuildBase, OPTIONAL(fireEffect));

namespace {

// Gives an empty reference outside the game, so callers test the result.
Ref<WarningTowerManager> Manager() {
  const auto document = GameDocument::Instance();
  return document ? document->WarningTowerManager : Ref<WarningTowerManager>();
}

}  // namespace

void CityBuildWarningTower::OnEnable() {
  CityBuildBase::OnEnable();
  if (const auto manager = Manager()) manager->needWarningAction.Add(this, &CityBuildWarningTower::WarningEffect);
}

// The warning banner is hidden along with the tower.
void CityBuildWarningTower::OnDisable() {
  CityBuildBase::OnDisable();
  if (const auto manager = Manager()) manager->needWarningAction.Remove(this, &CityBuildWarningTower::WarningEffect);
  if (const auto banner = WarningTowerMsg::Instance()) banner->Hide();
}

void CityBuildWarningTower::Locking() {
  CityBuildBase::Locking();
  if (fireEffect) fireEffect->SetActive(false);
}

// Refresh calls this each time for an unlocked tower, which also corrects the fire after a missed
// event.
void CityBuildWarningTower::Unlocking() {
  CityBuildBase::Unlocking();
  WarningEffect();
}

void CityBuildWarningTower::WarningEffect() {
  const auto manager = Manager();
  if (fireEffect) fireEffect->SetActive(manager && manager->NeedWarning());
}

void CityBuildWarningTower::FunctionBtnClick_3() {
  // TODO(city): open WarningTowerWindow (hiding the one below) and call its ShowData.
}

}  // namespace game
