#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

/// How the simple shadows of a battle are projected.
enum class SimpleShadowType { XZ = 0, XY = 1, Off = 2 };

/// The graphic quality of a battle scene: which effects may run, the target frame rate and the shadows.
class GameplayVisualSetting : public Settings {
  REFLECTED;

  bool RadialBlur = true;
  bool Bloom = true;
  bool Environment = true;
  bool TerrainEffect = true;
  bool Distortion = true;
  int FrameRate = 30;
  SimpleShadowType ShadowType = SimpleShadowType::XZ;

  /// The settings of the current battle type: its row's own asset when it names one (an error is logged when that
  /// is missing, and the player's choice is used), else the one of the player's graphic setting.
  static Ref<GameplayVisualSetting> ForCurrentBattle();
  /// "VisualConfigHigh" for 2, "VisualConfigLow" for 0, "VisualConfigMiddle" for any other level.
  static std::string_view NameForGraphicLevel(int level);
};

}  // namespace game
