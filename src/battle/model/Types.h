#pragma once

#include "battle/logic/ActionConfigs.h"
#include "common/Prelude.h"

namespace game {

class GameEntity;

/// How a battle is fed.
enum class BattleMode { Test = 0, Live = 1, Record = 2, Tutorial = 3, FirstTutorial = 4, ResourceTutorial = 5 };

enum class BattleStage { Ready = 0, Playing = 1, End = 2 };

/// What a battle entity is.
enum class ObjTag { Formation = 0, Hero = 1, Soldier = 2, Effect = 3 };

/// The action requested at one play priority; `force` plays it again even when it is already playing.
struct ActionHierarchy {
  ActionEnum action = ActionEnum::None;
  bool force = false;

  bool operator==(const ActionHierarchy&) const = default;
};

/// The replay's buffer of ticks.
class ICacheTickProcessor {
 public:
  virtual ~ICacheTickProcessor() = default;
};

/// Moves an entity along a timed path; `t` runs from 0 to 1 over the move.
class ILerpPosProcessor {
 public:
  virtual ~ILerpPosProcessor() = default;
  virtual void Process(GameEntity& entity, float t) = 0;
};

/// A view that follows the battle's game clock.
class IViewNeedGameDeltaTime {
 public:
  virtual ~IViewNeedGameDeltaTime() = default;
  virtual void OnGameDeltaTime(float deltaTime) = 0;
};

}  // namespace game
