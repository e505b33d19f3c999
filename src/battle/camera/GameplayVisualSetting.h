#pragma once

#include "battle/camera/GameplayCameraEffect.h"
#include "engine/scene/Asset.h"

namespace tables {
struct BattleScenesDefine;
}  // namespace tables

namespace game {

/// The graphic quality of a battle scene.
class GameplayVisualSetting : public Settings {
  REFLECTED;

  bool RadialBlur = false;
  bool Bloom = false;
  bool Environment = false;
  bool TerrainEffect = false;
  bool Distortion = false;
  int32_t FrameRate = 30;
  SimpleShadowType ShadowType = SimpleShadowType::XZ;

  /// The scene row's own quality when it names one, else the one of the player's graphic setting: 2 high, 0 low, any
  /// other middle. A named quality that the pack lacks is logged, and none is given.
  static Ref<GameplayVisualSetting> ForScene(const BattleScenesDefine& scene, int graphic);
};

}  // namespace game
