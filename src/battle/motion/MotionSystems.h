#pragma once

#include "battle/model/GameEntity.h"
#include "common/Prelude.h"
#include "engine/entities/Systems.h"

namespace game {

class GameContext;
class StandPositionDAO;

/// The movement of a battle, in pipeline order: tick speeds become timed moves, the moves are played, formations
/// choose and turn their layouts, and the figures walk, get pushed and carry their attached effects.
Ptr<entities::Systems> CreateMotionSystems(GameContext& context);

/// Reads a formation's standing and skill layouts: those of its soldier row, or the tuning's for a formation without
/// soldiers. Throws when a layout is missing.
void LoadFormationLayouts(GameEntity& formation);

/// Extends every formation's move by one tick whenever a tick was played, from where the last segment ended.
class TickSpeedToLerpPosSystem final : public entities::ReactiveSystem<GameEntity> {
 public:
  using ReactiveSystem::Execute;
  explicit TickSpeedToLerpPosSystem(GameContext& context);

 protected:
  bool Filter(GameEntity& e) override;
  void Execute(std::span<GameEntity* const> entities) override;

 private:
  entities::Group& group_;
};

/// Plays every timed move against the game clock.
class LerpSystem final : public entities::IExecuteSystem {
 public:
  explicit LerpSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

/// Asks for the skill layout while a formation has a target formation, and for the standing one while it has none.
class FormationTargetLayout final : public entities::ReactiveSystem<GameEntity> {
 public:
  using ReactiveSystem::Execute;
  explicit FormationTargetLayout(GameContext& context);
  static int32_t FromSvrFormationCodeToLayoutIndex(int32_t code);

 protected:
  bool Filter(GameEntity& e) override;
  void Execute(std::span<GameEntity* const> entities) override;
};

/// Places a formation's figures on the slots of its layout, turned to its heading in steps, and hands each figure its
/// slot to walk to.
class FormationTransformSystem final : public entities::IInitializeSystem, public entities::IExecuteSystem {
 public:
  explicit FormationTransformSystem(GameContext& context);
  void Initialize() override;
  void Execute() override;

  static void UpdateFormationDir(GameEntity& formation);
  static void UpdateFormationLayoutData(GameEntity& formation);
  static Ptr<const StandPositionDAO> GetFormationLayoutData(const GameEntity& formation);
  /// Slot `index` of the layout around the formation's point, turned by its slot heading in whole degrees.
  static Vec3 CalculateFinalPos(int32_t index, const StandPositionDAO& layout, const GameEntity& formation);
  /// After a switch, each figure's slot in the new layout.
  static void SetOldDataMap(GameEntity& formation, const StandPositionDAO& layout);

 private:
  entities::Group& group_;
};

/// Walks a figure's tracking position toward its manual destination.
class ManualMoveSystem final : public entities::IExecuteSystem {
 public:
  explicit ManualMoveSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

/// Plays push-backs: an offset added to where a figure walks, along the tuning's curve.
class PushPosEffectSystem final : public entities::IExecuteSystem {
 public:
  explicit PushPosEffectSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
  std::vector<entities::Entity*> ended_;
};

/// Turns every figure toward where it should face and walks it toward its tracking position, at limited speeds.
class TrackingSystem final : public entities::IExecuteSystem {
 public:
  explicit TrackingSystem(GameContext& context);
  void Execute() override;

  static float GetTrackingAngle(GameEntity& entity);
  static bool AllowDir(const GameEntity& entity);
  static void Rotate(GameEntity& entity, float trackingAngle);
  static bool AllowTrackPos(const GameEntity& entity);
  static void TrackingPos(GameEntity& entity);
  static bool CheckTrackingDistance(const GameEntity& entity);

 private:
  entities::Group& group_;
};

/// Keeps attached effects on their entity, and ends them when it dies.
class AttachTargetSystem final : public entities::IExecuteSystem {
 public:
  explicit AttachTargetSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

}  // namespace game
