/*
 * Applies the server's tick events to the battle's entities, one event at a time. `Process` picks
 * a handler, which finds the formation by actor id and replaces its components; an event for an
 * unknown actor is dropped, while a formation that lacks a component the handler requires raises
 * an error. Damage and healing also shift the total of the formation's group. Status changes go
 * through `ActorStatusProcessor`, which updates the formation first and then brings its hero and
 * soldiers in line with it.
 */
#include "battle/logic/TickEventProcessor.h"

#include <cmath>

#include "battle/data/GameplayConfig.h"
#include "battle/logic/ActionSystems.h"
#include "battle/logic/DisplayCmdsProcessor.h"
#include "battle/logic/GameplayContext.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/model/GameContext.h"
#include "config/army/Armies.h"
#include "config/heroes/Skills.h"
#include "config/store/TableLoaderExtension.h"
#include "protocol/battle/Ticks.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {

// The default hook does nothing, so the kill handler can call `RaiseLoseText` without a null test.
void NoLoseText(GameEntity&, const std::string&) {}

/// The formation of a non-zero actor id; none, logged once, for an id without one.
GameEntity* Formation(int32_t actorId) {
  if (actorId == 0) return nullptr;
  return GameplayContext::GetActorEntityById(actorId);
}

// None for a formation without a group flag, so callers must test the result.
GameEntity* GroupOf(const GameEntity& formation) {
  if (!formation.hasGroupFlag()) return nullptr;
  return GameplayContext::GetGroupEntityByIndex(formation.groupFlag().GroupIndex);
}

// `change` is signed and must be the hp really gained or lost, not the number in the event;
// otherwise the group total drifts away from the sum of its formations.
void AddToGroupTotal(const GameEntity& formation, int32_t change) {
  GameEntity* group = GroupOf(formation);
  // A group that names no side has no total to keep.
  if (!group || !group->hasGroupTotalHp()) return;
  group->ReplaceGroupTotalHp(group->groupTotalHp().Hp + change);
}

}  // namespace

RaiseLoseTextHook RaiseLoseText = &NoLoseText;

// The first payload present, in this order, is handled and the rest are ignored; an event with
// none does nothing. The game end and kill payloads are passed as pointers because their handlers
// store them.
void TickEventProcessor::Process(const proto::TickEvent& e) {
  if (e.Damage) return HandleRaiseDamageEvent(*e.Damage);
  if (e.Heal) return HandleHealEvent(*e.Heal);
  if (e.Move) return HandleMovingSpeedEvent(*e.Move);
  if (e.FormationTarget) return HandleFormationTargetEvent(*e.FormationTarget);
  if (e.Status) return HandleChangeStatusEvent(*e.Status);
  if (e.Energy) return HandleEnergyEvent(*e.Energy);
  if (e.GameEnd) return HandleGameEndEvent(e.GameEnd);
  if (e.Miss) return HandleMissEvent(*e.Miss);
  if (e.Buff) return HandleBuffEvent();
  if (e.DisplayCmd) return HandleDisplayCmd(*e.DisplayCmd);
  if (e.Killer) return HandleKillEvent(e.Killer);
}

void TickEventProcessor::HandleRaiseDamageEvent(const proto::RaiseDamageEvent& e) {
  GameEntity* formation = Formation(e.ActorId);
  if (!formation) return;
  if (!formation->hasHp())
    throw StateError(fmt::format("HandleRaiseDamageEvent:: actor doesn't have hp component!{0}", e.ActorId));
  const int32_t hp = formation->hp().Hp;
  // The loss is held between 0 and the hp left. With 100 hp, `Num` 130 and `HudunNum` 20, the
  // formation drops to 0 and its group loses 100, while the hp delta shows the full -150. A
  // negative `Num` takes nothing.
  const int32_t applied = std::max(0, std::min(hp, e.Num));
  formation->ReplaceHp(hp - applied);
  if (formation->hasHpDelta()) formation->ReplaceHpDelta(-(e.Num + e.HudunNum), static_cast<int32_t>(e.Type));
  AddToGroupTotal(*formation, -applied);
  HandleHeroHitEffect(*formation, e.SkillId, e.UseId, e.ActionEventIndex);
}

