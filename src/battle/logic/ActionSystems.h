#pragma once

#include "battle/logic/ActionConfigs.h"
#include "battle/model/GameEntity.h"
#include "common/Prelude.h"
#include "engine/entities/Systems.h"

namespace game {

class GameContext;

/// "Idle", "Run", ... for logs.
std::string_view ActionName(ActionEnum action);

/// Equips and drives a figure's two layers of actions.
namespace ActionExtension {
inline constexpr float LoopEndTimeValue = 60000;
void EnableAction(GameEntity& e, Ptr<const ActionSlots> actionConfigs, float offset, ActionEnum defaultAction);
void SetActionInHierarchy(GameEntity& e, ActionEnum action, ActionPlayPriority priority, bool forceReplace,
                          bool autoReturn);
void UpdateActionInHierarchy(GameEntity& e);
/// How many events of `action` are due by now; `isInit` counts none for an action that does not loop.
int32_t FigureElapsedEventCount(const GameEntity& e, ActionEnum action, bool isInit);
}  // namespace ActionExtension

/// Times a newly set action.
class ActionPlayInfoSystem final : public entities::ReactiveSystem<GameEntity> {
 public:
  explicit ActionPlayInfoSystem(GameContext& context);

 protected:
  bool Filter(GameEntity& e) override;
  void Execute(std::span<GameEntity* const> entities) override;
};

/// Ends a temporary action once its time is up.
class ActionAutoReturnSystem final : public entities::IExecuteSystem {
 public:
  explicit ActionAutoReturnSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

/// Shows the effect of a newly set action.
class ActionEffectSystem final : public entities::ReactiveSystem<GameEntity> {
 public:
  explicit ActionEffectSystem(GameContext& context);

 protected:
  bool Filter(GameEntity& e) override;
  void Execute(std::span<GameEntity* const> entities) override;
};

/// Skips the events already past when a looping action is taken up mid-cycle.
class ActionEventIndexSystem final : public entities::ReactiveSystem<GameEntity> {
 public:
  explicit ActionEventIndexSystem(GameContext& context);

 protected:
  bool Filter(GameEntity& e) override;
  void Execute(std::span<GameEntity* const> entities) override;
};

/// Fires the bullets of the events that have come due.
class ActionEventExecuteSystem final : public entities::IExecuteSystem {
 public:
  explicit ActionEventExecuteSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

/// The six action systems, in their order.
Ptr<entities::Systems> CreateActionSystems(GameContext& context);

}  // namespace game
