#pragma once

#include "app/scenes/SceneDirector.h"
#include "common/Prelude.h"

namespace proto {
struct BattleInitData;
struct BattlePreview;
}  // namespace proto

namespace game {

/// Preloads a battle's figures and effects after its scene has loaded, as the last part of the loading bar.
class GameplaySceneLoadingHandler final : public ISceneLoadingHandler {
 public:
  /// A live battle's preview, as the server sends it.
  explicit GameplaySceneLoadingHandler(Ptr<proto::BattlePreview> preview);
  /// A record's: its heroes and the soldiers that have figures.
  explicit GameplaySceneLoadingHandler(const proto::BattleInitData& initData);

  float HandlePercent() const override { return 0.3f; }
  /// Fails, with tip 10620, when a hero or soldier of the battle has no row.
  Task<> StartSceneLoadingHandle(Ptr<ILoadingView> loadingView) override;

  const proto::BattlePreview& Preview() const { return *_battlePreview; }

 private:
  Ptr<proto::BattlePreview> _battlePreview;
};

/// The scene layers of a battle.
struct GameplayLayers {
  /// The layer battle objects are put on.
  static int Gameplay();
  /// The ground that skill aiming casts its ray at.
  static int TerrainMask();
};

}  // namespace game
