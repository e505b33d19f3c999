#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

// Skill texts with formulas, bonus rows as text, values with the player's bonuses, and the worth of time.
namespace game::UIUtils {

/// Each "{formula}" replaced by its value, numbers rounded half away from zero.
std::string RenderSkillLisp(std::string_view skillDes, float dam, float zl, float nl);
/// The patch's description when it has one, else the skill's own text with its formulas worked out.
std::string GetSkillDes(const SkillConifgDefine& skillDef, const HeroDefine& heroDef, float wuli, float zhili,
                        Callback<void(std::string)> OnExeption = {});
/// The configured value of a hero the player does not own.
int GetHeroPropById(propKey prop, int id, bool isHeroHave);
std::string GetAdditiveDes(const AdditiveDefine& define);
/// The value part in an item grade's colour, or in a colour of its own.
std::string GetAdditiveDes(const AdditiveDefine& define, int color);
std::string GetAdditiveDes(const AdditiveDefine& define, Color color);
/// Throws for a row whose `Format` is 0.
std::string GetAdditiveValueDes(const AdditiveDefine& define);
/// The worth of one unit of a resource; 0 for anything else.
float GetValueByID(int type);
int GetValueByTimeToResOrMoney(float time, int returnType);
/// Shortened by the player's and the building's speed bonuses.
int ToTimeWithBonuses(int oldValue, float buildingBonus, float playerValuePer);
/// With the player's bonus of that additive type added or taken off; unchanged without one.
int ToBuffValue(int oldValue, int type, bool add);
/// With the player's bonus and the bonus of the building on the land slot added or taken off.
int ToBuffAndBuildBuffValue(int oldValue, int type, int landId, bool add);
/// A duration shortened by the player's speed bonus of that type and the building's on the land slot.
int ToTimeWithBuffAndBuild(int oldValue, int type, int landId);
List<std::string> GetFixPro(int cityId);

}  // namespace game::UIUtils
