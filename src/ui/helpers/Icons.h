#pragma once

#include <optional>
#include <utility>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

namespace engine {
class Sprite;
}

// Heads, icons, grade frames and building pictures, with placeholders where a name is missing.
namespace game::UIUtils {

inline constexpr std::string_view kRandomHead = "RandomHead";
/// Also what the bag shows for an item it cannot draw.
inline constexpr std::string_view NotFoundIconName = "TB_not_Fond";

/// The frame kinds behind icons.
enum class ItemIconType { Item, Hero, HeroFrag, ItemFrag, Sold };

/// `RandomHead` for an empty or unknown name.
Ref<Sprite> GetIconByString(std::string_view iconName);
Ref<Sprite> GetMyselfHeadIcon();
Ref<Sprite> GetHeadIconWithDefault(int id);
/// None without a hero row.
Ref<Sprite> GetHeroHeadIcon(int id);
Ref<Sprite> GetHeroLongHeadIcon(int id);
Ref<Sprite> GetSkillIcon(int skillId);
/// The localised icon under Korean when there is one; `TB_not_Fond` for an unknown item.
Ref<Sprite> GetItemIconByConfigID(int configId);
/// Hero items show the hero's head.
Ref<Sprite> GetIconOrFragById(int configID);
Ref<Sprite> GetItemIconBgByQuatity(int quatity, ItemIconType iconType);
Ref<Sprite> GetSoldierIconBgByConfig(const SoldierDefine& soldierDefine);
Color GetToggleLableColor(bool normal);
std::string GetColoredNameOfHero(const HeroDefine& heroDef);

/// The picture at the building's level, or at the highest level below it that has one.
std::optional<std::pair<Ref<Sprite>, std::string>> GetBuildingIcon(const BuildingData& buildingData);
std::optional<std::pair<Ref<Sprite>, std::string>> SearchBuildingIcon(std::string_view format, int level);

}  // namespace game::UIUtils
