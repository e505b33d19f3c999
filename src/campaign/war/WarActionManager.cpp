/*
 * Plays the queued war actions on the map one after another and keeps the war state in step with
 * what has been shown. OnUpdate takes an action off the queue, Play picks its animation, and a
 * callback ends in Complete, which clears the action and frees the loop a frame later. The flag
 * isAreaWorking is the lock that holds back the next action, the confirmation of a finished round
 * and the automatic selection. Selection also waits for the round's banner to end.
 */
#include "campaign/war/WarActionManager.h"

#include <cstdlib>
#include <utility>

#include "campaign/GodsWarManager.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarBuffIconManager.h"
#include "campaign/war/WarCharactorManager.h"
#include "campaign/war/WarEffectManager.h"
#include "campaign/war/WarFogManager.h"
#include "campaign/war/WarSelectManager.h"
#include "campaign/war/WarTerrainItem.h"
#include "campaign/war/WarTimeManager.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"

namespace game {
namespace {

// The tests against these are not opposites: Play keeps the camera off side 5 alone, while the
// damage and heal numbers count every side but 6 as an enemy.
constexpr int32_t kOwnSide = 6, kEnemySide = 5;
constexpr float kOwnBanner = 2, kEnemyBanner = 2.f / 3;

GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }

GodsWarInstance* View() { return GodsWarInstance::Instance(); }

// Empty when there is no view, so a unit found here also proves that View() is not null, which
// Play and PlayMove count on.
Ref<WarCharactorItem> UnitOf(int32_t id) {
  const auto* war = View();
  return war && war->CharactorManager ? war->CharactorManager->GetCharItem(id) : Ref<WarCharactorItem>();
}

}  // namespace

COMPONENT(WarActionManager, Component);

// ---- Walking

Sequence WarMoveSequence::MoveTransform(Ref<Node> trans, const List<Vec2>& positions, Action OnComplete) {
  Sequence sequence(trans.Get());
  // Starts at 1 because position 0 is where the node already stands: three positions give two
  // tweens. Dividing each step's length by SPEED keeps the pace even over long and short steps.
  for (int i = 1; i < positions.Count(); ++i) {
    const float seconds = glm::length(positions[i] - positions[i - 1]) / GodsWarUtil::SPEED;
    sequence = sequence.Append(Tweens::AnchoredMove(trans, positions[i], seconds));
  }
  if (OnComplete) sequence.OnComplete(OnComplete);
  sequence.Pause();
  return sequence;
}

Sequence WarMoveSequence::MoveTransform(Ref<Node> trans, const List<Ptr<GodsWarPoint>>& path, Action OnComplete) {
  List<Vec2> positions;
  for (const auto& point : path) positions.push_back(GodsWarUtil::ToVector2(Location{point->X, point->Y}));
  return MoveTransform(std::move(trans), positions, std::move(OnComplete));
}

Sequence WarMoveSequence::MoveTransform(Ref<Node> trans, const List<Ptr<WarTerrain>>& path, Action OnComplete) {
  List<Vec2> positions;
  for (const auto& cell : path) positions.push_back(GodsWarUtil::ToVector2(*cell));
  return MoveTransform(std::move(trans), positions, std::move(OnComplete));
}

// ---- The loop

void WarActionManager::OnEnable() {
  War().OnWarRoundChange.Add(this, &WarActionManager::OnRoundChange);
  War().OnWarRoundEnd.Add(this, &WarActionManager::OnRoundEnd);
}

void WarActionManager::OnDisable() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->GodsWarManager) {
    document->GodsWarManager->OnWarRoundChange.Remove(this, &WarActionManager::OnRoundChange);
    document->GodsWarManager->OnWarRoundEnd.Remove(this, &WarActionManager::OnRoundEnd);
  }
}

void WarActionManager::OnUpdate() {
  if (isStop) return;
  if (isAreaWorking) {
    // An upper limit on one action: an animation that never calls back would otherwise hold the
    // queue for good. Unscaled time keeps the limit independent of the game's speed.
    lastWorkingStartTime += Time::UnscaledDelta();
    if (lastWorkingStartTime >= GodsWarUtil::ACTION_WAIT_TIME) isAreaWorking = false;
    return;
  }
  if (!War().actionQueue.empty()) {
    // Taken before Play, which may finish the action at once and then sees to the release itself.
    isAreaWorking = true;
    lastWorkingStartTime = 0;
    currentAction = War().GetNextAction();
    Play();
    return;
  }
  // Reached only with no action at work and an empty queue. The flag is cleared before the call,
  // so one round end gives one confirmation.
  if (std::exchange(roundEndOwed, false)) War().StartNewRound();
  if (!isLoadingAnimation && War().IsSelfRound() && !isSelectNext) {
    SelectNextItem();
    // Set even if nothing could be selected, so the search is not repeated every frame; Complete
    // and OnRoundEnd clear it.
    isSelectNext = true;
  }
}