void TickEventProcessor::HandleHeroHitEffect(GameEntity& target, int32_t skillId, int32_t fromActorId, int32_t index) {
  // A blow without a skill or an attacker has no hit effect. Turning away a negative index here
  // also keeps the remainder taken below from being negative.
  if (skillId == 0 || fromActorId == 0 || index < 0) return;
  GameEntity* attacker = GameplayContext::GetActorEntityById(fromActorId);
  if (!attacker) return;
  const auto skill = ToSkillConfig(skillId);
  // The hero test has to come before the next line, which throws for a formation without one.
  if (!skill || !GameplayContext::HasHeroInFormation(*attacker)) return;
  GameEntity& hero = GameplayContext::GetHeroFromFormation(*attacker);
  if (!hero.hasCharacterModel()) return;
  const auto action = static_cast<ActionEnum>(skill->Action);
  const ActionInfo& info = GameplayContext::GetActionConfig(hero, action);
  if (info.actionEvents.empty()) {
    Log::Warning("{0}_{1} have no action event!", hero.characterModel().ModelName, ActionName(action));
    return;
  }
  // The index wraps round: with 3 action events, index 4 uses entry 1. The empty list was dealt
  // with above, so there is no division by zero.
  const std::string& hitEffect = info.actionEvents[index % info.actionEvents.Count()].hitEffect;
  // The effect's name comes from the attacker's hero, but it is placed on the formation that was
  // hit.
  if (!hitEffect.empty()) GameplayFactory::CreateEffect(SceneObjectContainerType::Character, hitEffect, target);
}

void TickEventProcessor::HandleHealEvent(const proto::HealEvent& e) {
  GameEntity* formation = Formation(e.ActorId);
  if (!formation) return;
  if (!formation->hasHp())
    throw StateError(fmt::format("HandleHealEvent:: actor doesn't have hp component!{0}", e.ActorId));
  const int32_t hp = formation->hp().Hp;
  // Without a maximum the current hp serves as the cap, so such a formation gains nothing.
  const int32_t maxHp = formation->hasMaxHp() ? formation->maxHp().MaxHp : hp;
  // Healing stops at the maximum. With 80 of 100 hp and `Num` 50, the formation and its group gain
  // 20, while the hp delta shows the full 50.
  const int32_t applied = std::max(0, std::min(maxHp - hp, e.Num));
  formation->ReplaceHp(hp + applied);
  if (formation->hasHpDelta()) formation->ReplaceHpDelta(e.Num, 0);
  AddToGroupTotal(*formation, applied);
}

void TickEventProcessor::HandleMovingSpeedEvent(const proto::MovingSpeedEvent& e) {
  GameEntity* formation = Formation(e.ActorId);
  if (!formation) return;
  if (!formation->hasObjTag() || formation->objTag().Tag != ObjTag::Formation) {
    throw StateError("only formation is allowed to change moving speed! " + e.ToString());
  }
  // An event without a speed stops the formation. The server's Y becomes Z, as for positions.
  const Vec3 speed = e.Speed ? Vec3(e.Speed->X, 0, e.Speed->Y) : Vec3(0);
  formation->ReplaceTickMovingSpeed(speed);
}

void TickEventProcessor::HandleFormationTargetEvent(const proto::FormationTargetEvent& e) {
  GameEntity* formation = Formation(e.ActorId);
  if (!formation) return;
  int32_t target = e.FormationTargetId;
  // A target that names no formation would be looked up every frame: it counts as none.
  if (target != 0 && !GameplayContext::GetActorEntityById(target)) target = 0;
  formation->ReplaceCurrentTarget(target, Vec3(0));
  // The soldiers react at once, since their action depends on the target. The hero is left alone
  // here and takes over the formation's target with the next status change that is not a skill
  // with its own details.
  ActorStatusProcessor::UpdateSoldiersStatus(*formation);
}

