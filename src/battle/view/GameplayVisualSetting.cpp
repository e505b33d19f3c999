/*
 * Picks the visual settings asset for a battle from the battle type's config row or, failing that,
 * from the player's graphic level. Both routes load from the battle container by name.
 */
#include "battle/view/GameplayVisualSetting.h"

#include "assets/AC_Battle.h"
#include "battle/logic/GameplayContext.h"
#include "config/battle/Battle.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "player/GameSettingManager.h"

namespace game {

SETTINGS(GameplayVisualSetting,
         FIELDS(RadialBlur, Bloom, Environment, TerrainEffect, Distortion, FrameRate, ShadowType));

std::string_view GameplayVisualSetting::NameForGraphicLevel(int level) {
  switch (level) {
    case 2: return AC_Battle::ToStringQuick(AC_Battle::Items::VisualConfigHigh);
    case 0: return AC_Battle::ToStringQuick(AC_Battle::Items::VisualConfigLow);
    // Level 1 and any out-of-range value, such as -1 or 5, land here, so the caller gets a name
    // for every level.
    default: return AC_Battle::ToStringQuick(AC_Battle::Items::VisualConfigMiddle);
  }
}

Ref<GameplayVisualSetting> GameplayVisualSetting::ForCurrentBattle() {
  const auto row = ToBattleSceneConfig(GameplayContext::BattleType);
  if (row && !row->OverrideVisualConfig.empty()) {
    // Checked before loading, so that an unknown override name is logged and falls through to the
    // player's level below.
    if (AC_Battle::IsIn_AC_Battle(row->OverrideVisualConfig)) {
      return AC_Battle::GetAssetFromBattle<GameplayVisualSetting>(row->OverrideVisualConfig);
    }
    Log::Error("BattleType:{0} OverrideVisualConfig:{1} not found!", GameplayContext::BattleType,
               row->OverrideVisualConfig);
  }
  const std::string_view name = NameForGraphicLevel(GameSettingManager::GetInstance().Graphic());
  return AC_Battle::GetAssetFromBattle<GameplayVisualSetting>(name);
}

}  // namespace game
