#pragma once

#include "battle/logic/ActionConfigs.h"
#include "common/Prelude.h"
#include "protocol/battle/Ticks.h"

namespace game {

class GameEntity;

/// How a battle is fed.
enum class BattleMode { Test = 0, Live = 1, Record = 2, Tutorial = 3, FirstTutorial = 4, ResourceTutorial = 5 };

enum class BattleStage { Ready = 0, Playing = 1, End = 2 };

/// What a battle entity is.
enum class ObjTag { Formation = 0, Hero = 1, Soldier = 2, Effect = 3 };

/// One level of a figure's requested actions: the action, whether it replaces the one playing even when that is the
/// same, and whether it ends by itself.
struct ActionHierarchy {
  ActionEnum Action = ActionEnum::None;
  bool ForceReplace = false;
  bool AutoReturn = false;

  bool operator==(const ActionHierarchy&) const = default;
};

/// The replay's buffer of ticks: it keeps them by order, hands out the next one that can be played and names the
/// orders still missing.
class ICacheTickProcessor {
 public:
  virtual ~ICacheTickProcessor() = default;
  virtual void AddTickCache(const List<Ptr<proto::TickData>>& tickDataList, bool hasPreTick) = 0;
  virtual int32_t LastAvailableTickOrder() const = 0;
  virtual int32_t NewestTickOrder() const = 0;
  virtual bool HasNextAvailableTick() const = 0;
  virtual Ptr<proto::TickData> GetNextAvailableTickData() = 0;
  virtual List<int32_t> FindMissingTickOrder() const = 0;
  virtual void Update(float deltaTime) = 0;
};

/// Applies a timed move; `t` runs from 0 to 1 over the move.
class ILerpPosProcessor {
 public:
  virtual ~ILerpPosProcessor() = default;
  virtual void Update(float t, GameEntity& entity) = 0;
};

/// A view that follows the battle's game clock.
class IViewNeedGameDeltaTime {
 public:
  virtual ~IViewNeedGameDeltaTime() = default;
  virtual void OnGameTimeUpdate(float deltaGameTime) = 0;
};

}  // namespace game