void TickEventProcessor::HandleChangeStatusEvent(const proto::StatusChangeEvent& e) {
  GameEntity* formation = Formation(e.ActorId);
  if (!formation) return;
  ActorStatusProcessor::FormationStatusEnterAction(*formation, e);
}

void TickEventProcessor::HandleEnergyEvent(const proto::EnergyEvent& e) {
  // Actor 0 is no formation, like an unknown one.
  GameEntity* formation = Formation(e.ActorId);
  if (!formation) return;
  if (!formation->hasEnergy())
    throw StateError(fmt::format("HandleEnergyEvent:: actor doesn't have energy component!{0}", e.ActorId));
  // The event carries the new value, not a change. Fractions are cut toward zero, so 12.9 becomes
  // 12, and a value that is not finite becomes 0.
  const float energy = std::isfinite(e.Num) ? std::trunc(e.Num) : 0;
  formation->ReplaceEnergy(energy);
}

void TickEventProcessor::HandleGameEndEvent(Ptr<proto::GameEndEvent> e) {
  GameContext& game = GameplayContext::Game();
  // The result is stored before the stage changes, so whoever reacts to `End` can already read it.
  game.ReplaceGameEnd(std::move(e));
  game.ReplaceBattleStage(BattleStage::End);
  Log::Info("GameEnd");
}

void TickEventProcessor::HandleMissEvent(const proto::MissEvent& e) {
  GameEntity* formation = Formation(e.ActorId);
  if (!formation) return;
  formation->ReplaceMissFlag(true);
}

void TickEventProcessor::HandleDisplayCmd(const proto::DisplayCmdEvent& e) {
  HandleDisplayCmd(e.OptionCmd, e.ActorId, e.UseId, e.CmdName);
}

void TickEventProcessor::HandleDisplayCmd(int32_t optionCmd, int32_t targetActorId, int32_t fromActorId,
                                          const std::string& cmdName) {
  if (targetActorId == 0 || cmdName.empty()) return;
  GameEntity* target = GameplayContext::GetActorEntityById(targetActorId);
  if (!target) return;
  // Any option other than 0 adds the command and 0 removes it. The giver's id matters for adding
  // alone; removal goes by name.
  if (optionCmd != 0) {
    DisplayCmdsProcessor::AddDisplayCmd(*target, cmdName, fromActorId);
  } else {
    DisplayCmdsProcessor::RemoveDisplayCmd(*target, cmdName);
  }
}

void TickEventProcessor::HandleKillEvent(Ptr<proto::KillEvent> e) {
  GameEntity* formation = Formation(e->ActorId);
  if (!formation) return;
  if (!formation->hasHeroKillCount()) {
    throw StateError(fmt::format("HandleKillEvent: actor dosen't has killCount component! {0}", e->KillerId));
  }
  auto kills = formation->heroKillCount().KillData;
  if (!kills) kills = New<List<Ptr<proto::KillEvent>>>();
  // The list is extended in place and then set again, so that the component counts as replaced
  // although the list is the same one. Anyone who kept the pointer sees the new entry too.
  kills->push_back(e);
  formation->ReplaceHeroKillCount(kills);
  // A formation without a hero still records the kill, but raises no text.
  if (formation->hasFormationChildren() && formation->formationChildren().Hero) {
    RaiseLoseText(*formation->formationChildren().Hero, ToLanguage(GameplayConfig::Value()->LoseLanguageId));
  }
}

// ---- ActorStatusProcessor

void ActorStatusProcessor::FormationStatusEnterAction(GameEntity& formation, const proto::StatusChangeEvent& e) {
  // This call must stay first: `UpdateSoldiersStatus` reads the status from the formation, not
  // from the event, and would otherwise act on the old one.
  UpdateFormationStatus(formation, e);
  UpdateHeroStatus(formation, e);
  UpdateSoldiersStatus(formation);
}

