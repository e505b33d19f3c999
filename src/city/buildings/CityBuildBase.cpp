/*
 * Draws one city building from its plot's record and routes taps on it. The land id is read from
 * the node's name on the first frame; Refresh then fetches the record from BuildingManager, sets
 * name, picture and place, and picks one of the display states, which drive the overlay and the
 * effects. A territory-wide change event runs Refresh again. A tap is first matched to a label or
 * a drawn picture, then Click refuses it, opens the ring or runs BuildingClick; ring buttons come
 * back through ClickTipMenuBtn.
 */
#include "city/buildings/CityBuildBase.h"

#include <array>
#include <charconv>

#include "city/windows/BuildLevelUpWindow.h"

#include "city/speedup/BuildingUpLevelSpeedUpMenu.h"

#include "assets/AC_Audio.h"
#include "assets/AC_CityBuild.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "city/buildings/BuildingManager.h"
#include "city/scene/CityBuildOffsetConfigs.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipProgress.h"
#include "city/windows/BuildDetailsWindow.h"
#include "city/windows/CityWindowOpeners.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Collider.h"
#include "engine/input/Pointers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "network/GameDocument.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "protocol/city/Buildings.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(CityBuildBase, Component, FIELDS(isSmallUpgradeEffect), OPTIONAL(lock_go, CityBuildSpriteWorldPos));
RECORD(CityBuildBase::SpriteWorldPos, FIELDS(AssetName, WorldPos));

namespace {

constexpr int kBuildingSortingOrder = 2;
constexpr TextId kNothingToDo{11038};
constexpr TextId kAtHighestLevel{11040};
constexpr float kOpaqueEnoughToTap = 0.1f;
// A gap inside a picture up to twice this many texels across, as between the legs and struts of the watchtower, is
// the building's to a finger; the clear ground around a picture is not.
constexpr int kGapAFingerBridges = 32;

}  // namespace

// Shows the building as locked until the first refresh, since neither the land id nor the record
// is known yet. A missing lock, renderer, collider or idle effect is allowed: later code tests for
// each or adds it.
void CityBuildBase::OnCreate() {
  // A building shown outside the game (a preview, a test of the package) has no manager to follow.
  if (const auto document = GameDocument::Instance()) buildingManager = document->BuildingManager;
  state = CityBuildBaseState::Lock;
  if (lock_go) lock_go->SetActive(true);
  spriteRenderer = node->Get<SpriteRenderer>();
  col = node->Get<BoxCollider>();
  idleEffect = node->Find("IdleEffect");
  ShowEffect(CityBuildBaseState::Lock);
}

// Add and Remove must name the same object and method, so that a disabled building is no longer
// called.
void CityBuildBase::OnEnable() {
  if (buildingManager) buildingManager->OnBuildingDataChanged.Add(this, &CityBuildBase::CheckRefresh);
}

void CityBuildBase::OnDisable() {
  if (buildingManager) buildingManager->OnBuildingDataChanged.Remove(this, &CityBuildBase::CheckRefresh);
}

// The name must start with the land id: "102_7_Camp" gives 102. Refresh writes names of the same
// form, so the id stays readable. When no number is found, started_ stays false and the building
// neither refreshes nor registers with the scene.
void CityBuildBase::OnFirstFrame() {
  const auto pieces = Split(node->Name(), '_');
  const auto land = pieces.empty() ? std::nullopt : TryParseInt(pieces[0]);
  if (!land) {
    Log::Error("CityBuildBase " + node->Name() + " format error (他在场景里要保持为隐藏状态)");
    return;
  }
  landId = *land;
  started_ = true;
  // Refresh goes first so that the scene is handed a building that has already looked up its
  // record.
  Refresh();
  NotificationScene();
}

void CityBuildBase::NotificationScene() {
  if (const auto scene = CitySceneManager::Instance()) scene->AddCityBuildDic(landId, this);
}

// Only the whole-territory signal, id 0, redraws here; the id of a single plot is ignored. The
// started_ test keeps out events that arrive before the land id is read, when landId is still 0.
void CityBuildBase::CheckRefresh(int32_t id) {
  if (id == 0 && started_ && cityBuilding) Refresh();
}

// The first entry with this asset name wins. A picture without an entry leaves the building where
// it stands.
void CityBuildBase::LoadWorldPosByAssetName(std::string_view assetName) {
  for (const auto& place : CityBuildSpriteWorldPos) {
    if (place.AssetName == assetName) {
      node->SetPosition(place.WorldPos);
      return;
    }
  }
}

