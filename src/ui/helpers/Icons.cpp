/*
 * Turns ids and names into sprites, and hero names into coloured text. Nearly all sprites pass
 * through one guarded lookup in the UI catalogue that answers with an empty reference when it
 * fails, so the functions above it can chain their fallbacks: a random head, the not-found icon,
 * or nothing. Building pictures come from the city catalogue instead, through a name pattern that
 * is tried level by level.
 */
#include "ui/helpers/Icons.h"
#include "ui/widgets/ColorUtils.h"

#include "assets/AC_CityBuild.h"
#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Sprite.h"
#include "network/GameDocument.h"
#include "player/GameSettingManager.h"
#include "player/PlayerManager.h"
#include "protocol/app/Language.h"
#include "protocol/city/Buildings.h"
#include "protocol/items/Items.h"
#include "protocol/player/Player.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {
namespace {

constexpr int kSoldierCamp = 1002;
constexpr int kFrontPictureBuilding = 1007;

// The catalogue is asked before the load, so an unknown name costs no exception. A load that
// throws is logged and reads the same as a missing name, which lets callers try another one.
Ref<Sprite> SpriteNamed(std::string_view name) {
  if (name.empty() || !AC_UI::IsIn_AC_UI(name)) return {};
  try {
    return AC_UI::GetAssetFromUI<Sprite>(name);
  } catch (const std::exception& error) {
    Log::Warning("{}: {}", name, error.what());
    return {};
  }
}

// The not-found icon goes through the same lookup, so the result can still be empty.
Ref<Sprite> SpriteOrNotFound(std::string_view name) {
  if (const Ref<Sprite> sprite = SpriteNamed(name)) return sprite;
  return SpriteNamed(NotFoundIconName);
}

}  // namespace

Ref<Sprite> GetIconByString(std::string_view iconName) {
  if (const Ref<Sprite> sprite = SpriteNamed(iconName)) return sprite;
  return SpriteNamed(kRandomHead);
}

Ref<Sprite> GetMyselfHeadIcon() {
  const Ref<GameDocument> document = GameDocument::Instance();
  // Any missing link leaves the name empty, and GetIconByString then gives the random head.
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  return GetIconByString(player ? std::string_view(player->Avatar) : std::string_view());
}

// An unknown hero gets the random head here, whereas GetHeroHeadIcon returns nothing for one.
Ref<Sprite> GetHeadIconWithDefault(int id) {
  const Maybe<const HeroDefine> hero = ToHeroDefine(id);
  return GetIconByString(hero ? std::string_view(hero->HeadIcon) : std::string_view());
}

Ref<Sprite> GetHeroHeadIcon(int id) {
  const Maybe<const HeroDefine> hero = ToHeroDefine(id);
  return hero ? SpriteOrNotFound(hero->HeadIcon) : nullptr;
}

Ref<Sprite> GetHeroLongHeadIcon(int id) {
  const Maybe<const HeroDefine> hero = ToHeroDefine(id);
  return hero ? SpriteOrNotFound(hero->Icon) : nullptr;
}

Ref<Sprite> GetSkillIcon(int skillId) {
  if (skillId < 1) return {};
  const Maybe<const SkillConifgDefine> skill = ToSkillConfig(skillId);
  // A skill has no placeholder: a missing row or picture gives an empty reference.
  return skill ? SpriteNamed(skill->Icon) : nullptr;
}

Ref<Sprite> GetItemIconByConfigID(int configId) {
  // The item manager's configuration map holds the rows of the item table.
  std::string name(NotFoundIconName);
  if (IsItemExsists(configId)) {
    name = ToItemDefine(configId)->IconName;
    if (GameSettingManager::GetInstance().Languange() == LanguageType::Ko) {
      const std::string localised = LanguageManager::ToLanguageAssetName(name, false);
      // The localised name replaces the common one only when the catalogue has it, so an item
      // without a Korean picture keeps its usual icon.
      if (AC_UI::IsIn_AC_UI(localised)) name = localised;
    }
  } else {
    Log::Error("物品ID找不到:{}", configId);
  }
  return SpriteOrNotFound(name);
}