void ActorStatusProcessor::UpdateFormationStatus(GameEntity& formation, const proto::StatusChangeEvent& e) {
  formation.ReplaceStatus(e.Status);
  // Children flagged for removal stay in the list until the formation next runs.
  if (e.Status == proto::StatusEnum::SRun) CheckClearRemovedChildren(formation);
  if (e.Status == proto::StatusEnum::SDeath) DisplayCmdsProcessor::RemoveAllDisplayCmds(formation);
}

void ActorStatusProcessor::CheckClearRemovedChildren(GameEntity& formation) {
  if (!formation.hasFormationChildrenDirty() || !formation.hasFormationChildren()) return;
  const auto& children = formation.formationChildren();
  // The kept children go into a new list, so code that still walks the old one is not disturbed.
  // Null entries are dropped along with the flagged ones.
  auto kept = New<List<Ref<GameEntity>>>();
  if (children.Children) {
    for (const Ref<GameEntity>& child : *children.Children) {
      if (child && !child->isFormationChildRemoveFlag()) kept->push_back(child);
    }
  }
  formation.ReplaceFormationChildren(children.Hero, kept);
  // Clearing the mark lets later runs skip this work until another child is removed.
  formation.RemoveFormationChildrenDirty();
}

void ActorStatusProcessor::UpdateHeroStatus(GameEntity& formation, const proto::StatusChangeEvent& e) {
  if (!formation.hasFormationChildren() || !formation.formationChildren().Hero) return;
  GameEntity& hero = *formation.formationChildren().Hero;
  // These zeros stand for any status other than a skill with its details, so the hero's last skill
  // is wiped when he moves on.
  int32_t skillId = 0;
  float skillTime = 0;
  if (e.Status == proto::StatusEnum::SSkill && e.SkillEventInfo) {
    const auto& info = *e.SkillEventInfo;
    int32_t target = info.SkillTarget;
    // As with formation targets, an id without a formation counts as none. The direction is kept,
    // so a skill can still be aimed without a target.
    if (target != 0 && !GameplayContext::GetActorEntityById(target)) target = 0;
    hero.ReplaceCurrentTarget(target, info.Dir ? Vec3(info.Dir->X, 0, info.Dir->Y) : Vec3(0));
    skillId = info.SkillId;
    skillTime = info.SkillTime;
  } else {
    // Outside a skill the hero shares the formation's target.
    const auto& own = formation.currentTarget();
    hero.ReplaceCurrentTarget(own.TargetActorId, own.TargetDir);
  }
  hero.ReplaceCurrentHeroSkill(skillId, skillTime);
  // A hero without actions has his target and skill updated all the same; just the animation part
  // is skipped.
  if (!hero.hasActionHierarchy()) return;
  const auto status = static_cast<int>(e.Status);
  // The status is a number from the stream and may name no known value. The switch has no default,
  // so such a number would otherwise pass through it and set `None`.
  if (status < 0 || status > 6) {
    Log::Error("UpdateHeroStatus StatusEnum {0} is not defined", status);
    return;
  }
  ActionEnum action = ActionEnum::None;
  bool force = false;
  switch (e.Status) {
    case proto::StatusEnum::SNone:
    case proto::StatusEnum::SControlled: action = ActionEnum::None; break;
    case proto::StatusEnum::SIdle: action = ActionEnum::Idle; break;
    case proto::StatusEnum::SRun: action = ActionEnum::Run; break;
    case proto::StatusEnum::SDeath:
      DisplayCmdsProcessor::RemoveAllDisplayCmds(hero);
      GameplayContext::FormationChildGoDie(hero);
      // Returns instead of breaking, so that the call at the end does not set another action over
      // the fall.
      return;
    case proto::StatusEnum::SCharging:
      // The test avoids the warning that the action look-up gives when it falls back to `Idle` by
      // itself.
      action = GameplayContext::HasActionConfig(hero, ActionEnum::Charging) ? ActionEnum::Charging : ActionEnum::Idle;
      break;
    case proto::StatusEnum::SSkill: {
      // Reads back the id stored above. It is 0 when the event came without skill details; the
      // hero then keeps his current action, as he does for a skill without a row.
      const int32_t current = hero.currentHeroSkill().SkillId;
      const auto skill = current != 0 ? ToSkillConfig(current) : nullptr;
      if (!skill) return;
      action = static_cast<ActionEnum>(skill->Action);
      force = true;
      if (std::abs(skillTime) >= 0.001f && hero.hasActionSpeed() && hero.actionSpeed().ActionSpeed) {
        auto& speeds = *hero.actionSpeed().ActionSpeed;
        const auto index = static_cast<int64_t>(action);
        if (speeds.HasIndex(index)) {
          // The speed makes the action last as long as the skill: a 2 second action for a 0.5
          // second skill plays at 4. A skill time near 0 leaves the speed as it was, and an action
          // outside the speed list is skipped.
          speeds[index] = BattleMath::SafeDivide(GameplayContext::GetActionConfig(hero, action).duration, skillTime);
        }
      }
      break;
    }
  }
  ActionExtension::SetActionInHierarchy(hero, action, ActionPlayPriority::Status, force, false);
}

