/*
 * Plays figures' actions on two layers and fires the timed events of the action in play.
 * SetActionInHierarchy writes a layer, UpdateActionInHierarchy picks the topmost layer in use and
 * puts it in CurAction, and the reactive systems answer that change by setting play times, effect
 * and event index. Two further systems walk their groups on every Execute: one ends timed actions,
 * the other compares the event index with FigureElapsedEventCount and launches bullets.
 * EnableAction adds the components that the other steps test for, so it comes first.
 */
#include "battle/logic/ActionSystems.h"

#include <cmath>

#include "battle/logic/BattleSystems.h"
#include "battle/logic/GameplayContext.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameMatcher.h"
#include "engine/entities/Collector.h"
#include "engine/entities/Group.h"

namespace game {

namespace {

// Indexed by the value of ActionEnum, so the order must follow the enum; a name put in the wrong
// place mislabels the log.
constexpr std::string_view kActionNames[kActionCount] = {
    "None",    "Idle",  "Run",  "Attack", "Death",  "Charging", "Controlled", "Win",   "Skill",
    "Attack2", "Idle2", "Run2", "Skill2", "Skill3", "Hit",      "Idle3",      "Idle4", "Idle5"};

std::unique_ptr<entities::Collector> OnCurAction(GameContext& context) {
  return std::make_unique<entities::Collector>(context.GetGroup(GameMatcher::CurAction()), entities::GroupEvent::Added);
}

// The span points into the caller's braced list, which ends with the calling expression, so it
// must not be kept beyond that.
entities::Matcher AllOf(std::initializer_list<int> indices) {
  return GameMatcher::AllOf(std::span(indices.begin(), indices.size()));
}

}  // namespace

std::string_view ActionName(ActionEnum action) {
  // A negative value becomes a huge size_t, so the one upper bound check covers both ends.
  const auto index = static_cast<size_t>(action);
  return index < std::size(kActionNames) ? kActionNames[index] : std::string_view("Unknown");
}

// ---- ActionExtension

void ActionExtension::EnableAction(GameEntity& e, Ptr<const ActionSlots> actionConfigs, float offset,
                                   ActionEnum defaultAction) {
  // CurAction has to exist before the SetActionInHierarchy call below, because
  // UpdateActionInHierarchy returns without it. The default action then already equals CurAction,
  // so that call records the layer and does not replace CurAction again.
  e.AddCurAction(defaultAction, ActionPlayPriority::Status, false);
  e.AddActionSpeed(New<List<float>>(static_cast<size_t>(kActionCount), 1.0f));
  e.AddActionConfig(std::move(actionConfigs));
  e.AddActionPlayInfo(0, 0);
  e.AddActionEventIndex(0);
  if (offset > 0) e.AddActionOffsetValue(offset);
  // One entry for each ActionPlayPriority, whose value is the index into this list.
  e.AddActionHierarchy(New<List<ActionHierarchy>>(2, ActionHierarchy{}));
  SetActionInHierarchy(e, defaultAction, ActionPlayPriority::Status, false, false);
}

void ActionExtension::SetActionInHierarchy(GameEntity& e, ActionEnum action, ActionPlayPriority priority,
                                           bool forceReplace, bool autoReturn) {
  if (!e.hasActionHierarchy() || !e.actionHierarchy().Actions) return;
  const Ptr<List<ActionHierarchy>> levels = e.actionHierarchy().Actions;
  const auto index = static_cast<int64_t>(priority);
  if (!levels->HasIndex(index)) return;
  (*levels)[index] = ActionHierarchy{action, forceReplace, autoReturn};
  e.ReplaceActionHierarchy(levels);
  UpdateActionInHierarchy(e);
}

void ActionExtension::UpdateActionInHierarchy(GameEntity& e) {
  if (!e.hasActionHierarchy() || !e.actionHierarchy().Actions || !e.hasCurAction()) return;
  List<ActionHierarchy>& levels = *e.actionHierarchy().Actions;
  for (int i = levels.Count() - 1; i >= 0; --i) {
    ActionHierarchy& level = levels[i];
    // An empty upper layer lets the one below show. None on the Status layer is not skipped and
    // becomes the current action.
    if (i > static_cast<int>(ActionPlayPriority::Status) && level.Action == ActionEnum::None) continue;
    // Asking again for the action in play lets it run on; ForceReplace is what restarts it.
    if (level.Action == e.curAction().Action && !level.ForceReplace) return;
    // Spent by this one replacement; left set, it would restart the action at each later update.
    level.ForceReplace = false;
    e.ReplaceCurAction(level.Action, static_cast<ActionPlayPriority>(i), level.AutoReturn);
    return;
  }
}

int32_t ActionExtension::FigureElapsedEventCount(const GameEntity& e, ActionEnum action, bool isInit) {
  const ActionInfo& info = GameplayContext::GetActionConfig(e, action);
  if ((isInit && !info.loop) || info.actionEvents.empty()) return 0;
  float speed = 1;
  const auto index = static_cast<int64_t>(action);
  if (e.hasActionSpeed() && e.actionSpeed().ActionSpeed && e.actionSpeed().ActionSpeed->HasIndex(index)) {
    speed = (*e.actionSpeed().ActionSpeed)[index];
  }
  // Length of one play at the current speed: an action of 2 seconds at speed 2 has a period of 1.
  const float period = BattleMath::SafeDivide(info.duration, speed);
  // Written as a negation so that NaN is turned away along with zero and negative periods, before
  // the divisions below.
  if (!(period > 0)) return 0;
  const float elapsed = GameplayContext::GameTime() - e.actionPlayInfo().StartTime;
  // Whole plays a loop has finished. With a period of 2, events at 0.25 and 0.75 and 5 seconds
  // elapsed, completed is 2 and phase 0.5, so one event is due in this play and the result is 1 +
  // 2 * 2 = 5.
  const int32_t completed = info.loop ? static_cast<int32_t>(std::floor(elapsed / period)) : 0;
  const float phase = std::fmod(elapsed, period) / period;
  int32_t due = 0;
  for (const ActionEvent& event : info.actionEvents) {
    // Stops at the first event still to come, so the events must be listed in ascending time; one
    // out of order would be held back by a later one before it.
    if (event.time > phase) break;
    ++due;
  }
  return due + completed * info.actionEvents.Count();
}

// ---- Systems

ActionPlayInfoSystem::ActionPlayInfoSystem(GameContext& context) : ReactiveSystem(OnCurAction(context)) {}

bool ActionPlayInfoSystem::Filter(GameEntity& e) {
  return e.hasActionPlayInfo() && e.hasActionConfig() && e.hasCurAction() && e.curAction().Action != ActionEnum::None;
}

void ActionPlayInfoSystem::Execute(std::span<GameEntity* const> entities) {
  const float now = GameplayContext::GameTime();
  for (GameEntity* e : entities) {
    const ActionInfo& info = GameplayContext::GetCurActionConfig(*e);
    // A loop counts from the start of the game clock, shifted by the offset, and not from now.
    // Figures with equal offsets therefore keep in step whenever they take the loop up.
    if (info.loop) {
      const float offset = e->hasActionOffsetValue() ? e->actionOffsetValue().Offset : 0;
      e->ReplaceActionPlayInfo(-offset, ActionExtension::LoopEndTimeValue);
    } else {
      // An action of 1 second at speed 2, set at time 10, ends at 10.49. ActionAutoReturnSystem
      // compares against this end.
      e->ReplaceActionPlayInfo(
          now, now + BattleMath::SafeDivide(info.duration, GameplayContext::GetCurActionSpeed(*e)) - 0.01f);
    }
  }
}

ActionAutoReturnSystem::ActionAutoReturnSystem(GameContext& context)
    : group_(context.GetGroup(AllOf({GameComponentsLookup::ActionPlayInfo, GameComponentsLookup::CurAction}))) {}

void ActionAutoReturnSystem::Execute() {
  const float now = GameplayContext::GameTime();
  const auto entities = group_.GetEntities();
  for (const Ptr<entities::Entity>& entity : *entities) {
    auto& e = static_cast<GameEntity&>(*entity);
    if (!e.isEnabled() || !e.hasCurAction() || !e.curAction().AutoReturn) continue;
    if (now > e.actionPlayInfo().EndTime) {
      // Emptying the layer the action was played from makes UpdateActionInHierarchy fall back to
      // the Status layer when that was the temporary one.
      ActionExtension::SetActionInHierarchy(e, ActionEnum::None, e.curAction().Priority, false, false);
    }
  }
}

ActionEffectSystem::ActionEffectSystem(GameContext& context) : ReactiveSystem(OnCurAction(context)) {}

bool ActionEffectSystem::Filter(GameEntity& e) {
  return e.hasCharacterModel() && e.hasCurAction() && e.curAction().Action != ActionEnum::None;
}

void ActionEffectSystem::Execute(std::span<GameEntity* const> entities) {
  for (GameEntity* e : entities) {
    const ActionInfo& info = GameplayContext::GetCurActionConfig(*e);
    if (info.actionEffect.empty()) continue;
    GameEntity* effect = GameplayFactory::CreateEffect(SceneObjectContainerType::Character, info.actionEffect, *e);
    if (effect) effect->AddActionEffectSpeed(GameplayContext::GetCurActionSpeed(*e));
  }
}

ActionEventIndexSystem::ActionEventIndexSystem(GameContext& context) : ReactiveSystem(OnCurAction(context)) {}

bool ActionEventIndexSystem::Filter(GameEntity& e) {
  return e.hasActionEventIndex() && e.hasCurAction() && e.curAction().Action != ActionEnum::None;
}

void ActionEventIndexSystem::Execute(std::span<GameEntity* const> entities) {
  for (GameEntity* e : entities) {
    // A loop can start with many events behind it, and without this they would all fire at once.
    // An action that does not loop starts at 0, so its events at time 0 still fire.
    e->ReplaceActionEventIndex(ActionExtension::FigureElapsedEventCount(*e, e->curAction().Action, true));
  }
}

ActionEventExecuteSystem::ActionEventExecuteSystem(GameContext& context)
    : group_(context.GetGroup(AllOf({GameComponentsLookup::ActionConfig, GameComponentsLookup::CurAction,
                                     GameComponentsLookup::ActionPlayInfo, GameComponentsLookup::ActionEventIndex}))) {}

void ActionEventExecuteSystem::Execute() {
  const auto entities = group_.GetEntities();
  for (const Ptr<entities::Entity>& entity : *entities) {
    auto& e = static_cast<GameEntity&>(*entity);
    if (!e.isEnabled() || !e.hasCurAction() || e.curAction().Action == ActionEnum::None) continue;
    const ActionEnum action = e.curAction().Action;
    const int32_t due = ActionExtension::FigureElapsedEventCount(e, action, false);
    if (e.actionEventIndex().Index >= due) continue;
    const ActionInfo& info = GameplayContext::GetActionConfig(e, action);
    if (info.actionEvents.empty()) continue;
    // Several events can come due between two passes, so this catches up one by one. The component
    // is tested again each round because the calls in the body may change the entity.
    while (e.hasActionEventIndex() && e.actionEventIndex().Index < due) {
      const int32_t index = e.actionEventIndex().Index;
      // The event's place within one play of the action, however many plays a loop has run.
      const int32_t position = index % info.actionEvents.Count();
      const ActionEvent& event = info.actionEvents[position];
      // Advanced before the checks below, whose continue would otherwise repeat this event
      // forever. An event that cannot fire is thus used up and not tried again.
      e.actionEventIndex().Index = index + 1;
      const bool fires = event.type == static_cast<int>(ActionEventType::Hit) ||
                         event.type == static_cast<int>(ActionEventType::Bullet);
      if (!fires || event.bulletEffect.empty() || !e.hasCurrentTarget() || !e.hasCharacterModel()) continue;
      const Vec3 from = e.hasPosition() ? e.position().Pos : Vec3(0);
      Vec3 aim = from + e.currentTarget().TargetDir;
      // Id 0 means no actor is targeted, and the shot goes along TargetDir. With an actor, its
      // present position is the aim, and the event is dropped if the actor is gone or has no
      // position.
      if (const int32_t target = e.currentTarget().TargetActorId; target != 0) {
        GameEntity* formation = GameplayContext::GetActorEntityById(target);
        if (!formation || !formation->hasPosition()) continue;
        aim = formation->position().Pos;
      }
      GameplayFactory::CreateBulletEffect(event.bulletEffect, from, aim, position);
    }
  }
}

Ptr<entities::Systems> CreateActionSystems(GameContext& context) {
  // Order matters: play times are set before the event index is counted from them, and the index
  // before events are fired by it. DestroyByActionSystem comes last, so it judges effects by the
  // action the others have left current.
  auto systems = New<entities::Systems>("ActionSystems");
  systems->Add(New<ActionPlayInfoSystem>(context));
  systems->Add(New<ActionAutoReturnSystem>(context));
  systems->Add(New<ActionEffectSystem>(context));
  systems->Add(New<ActionEventIndexSystem>(context));
  systems->Add(New<ActionEventExecuteSystem>(context));
  systems->Add(New<DestroyByActionSystem>(context));
  return systems;
}

}  // namespace game
