/*
 * Fills one queue row from its slot, keeps its count-down running and carries out its buttons.
 * `Set` stores the slot and its kind, then `Refresh` picks the locked, idle or busy look; the busy
 * look starts a count-down that `OnLateUpdate` drives until `CountDown` clears `showCountDown`.
 * `GetTime` works out the seconds left by kind and moves the slider as it does so. The click
 * handlers are coroutines that may wait for a scene to load, so they copy what they need
 * beforehand or test `data` again afterwards. `currTime` is shared between the count-down and the
 * test that decides whether a timed slot still looks active.
 */
#include "city/queues/QueueOptionItem.h"

#include <charconv>
#include <optional>

#include "app/GameController.h"
#include "app/scenes/SceneDirector.h"
#include "assets/AC_Scenes.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/queues/FuncQueueManager.h"
#include "city/research/ScienceBlockData.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceSpeedUpMenu.h"
#include "city/research/ScienceWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/SoldierCampSpeedUpMenu.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/windows/CityWindowOpeners.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/city/Facilities.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "guild/mass/MassInfoWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "player/vip/PlayerVipWindow.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Queues.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"

namespace game {

COMPONENT(QueueOptionItem, Component,
          FIELDS(go_lock, go_idle, go_work, go_lockBtn, idleJumpBtn, btn_zhaohui, btn_find, btn_speedUp, funcImg,
                 mSlider, timeTxt, lockTxt, idleTxt, workTxt, speedUpText, commonShowObj, tempShowObj, tempFlagObj,
                 activityBtn, activityTime),
          ACTIONS(SpeedUpClick, OpentionClick, LockBtnClick, IdleJumpBtnClick, OnClick_ActivityTemp));

namespace {

constexpr TextId kSpeedUp{5738};
constexpr TextId kFree{11048};
constexpr TextId kResearchLocked{11049};
constexpr TextId kNoResearchBuilding{11050};
constexpr TextId kNoCamp{11051};
constexpr TextId kAskActivate{15831};
// The land whose building must be out of the Lock state before a slot's research requirement opens
// the research window.
constexpr int32_t kResearchLand = 106;

// Milliseconds, the unit in which `Overtime` and the item's `Time` are compared; `GetTime` divides
// by 1000 for seconds.
int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

/// Enters the scene with the loading screen, or goes on at once when the player is there already.
Task<> EnterScene(AC_Scenes::Items scene) {
  const auto root = GameController::Instance();
  // Without a director the wait ends at once and the caller goes on, so callers test for the city
  // scene themselves.
  if (!root || !root->SceneDirector) co_return;
  co_await root->SceneDirector->EnterScene(scene, true, nullptr);
}

Task<> EnterCity() { co_await EnterScene(AC_Scenes::Items::MyCity); }

// The march searches its target: the map shows where it is going.
constexpr int kSearching = 7;

/// A job of no length counts as complete rather than dividing by zero.
float Progress(float remaining, float total) { return total > 0 ? 1 - remaining / total : 1.f; }

/// The first number of a cell such as "1003:1"; none when it is blank or not a decimal number.
std::optional<int32_t> FirstNumber(std::string_view cell) {
  if (cell.empty()) return std::nullopt;
  // With no separator `find_first_of` gives npos and the whole cell is taken, so "1003" and
  // "1003:1" both give 1003.
  const std::string_view first = cell.substr(0, cell.find_first_of(":,"));
  int32_t value = 0;
  const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), value);
  // The number must fill the whole piece: "12a:1" stops at the "a" and gives none, as does a value
  // too large for 32 bits.
  if (error != std::errc() || end != first.data() + first.size()) return std::nullopt;
  return value;
}

}  // namespace

// Dereferences without a test, so the game document and its queue manager must exist before this
// is called.
FuncQueueManager& QueueOptionItem::manager() { return *GameDocument::Instance()->FuncQueueManager; }

void QueueOptionItem::Set(Ptr<FunctionQueue> slot) {
  node->SetName(Format("{0}", slot->id()));
  node->SetActive(true);
  // The name is taken from `slot` above, because the move leaves it empty.
  data = std::move(slot);
  const auto row = data->configData();
  // The kind has to be set before `Refresh`, which reads it for the jump button and the time left.
  // A slot without a configuration row gets kind 0.
  upgradQueueType = static_cast<QueueType>(row ? row->Kind : 0);
  Refresh();
}