void ActorStatusProcessor::UpdateSoldiersStatus(GameEntity& formation) {
  if (!formation.hasSoldierProxy() || !formation.hasStatus()) return;
  const proto::StatusEnum status = formation.status().Status;
  // Dying soldiers are not handled here, and no new action may be set on them.
  if (status == proto::StatusEnum::SDeath) return;
  const auto& soldiers = formation.soldierProxy().Soldiers;
  if (!soldiers) return;
  const bool hasTarget = formation.hasCurrentTarget() && formation.currentTarget().TargetActorId != 0;
  // A target outranks the status: soldiers of a formation that runs or idles with a target still
  // get an attack action. `SControlled` is the exception and falls through to the code below.
  if (hasTarget && status != proto::StatusEnum::SControlled) {
    const auto& target = formation.currentTarget();
    GameEntity* targetFormation = GameplayContext::GetActorEntityById(target.TargetActorId);
    const auto row = ToSoldierDefine(formation.actor().ActorData->SoldierConfigId);
    if (!row) return;
    // When either position is unknown the distance counts as 0, which leads to the short attack.
    const float distance = targetFormation && targetFormation->hasPosition() && formation.hasPosition()
                               ? glm::distance(targetFormation->position().Pos, formation.position().Pos)
                               : 0;
    // The long attack needs an action in the row and a distance above the threshold. With a
    // threshold of 5, a distance of 8 picks the long one and exactly 5 the short one.
    const bool isLong = row->LongAttackAction != 0 && distance > GameplayConfig::Value()->SoldierLongActionThreshold;
    const auto action = static_cast<ActionEnum>(isLong ? row->LongAttackAction : row->ShortAttackAction);
    for (const Ref<GameEntity>& soldier : *soldiers) {
      if (!soldier) continue;
      soldier->ReplaceCurrentTarget(target.TargetActorId, target.TargetDir);
      ActionExtension::SetActionInHierarchy(*soldier, action, ActionPlayPriority::Status, false, false);
    }
    return;
  }
  // Reached without a target or under control: running soldiers run, controlled ones get `None`,
  // and the rest stand idle. The loop also clears their old targets, so they do not go on facing a
  // former enemy.
  const ActionEnum action = status == proto::StatusEnum::SRun          ? ActionEnum::Run
                            : status == proto::StatusEnum::SControlled ? ActionEnum::None
                                                                       : ActionEnum::Idle;
  for (const Ref<GameEntity>& soldier : *soldiers) {
    if (!soldier) continue;
    soldier->ReplaceCurrentTarget(0, Vec3(0));
    ActionExtension::SetActionInHierarchy(*soldier, action, ActionPlayPriority::Status, false, false);
  }
}

}  // namespace game
