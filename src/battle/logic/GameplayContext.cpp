/*
 * Static access point to the running battle: it sets the battle up, tears it down and answers
 * questions about its time, groups, actors, positions and actions. Most state lives in the shared
 * GameContext reached through Game(); a few static lists and flags stand beside it. InitBattle has
 * to come first, since it creates the context the other calls read, and CreateFormation then adds
 * the actors and initializes the systems. Lookups by index return null and log a missing entry
 * once, while a few accessors throw StateError when their precondition is broken.
 */
#include "battle/logic/GameplayContext.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "battle/data/GameplayConfig.h"
#include "battle/logic/ActionSystems.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/model/Contexts.h"
#include "battle/model/GameContext.h"
#include "common/scene/TransfUtils.h"
#include "common/value/RandomUtils.h"
#include "config/army/Armies.h"
#include "config/battle/Battle.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/core/Reset.h"
#include "engine/entities/Systems.h"
#include "engine/scene/Time.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Ticks.h"

namespace game {

// These statics live outside GameContext, so Game().Reset() doesn't touch them. ResetContext
// clears IsInit and AllGroupEntity; the battle type and the withdraw points last until the reset
// hook below runs.
int GameplayContext::BattleType = 0;
bool GameplayContext::IsInit = false;
List<Ref<GameEntity>> GameplayContext::AllGroupEntity;
List<Vec3> GameplayContext::LeftWithdrawPosList;
List<Vec3> GameplayContext::RightWithdrawPosList;

namespace {

// A function-local static, so the set exists as soon as anything logs, whatever the order of
// static initialization.
std::set<std::pair<std::string, int64_t>>& LoggedValues() {
  static std::set<std::pair<std::string, int64_t>> logged;
  return logged;
}

// Registered once per process, so it stands for every shut-down.
const bool kResetRegistered = [] {
  OnEveryReset([] {
    GameplayContext::BattleType = 0;
    GameplayContext::IsInit = false;
    GameplayContext::AllGroupEntity.clear();
    GameplayContext::LeftWithdrawPosList.clear();
    GameplayContext::RightWithdrawPosList.clear();
    LoggedValues().clear();
  });
  return true;
}();

// Null for a missing array, an index out of range or an empty entry, so callers need just one
// check.
GameEntity* FromArray(const Ptr<List<Ref<GameEntity>>>& array, int64_t index) {
  if (!array || !array->HasIndex(index)) return nullptr;
  return (*array)[index].Get();
}

}  // namespace

// ---- Life cycle

Ptr<entities::Systems> GameplayContext::InitBattle(int64_t myPlayerId, Ptr<proto::BattleInitData> battleInitData,
                                                   BattleMode mode, Ptr<entities::Systems> viewSystems,
                                                   IBattleStageListener* battleStageListener) {
  (void)kResetRegistered;
  IsInit = true;
  // Forgets what the last battle logged, so the same bad value is reported again in this one.
  LoggedValues().clear();
  // Must run before the groups are created and before Game() is given the group index, as both
  // build on the context made here.
  Ptr<entities::Systems> systems =
      GameplayFactory::CreateContext(myPlayerId, battleInitData, mode, std::move(viewSystems), battleStageListener);
  AllGroupEntity.clear();
  int32_t myGroup = -1;
  const auto& groups = battleInitData->GroupDatas;
  for (int i = 0; i < groups.Count(); ++i) {
    AllGroupEntity.push_back(&GameplayFactory::CreateGroup(i, groups[i], battleInitData->ActorDatas));
    // The first group of this player wins. If the player owns none, as a mere viewer would,
    // myGroup stays -1 and becomes 0 below, so the battle is seen from the first group's side.
    if (myGroup < 0 && groups[i] && groups[i]->PlayerId == myPlayerId) myGroup = i;
  }
  Game().SetMyGroupIndex(std::max(myGroup, 0));
  return systems;
}

void GameplayContext::CreateFormation(entities::Systems& rootSystems, const proto::BattleInitData& battleInitData) {
  for (const Ptr<proto::ActorData>& actor : battleInitData.ActorDatas) {
    if (!actor) continue;
    const int32_t id = actor->FormationActorId;
    // Ids come from the server data and later serve as indexes into the actor array, so those
    // outside the range are dropped here. Id 0 is excluded too, as it stands for no actor
    // elsewhere.
    if (id <= 0 || id > kMaxActorId) {
      if (LogOnce("actor id", id))
        Log::Error("CreateFormation: actor id {0} is outside 1 to {1}, dropped", id, kMaxActorId);
      continue;
    }
    GameplayFactory::CreateFormation(actor);
  }
  // Runs after the loop, so the systems find all created formations when they initialize.
  rootSystems.Initialize();
}

void GameplayContext::AddTickCache(const List<Ptr<proto::TickData>>& ticks, bool hasPreTick) {
  Game().cachedTicks().CacheTickProcessor->AddTickCache(ticks, hasPreTick);
}

// A single tick counts as live, so when it extends the cache it also sets the real-time clock.
void GameplayContext::AddTickCache(Ptr<proto::TickData> tick) { AddTickCache(List<Ptr<proto::TickData>>{tick}, false); }

void GameplayContext::ResetContext() {
  IsInit = false;
  AllGroupEntity.clear();
  Game().Reset();
}

// Holds back tick playback only; the game clock still runs on to the end of the last tick played.
void GameplayContext::PauseTick() { Game().isPauseTick(true); }
void GameplayContext::ResumeTick() { Game().isPauseTick(false); }
// Stops the clock itself: GameTimeSystem then reports a delta of 0 and leaves gameTime as it is.
void GameplayContext::GameTimePaused(bool isPaused) { Game().ReplaceGameTimePaused(isPaused); }
GameContext& GameplayContext::Game() { return Contexts::sharedInstance().game(); }

// True the first time a kind and value pair is seen since the set was last cleared. Asking already
// records the pair, so call it only when the message will really be logged.
bool GameplayContext::LogOnce(std::string_view kind, int64_t value) {
  return LoggedValues().emplace(std::string(kind), value).second;
}

// ---- Times

float GameplayContext::GameTime() { return Game().gameTime().Time; }
float GameplayContext::GameDeltaTime() { return Game().deltaGameTime().DeltaTime; }

// Wall-clock seconds since the start of play, which can run ahead of GameTime(). It is 0 in the
// Ready stage, where the start stamp is not read.
float GameplayContext::GameRealTime() {
  if (Stage() == BattleStage::Ready) return 0;
  return static_cast<float>(Time::RealNow()) - Game().gamePlayStartTimeStamp().TimeStamp;
}

// Moves the start stamp so that the getter returns this value now and counts on from it. At a real
// time of 100, a value of 4 puts the start at 96.
void GameplayContext::GameRealTime(float value) {
  Game().ReplaceGamePlayStartTimeStamp(static_cast<float>(Time::RealNow()) - value);
}

// Gives the end of the tick, not its beginning, hence the plus one. With a tick time of 0.5, order
// 0 ends at 0.5 and order 3 at 2.0.
float GameplayContext::ToTickOrderTime(int32_t tickOrder) {
  return GameplayConfig::BattleConfigDefine()->TickTime * static_cast<float>(tickOrder + 1);
}

int32_t GameplayContext::CurTickOrder() { return Game().tick().TickOrder; }
int32_t GameplayContext::LastAvailableTickOrder() {
  return Game().cachedTicks().CacheTickProcessor->LastAvailableTickOrder();
}

// Outside the Playing stage it stays true until the clock reaches its limit. In the End stage that
// limit includes GameEndTime once the closing tick has been played.
bool GameplayContext::IsRunningTillEndTime() {
  if (!Game().hasBattleStage()) return false;
  if (Stage() == BattleStage::Playing) return true;
  return GameTime() < Game().curMaxGameTime().Time;
}

std::string GameplayContext::CurrentTimeInfo() {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return fmt::format("tick{0} time{1}", CurTickOrder(), millis.count());
}

int32_t GameplayContext::MaxTickOrder() {
  const float tickTime = GameplayConfig::BattleConfigDefine()->TickTime;
  const float total = Game().hasBattleTotalTime() ? Game().battleTotalTime().Time : 0;
  // The cap keeps the quotient within int32_t before the cast, even for a tiny tick time. A tick
  // time of 0 or less gives 0 here instead of dividing by it.
  const int32_t ticks = tickTime > 0 ? static_cast<int32_t>(std::min(total / tickTime, 1e8f)) : 0;
  // The margin admits ticks somewhat beyond the nominal length: 300 seconds at 0.5 per tick gives
  // 600, so 1112 is returned.
  return ticks + 512;
}

// ---- Mode, stage and groups

BattleMode GameplayContext::Mode() { return Game().battleMode().Mode; }
BattleStage GameplayContext::Stage() { return Game().battleStage().Stage; }
int32_t GameplayContext::MyGroupIndex() { return Game().myGroupIndex().Index; }
bool GameplayContext::IsReversePosition() { return Game().positionReversed().IsReverse; }

GameEntity* GameplayContext::GetGroupEntityByIndex(int32_t groupIndex) {
  GameEntity* found = Game().hasGroupArr() ? FromArray(Game().groupArr().GroupArr, groupIndex) : nullptr;
  // The null check comes first, so LogOnce records only indexes that were really missing.
  if (!found && LogOnce("group", groupIndex)) Log::Error("GetGroupByIndex {0} not found", groupIndex);
  return found;
}

GameEntity* GameplayContext::MyGroupEntity() { return GetGroupEntityByIndex(MyGroupIndex()); }

// True as soon as one group's total is exactly 0. Groups without a total are passed over, so a
// battle whose totals are not set yet doesn't count as a wipeout.
bool GameplayContext::IsWipeout() {
  return std::ranges::any_of(AllGroupEntity, [](const Ref<GameEntity>& group) {
    return group && group->hasGroupTotalHp() && group->groupTotalHp().Hp == 0;
  });
}

// An entity without a group is nobody's enemy. The comparison is with the viewer's group, so a
// viewer who owns no group sees group 0 as their own.
bool GameplayContext::IsEnemy(const GameEntity& entity) {
  if (!entity.hasGroupFlag()) return false;
  return entity.groupFlag().GroupIndex != MyGroupIndex();
}

bool GameplayContext::IsWinner(const GameEntity& entity, int32_t winerIndex) {
  if (!entity.hasGroupFlag()) {
    Log::Error("GameplayContext::IsWinner {0}doesn't have group flag!", entity.ToString());
    return false;
  }
  return entity.groupFlag().GroupIndex == winerIndex;
}

// ---- Actors and formations

GameEntity* GameplayContext::GetActorEntityById(int32_t actorId) {
  // Ids index the actor array directly. Callers must handle null, which also covers id 0 when its
  // slot is empty.
  GameEntity* found = Game().hasActorArr() ? FromArray(Game().actorArr().ActorArr, actorId) : nullptr;
  if (!found && LogOnce("actor", actorId)) Log::Error("GetActorEntity {0} not found", actorId);
  return found;
}

bool GameplayContext::HasHeroInFormation(const proto::ActorData& actorData) { return actorData.HeroConfigId != 0; }

// A soldier id alone is not enough: the id must be found in the configuration and name a battle
// model, or there is nothing to show.
bool GameplayContext::HasSoldierInFormation(const proto::ActorData& actorData) {
  if (actorData.SoldierConfigId == 0) return false;
  const auto soldier = ToSoldierDefine(actorData.SoldierConfigId);
  return soldier && !soldier->BattleModel.empty();
}

// The entity must have its actor component with data, as neither is checked here.
bool GameplayContext::HasHeroInFormation(const GameEntity& formation) {
  return HasHeroInFormation(*formation.actor().ActorData);
}

bool GameplayContext::HasSoldierInFormation(const GameEntity& formation) {
  return HasSoldierInFormation(*formation.actor().ActorData);
}

// Returns a reference, so a missing hero throws instead of giving null. Use it only where the hero
// entity is known to exist.
GameEntity& GameplayContext::GetHeroFromFormation(const GameEntity& formation) {
  GameEntity* hero = formation.hasFormationChildren() ? formation.formationChildren().Hero.Get() : nullptr;
  if (!hero) throw StateError("formation doesn't have hero but still try to access");
  return *hero;
}

// Throws if the entity holds no reference at all, but returns null if the referenced actor can't
// be found.
GameEntity* GameplayContext::GetFormationByReference(const GameEntity& entity) {
  if (!entity.hasFormationReference()) throw StateError("entity doesn't have formation reference");
  return GetActorEntityById(entity.formationReference().ActorId);
}

int32_t GameplayContext::CalculateDisplaySoldierCount(int32_t hp, int32_t maxHp, int32_t maxCount) {
  if (maxHp <= 0) return 0;
  // The clamp keeps hp below 0 or above the maximum from giving a count below 0 or above maxCount.
  const double ratio = std::clamp(static_cast<double>(hp) / static_cast<double>(maxHp), 0.0, 1.0);
  // Rounds up so that a formation with any hp left shows at least one soldier: 1 of 1000 hp with
  // 12 units is 0.012, shown as 1, while 500 hp gives 6.
  return static_cast<int32_t>(std::ceil(ratio * maxCount));
}

int32_t GameplayContext::CalculateDisplaySoldierCount(const GameEntity& formation) {
  if (!formation.hasObjTag() || formation.objTag().Tag != ObjTag::Formation) {
    throw StateError("CalculateDisplaySoldierCount:e.objTag.Tag != ObjTag.Formation");
  }
  const auto& actor = *formation.actor().ActorData;
  const auto soldier = ToSoldierDefine(actor.SoldierConfigId);
  // Without a soldier definition the unit count is 0, and so is the result.
  return CalculateDisplaySoldierCount(formation.hp().Hp, actor.SquareMaxHp, soldier ? soldier->FormationUnits : 0);
}

namespace {

// Shared end of both ways to leave: slides the entity to its goal over CorseFadingTime, with the
// Deactivate processor attached to the movement. An entity without a position starts from the
// origin.
void MoveOff(GameEntity& entity, Vec3 to) {
  const float now = GameplayContext::GameTime();
  const Vec3 from = entity.hasPosition() ? entity.position().Pos : Vec3(0);
  entity.ReplaceLerpPos(from, now, to, now + GameplayConfig::Value()->CorseFadingTime,
                        GameplayFactory::LerpProcessor(LerpKind::Deactivate));
  if (entity.hasTrackingPos()) entity.RemoveTrackingPos();
}

}  // namespace

void GameplayContext::FormationChildGoAway(GameEntity& entity) {
  // A second call would draw another random exit and restart the movement. The flag is also set by
  // FormationChildGoDie, so a child that has died doesn't run off afterwards.
  if (entity.isFormationChildRemoveFlag()) return;
  entity.isFormationChildRemoveFlag(true);
  // The Status layer gets the running action while the Action layer is set to None, so no earlier
  // action stays set there.
  ActionExtension::SetActionInHierarchy(entity, ActionEnum::Run, ActionPlayPriority::Status, false, false);
  ActionExtension::SetActionInHierarchy(entity, ActionEnum::None, ActionPlayPriority::Action, false, false);
  const bool firstGroup = entity.hasGroupFlag() && entity.groupFlag().GroupIndex == 0;
  const bool reversed = IsReversePosition();
  // Group 0 takes the left list and others the right; a reversed view swaps them. So group 0
  // reversed draws from the right list, and the mirroring below turns that point round to the
  // viewer's side. An entity without a group is treated like the second group.
  const List<Vec3>& points = (firstGroup != reversed) ? LeftWithdrawPosList : RightWithdrawPosList;
  Vec3 exit = points.empty() ? Vec3(0) : points[RandomUtils::RandomInt(0, points.Count())];
  // The stored points are in unreversed coordinates. The origin used when the list is empty is
  // left unmirrored.
  if (reversed && !points.empty()) exit = GetCorrectedPosition(exit);
  const Vec3 from = entity.hasPosition() ? entity.position().Pos : Vec3(0);
  MoveOff(entity, exit);
  // Turns the child towards its exit, so it runs forwards rather than sliding sideways.
  entity.ReplaceDir(TransfUtils::DirToAngle(exit - from));
}

// Has no early return on the remove flag, so a child already withdrawing can still die; its run to
// the exit is then replaced by sinking on the spot.
void GameplayContext::FormationChildGoDie(GameEntity& entity) {
  ActionExtension::SetActionInHierarchy(entity, ActionEnum::Death, ActionPlayPriority::Status, false, false);
  ActionExtension::SetActionInHierarchy(entity, ActionEnum::None, ActionPlayPriority::Action, false, false);
  entity.isFormationChildRemoveFlag(true);
  const Vec3 from = entity.hasPosition() ? entity.position().Pos : Vec3(0);
  // The goal is one unit below the current position, so the body sinks into the ground while it
  // fades out.
  MoveOff(entity, from - Vec3(0, 1, 0));
}

// ---- Positions and targets

Vec3 GameplayContext::GetCorrectedPosition(const GameEntity& entity) {
  return GetCorrectedPosition(entity.position().Pos);
}

// Mirrors x and z within the field and keeps the height. With MaxX 100, x 30 becomes 70; applying
// it twice gives the first position back, so correct a position only once.
Vec3 GameplayContext::GetCorrectedPosition(Vec3 position) {
  const auto& reversed = Game().positionReversed();
  if (!reversed.IsReverse) return position;
  return {reversed.MaxX - position.x, position.y, reversed.MaxZ - position.z};
}

// The half turn matches the mirrored positions. The sum is not wrapped, so 270 becomes 450.
float GameplayContext::GetCorrectedDir(const GameEntity& entity) {
  const float angle = entity.dir().Angle;
  return IsReversePosition() ? angle + 180 : angle;
}

// A direction has no place on the field, so it is negated rather than subtracted from the maximum
// as a position is.
Vec3 GameplayContext::GetCorrectedDir(Vec3 direction) {
  return IsReversePosition() ? Vec3(-direction.x, direction.y, -direction.z) : direction;
}

Vec3 GameplayContext::GetTargetDir(const GameEntity& entity) {
  if (!entity.hasCurrentTarget()) return Vec3(0);
  const auto& target = entity.currentTarget();
  // Target id 0 means a direction was aimed at instead of an actor. That direction is returned as
  // stored, without being normalized like the one below.
  if (target.TargetActorId == 0) return target.TargetDir;
  GameEntity* formation = GetActorEntityById(target.TargetActorId);
  // The zero vector stands for no direction, so callers must not take the result for a unit
  // vector.
  if (!formation || !formation->hasPosition() || !entity.hasPosition()) return Vec3(0);
  return BattleMath::Normalize(formation->position().Pos - entity.position().Pos);
}

float GameplayContext::LookAtActorAngle(Vec3 fromPos, int32_t actorId) {
  GameEntity* formation = GetActorEntityById(actorId);
  // An actor that can't be found gives angle 0, which can't be told apart from a real angle of 0.
  if (!formation || !formation->hasPosition()) return 0;
  return TransfUtils::DirToAngle(formation->position().Pos - fromPos);
}

bool GameplayContext::IsPushing(const GameEntity& entity) { return entity.hasPosPushEffect(); }

// ---- Actions and skills

bool GameplayContext::HasActionConfig(const GameEntity& entity, ActionEnum action) {
  if (!entity.hasActionConfig() || !entity.actionConfig().Configs) return false;
  // The action's enum value is its slot number. Slots may be empty, so both the range and the
  // content are checked.
  const auto index = static_cast<size_t>(action);
  const ActionSlots& slots = *entity.actionConfig().Configs;
  return index < slots.size() && slots[index].has_value();
}

// Falls back to the idle action and then to an empty one, so the caller gets a usable reference in
// each case. Except for that empty one, it points into the entity's own configuration and must not
// be kept beyond it.
const ActionInfo& GameplayContext::GetActionConfig(const GameEntity& entity, ActionEnum action) {
  if (HasActionConfig(entity, action)) return *(*entity.actionConfig().Configs)[static_cast<size_t>(action)];
  const std::string name = entity.hasGameObject() && entity.gameObject().GameObject
                               ? std::string(entity.gameObject().GameObject->Name())
                               : std::string();
  Log::Warning("GetActionConfig:: {0} not found in {1}, use idle instead.", ActionName(action), name);
  if (HasActionConfig(entity, ActionEnum::Idle)) return *(*entity.actionConfig().Configs)[1];
  // Static, so the returned reference stays valid after the call.
  static const ActionInfo kNone{};
  return kNone;
}

const ActionInfo& GameplayContext::GetCurActionConfig(const GameEntity& entity) {
  return GetActionConfig(entity, entity.curAction().Action);
}

float GameplayContext::GetCurActionSpeed(const GameEntity& entity) {
  const ActionEnum action = entity.curAction().Action;
  const auto index = static_cast<int64_t>(action);
  if (entity.hasActionSpeed() && entity.actionSpeed().ActionSpeed &&
      entity.actionSpeed().ActionSpeed->HasIndex(index)) {
    return (*entity.actionSpeed().ActionSpeed)[index];
  }
  // A missing speed falls back to 1. This is logged on each call, as it doesn't go through
  // LogOnce.
  Log::Warning("GetCurActionSpeed:: {0} not found, use 1 instead.", ActionName(action));
  return 1;
}

float GameplayContext::GetCurSkillCD(const GameEntity& entity) {
  if (!entity.hasSkillCD()) return 0;
  const auto& cd = entity.skillCD();
  // Counts in game time, so the cooldown stands still while the clock is paused. With a CD of 8
  // released at 20, 3 remain at 25, and from 28 on the result is 0.
  return std::max(0.f, cd.CD - (GameTime() - cd.LastReleaseGameTime));
}

// ---- BattleMath

Vec3 BattleMath::Normalize(Vec3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Written as a negation so that a NaN length is caught along with 0. The zero vector returned
  // spares callers a division by zero when two points coincide.
  if (!(length > 0) || !std::isfinite(length)) return Vec3(0);
  return v / length;
}

float BattleMath::SafeDivide(float numerator, float denominator) {
  if (denominator == 0) return 0;
  const float result = numerator / denominator;
  // A tiny denominator can overflow the quotient: 1e30 divided by 1e-30 is infinite as a float and
  // gives 0 here.
  return std::isfinite(result) ? result : 0;
}

}  // namespace game
