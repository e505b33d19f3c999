#pragma once

#include <string>

#include "battle/model/Types.h"
#include "common/Prelude.h"
#include "config/Fwd.h"

namespace engine::entities {
class Systems;
}

namespace proto {
struct ActorData;
struct BattleInitData;
struct TickData;
}  // namespace proto

namespace game {

class GameContext;
class IBattleStageListener;
struct ActionInfo;

/// The battle-wide facade: it starts a battle, feeds it ticks, resets it, and answers the look-ups that every battle
/// system and view asks. One battle exists at a time; its state lives in the unique components of the shared game
/// context. Main thread only.
class GameplayContext {
 public:
  GameplayContext() = delete;

  /// The key of the battle's row in the battle-scene table. Set before the battle scene loads; kept after the battle.
  static int BattleType;
  /// True from `InitBattle` to `ResetContext`.
  static bool IsInit;
  /// The group entities, by group index.
  static List<Ref<GameEntity>> AllGroupEntity;

  // ---- Life cycle

  /// Builds the battle-wide state and the group entities; returns the pipeline, not yet initialised.
  static Ptr<entities::Systems> InitBattle(int64_t myPlayerId, Ptr<proto::BattleInitData> battleInitData,
                                           BattleMode mode, Ptr<entities::Systems> viewSystems,
                                           IBattleStageListener* battleStageListener);
  /// Creates every formation with its hero and soldiers, in list order, then initialises the pipeline once. An error
  /// while creating a formation is passed on, and the pipeline is then not initialised.
  static void CreateFormation(entities::Systems& rootSystems, const proto::BattleInitData& battleInitData);
  static void AddTickCache(const List<Ptr<proto::TickData>>& ticks, bool hasPreTick);
  static void AddTickCache(Ptr<proto::TickData> tick);
  static void ResetContext();
  static void PauseTick();
  static void ResumeTick();
  static void GameTimePaused(bool isPaused);
  static GameContext& Game();

  // ---- Times

  static float GameTime();
  static float GameDeltaTime();
  /// 0 while the battle is `Ready`; otherwise real seconds since the anchor.
  static float GameRealTime();
  /// Moves the anchor so that `GameRealTime` reads `value` now.
  static void GameRealTime(float value);
  /// The end of tick `tickOrder`: one tick time × (order + 1).
  static float ToTickOrderTime(int32_t tickOrder);
  static int32_t CurTickOrder();
  static int32_t LastAvailableTickOrder();
  /// True while playing, and afterwards until the clock has reached its last end time.
  static bool IsRunningTillEndTime();
  /// "tick{0} time{1}", for logs.
  static std::string CurrentTimeInfo();
  /// The largest tick order the stream may carry: the battle's length in ticks, with room to spare.
  static int32_t MaxTickOrder();
  /// Actor ids run from 1 to this.
  static constexpr int32_t kMaxActorId = 65535;

  // ---- Mode, stage and groups

  static BattleMode Mode();
  static BattleStage Stage();
  static int32_t MyGroupIndex();
  static bool IsReversePosition();
  /// None, logged, for an index without a group.
  static GameEntity* GetGroupEntityByIndex(int32_t groupIndex);
  static GameEntity* MyGroupEntity();
  static bool IsWipeout();
  static bool IsEnemy(const GameEntity& entity);
  static bool IsWinner(const GameEntity& entity, int32_t winerIndex);

  // ---- Actors and formations

  /// None, logged once per id, for an id without a formation.
  static GameEntity* GetActorEntityById(int32_t actorId);
  static bool HasHeroInFormation(const proto::ActorData& actorData);
  static bool HasSoldierInFormation(const proto::ActorData& actorData);
  static bool HasHeroInFormation(const GameEntity& formation);
  static bool HasSoldierInFormation(const GameEntity& formation);
  /// Throws for a formation without hero; callers test `HasHeroInFormation` first.
  static GameEntity& GetHeroFromFormation(const GameEntity& formation);
  static GameEntity* GetFormationByReference(const GameEntity& entity);
  /// ceiling(clamp(hp ÷ maxHp, 0, 1) × maxCount); 0 when `maxHp` is 0.
  static int32_t CalculateDisplaySoldierCount(int32_t hp, int32_t maxHp, int32_t maxCount);
  static int32_t CalculateDisplaySoldierCount(const GameEntity& formation);
  /// A hero or soldier leaves the field toward its side's withdrawal points; a second call does nothing.
  static void FormationChildGoAway(GameEntity& entity);
  /// A hero or soldier falls and sinks into the ground.
  static void FormationChildGoDie(GameEntity& entity);

  // ---- Positions and targets

  static Vec3 GetCorrectedPosition(const GameEntity& entity);
  static Vec3 GetCorrectedPosition(Vec3 position);
  static float GetCorrectedDir(const GameEntity& entity);
  static Vec3 GetCorrectedDir(Vec3 direction);
  static Vec3 GetTargetDir(const GameEntity& entity);
  static float LookAtActorAngle(Vec3 fromPos, int32_t actorId);
  static bool IsPushing(const GameEntity& entity);

  // ---- Actions and skills

  /// Falls back to `Idle`, with a warning, when the entity has no such action.
  static const ActionInfo& GetActionConfig(const GameEntity& entity, ActionEnum action);
  static const ActionInfo& GetCurActionConfig(const GameEntity& entity);
  static bool HasActionConfig(const GameEntity& entity, ActionEnum action);
  static float GetCurActionSpeed(const GameEntity& entity);
  static float GetCurSkillCD(const GameEntity& entity);

  /// The withdrawal points of the scene's two sides, display positions; the scene controller sets them.
  static List<Vec3> LeftWithdrawPosList;
  static List<Vec3> RightWithdrawPosList;

  /// A bad id from outside is reported the first time it is seen in a battle, then dropped silently.
  static bool LogOnce(std::string_view kind, int64_t value);
};

/// Safe vector helpers of the battle plane.
namespace BattleMath {
/// The zero vector stays zero.
Vec3 Normalize(Vec3 v);
/// `numerator` ÷ `denominator`, 0 when the denominator is 0.
float SafeDivide(float numerator, float denominator);
}  // namespace BattleMath

}  // namespace game