// The sound is chosen by plot, not by building type: plots 103 and 105 share one, and a plot not
// listed gets the general click.
void CityBuildBase::AudioEffect() {
  AC_Audio::Items sound = AC_Audio::Items::dianji;
  switch (landId) {
    case 102: sound = AC_Audio::Items::bingyin_qi; break;
    case 103:
    case 105: sound = AC_Audio::Items::bingyin_bu; break;
    case 104: sound = AC_Audio::Items::bingyin_qiang; break;
    case 123: sound = AC_Audio::Items::tiejiang_dianji; break;
    default: break;
  }
  AudioManagerExtension::PlaySound(sound);
}

// The record is fetched anew each time, and without one the building keeps its present look. Kinds
// that override this rely on the order inside: record, name, picture, then display state.
void CityBuildBase::Refresh() {
  if (!buildingManager) return;
  cityBuilding = buildingManager->GetBuildingDataByLandId(landId);
  if (!cityBuilding) return;
  const auto row = cityBuilding->StaticData();
  if (row) {
    // "land_row_name", built in a kept string: the name is set again on every change of the building.
    nodeName_.clear();
    // Twelve characters hold any int32_t, whose longest form, -2147483648, takes eleven, so
    // to_chars cannot run out of room. Land 102 with row 7 gives "102_7_" before the translated
    // name.
    for (const int32_t number : {landId, row->Id}) {
      std::array<char, 12> digits{};
      nodeName_.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr);
      nodeName_ += '_';
    }
    nodeName_ += ToLanguage(row->NameId);
    node->SetName(nodeName_);
  }
  // This must come before the state is chosen, because Upleveling shows no progress while
  // behavior_UpGrade is empty.
  SetTipProgressBehavior();
  // With no picture for this record, the previous sprite and position stay.
  if (const auto picture = UIUtils::GetBuildingIcon(*cityBuilding->buildingData)) {
    if (!spriteRenderer) spriteRenderer = node->GetOrAdd<SpriteRenderer>();
    spriteRenderer->sprite = picture->first;
    spriteRenderer->sortingOrder = kBuildingSortingOrder;
    LoadWorldPosByAssetName(picture->second);
  }
  if (!col) col = node->Add<BoxCollider>();
  if (buildingManager->IsUnlock(cityBuilding->buildingData->BuildingType)) {
    Unlocking();
    // A warning is drawn like idleness. Any state other than these and the upgrade counts as the
    // kind's own job, so a newly added state lands in Working unless it gets a case.
    switch (cityBuilding->buildingState) {
      case BuildingState::BdstIdle:
      case BuildingState::BdstWarn: Idling(); break;
      case BuildingState::BdstUpgrade: Upleveling(); break;
      default: Working(); break;
    }
  } else {
    Locking();
  }
}

void CityBuildBase::Locking() {
  state = CityBuildBaseState::Lock;
  if (lock_go) lock_go->SetActive(true);
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->ShowBuildName(this);
}

void CityBuildBase::Unlocking() {
  if (lock_go) lock_go->SetActive(false);
}

// The state is set before the label is shown, because ShowWorkIcon answers from it.
void CityBuildBase::Idling() {
  state = CityBuildBaseState::Idling;
  if (const auto overlay = MyCityUIInterface::Instance()) {
    overlay->HideUpGrading(this);
    overlay->ShowBuildName(this);
  }
  ShowEffect(CityBuildBaseState::Idling);
}

// This class never sets behavior_Working. Without it the overlay is left untouched and the name
// label is not hidden, but the effects still change.
void CityBuildBase::Working() {
  state = CityBuildBaseState::Workinging;
  if (const auto overlay = MyCityUIInterface::Instance(); overlay && behavior_Working) {
    overlay->ShowProgress(this, behavior_Working, false);
    overlay->HideBuildName(this);
  }
  ShowEffect(CityBuildBaseState::Workinging);
}

void CityBuildBase::Upleveling() {
  state = CityBuildBaseState::UpLeveling;
  if (const auto overlay = MyCityUIInterface::Instance(); overlay && behavior_UpGrade) {
    overlay->ShowProgress(this, behavior_UpGrade, true);
    overlay->HideBuildName(this);
  }
  ShowEffect(CityBuildBaseState::UpLeveling);
}

// Made once and kept. An override that neither calls this nor sets behavior_UpGrade itself leaves
// upgrades without a progress tip.
void CityBuildBase::SetTipProgressBehavior() {
  if (!behavior_UpGrade) behavior_UpGrade = New<TipProgressUpGrading>(this);
}