// Rebuilds the whole look from the slot, so it can be called again whenever the slot's state or
// job changes. The state look comes before the timed part, because `SetWork` brings `currTime` up
// to date and `ShowActivity` depends on it.
void QueueOptionItem::Refresh() {
  if (!data) return;
  const auto row = data->configData();
  // A slot without an icon keeps the sprite already there.
  if (const auto icon = data->FunImg()) {
    funcImg->SetSprite(icon);
    funcImg->SetNativeSize();
  }
  const bool timed = row && row->IsTime == 1;
  tempFlagObj->SetActive(timed);
  if (data->staticData->State < 1) {
    // A busy slot goes through the idle look first; `SetWork` then switches all three state nodes
    // again, so just the busy one stays on.
    SetIdle();
    if (data->data) SetWork();
  } else {
    SetLock();
  }
  if (timed) {
    ShowActivity();
    activityTime->node->SetActive(true);
    const Ref<QueueOptionItem> self = this;
    UIUtils::SetCountDownTimeWithEnd(activityTime, data->staticData->Overtime, Action(this, [self] {
                                       // Validity is judged afresh at the end: if a job still has
                                       // time left, the normal look stays and only the validity
                                       // timer goes.
                                       self->ShowActivity();
                                       self->activityTime->node->SetActive(false);
                                     }));
  } else {
    // Rows can be given another slot, so an untimed one must undo what a timed one may have left
    // switched.
    commonShowObj->SetActive(true);
    tempShowObj->SetActive(false);
    activityTime->node->SetActive(false);
  }
}

void QueueOptionItem::SetLock() {
  go_lock->SetActive(true);
  go_idle->SetActive(false);
  go_work->SetActive(false);
  // `Refresh` comes here with a state of 1 or more, which shows the button; a direct call with a
  // lower state hides it.
  go_lockBtn->SetActive(data->staticData->State > 0);
  const auto row = data->configData();
  lockTxt->SetText(row ? ToLanguage(row->UnlockMsgId) : std::string());
  // Stops `OnLateUpdate` from counting for a slot that has no running job to show.
  showCountDown = false;
}

void QueueOptionItem::SetIdle() {
  go_lock->SetActive(false);
  go_idle->SetActive(true);
  go_work->SetActive(false);
  // These three kinds have no case in `IdleJumpBtnClick`, so the jump button is hidden for them.
  idleJumpBtn->SetActive(upgradQueueType != QueueType::QtNull && upgradQueueType != QueueType::QtArmy &&
                         upgradQueueType != QueueType::QtArmydef);
  const auto row = data->configData();
  idleTxt->SetText(row ? ToLanguage(row->IdleMsgId) : std::string());
  showCountDown = false;
}

// Needs `data->data` to be set, since the item's state is read without a test. The state selects a
// table row, which gives the text and the one action on offer.
void QueueOptionItem::SetWork() {
  go_lock->SetActive(false);
  go_idle->SetActive(false);
  go_work->SetActive(true);
  showCountDown = true;
  define = ToQueueItemConfigDefine(static_cast<int32_t>(data->data->State));
  // A state the table lacks says nothing and offers nothing.
  const auto action = define ? static_cast<RowAction>(define->ButtonState) : RowAction::None;
  // At most one of the three buttons is shown. Find and FindMass share a button, and
  // `SpeedUpClick` tells them apart by the table's number.
  btn_zhaohui->SetActive(action == RowAction::Recall);
  btn_find->SetActive(action == RowAction::Find || action == RowAction::FindMass);
  btn_speedUp->SetActive(action == RowAction::SpeedUp);
  workTxt->SetText(define && define->ContentId != 0 ? ToLanguage(define->ContentId) : std::string());
  // `CountDown` can replace this label with the free one but does not put it back, so it is reset
  // here, before the first count.
  speedUpText->SetText(ToLanguage(kSpeedUp));
  // Forces the time text to be written even when the new job has as many seconds left as the last
  // one shown.
  shownTime_ = -1;
  CountDown();
}

