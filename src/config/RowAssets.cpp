/*
 * Resolves table values to texts, icons, coloured names and scenes. Only the CSV texts are held
 * here, in a resettable holder built from a text asset; the other look-ups keep no state of their
 * own.
 */
#include "config/RowAssets.h"

#include "assets/AC_UI.h"
#include "config/store/CsvTexts.h"
#include "config/store/RowTexts.h"
#include "engine/render/Sprite.h"
#include "ui/helpers/Icons.h"

namespace game::inline TableLoaderExtension {
namespace {

constexpr int kRanged = 2;

struct CsvConfig {
  CsvTexts texts{AC_UI::GetAsset<TextAsset>(AC_UI::Items::CsvConfig)->bytes};
};
Resettable<CsvConfig> csvConfig;

}  // namespace

std::string GetCsvById(const std::string& id) { return csvConfig->texts.Get(id); }

Ref<Sprite> ToHeroLeixingIcon(int heroLeixing) {
  // Any value other than 2, unknown ones included, gets the melee icon.
  return AC_UI::GetAsset<Sprite>(heroLeixing == kRanged ? AC_UI::Items::TY023_YuanchengIcon
                                                        : AC_UI::Items::TY023_JinzhanIcon);
}

std::string HeroNameWithColor(const tables::HeroDefine& define) { return UIUtils::GetColoredNameOfHero(define); }

AC_Scenes::Items ToBattleSceneItem(int battleType) {
  // Goes by way of the scene's name, which is then parsed into the item.
  return AC_Scenes::ParseToScenesItemQuick(BattleSceneName(battleType));
}

}  // namespace game::inline TableLoaderExtension
