/*
 * Wires the smithy's buttons to the forge window and the market, and feeds the progress bar over
 * the building. BlackSmithTipProgressBehavior asks the shared BlackSmithManager for the current
 * job at every read instead of keeping a copy, so the bar follows whatever the latest push put at
 * the head of the queue.
 */
#include "items/blacksmith/BlackSmithCityBase.h"

#include "city/buildings/CityBuilding.h"
#include "engine/scene/Reflect.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "items/blacksmith/BlackSmithWindow.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/shop/Market.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Navigation.h"

namespace game {

COMPONENT(BlackSmithCityBase, CityBuildBase);

namespace {

// The building function whose icon the smithy's progress bar shows.
constexpr int32_t kMakeFunction = 15;

BlackSmithManager& Smithy() { return *GameDocument::Instance()->BlackSmithManager; }

}  // namespace

void BlackSmithCityBase::SetTipProgressBehavior() {
  // The base version runs first so that the assignment below has the last word on
  // behavior_Working.
  CityBuildBase::SetTipProgressBehavior();
  auto behaviour = New<BlackSmithTipProgressBehavior>();
  behaviour->CityBase = this;
  behavior_Working = behaviour;
}

void BlackSmithCityBase::FunctionBtnClick_1() { UIManager::Instance().OpenWindow<BlackSmithWindow>(kFullScreen); }

void BlackSmithCityBase::FunctionBtnClick_2() {
  UIUtils::OpenMarket(MarketType::MktpTiejiangpu, List<int>{static_cast<int>(MarketType::MktpTiejiangpu)});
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
  // The building may be gone when the bar runs out, so its making state is cleared only while
  // CityBase still points to it.
  if (!CityBase) return;
  if (CityBase->cityBuilding) CityBase->cityBuilding->SetState(BuildingState::BdstMake, false);
  CityBase->Refresh();
}

void BlackSmithTipProgressBehavior::SpeedUpBtnClick() {
  // With no job the button does nothing, and the outcome is ignored here.
  if (const ItemMakeEntity* job = Smithy().GetInMakeItemMakeData()) Smithy().SpeedUp(*job, [](bool) {});
}

}  // namespace game
