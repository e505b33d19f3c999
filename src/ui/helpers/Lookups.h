#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// Small questions about the game's data.
namespace game {
class ItemBase;
}

namespace game::UIUtils {

/// This activity is always open.
inline constexpr int kAlwaysOpenActivity = 10086;

/// The slot type before the first ","; 0, with an error, when it is not a number.
int GetEquipType(const ItemDefine& define);
Ref<Sprite> GetSpByGangDuty(int dutyId);
/// Offices of types 0, 1 and 4, in order.
List<Maybe<const GuanZhiDefine>> FilterOfficial(const List<Maybe<const GuanZhiDefine>>& rows);
bool CheckActivityIsOpen(int id);
/// The activity centre's entry of an activity, for the tutorial to point at; none while no centre is open.
Ref<Node> GetActiveItem(int activeId);
/// The avatar's animated figure under the parent; none without a row.
Ref<Node> CreateSpineRole(std::string_view key, Ref<Node> parent);
/// The figure of the player's own avatar under the parent; none without a record or a row.
Ref<Node> CreateSelfSpineRole(Ref<Node> parent);
std::string GetCityTypeById(int cityId);
std::string GetCityTypeByInt(int type);
/// The cities listed after the first "|" of an activity's text, as ids separated by ":".
List<Maybe<const MapCityDefine>> GetCurrentActivityCity(std::string_view activity);

/// The hero fragments of that grade in the bag, in the bag's order.
List<Ptr<ItemBase>> GetDebrisInBag(int grade);
/// The name of the hero of the player's visit event; "", after an error, when its row is missing.
std::string GetTiggerHeroName();

}  // namespace game::UIUtils