// At most one of the two effects is on: idle shows one, an upgrade the other, and the remaining
// states neither. The upgrade effect is loaded when first needed and afterwards only switched on
// and off.
void CityBuildBase::ShowEffect(CityBuildBaseState shown) {
  const auto show = [](const Ref<Node>& effect, bool on) {
    if (effect) effect->SetActive(on);
  };
  switch (shown) {
    case CityBuildBaseState::Idling:
      show(upgradeEffect, false);
      show(idleEffect, true);
      break;
    case CityBuildBaseState::UpLeveling:
      if (!upgradeEffect) {
        upgradeEffect = AC_CityBuild::GetAsset<Node>(
            isSmallUpgradeEffect ? AC_CityBuild::Items::UpGradeEffect_small : AC_CityBuild::Items::UpGradeEffect, node);
        // The offset is applied only at loading, so an effect loaded before the record is known
        // keeps its default place.
        if (upgradeEffect && cityBuilding) {
          const int32_t id = cityBuilding->buildingData->Id;
          upgradeEffect->SetLocalPosition(CityBuildOffsetConfigs::GetCityBuildOffsetByUniqueId(id).UpGradeStateOffset);
        }
      }
      show(upgradeEffect, true);
      show(idleEffect, false);
      break;
    case CityBuildBaseState::Lock:
    case CityBuildBaseState::Workinging:
      show(upgradeEffect, false);
      show(idleEffect, false);
      break;
  }
}

// English and Korean use fixed effects; other languages take the one named in the building's table
// row, or none without a row. The sound plays in each case.
void CityBuildBase::ShowUpLevelEffect() {
  AudioManagerExtension::PlaySound(AC_Audio::Items::jianzhu_shengji_chenggong);
  const LanguageType language = GameSettingManager::GetInstance().Languange();
  std::string effect = language == LanguageType::En                 ? "jianzhushengji_xiao_1"
                       : language == LanguageType::Ko               ? "jianzhushengji_xiao_4"
                       : cityBuilding && cityBuilding->StaticData() ? cityBuilding->StaticData()->UpLevelEffect
                                                                    : std::string();
  // An effect the pack lacks shows nothing.
  if (effect.empty() || !AC_UI::IsIn_AC_UI(effect)) return;
  Celebrate(std::move(effect));
}

// Loaded without blocking the frame; a building gone during the load shows nothing.
Task<> CityBuildBase::Celebrate(std::string effect) {
  // The building may be destroyed during the load, so self is tested before any member is touched.
  // The loaded effect has no parent at that point and would outlive the building, hence the
  // explicit Destroy.
  const Ref<CityBuildBase> self = this;
  const Ref<Node> shown = co_await AC_UI::GetAssetAsyncFromUI<Node>(std::move(effect));
  if (!shown) co_return;
  if (!self) {
    shown->Destroy();
    co_return;
  }
  shown->SetParent(node, false);
  shown->SetLocalPosition(Vec3(0));
  co_await ShowCelebrationFor(shown);
}

// Brings the plot's empty space back into view before the record is dropped. The node is destroyed
// last, as the earlier steps still use this building and its land id.
void CityBuildBase::RemoveBuilding() {
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->HideBuildName(this);
  const auto scene = CitySceneManager::Instance();
  if (scene) {
    if (const auto space = scene->citySpaceDic.Get(landId)) space->node->SetActive(true);
  }
  buildingManager->RemoveBuilding(landId);
  node->Destroy();
}

// Gone after two seconds; a building destroyed first takes it along.
Task<> CityBuildBase::ShowCelebrationFor(Ref<Node> effect) {
  co_await WaitSeconds(2, this);
  if (effect) effect->Destroy();
}

// A press arms the tap and a drag disarms it, so dragging the view with a finger that started on a
// building does not count as a tap.
void CityBuildBase::OnPointerDown(PointerEvent&) { isCanClick = true; }

void CityBuildBase::OnBeginDrag(PointerEvent&) { isCanClick = false; }

