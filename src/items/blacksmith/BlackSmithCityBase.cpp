#include "items/blacksmith/BlackSmithCityBase.h"

#include "city/buildings/CityBuilding.h"
#include "engine/scene/Reflect.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "items/blacksmith/BlackSmithWindow.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(BlackSmithCityBase, CityBuildBase);

namespace {

// The building function whose icon the smithy's progress bar shows.
constexpr int32_t kMakeFunction = 15;

BlackSmithManager& Smithy() { return *GameDocument::Instance()->BlackSmithManager; }

}  // namespace

void BlackSmithCityBase::SetTipProgressBehavior() {
  CityBuildBase::SetTipProgressBehavior();
  auto behaviour = New<BlackSmithTipProgressBehavior>();
  behaviour->CityBase = this;
  behavior_Working = behaviour;
}

void BlackSmithCityBase::FunctionBtnClick_1() { UIManager::Instance().OpenWindow<BlackSmithWindow>(kFullScreen); }

void BlackSmithCityBase::FunctionBtnClick_2() {
  // TODO(shop): UIUtils.OpenMarket(9, only market 9), the smith's shop
  CityBuildBase::FunctionBtnClick_5();
}

void BlackSmithCityBase::FunctionBtnClick_3() { FunctionBtnClick_1(); }

std::optional<std::string> BlackSmithCityBase::GetThisLevelDetail() { return std::nullopt; }

int32_t BlackSmithTipProgressBehavior::FunctionId() { return kMakeFunction; }

int32_t BlackSmithTipProgressBehavior::DataSource() {
  if (const ItemMakeEntity* job = Smithy().GetInMakeItemMakeData()) return BlackSmithManager::GetNeedTimeSecond(*job);
  Smithy().OnItemMakeFinish();
  return 0;
}

void BlackSmithTipProgressBehavior::OnTimeOver() {
  Smithy().OnItemMakeFinish();
  if (!CityBase) return;
  if (CityBase->cityBuilding) CityBase->cityBuilding->SetState(BuildingState::BdstMake, false);
  CityBase->Refresh();
}

void BlackSmithTipProgressBehavior::SpeedUpBtnClick() {
  if (const ItemMakeEntity* job = Smithy().GetInMakeItemMakeData()) Smithy().SpeedUp(*job, [](bool) {});
}

}  // namespace game
