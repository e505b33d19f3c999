/*
 * Keeps one plot's look and its taps in step with its land record. `Init` fetches the record by id
 * and picks one of three looks: open, locked, or locked with a turning lock. Taps arrive as press,
 * perhaps drag, then click, and lead to the building choice or the unlock request. A granted
 * unlock goes to the building manager, not straight into this plot's own fields. `landData` stays
 * null until `Init` has found a record.
 */
#include "city/scene/CitySpace.h"

#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "city/buildings/BuildingManager.h"
#include "city/ui/MyCityUIInterface.h"
#include "config/city/BuildingChoice.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/city/Buildings.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/SmallAnimations.h"

namespace game {

COMPONENT(CitySpace, Component, FIELDS(id, lockGo), OPTIONAL(unlockGo, lockRotate, monster),
          ACTIONS(Request_UnlockSpaceLand));

namespace {

// An open plot whose `DefaultBuildID` is below this counts as empty and stays visible.
constexpr int32_t kFirstBuildingType = 1001;
constexpr TextId kLandUnlocked{10432};

Ref<GuideManager> Guide() {
  const auto document = GameDocument::Instance();
  return document ? document->GuideManager : Ref<GuideManager>();
}

}  // namespace

// Reads `landData` without a test, so callers must know that the record is there; the tap handlers
// check it first.
bool CitySpace::Unlock() const { return landData->DefaultUnlock > 0; }

int32_t CitySpace::BuildId() const { return landData->DefaultBuildID; }

// The row is looked up by `id`, which must therefore be set before creation.
void CitySpace::OnCreate() { congfig = ToBuildingSpaceConfigDefine(id); }

void CitySpace::Init() {
  const auto manager = GameDocument::Instance()->BuildingManager;
  const auto land = manager->GetLandDataById(id);
  if (!land) {
    Log::Error("{} 的CitySpace不存在", id);
    return;
  }
  // Stored before the looks are chosen, since `Unlock` and `SetUnlock` read it.
  landData = land;
  if (const auto parent = node->Parent()) parent->SetName("citySpaceID_" + std::to_string(id));
  if (Unlock()) {
    SetUnlock();
  } else {
    // The plain lock comes first because it clears `canUnlock` and stops the turning; the
    // condition may then switch both on again.
    SetLock();
    TurnLockWhenItsConditionHolds();
  }
  OnMonsterChange();
}

// The bound is inclusive: with type 2 and `UnlockValue` 5, the needed building qualifies at level
// 5 but not at 4. Other condition types, or a plot without a row, leave the lock still.
void CitySpace::TurnLockWhenItsConditionHolds() {
  if (!congfig) return;
  const auto manager = GameDocument::Instance()->BuildingManager;
  switch (congfig->UnlockConditionType) {
    case 1:
      if (BuildingManager::PlayerLevel() >= congfig->UnlockValue) SetCanUnlock();
      break;
    case 2: {
      const auto needed = manager->GetBuildingDataById(congfig->UnlockNeedBuildingID, false);
      if (needed && needed->buildingData->Level >= congfig->UnlockValue) SetCanUnlock();
      break;
    }
    default: break;
  }
}

void CitySpace::OnEnable() {
  if (const auto guide = Guide()) guide->OnGuideChange.Add(this, &CitySpace::OnMonsterChange);
  // Changes announced while the plot was disabled were not heard, so the state is read afresh.
  OnMonsterChange();
}

void CitySpace::OnDisable() {
  if (const auto guide = Guide()) guide->OnGuideChange.Remove(this, &CitySpace::OnMonsterChange);
}

void CitySpace::OnMonsterChange() {
  if (!monster) return;
  const auto guide = Guide();
  monster->SetActive(!guide || !guide->IsGuideMonsterHide());
}

void CitySpace::SetUnlock() {
  // An open plot with `DefaultBuildID` 0 is shown; with 1001 the node is hidden.
  node->SetActive(landData->DefaultBuildID < kFirstBuildingType);
  if (lockGo) lockGo->SetActive(false);
  canUnlock = false;
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->HideSpaceLockCondition(this);
  if (unlockGo) unlockGo->SetActive(true);
}

void CitySpace::SetLock() {
  node->SetActive(true);
  if (lockGo) lockGo->SetActive(true);
  if (lockRotate) lockRotate->SetAnimationEnable(false);
  canUnlock = false;
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->ShowSpaceLockCondition(this);
}

void CitySpace::SetCanUnlock() {
  node->SetActive(true);
  if (lockGo) lockGo->SetActive(true);
  if (lockRotate) lockRotate->SetAnimationEnable(true);
  // Set before the overlay call, which receives the plot itself.
  canUnlock = true;
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->ShowSpaceLockCondition(this);
}

List<int32_t> CitySpace::GetCanBuildID() const {
  for (const auto& row : TableLoader::Config().BuildingSpaceConfig()) {
    if (row->Id == id) return building_choice::ChoiceOf(*row);
  }
  return {};
}

void CitySpace::Click() {
  if (!landData || !Unlock()) return;
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->ShowBuildingChoose(GetCanBuildID(), id);
}

// A press arms the click and a drag disarms it, so letting go after a drag does nothing.
void CitySpace::OnPointerDown(PointerEvent&) { isCanClick = true; }

void CitySpace::OnBeginDrag(PointerEvent&) { isCanClick = false; }

void CitySpace::OnPointerClick(PointerEvent&) {
  if (!isCanClick || !landData) return;
  if (Unlock()) {
    Click();
  } else {
    // Sent whether or not `canUnlock` is set; the reply decides.
    Request_UnlockSpaceLand();
  }
}

Task<> CitySpace::Request_UnlockSpaceLand() {
  const auto reply = co_await SendWithAwaiter<SC_UnlockLand>(this, CS_UnlockLand{.Id = id});
  // Without a reply, or with a result other than 1, neither the record nor the look changes.
  if (!reply.IsSuccess() || reply.Result->Result != 1) co_return;
  GameDocument::Instance()->BuildingManager->UpdateLandData(reply.Result->LandData);
  AC_UI::GetAssetFromUI<Node>("jiesuo", node);
  AudioManagerExtension::PlaySound(AC_Audio::Items::renwu_lingqu);
  UIUtils::SimpleTips(ToLanguage(kLandUnlocked), 0.6f, 1.2f);
}

}  // namespace game
