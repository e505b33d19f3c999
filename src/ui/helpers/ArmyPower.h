#pragma once

#include <optional>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"

// Power estimates of computer armies, troop size words and the camps of each troop kind.
// TODO(heroes): CheckArmy repairs an army against the player's heroes and idle soldiers (HeroTrainManager, player).
namespace game::UIUtils {

enum class armType { Hero, Daobing, Qiangbing, Gongbing, Qibing };

armType GetSoldierTypeByLandId(int landId);
int GetLandIdBySoldierType(armType type);
int GetBuildTypeByArmType(armType type);

/// Each army of the monster gets the ability offset of its place.
int GetMonsterTeamPower(int monsterId, bool max);
/// The best (or weakest) candidate of each hero slot, summed.
int GetTeamPower(int teamId, int able, bool max);
int GetSoldPower(const ArmyHeroTypeDefine* h, int ability, bool max);
int GetHeroPower(const ArmyHeroTypeDefine* h, int ability, bool max);
int GetSoldPowerOne(const List<int>& ids, bool max);
float GetHeroPowerOne(IntPair value, std::optional<IntPair> rate);
/// The word for a troop count, from the global setting's ascending thresholds.
std::string GetSoldierCountDecs(int count);

}  // namespace game::UIUtils