// The kind decides the source of the time: the building, the research, the camp, or for an army
// the item itself. When that record is not found the result is 0 and the slider stays where it
// was.
float QueueOptionItem::GetTime() {
  if (!data || !data->data) return 0;
  const Queue& item = *data->data;
  switch (upgradQueueType) {
    case QueueType::QtUpgrade: {
      const auto building = GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(item.TypeId);
      if (!building) return 0;
      const auto remaining = static_cast<float>(building->UpgradeTime());
      // With 30 of 120 seconds left the bar stands at 0.75. The total comes from the building
      // here, while the other kinds take it from the queue item.
      mSlider->SetValue(Progress(remaining, static_cast<float>(building->buildingData->TotalTime)));
      return remaining;
    }
    case QueueType::QtScience: {
      const auto research = GameDocument::Instance()->ScienceManager->GetDataById(item.TypeId);
      if (!research) return 0;
      const float remaining = research->needTime();
      mSlider->SetValue(Progress(remaining, static_cast<float>(item.TotalTime)));
      return remaining;
    }
    case QueueType::QtArmy: {
      // Whole seconds, rounded down: 90,500 ms left gives 90. A time already past gives 0 rather
      // than a negative number.
      const auto remaining = static_cast<float>(std::max<int64_t>(0, (item.Time - ServerNow()) / 1000));
      mSlider->SetValue(Progress(remaining, static_cast<float>(item.TotalTime)));
      return remaining;
    }
    case QueueType::QtTrain: {
      const auto camp = GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(item.TypeId);
      if (!camp) return 0;
      const auto remaining = static_cast<float>(camp->TrainingTime());
      mSlider->SetValue(Progress(remaining, static_cast<float>(item.TotalTime)));
      return remaining;
    }
    default: return 0;
  }
}

bool QueueOptionItem::GetActivityStatus() const {
  if (!data) return false;
  // A slot whose validity has run out still counts as active while its job has time left, so a
  // running job is not hidden behind the offer to activate.
  return ServerNow() < data->staticData->Overtime || currTime > 0;
}

bool QueueOptionItem::IsEqualId(int type, int id) const {
  const Ptr<Queue> item = data ? data->data : Ptr<Queue>();
  // The building type is tried first; if it does not match, the same id is still compared with the
  // land below.
  if (type == static_cast<int>(QueueType::QtUpgrade) && item && item->Type == QueueType::QtUpgrade) {
    const auto building = GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(item->TypeId);
    if (building && building->buildingData->BuildingType == id) return true;
  }
  // A row without a job matches nothing, not even id 0.
  if (!item || static_cast<int>(item->Type) != type) return false;
  return id == 0 || id == item->TypeId;
}

// ---- Marches

Task<Ptr<SC_GotoWorldArmy>> QueueOptionItem::Send_GotoWorldArmy() {
  if (!data || !data->data) co_return nullptr;
  // The server is asked before the scene changes, so when it finds no army the player stays where
  // they are.
  const Ptr<SC_GotoWorldArmy> found = co_await WorldMapControl::Instance().GetGotoArmy(data->data->TypeId);
  if (!found) co_return nullptr;
  co_await EnterScene(AC_Scenes::Items::WorldMap);
  WorldMapControl::Instance().GotoTarget(found->PosX, found->PosY);
  co_return found;
}

