#pragma once

// The look-ups that lead from table values to assets.

#include "assets/AC_Scenes.h"
#include "config/Fwd.h"

namespace engine {
class Sprite;
}

namespace game::inline TableLoaderExtension {

/// A text of the "CsvConfig" asset.
std::string GetCsvById(const std::string& id);
/// The icon of a ranged or a melee hero.
Ref<Sprite> ToHeroLeixingIcon(int heroLeixing);
/// The hero's name in the colour of its grade, as `UIUtils::GetColoredNameOfHero` writes it. It lives here, in the game
/// module, since the tables' library sees no interface.
std::string HeroNameWithColor(const tables::HeroDefine& define);
/// Throws when the battle type has no row.
AC_Scenes::Items ToBattleSceneItem(int battleType);

}  // namespace game::inline TableLoaderExtension