Ref<Sprite> GetIconOrFragById(int configID) {
  const Maybe<const ItemDefine> item = IsItemExsists(configID) ? ToItemDefine(configID) : nullptr;
  if (item && item->Kind == std::to_underlying(ItemType::ItemHerosp)) {
    const std::string_view data = item->Data;
    // The hero id stands before the first colon: "1001:10" gives the head of hero 1001. Without a
    // colon the whole text is parsed, and text that is no number counts as id 0.
    return GetHeroHeadIcon(TryParseInt(data.substr(0, data.find(':'))).value_or(0));
  }
  return GetItemIconByConfigID(configID);
}

Ref<Sprite> GetItemIconBgByQuatity(int quatity, ItemIconType iconType) {
  // Sold must stay the last kind for this bound to hold; a kind added after it would be turned
  // away here before the switch. A kind out of range gives nothing, while an unknown grade gives
  // the not-found icon.
  if (std::to_underlying(iconType) > std::to_underlying(ItemIconType::Sold)) return {};
  const Maybe<const ItemQuatityDefine> row = ToItemQuatityDefine(quatity);
  if (!row) return SpriteNamed(NotFoundIconName);
  switch (iconType) {
    case ItemIconType::Item: return SpriteOrNotFound(row->ItemIcon);
    case ItemIconType::Hero: return SpriteOrNotFound(row->HeroIcon);
    case ItemIconType::HeroFrag: return SpriteOrNotFound(row->HeroFragIcon);
    case ItemIconType::ItemFrag: return SpriteOrNotFound(row->ItemFragIcon);
    case ItemIconType::Sold: return SpriteOrNotFound(row->SoldIcon);
  }
  return {};
}

Ref<Sprite> GetSoldierIconBgByConfig(const SoldierDefine& soldierDefine) {
  // The 0 before the level is literal: level 3 gives "TY057_BingzhongBG03".
  return SpriteNamed(Format("TY057_BingzhongBG0{0}", soldierDefine.Level));
}

Color GetToggleLableColor(bool normal) {
  return normal ? Color{0.5137255f, 0.6039216f, 0.72156864f, 1} : Color{0.9607843f, 1.0f, 0.92156863f, 1};
}

std::string GetColoredNameOfHero(const HeroDefine& heroDef) {
  return ColorUtils::withColor(ToLanguage(heroDef.NameId), heroDef.Grade);
}

std::optional<std::pair<Ref<Sprite>, std::string>> GetBuildingIcon(const BuildingData& buildingData) {
  const Maybe<const BuildingConfigDefine> row = ToBuildingConfigDefine(buildingData.BuildingType);
  if (!row) return std::nullopt;
  std::string pattern;
  if (row->Id == kSoldierCamp) {
    // The doubled braces come out of this first Format as a plain {0}, which SearchBuildingIcon
    // fills with the level. Pic "camp" and Id 10021 give "camp_10021_{0}". The camps share one
    // building type, so the building's own id tells their pictures apart.
    pattern = Format("{0}_{1}_{{0}}", row->Pic, buildingData.Id);
  } else if (row->Id == kFrontPictureBuilding) {
    pattern = row->Pic + "_{0}_front";
  } else {
    pattern = row->Pic + "_{0}";
  }
  return SearchBuildingIcon(pattern, buildingData.Level);
}

std::optional<std::pair<Ref<Sprite>, std::string>> SearchBuildingIcon(std::string_view format, int level) {
  // The search goes downwards: at level 5 with pictures for 1 and 3 it tries 5 and 4, then returns
  // 3. A level below 1 tries nothing and ends in the warning. The name that was found is returned
  // with the sprite.
  for (int l = level; l >= 1; --l) {
    std::string name = Format(format, l);
    if (AC_CityBuild::IsIn_AC_CityBuild(name)) {
      return std::pair{AC_CityBuild::GetAssetFromCityBuild<Sprite>(name), std::move(name)};
    }
  }
  Log::Warning("SearchBuildingIcon {} not found", format);
  return std::nullopt;
}

}  // namespace game::UIUtils