void QueueOptionItem::GotoWorldMap() {
  const Ptr<ArmyQueueData> march = data && data->data ? data->data->ArmyQueueData : nullptr;
  if (!march) return;
  // Both ends are shifted by the offset for their type before interpolating, so the point lies on
  // the line between the shifted ends.
  const Vec2 start = WorldMapTool::GetTypeOffset(Vec2(march->Startx, march->Starty), march->StartType);
  const Vec2 end = WorldMapTool::GetTypeOffset(Vec2(march->Endx, march->Endy), march->EndType);
  const float progress = Progress(GetTime(), static_cast<float>(data->data->TotalTime));
  // From (10, 20) to (30, 60) with 25 of 100 seconds left, progress is 0.75 and the point is (25,
  // 50).
  const Vec2 at = start + (end - start) * progress;
  WorldMapControl::Instance().GotoTarget(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
}

// ---- Actions

Task<> QueueOptionItem::SpeedUpClick() {
  if (!data || !data->data) co_return;
  // Copied before the scene loads, because the row may be given another slot during the wait.
  const int32_t typeId = data->data->TypeId;
  switch (upgradQueueType) {
    case QueueType::QtUpgrade: {
      co_await EnterCity();
      const auto city = CitySceneManager::Instance();
      // The city may be missing even after the wait, and the building may not be found; either way
      // the click ends quietly.
      if (const auto building = city ? city->GetCityBuildBase(typeId) : Ref<CityBuildBase>())
        building->FunctionBtnClick_2();
      break;
    }
    case QueueType::QtScience: {
      co_await EnterCity();
      if (const auto research = GameDocument::Instance()->ScienceManager->GetDataById(typeId))
        SpeedUpWindow::Open(New<ScienceSpeedUpMenu>(research, Callback<void(bool)>()));
      break;
    }
    case QueueType::QtTrain:
      co_await EnterCity();
      SpeedUpWindow::Open(New<SoldierCampSpeedUpMenu>(typeId));
      break;
    case QueueType::QtArmy: {
      const Ptr<ArmyQueueData> march = data->data->ArmyQueueData;
      // The numbers below are those of `RowAction`: 1 recalls, 2 finds, 3 speeds up and 4 opens
      // the mass window. Without a table row the number is 0 and nothing happens.
      const int button = define ? define->ButtonState : 0;
      if (button == 1 && march) {
        WorldMapControl::Instance().SendArmyRecall(CS_ArmyRecall{.ArmyId = march->ArmyId});
      } else if (button == 2 || button == 3) {
        const Ptr<SC_GotoWorldArmy> found = co_await Send_GotoWorldArmy();
        if (!found) break;
        if (button == 3) {
          WorldMapControl::Instance().ShowArmySpeedUpMenu(found);
        } else if (data && data->data && data->data->ArmyQueueData) {
          // Read again after the wait, since the march held from before may no longer be the
          // row's.
          const ArmyQueueData& now = *data->data->ArmyQueueData;
          WorldMapControl::Instance().SendCheckPlayerInfo(now.Id, now.Type);
        }
      } else if (button == 4) {
        if (march) co_await UIUtils::OpenMassWindow(march->MassPlayerId, march->MassArmy, march->MassId);
      }
      break;
    }
    default: break;
  }
}

Task<> QueueOptionItem::OpentionClick() {
  if (!data || !data->data) co_return;
  if (upgradQueueType == QueueType::QtArmy) {
    // Taken before the map is entered, so the choice below rests on the state the player clicked.
    const int state = static_cast<int>(data->data->State);
    // In these states a click on an army row does nothing, and the scene is not changed either.
    if (state == 0 || state == 1 || state == 2 || state == 3 || state == 5 || state == 18 || state == 19 ||
        state == 21) {
      co_return;
    }
    co_await EnterScene(AC_Scenes::Items::WorldMap);
    // The slot or its job may have gone while the map was loading.
    if (!data || !data->data) co_return;
    const Ptr<ArmyQueueData> march = data->data->ArmyQueueData;
    if (state == kSearching && march) {
      // A searching march is shown at its end point, not at the point it has reached on the way.
      WorldMapControl::Instance().GotoTarget(march->Endx, march->Endy);
    } else {
      GotoWorldMap();
    }
    co_return;
  }
  co_await EnterCity();
  if (!data || !data->data) co_return;
  const auto& global = TableLoader::GlobalConfig();
  // An upgrade knows its own land, while research and training use the land that the global table
  // names. Another kind leaves 0.
  int32_t land = 0;
  if (upgradQueueType == QueueType::QtUpgrade) land = data->data->TypeId;
  if (upgradQueueType == QueueType::QtScience) land = global.SchoolCityBaseId;
  if (upgradQueueType == QueueType::QtTrain) land = global.TrainCityBaseId;
  const auto city = CitySceneManager::Instance();
  if (!city || !city->mCityCamera) co_return;
  const auto building = city->GetCityBuildBase(land);
  const auto mover = city->mCityCamera->node->Get<CameraTranslation>();
  if (!building || !mover) co_return;
  const Vec3 at = building->node->Position();
  // The camera follows the building in x and y only; z is fixed at 0.
  mover->SetTarget(Vec3(at.x, at.y, 0), false);
}

// Leads the player to what unlocks the slot. The requirements are tried in a fixed order, VIP
// level, building, research, then `Guanzhi`, and the first that applies is the only one acted on.
Task<> QueueOptionItem::LockBtnClick() {
  if (!data) co_return;
  const auto row = data->configData();
  if (!row) co_return;
  const auto player = GameDocument::Instance()->PlayerManager;
  // Without a player manager the level counts as 0, so any slot that asks for a higher one opens
  // the VIP window.
  const int32_t vip = player ? player->VipLevel() : 0;
  if (vip < row->Vip) {
    if (const auto window = UIManager::Instance().OpenWindowReturnWin<PlayerVipWindow>(kFullScreen)) window->Show();
    co_return;
  }
  co_await EnterCity();
  const auto city = CitySceneManager::Instance();
  // A blank or malformed cell counts as no building requirement, and the research cell is tried
  // next.
  if (const auto build = FirstNumber(row->Build)) {
    if (const auto building = city ? city->GetCityBuildBaseById(*build) : Ref<CityBuildBase>())
      building->FunctionBtnClick_2();
  } else if (FirstNumber(row->Science)) {
    const auto academy = city ? city->GetCityBuildBase(kResearchLand) : Ref<CityBuildBase>();
    if (!academy) {
      UIUtils::SimpleTips(ToLanguage(kNoResearchBuilding));
    } else if (academy->state == CityBuildBaseState::Lock) {
      const auto type =
          academy->cityBuilding ? academy->cityBuilding->StaticData() : Maybe<const BuildingConfigDefine>();
      // The message joins the building's name and the locked text; without a configuration the
      // name is left out.
      UIUtils::SimpleTips((type ? ToLanguage(type->NameId) : std::string()) + ToLanguage(kResearchLocked));
    } else {
      // The branch was chosen by parsing this same cell, so the value is present.
      const int32_t research = *FirstNumber(row->Science);
      UIManager::Instance().OpenWindow<ScienceWindow>(
          [research](Ref<ScienceWindow> window) { window->OpenWindowWithScienceId(research); }, kFullScreen);
    }
  } else if (row->Guanzhi > 0) {
    UIUtils::OpenOfficalWindow(row->Guanzhi);
  }
}

Task<> QueueOptionItem::IdleJumpBtnClick() {
  if (!data) co_return;
  co_await EnterCity();
  switch (upgradQueueType) {
    case QueueType::QtUpgrade: UIUtils::GoBuildLevelUpWindow(); break;
    case QueueType::QtScience:
      UIManager::Instance().OpenWindow<ScienceWindow>([](Ref<ScienceWindow> window) { window->ShowData(); },
                                                      kFullScreen);
      break;
    case QueueType::QtTrain: ToSoldierCampWindow(); break;
    default: break;
  }
}

Task<> QueueOptionItem::OnClick_ActivityTemp() {
  if (!data) co_return;
  // Kept before the question, so the slot activated is the one clicked even if the row changes
  // while the player answers.
  const int32_t id = data->id();
  const auto guide = GameDocument::Instance()->GuideManager;
  // The question is put only once the guide has ended; before that, or with no guide manager, the
  // slot is activated at once.
  if (guide && guide->IsGuideEnd()) {
    const bool yes = co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskActivate));
    if (!yes) co_return;
  }
  co_await manager().ActivityTempQueue(id);
}

