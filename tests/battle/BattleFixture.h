#pragma once

#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "engine/entities/Systems.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Ticks.h"
#include "support/journey/ClientTest.h"

namespace game::test {

/// A small battle built on the sample pack and stepped by hand: player 7's formations 1 (hero 10027 with blades) and
/// 3 (blades alone) against player 8's formation 2 (hero 10054 with spears), on the 100 × 60 field of battle type 1.
class BattleFixture : public ::test::ClientTest {
 protected:
  static constexpr int64_t kMe = 7, kEnemy = 8;

  ~BattleFixture() override;

  static Ptr<proto::ActorData> Actor(int id, int group, int hero, int soldier, int hp, int maxHp, float x, float z);
  static Ptr<proto::BattleInitData> InitData();
  /// Builds and initialises the battle and starts playback, as the first tick of a live battle does.
  void Build(BattleMode mode = BattleMode::Test, int64_t viewer = kMe, Ptr<proto::BattleInitData> data = InitData());
  /// Frames of the engine, each followed by one run of the battle's pipeline.
  void Play(int frames = 1);

  static Ptr<proto::TickData> Tick(int order, List<Ptr<proto::TickEvent>> events = {});
  static GameEntity& Formation(int actorId);

  Ptr<entities::Systems> systems;
};

}  // namespace game::test