void WarActionManager::Play() {
  if (!currentAction) {
    isAreaWorking = false;
    return;
  }
  isSelectNext = true;
  const GodsWarAction& action = *currentAction;
  // The camera follows the acting unit only while the player is not steering. Its side is read
  // from the live area, not from the action.
  if ((War().IsAutoBattle() || !War().IsSelfRound()) && !GodsWarUtil::IsNull(action.Att)) {
    const Ptr<GodsWarArea> live = War().GetNormalAreaById(action.Att->Id);
    const Ref<WarCharactorItem> unit = UnitOf(action.Att->Id);
    if (unit && live && live->ArmyType != kEnemySide && View()->CameraManager) {
      View()->CameraManager->CenterToSelected(unit->node, true, true);
    }
  }
  // The first part present decides: an action with both MoveInfo and BattleResult plays as a move.
  // One with none of the four is completed at once, which still applies its data.
  if (!GodsWarUtil::IsNull(action.MoveInfo)) {
    PlayMove();
  } else if (!GodsWarUtil::IsNull(action.BattleResult)) {
    PlayBattle();
  } else if (action.AddSold) {
    PlayAddSold();
  } else if (!GodsWarUtil::IsNull(action.AttInfo)) {
    PlayAttack();
  } else {
    Complete(true);
  }
}

void WarActionManager::PlayMove() {
  const GodsWarAction& action = *currentAction;
  const Ref<WarCharactorItem> unit = GodsWarUtil::IsNull(action.Att) ? Ref<WarCharactorItem>() : UnitOf(action.Att->Id);
  if (!unit) {
    Complete(true);
    return;
  }
  const List<Ptr<GodsWarPoint>> path(action.MoveInfo->MovePath.begin(), action.MoveInfo->MovePath.end());
  if (action.Att->ArmyType == kOwnSide && View()->FogManager) {
    for (const auto& point : path) View()->FogManager->AddLightRange({point->X, point->Y});
  }
  WarMoveSequence::MoveTransform(unit->node, path, {this, &WarActionManager::CompleteWithData}).PlayForward();
}

void WarActionManager::PlayAttack() {
  const GodsWarNight& attack = *currentAction->AttInfo;
  // Scheduled before the effects, so the action ends even when there is no effect manager or
  // neither unit is found.
  Tweens::DelayedCall(GodsWarUtil::ATTCK_EFFECT_DURATION, {this, &WarActionManager::CompleteWithData}).SetUnscaled();
  const WarEffectType kind = attack.AttType == 1 ? WarEffectType::NightAttack : WarEffectType::Attack;
  const Ref<WarEffectManager> effects = View()->EffectManager;
  if (!effects) return;
  for (const int32_t id : {attack.AttNight, attack.DefNight}) {
    if (const Ref<WarCharactorItem> unit = UnitOf(id)) {
      if (const Ref<Node> effect = effects->CreateEffect(kind, unit->node->AnchoredPosition(), 0)) {
        // Kept because these effects outlast this action: PlayBattle releases them when a result
        // is played.
        attackTempList.push_back(effect);
      }
    }
  }
}

void WarActionManager::PlayBattle() {
  const GodsWarAction& action = *currentAction;
  // Completes without data because this method applies it itself; the wait only leaves time for
  // the numbers.
  Tweens::DelayedCall(GodsWarUtil::DAMAGE_NUMBER_EFFECT_DURATION, {this, &WarActionManager::CompleteWithoutData})
      .SetUnscaled();
  const auto enemy = [](const Ptr<GodsWarArea>& area) {
    return !GodsWarUtil::IsNull(area) && area->ArmyType != kOwnSide;
  };
  // The numbers come before ApplyData, so they are placed on the units as they stood before the
  // result.
  ShowNumber(action.BattleResult->Att, enemy(action.Att), false);
  ShowNumber(action.BattleResult->Def, enemy(action.Def), false);
  if (const Ref<WarEffectManager> effects = View()->EffectManager) {
    for (const Ref<Node>& effect : attackTempList) effects->ReleaseEffect(effect);
  }
  attackTempList.clear();
  ApplyData();
}

