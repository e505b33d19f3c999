/*
 * Shows a running job over its building: icon, time left, and buttons to speed it up, ask the
 * guild for help or finish free. The tip knows the job only through its behavior object, which
 * supplies the function id, the seconds left and the speed-up action, so upgrades and training
 * share one tip. Show binds building and behavior and clears the buttons; each LateStep then reads
 * the time again and may bring up the free button, which takes the place of the help button.
 */
#include "city/ui/TipProgress.h"

#include "assets/AC_UI.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/scene/CityBuildOffsetConfigs.h"
#include "city/speedup/BuildingUpLevelSpeedUpMenu.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/SoldierCampSpeedUpMenu.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Formats.h"

namespace game {

COMPONENT(TipProgress, TipUI, FIELDS(upgradeHelpBtn, freeUpgradeHelpBtn, image, time, speedUpButton),
          ACTIONS(SpeedUpClick, HelpBtnClick, FreeSpeedUpClick));

namespace {

constexpr int32_t kUpgradeFunction = 2;
constexpr int32_t kTrainFunction = 4;

}  // namespace

// Without a document or buff manager the answer is 0, and LateStep then offers no free finish,
// since it compares only times of 1 or more.
int32_t FreeBuildSeconds() {
  const auto document = GameDocument::Instance();
  if (!document || !document->BuffManager) return 0;
  return document->BuffManager->GetBuffPairByType(AdditiveTypeDefine::BuildFreeTime).Value;
}

// ---- The upgrade as a job

int32_t TipProgressUpGrading::FunctionId() {
  // The building's state number doubles as the function id, so a tip counts as an upgrade only
  // while that state equals kUpgradeFunction.
  return cityBuild && cityBuild->cityBuilding ? static_cast<int32_t>(cityBuild->cityBuilding->buildingState) : 0;
}

int32_t TipProgressUpGrading::DataSource() {
  // A missing building reads as 0 seconds, which LateStep treats as a finished job.
  return cityBuild && cityBuild->cityBuilding ? cityBuild->cityBuilding->UpgradeTime() : 0;
}

void TipProgressUpGrading::SpeedUpBtnClick() {
  if (cityBuild) BuildingUpLevelSpeedUpMenu::OpenFor(cityBuild);
}

// ---- A camp's training as a job

TipProgressTrainSodier::TipProgressTrainSodier(int32_t soldierCampId) {
  // The camp is looked up once, here; if none is found, the time stays 0 and the speed-up click
  // does nothing.
  if (const auto document = GameDocument::Instance(); document && document->SoldierCampManager)
    _soldierCamp = document->SoldierCampManager->GetSoldierCamp(soldierCampId);
}

int32_t TipProgressTrainSodier::FunctionId() { return kTrainFunction; }

int32_t TipProgressTrainSodier::DataSource() { return _soldierCamp ? _soldierCamp->TrainingTime() : 0; }

void TipProgressTrainSodier::SpeedUpBtnClick() {
  if (_soldierCamp) SpeedUpWindow::Open(New<SoldierCampSpeedUpMenu>(_soldierCamp->trainingCampData->Position));
}

// ---- The tip

void TipProgress::Show(Ref<CityBuildBase> city, Ptr<ITipProgressBehavior> behavior) {
  cityBuildBase = std::move(city);
  tipProgressBehavior = std::move(behavior);
  Init(cityBuildBase->node);
  // Without a row or a known icon the image keeps its previous sprite, which on a reused tip may
  // be from another job.
  if (const auto row = ToBuildingFunctionDefine(tipProgressBehavior->FunctionId());
      row && AC_UI::IsIn_AC_UI(row->IconName)) {
    image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->IconName));
  }
  node->SetActive(true);
  // Fixed for as long as this job is shown: the free button depends on it, and later state changes
  // do not update it.
  isBuildingLevelUp = tipProgressBehavior->FunctionId() == kUpgradeFunction;
  SetOffset();
  HideHelpBtn();
  // Tips are pooled, so the flag left by an earlier job must be cleared here, or ShowHelpBtn would
  // keep the help button hidden.
  HideFreeSpeedUpBtn();
}

