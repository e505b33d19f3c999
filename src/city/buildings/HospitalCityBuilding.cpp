/*
 * Ties the hospital's building in the city to the hospital manager: while enabled it is one of the
 * manager's listeners, and an integer told to it redraws the building. The healing effect does not
 * depend on those messages but follows the building's own `state`, set on enable and again at each
 * update. The progress tip gets its seconds from a behaviour object that reads the hospital record
 * itself.
 */
#include "city/buildings/HospitalCityBuilding.h"

#include "city/hospital/HealSpeedMenu.h"
#include "city/hospital/HospitalManager.h"
#include "city/hospital/window/HospitalWindow.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(HospitalCityBuilding, CityBuildBase, OPTIONAL(cureEffect));

namespace {

// Null without a game document, so enabling or disabling the building then skips the listener
// list.
Ref<HospitalManager> Manager() {
  const auto document = GameDocument::Instance();
  return document ? document->HospitalManager : Ref<HospitalManager>();
}

}  // namespace

void HospitalCityBuilding::OnEnable() {
  CityBuildBase::OnEnable();
  if (const auto manager = Manager()) manager->Listeners.Add(this);
  if (cureEffect) cureEffect->SetActive(state == CityBuildBaseState::Workinging);
}

void HospitalCityBuilding::OnDisable() {
  CityBuildBase::OnDisable();
  if (const auto manager = Manager()) manager->Listeners.Remove(this);
}

void HospitalCityBuilding::OnUpdate() {
  if (cureEffect) cureEffect->SetActive(state == CityBuildBaseState::Workinging);
}

void HospitalCityBuilding::SetTipProgressBehavior() {
  CityBuildBase::SetTipProgressBehavior();
  behavior_Working = New<HospitalTipProgressBehavior>();
}

bool HospitalCityBuilding::ShowWorkIcon() {
  const auto manager = Manager();
  return CityBuildBase::ShowWorkIcon() && manager && manager->Hospital && manager->Hospital->neadTeal;
}

void HospitalCityBuilding::FunctionBtnClick_3() { UIManager::Instance().OpenWindow<HospitalWindow>(kFullScreen); }

std::optional<std::string> HospitalCityBuilding::GetThisLevelDetail() { return std::nullopt; }

// The pointer form of `any_cast` gives null for another type instead of throwing, and it matches
// the exact type: the manager's `std::any(1)` passes, a bool would not.
void HospitalCityBuilding::Tell(const std::any& message, ISimActor* /*sender*/) {
  if (std::any_cast<int32_t>(&message) || std::any_cast<int>(&message)) Refresh();
}

void HospitalCityBuilding::OnHospitalDataChange() { Refresh(); }

}  // namespace game