void WarActionManager::PlayAddSold() {
  const GodsWarAction& action = *currentAction;
  Tweens::DelayedCall(GodsWarUtil::RECOVER_EFFECT_DURATION, {this, &WarActionManager::CompleteWithData}).SetUnscaled();
  bool enemy = false;
  if (!GodsWarUtil::IsNull(action.Att)) {
    enemy = action.Att->ArmyType != kOwnSide;
  } else if (!GodsWarUtil::IsNull(action.Def)) {
    enemy = action.Def->ArmyType != kOwnSide;
  }
  if (const Ref<WarCharactorItem> unit = UnitOf(action.AddSold->Id); unit && View()->EffectManager) {
    View()->EffectManager->CreateEffect(WarEffectType::AddHp, unit->node->AnchoredPosition(),
                                        GodsWarUtil::RECOVER_EFFECT_DURATION);
  }
  ShowNumber(action.AddSold, enemy, true);
}

void WarActionManager::ShowNumber(const Ptr<GodsWarBattleInfo>& info, bool isEnemy, bool heal) {
  if (GodsWarUtil::IsNull(info) || !View()->DamageManager) return;
  const Ref<WarCharactorItem> unit = UnitOf(info->Id);
  if (!unit) return;
  // Joins both losses and drops the sign: 30 and 12, or -30 and -12, give 42, shown as -42 for
  // damage and 42 for a heal.
  const int32_t amount = std::abs(info->HeroHpHurt + info->SoldNumHurt);
  View()->DamageManager->ShowData(heal ? amount : -amount,
                                  unit->node->AnchoredPosition() + GodsWarUtil::EFFECT_OFFSET_POS, isEnemy, heal);
}

void WarActionManager::ApplyData() {
  auto* war = View();
  if (!war || !currentAction) return;
  if (war->FogManager) war->FogManager->UpdateFog();
  // The order matters: the map's marks are made from the live areas, so the war state must take in
  // the action first.
  War().UpdateAreaToDictionary(*currentAction);
  war->DataManager->UpdateAreaDataToMap();
  if (war->CharactorManager) war->CharactorManager->UpdateAllCharator();
}

void WarActionManager::Complete(bool apply) {
  // While stopped, the data is not applied, but the action is still dropped and the lock freed, so
  // the queue can go on after StartAction.
  if (apply && !isStop) {
    ApplyData();
    if (const auto* war = View(); war && war->MapBuffManager) war->MapBuffManager->UpdateBuff(War().godsWarBuffs);
  }
  isSelectNext = false;
  currentAction = nullptr;
  FreeNextFrame();
}

Task<> WarActionManager::FreeNextFrame() {
  // Holds the lock for one more frame, so that an action completed inside Play is not followed by
  // the next one in the same update.
  co_await NextFrame(this);
  isAreaWorking = false;
}

void WarActionManager::SelectNextItem() {
  if (!War().IsSelfRound() || War().IsAutoBattle()) return;
  const Ptr<GodsWarArea> area = War().GetCanActionArea();
  const auto* war = View();
  if (!area || !area->CurrPoint || !war || !war->TerrainManager) return;
  const Ref<WarTerrainItem> cell =
      war->TerrainManager->GetWarTerrainItem(GodsWarUtil::GodsWarPointToIntId(*area->CurrPoint));
  if (!cell) return;
  war->SelectManager->Select(cell);
  if (war->CameraManager) war->CameraManager->CenterToSelected(cell->node, true, true);
}

// ---- Rounds

// The server plays the next side's round as soon as this one is confirmed, so the confirmation waits until what
// this round did has been played on the map: its fights are watched before the next round's banner covers them, and
// the round shown never runs ahead of them.
void WarActionManager::OnRoundEnd(const Ptr<SC_GodsWarAddRound>& /*data*/) {
  // Holds selection back through the wait for the queue, the confirmation and the banner, until
  // OnRoundBannerDone clears it.
  isLoadingAnimation = true;
  isSelectNext = false;
  roundEndOwed = true;
}

void WarActionManager::OnRoundChange(const Ptr<SC_GodsWarInfo>& /*data*/) {
  auto* war = View();
  if (!war) return;
  if (war->MapBuffManager) war->MapBuffManager->UpdateBuff(War().godsWarBuffs);
  if (war->CharactorManager) war->CharactorManager->UpdateAllCharator();
  const Ptr<SC_GodsWarInfo> info = War().warInfo;
  if (!war->LoadingManager || !info) return;
  const bool own = info->ArmyType == kOwnSide;
  war->LoadingManager->ShowData(info, own ? kOwnBanner : kEnemyBanner, {this, &WarActionManager::OnRoundBannerDone},
                                own);
}

void WarActionManager::OnRoundBannerDone() {
  isLoadingAnimation = false;
  if (const auto* war = View(); war && war->FogManager) war->FogManager->UpdateFog();
}

}  // namespace game