void QueueOptionItem::ToSoldierCampWindow() {
  // Without a camp to offer, the player gets a tip and no window opens.
  const auto camp = GameDocument::Instance()->SoldierCampManager->IdleAndMaxLvCamp();
  if (!camp) {
    UIUtils::SimpleTips(ToLanguage(kNoCamp));
    return;
  }
  const int32_t land = camp->trainingCampData->Position;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SoldierCampWindow>(kFullScreen))
    window->Set(land, static_cast<int>(UIUtils::GetSoldierTypeByLandId(land)), true, -1, {}, 0);
}

// ---- The count-down

void QueueOptionItem::OnLateUpdate() {
  if (showCountDown) CountDown();
}

void QueueOptionItem::CountDown() {
  try {
    // If this throws, the error is logged and `currTime` keeps its last value, so the rest of the
    // row still updates.
    currTime = static_cast<int32_t>(GetTime());
  } catch (const std::exception& error) {
    Log::Error(Format("<color=#ffaaaa>{0}</color>", error.what()));
  }
  if (upgradQueueType == QueueType::QtUpgrade) {
    // The comparison is strict: with a bonus of 300, the free label appears at 299 seconds left,
    // not at 300.
    const auto buffs = GameDocument::Instance()->BuffManager;
    // Without the bonus there is no free allowance.
    if (buffs && buffs->GetBuffByType(AdditiveTypeDefine::BuildFreeTime) &&
        currTime < buffs->GetBuffPairByType(AdditiveTypeDefine::BuildFreeTime).Value)
      speedUpText->SetText(ToLanguage(kFree));
  }
  // The label changes once a second, not each frame.
  if (currTime != shownTime_) {
    shownTime_ = currTime;
    timeTxt->SetText(UIUtils::ToTimespanFormatStrInShort(currTime, false));
  }
  // The server sends the queues before the record of the job they name, so a job that its own item says is still
  // running keeps counting until the record arrives.
  if (currTime < 1 && !(data && data->data && data->data->Time > ServerNow())) showCountDown = false;
}

void QueueOptionItem::ShowActivity() {
  // The two looks exclude each other, so both are set from the one answer.
  const bool active = GetActivityStatus();
  commonShowObj->SetActive(active);
  tempShowObj->SetActive(!active);
}

}  // namespace game
