#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "player/PlayerManager.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ProgressBar;

/// The experience a battle brought, run along a bar that rolls over as levels are passed.
class PlayerLevelBar : public Component {
  REFLECTED;

  Ref<Text> StartLevelText;
  Ref<Text> DynamicLevelText;
  Ref<Text> AddExpText;
  Ref<ProgressBar> CurrentExpBar;
  Ref<ProgressBar> DynamicExpBar;
  /// Levels of bar filled per second.
  float SecSpeed = 1;

  void Init(int32_t addExp, const PlayerManager::PlayerLevelCalculationOutput& output);
  /// Fills from the start level's share to the end level's, a fixed step a frame; the level text names the level
  /// being filled toward.
  Task<> Show(int32_t addExp, PlayerManager::PlayerLevelCalculationOutput output);

 private:
  /// `position` counts levels above the start level.
  void ShowPosition(float position, const PlayerManager::PlayerLevelCalculationOutput& output);
};

}  // namespace game
