/*
 * Holds the battle's supporting systems: they index groups and actors at set-up, thin out soldier
 * figures as health falls, clear away entities whose time is over, and pause the clock on a lost
 * connection. The DestroyBy systems only mark an entity with PendingDestroy; DestroySystem later
 * does the destroying, so entities are not destroyed while those systems walk their groups. Loops
 * test isEnabled and the needed component again, because work on one entity can change another
 * that is still ahead in the list.
 */
#include "battle/logic/BattleSystems.h"

#include <algorithm>

#include "battle/data/GameplayConfig.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameMatcher.h"
#include "common/value/RandomUtils.h"
#include "engine/entities/Group.h"
#include "engine/scene/Time.h"
#include "network/ServerConnector.h"
#include "network/connection/GameSvrConnectProcessor.h"

namespace game {

namespace {

// The span views the caller's braced list and must not outlive the calling expression.
entities::Matcher AllOf(std::initializer_list<int> indices) {
  return GameMatcher::AllOf(std::span(indices.begin(), indices.size()));
}

entities::Matcher AnyOf(std::initializer_list<int> indices) {
  return GameMatcher::AnyOf(std::span(indices.begin(), indices.size()));
}

GameEntity& AsGame(const Ptr<entities::Entity>& entity) { return static_cast<GameEntity&>(*entity); }

/// Entities by an index from outside; a negative index or one beyond the cap is logged once and left out.
Ptr<List<Ref<GameEntity>>> ArrayByIndex(entities::Group& group, int32_t cap, std::string_view kind,
                                        int32_t (*indexOf)(const GameEntity&)) {
  // Two passes: the first finds the largest usable index to size the array, the second fills it.
  // Indices 0 and 3 give four slots with 1 and 2 left empty, and no usable index gives an empty
  // array. If two entities share an index, the later one in the group's order takes the slot.
  const auto entities = group.GetEntities();
  int32_t largest = -1;
  for (const auto& entity : *entities) {
    const int32_t index = indexOf(AsGame(entity));
    // The cap itself is allowed. An index beyond it must not count here, or one bad value would
    // decide the size of the array.
    if (index >= 0 && index <= cap) largest = std::max(largest, index);
  }
  auto array = New<List<Ref<GameEntity>>>(static_cast<size_t>(largest + 1));
  for (const auto& entity : *entities) {
    const int32_t index = indexOf(AsGame(entity));
    if (index < 0 || index > cap) {
      if (GameplayContext::LogOnce(kind, index)) Log::Error("{0} {1} is outside 0 to {2}, dropped", kind, index, cap);
      continue;
    }
    (*array)[index] = &AsGame(entity);
  }
  return array;
}

}  // namespace

// ---- Set-up

void InitGroupArrSystem::Initialize() {
  auto& group = context_.GetGroup(AllOf({GameComponentsLookup::GroupData, GameComponentsLookup::GroupFlag}));
  // Groups are the sides of the initial data; the cap only guards the array's size.
  context_.ReplaceGroupArr(ArrayByIndex(group, GameplayContext::kMaxActorId, "group index",
                                        [](const GameEntity& e) { return e.groupFlag().GroupIndex; }));
}

void InitActorArrSystem::Initialize() {
  auto& group = context_.GetGroup(GameMatcher::Actor());
  context_.ReplaceActorArr(ArrayByIndex(group, GameplayContext::kMaxActorId, "actor id",
                                        [](const GameEntity& e) { return e.actor().ActorId; }));
}

void InitGroupDirSystem::Initialize() {
  auto& group = context_.GetGroup(AllOf({GameComponentsLookup::GroupFlag, GameComponentsLookup::Dir}));
  const auto entities = group.GetEntities();
  for (const auto& entity : *entities) {
    GameEntity& e = AsGame(entity);
    // IsEnemy has to give its final answer by the time this runs, as the direction is set once and
    // not followed up here.
    e.ReplaceDir(GameplayContext::IsEnemy(e) ? 180.f : 0.f);
  }
}

// ---- Cool-down and soldier proxy

SkillCDSystem::SkillCDSystem(GameContext& context)
    : ReactiveSystem(std::make_unique<entities::Collector>(context.GetGroup(GameMatcher::CurrentHeroSkill()),
                                                           entities::GroupEvent::Added)) {}

bool SkillCDSystem::Filter(GameEntity& e) { return e.hasSkillCD() && e.hasCurrentHeroSkill(); }

void SkillCDSystem::Execute(std::span<GameEntity* const> entities) {
  const float now = GameplayContext::GameTime();
  for (GameEntity* e : entities) {
    // Using a skill other than the one SkillCD tracks leaves the stamp alone. The time is written
    // in place, without replacing the component.
    if (e->currentHeroSkill().SkillId == e->skillCD().SkillId) e->skillCD().LastReleaseGameTime = now;
  }
}

SoldierProxySystem::SoldierProxySystem(GameContext& context)
    : ReactiveSystem(
          std::make_unique<entities::Collector>(context.GetGroup(GameMatcher::Hp()), entities::GroupEvent::Added)) {}

bool SoldierProxySystem::Filter(GameEntity& e) { return e.hasSoldierProxy() && e.hasDisplaySoldierAliveCount(); }

void SoldierProxySystem::Execute(std::span<GameEntity* const> entities) {
  const int escapePercent = GameplayConfig::Value()->EscapePercent;
  for (GameEntity* formation : entities) {
    const int32_t count = GameplayContext::CalculateDisplaySoldierCount(*formation);
    const int32_t old = formation->displaySoldierAliveCount().Count;
    // Health often changes without altering the number of figures shown, and then nothing needs to
    // be done.
    if (count == old) continue;
    // A drop from 10 to 7 picks three soldiers. When the count rises this is 0: nobody is picked,
    // but the new count is stored and the children are still marked dirty.
    const int32_t fall = std::max(old - count, 0);
    formation->ReplaceDisplaySoldierAliveCount(count);
    auto& proxy = formation->soldierProxy().Soldiers;
    if (!proxy) proxy = New<List<Ref<GameEntity>>>();
    // The body removes from proxy while walking the picked soldiers, so the picked items must not
    // be a view into proxy.
    for (const Ref<GameEntity>& soldier : RandomUtils::RandomItems(*proxy, fall)) {
      // Removed before the null test, so that a reference to a vanished soldier leaves the list as
      // well.
      proxy->Remove(soldier);
      if (!soldier) continue;
      const int r = RandomUtils::RandomInt(0, 100);
      // With an EscapePercent of 30, a roll of 31 makes the soldier die and a roll of 30 makes it
      // leave.
      if (escapePercent < r) {
        GameplayContext::FormationChildGoDie(*soldier);
      } else {
        GameplayContext::FormationChildGoAway(*soldier);
      }
    }
    // Set after the list has changed, so whoever acts on the mark finds the soldiers that remain.
    formation->ReplaceFormationChildrenDirty(true);
  }
}

// ---- Clean-up

DestroyByActionSystem::DestroyByActionSystem(GameContext& context)
    : group_(context.GetGroup(GameMatcher::DestroyByAction())) {}

void DestroyByActionSystem::Execute() {
  const auto entities = group_.GetEntities();
  for (const auto& entity : *entities) {
    GameEntity& e = AsGame(entity);
    if (!e.isEnabled() || !e.hasDestroyByAction()) continue;
    GameEntity* target = e.destroyByAction().Target.Get();
    // The effect ends when its target is gone, disabled, without a current action or playing a
    // different one. The comparison is by action alone, so a restart of the same action keeps the
    // effect.
    if (!target || !target->isEnabled() || !target->hasCurAction() ||
        target->curAction().Action != e.destroyByAction().ActionEnum) {
      e.isPendingDestroy(true);
    }
  }
}

DestroyByRealTimeSystem::DestroyByRealTimeSystem(GameContext& context)
    : group_(context.GetGroup(GameMatcher::DestroyByRealTime())) {}

void DestroyByRealTimeSystem::Execute() {
  const float delta = Time::Delta();
  const auto entities = group_.GetEntities();
  for (const auto& entity : *entities) {
    GameEntity& e = AsGame(entity);
    if (!e.isEnabled() || !e.hasDestroyByRealTime()) continue;
    float& duration = e.destroyByRealTime().Duration;
    // A countdown kept in the component itself and fed by the frame's delta, not by the battle
    // clock. With 0.05 left and frames of 0.03, the second pass reaches -0.01 and marks the
    // entity.
    duration -= delta;
    if (duration <= 0) e.isPendingDestroy(true);
  }
}

DestroyByGameTimeSystem::DestroyByGameTimeSystem(GameContext& context)
    : context_(context), group_(context.GetGroup(GameMatcher::DestroyByGameTime())) {}

void DestroyByGameTimeSystem::Execute() {
  const float now = context_.gameTime().Time;
  const auto entities = group_.GetEntities();
  for (const auto& entity : *entities) {
    GameEntity& e = AsGame(entity);
    // Time is a point on the game clock and not a remaining duration, so the entity waits for as
    // long as that clock stands still.
    if (e.isEnabled() && e.hasDestroyByGameTime() && now > e.destroyByGameTime().Time) e.isPendingDestroy(true);
  }
}

DestroySystem::DestroySystem(GameContext& context)
    : group_(
          context.GetGroup(AnyOf({GameComponentsLookup::PendingDestroy, GameComponentsLookup::PendingRemoveIndex}))) {}

void DestroySystem::Execute() {
  if (group_.count() == 0) return;
  // The marks are gathered first and carried out afterwards, since removing a component or
  // destroying an entity changes the very group being read.
  removals_.clear();
  destroys_.clear();
  const auto entities = group_.GetEntities();
  for (const auto& entity : *entities) {
    GameEntity& e = AsGame(entity);
    if (!e.isEnabled()) continue;
    // An entity with both marks only loses the component in this pass. PendingDestroy keeps it in
    // the group, and the next pass destroys it.
    if (e.hasPendingRemoveIndex()) {
      removals_.emplace_back(entity, e.pendingRemoveIndex().Index);
    } else if (e.isPendingDestroy()) {
      destroys_.push_back(entity);
    }
  }
  for (const auto& [entity, index] : removals_) {
    GameEntity& e = AsGame(entity);
    if (!e.isEnabled()) continue;
    // The mark goes first, so the request is used up even if the component it names has already
    // been removed.
    e.RemovePendingRemoveIndex();
    if (e.HasComponent(index)) e.RemoveComponent(index);
  }
  for (const auto& entity : destroys_) {
    // Destroying one entity may have disabled another in the list, which must not be destroyed
    // twice.
    if (entity->isEnabled()) entity->Destroy();
  }
  // Drops the owning pointers now, so that destroyed entities are not kept alive until the next
  // pass.
  removals_.clear();
  destroys_.clear();
}

DelatGameTimeViewSystem::DelatGameTimeViewSystem(GameContext& context)
    : context_(context), group_(context.GetGroup(GameMatcher::ViewNeedGameDeltaTime())) {}

void DelatGameTimeViewSystem::Execute() {
  if (group_.count() == 0) return;
  const float delta = context_.deltaGameTime().DeltaTime;
  const auto entities = group_.GetEntities();
  for (const auto& entity : *entities) {
    GameEntity& e = AsGame(entity);
    if (!e.isEnabled() || !e.hasViewNeedGameDeltaTime()) continue;
    // The component may hold a null view, which is passed over.
    if (IViewNeedGameDeltaTime* view = e.viewNeedGameDeltaTime().ViewNeedGameDeltaTime) view->OnGameTimeUpdate(delta);
  }
}

// ---- The disconnect pause

PauseGameWhenDisconnect::~PauseGameWhenDisconnect() = default;

void PauseGameWhenDisconnect::Initialize() {
  // Without a game server there is no connection to watch.
  if (subscribed_ || !ServerConnector::Instance()) return;
  ServerConnector::GameSvrConnector().OnServerStateChanged.Add(this, &PauseGameWhenDisconnect::OnServerStateChanged);
  subscribed_ = true;
}

// Undoes Initialize, so that the connector does not go on calling an object that has been torn
// down. The flag makes a second call harmless and allows a later Initialize to subscribe again.
void PauseGameWhenDisconnect::TearDown() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The connector may have gone before the battle ends, and then there is nothing left to
  // unsubscribe from.
  if (!ServerConnector::Instance()) return;
  ServerConnector::GameSvrConnector().OnServerStateChanged.Remove(this, &PauseGameWhenDisconnect::OnServerStateChanged);
}

void PauseGameWhenDisconnect::OnServerStateChanged(ServerState state) {
  // The connection can change state while no battle is set up, and then there is no game clock to
  // pause.
  if (!GameplayContext::IsInit) return;
  // Every state but Verified stops the clock, including the steps of a reconnect; reaching
  // Verified lets it run.
  GameplayContext::GameTimePaused(state != ServerState::Verified);
}

}  // namespace game