// A building's name label can lie over the picture of the building in front; a tap on the label is its own building's.
void CityBuildBase::OnPointerClick(PointerEvent& event) {
  if (!isCanClick || !cityBuilding) return;
  if (const auto overlay = MyCityUIInterface::Instance()) {
    if (const auto label = overlay->LabelAt(event.position)) return label->cityBuildBase->Click();
  }
  // A picture fills only part of its box: a tap on the ground around it is no tap on this building, but on the one
  // drawn there behind it, if any.
  if (!IsDrawnAt(event.hit.worldPosition)) {
    for (const PointerHit& behind : Pointers::RaycastAll(event.position)) {
      const Ref<CityBuildBase> other = behind.node ? behind.node->GetInParent<CityBuildBase>() : nullptr;
      // This building has already failed the test and is skipped. The first other building drawn
      // at its own hit point takes the tap, and the rest are not asked.
      if (other && other.Get() != this && other->IsDrawnAt(behind.worldPosition)) return other->Click();
    }
    return;
  }
  Click();
}

bool CityBuildBase::IsDrawnAt(Vec3 worldPoint) const {
  // Without a picture there are no margins to tell apart: its whole box is the building.
  if (!spriteRenderer || !spriteRenderer->sprite) return true;
  // The lock stands over the picture, where a player taps to ask why the building is locked.
  if (lock_go && lock_go->ActiveInHierarchy()) {
    const Ref<SpriteRenderer> lock = lock_go->Get<SpriteRenderer>();
    if (lock && lock->IsDrawnAround(worldPoint, kOpaqueEnoughToTap, 0)) return true;
  }
  // The lock was tested with a gap of 0, while the picture bridges gaps: at 32, clear stretches of
  // up to 64 texels inside it still count as the building.
  return spriteRenderer->IsDrawnAround(worldPoint, kOpaqueEnoughToTap, kGapAFingerBridges);
}

void CityBuildBase::OnBuildingClick() { AudioEffect(); }

// The lock is checked before the sound, so a locked building answers only with the reason, which
// IsUnlock fills in when it returns false.
void CityBuildBase::Click() {
  if (!cityBuilding) return;
  std::string condition;
  if (!buildingManager->IsUnlock(cityBuilding->buildingData->BuildingType, condition)) {
    UIUtils::SimpleTips(condition);
    return;
  }
  OnBuildingClick();
  const auto& functions = cityBuilding->StaticData()->Function;
  // A list of just 0 means the tap acts at once. Any other list, for example two function ids,
  // opens the ring.
  if (functions.Count() == 1 && functions[0] == 0) {
    BuildingClick();
  } else if (const auto overlay = MyCityUIInterface::Instance()) {
    overlay->ShowTipMenu(this);
  }
}

// The ring hides after the chosen function has run, and also for an index outside 0 to 4, which
// runs nothing.
void CityBuildBase::ClickTipMenuBtn(int index) {
  switch (index) {
    case 0: FunctionBtnClick_1(); break;
    case 1: FunctionBtnClick_2(); break;
    case 2: FunctionBtnClick_3(); break;
    case 3: FunctionBtnClick_4(); break;
    case 4: FunctionBtnClick_5(); break;
    default: break;
  }
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->HideTipMenu();
}

void CityBuildBase::FunctionBtnClick_1() {
  AudioManagerExtension::PlaySound(AC_Audio::Items::tips_tanchu);
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<BuildDetailsWindow>(kPopUp)) {
    window->OpenBuildDescription(landId, this);
  }
}

// The highest level is tested first, so at that level neither window opens. Otherwise a running
// upgrade leads to the speed-up menu and anything else to the upgrade window.
void CityBuildBase::FunctionBtnClick_2() {
  if (cityBuilding->IsMaxLevel()) {
    UIUtils::SimpleTips(ToLanguage(kAtHighestLevel));
    return;
  }
  // An upgrade may run beside another job, so every state counts, not only the current one.
  if (cityBuilding->GetAllStates().Contains(BuildingState::BdstUpgrade)) {
    BuildingUpLevelSpeedUpMenu::OpenFor(this);
  } else if (const auto window = UIManager::Instance().OpenWindowReturnWin<BuildLevelUpWindow>(kFullScreen)) {
    window->OpenBuildLevelupWindow(cityBuilding);
  }
}

// Kinds with an action of their own override this, as CityBuildAchievement does.
void CityBuildBase::BuildingClick() { UIUtils::SimpleTips(ToLanguage(kNothingToDo)); }

// Reached from ring slot 2 and also from the work icon, because WorkIconClick runs this function
// unless a kind overrides it.
void CityBuildBase::FunctionBtnClick_3() { UIUtils::SimpleTips(ToLanguage(kNothingToDo)); }
void CityBuildBase::FunctionBtnClick_4() { UIUtils::SimpleTips(ToLanguage(kNothingToDo)); }
void CityBuildBase::FunctionBtnClick_5() { UIUtils::SimpleTips(ToLanguage(kNothingToDo)); }

}  // namespace game
