#pragma once

#include <functional>
#include <string>

#include "battle/data/GameplayConfig.h"
#include "battle/model/Types.h"
#include "common/Prelude.h"
#include "config/Fwd.h"

namespace engine::entities {
class Systems;
}

namespace proto {
struct ActorData;
struct BattleInitData;
struct GroupData;
}  // namespace proto

namespace game {

class GameEntity;
class IBattleStageListener;

/// The kinds of timed move: a formation's, one that ends its figure (a fall or a withdrawal), and a bullet's flight in
/// a straight line or an arc.
enum class LerpKind { Linear, Deactivate, OneShotLinear, OneShotCurve };

/// Builds a battle: its battle-wide state, whether it is shown mirrored, the fixed pipeline of systems for its mode,
/// and every kind of battle entity. Keeps no state.
class GameplayFactory {
 public:
  GameplayFactory() = delete;

  /// Sets the battle-wide state and returns the root pipeline, not yet initialised. In order: set-up, tick intake, the
  /// live time scale (live) or the disconnect pause (replays), the clock, cool-downs and soldier proxies, movement,
  /// actions, clean-up, the cache's ageing, then `viewSystems`, then the component model's event systems.
  static Ptr<entities::Systems> CreateContext(int64_t myPlayerId, Ptr<proto::BattleInitData> battleInitData,
                                              BattleMode mode, Ptr<entities::Systems> viewSystems,
                                              IBattleStageListener* battleStageListener);
  /// True when the viewer fights in a group other than the first.
  static bool CheckNeedReverse(int64_t myPlayerId, const proto::BattleInitData& battleInitData);

  static GameEntity& CreateGroup(int32_t groupIndex, Ptr<proto::GroupData> groupData,
                                 const List<Ptr<proto::ActorData>>& actorDatas);
  /// The formation with its hero and soldier figures.
  static GameEntity& CreateFormation(Ptr<proto::ActorData> actorData);
  /// Throws when the hero has no action definitions.
  static GameEntity& CreateHero(const Ptr<proto::ActorData>& actorData, const tables::HeroDefine& heroDefine);
  static List<Ref<GameEntity>> CreateSoldiers(const Ptr<proto::ActorData>& actorData,
                                              const tables::SoldierDefine& soldierDefine);
  static GameEntity& CreateSoldier(const Ptr<proto::ActorData>& actorData, const tables::SoldierDefine& soldierDefine,
                                   std::string debugInfo);

  /// None, with a warning, when the effect has no "<name>_Config" in that container.
  static GameEntity* CreateEffect(SceneObjectContainerType containerType, const std::string& effectName,
                                  GameEntity& target, std::function<void(GameEntity&)> onDestroy = {});
  /// A bullet of one action event; none for a later section of a first-section-only effect.
  static GameEntity* CreateBulletEffect(const std::string& effectName, Vec3 from, Vec3 to, int32_t index);
  /// Knocks `target` away from `collisionPos`.
  static void AddPosPushEffect(GameEntity& target, Vec3 collisionPos);

  /// The processors of timed moves; the movement code fills it in. Without it moves carry no processor.
  static Ptr<ILerpPosProcessor> (*LerpProcessor)(LerpKind kind);

  /// The figure asset of a hero or soldier model.
  static std::string GetLowModelName(std::string_view modelName);
};

}  // namespace game
