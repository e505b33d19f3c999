#pragma once

#include <map>

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

/// Where the designers placed, per building, its upgrade effect, its name label and progress tip, and its ring.
class CityBuildOffsetConfigs : public Settings {
  REFLECTED;

  struct CityBuildOffsetConfig {
    REFLECTED;
    /// The building's record id, its land id.
    int32_t CityBuildUniqueId = 0;
    Vec3 UpGradeStateOffset{0};
    Vec3 UITextNameOffset{0};
    Vec3 FunBtnOffset{0};
  };

  List<CityBuildOffsetConfig> Configs;

  /// Reads the asset once; a start-up task calls it, and the first look-up does when it has not.
  static void Load();
  /// A building without an entry gets one with no offsets.
  static CityBuildOffsetConfig& GetCityBuildOffsetByUniqueId(int32_t uniqueId);

 private:
  static std::map<int32_t, CityBuildOffsetConfig>& Map();
};

}  // namespace game