void TipProgress::SetOffset() {
  offSet = CityBuildOffsetConfigs::GetCityBuildOffsetByUniqueId(cityBuildBase->landId).UITextNameOffset;
}

void TipProgress::ShowHelpBtn() {
  // Help is offered once per job: a nonzero Help on the building's data hides the button, as does
  // having no guild (GangId below 1).
  const bool asked =
      cityBuildBase && cityBuildBase->cityBuilding && cityBuildBase->cityBuilding->buildingData->Help != 0;
  const auto document = GameDocument::Instance();
  const auto player = document ? document->PlayerManager : Ref<PlayerManager>();
  const bool inGuild = player && player->mPlayerData && player->mPlayerData->GangId >= 1;
  upgradeHelpBtn->SetActive(!asked && inGuild && !isFreeBtnActive);
}

void TipProgress::HideHelpBtn() { upgradeHelpBtn->SetActive(false); }

void TipProgress::ShowFreeSpeedUpBtn() {
  if (!isBuildingLevelUp) return;
  // Set before anything calls ShowHelpBtn again, as a guild change does, so that the two buttons
  // never show together.
  isFreeBtnActive = true;
  freeUpgradeHelpBtn->SetActive(true);
  HideHelpBtn();
}

// The help button goes too and does not come back by itself; ShowHelpBtn has to be called
// afterwards.
void TipProgress::HideFreeSpeedUpBtn() {
  isFreeBtnActive = false;
  freeUpgradeHelpBtn->SetActive(false);
  HideHelpBtn();
}

void TipProgress::SpeedUpClick() {
  if (tipProgressBehavior) tipProgressBehavior->SpeedUpBtnClick();
}

Task<> TipProgress::HelpBtnClick() {
  if (!cityBuildBase) co_return;
  // The button stays when the request fails, so the player can ask again.
  if (co_await GameDocument::Instance()->BuildingManager->BuildGangHelp(cityBuildBase->landId)) HideHelpBtn();
}

Task<> TipProgress::FreeSpeedUpClick() {
  if (!cityBuildBase || !cityBuildBase->cityBuilding) co_return;
  // The id is copied before the wait, so the reply is applied to the building that was clicked
  // even if the tip has since been given to another.
  const int32_t id = cityBuildBase->cityBuilding->buildingData->Id;
  const auto reply = co_await SendWithAwaiter<SC_BuildingSpeedUp>(this, CS_BuildingSpeedUp{.Id = id});
  if (!reply.IsSuccess() || reply.Result->RetCode != BuildingSpeedUpRet::BsuSuccess) co_return;
  GameDocument::Instance()->BuildingManager->SpeedUp(id, reply.Result->UpgradeTime);
  HideHelpBtn();
}

Rect TipProgress::ScreenRect() {
  // The tip is placed first, so that the rectangle matches where it stands now and not where it
  // was last drawn.
  Follow();
  Rect rect = CanvasSpace::ScreenRect(node);
  for (const Ref<Node>& button : {speedUpButton, upgradeHelpBtn, freeUpgradeHelpBtn}) {
    if (!button || !button->ActiveInHierarchy()) continue;
    const Rect own = CanvasSpace::ScreenRect(button);
    // Buttons may reach past the node's own rectangle: a node from x 100 to 200 with a button from
    // 180 to 240 gives 100 to 240.
    rect = Rect::FromMinMax(glm::min(rect.Min(), own.Min()), glm::max(rect.Max(), own.Max()));
  }
  return rect;
}

void TipProgress::LateStep() {
  SetPos();
  if (!tipProgressBehavior) return;
  currTime = tipProgressBehavior->DataSource();
  if (currTime < 1) {
    // Repeats on each step while the time is below 1, until the behavior is cleared or replaced,
    // so OnTimeOver must bear repeated calls.
    tipProgressBehavior->OnTimeOver();
    return;
  }
  TipUI::LateStep();
  time->SetText(UIUtils::ToTimespanFormatStrInShort(currTime, false));
  // Checked on each step because the job can come within the free time while it runs: with 300
  // free seconds the button appears once 300 are left.
  if (isBuildingLevelUp && FreeBuildSeconds() >= currTime) ShowFreeSpeedUpBtn();
}

}  // namespace game
