#pragma once

#include <functional>
#include <optional>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

// Power estimates of computer armies, troop size words and the camps of each troop kind.
namespace game::UIUtils {

/// What an army is checked against: the troop capacity of each of the player's heroes (none for a hero the player
/// lacks) and the idle or deployed soldiers of each kind.
struct ArmyFacts {
  std::function<std::optional<int>(int heroId)> heroTroops;
  std::function<int(int soldierId)> activeSoldiers;
};

/// Repairs the army in place: unknown soldier kinds become the first kind with no troops, groups of heroes the player
/// lacks go, and each group keeps no more soldiers than are left, nor than its hero leads.
Ptr<ArmyInfoOne> CheckArmy(Ptr<ArmyInfoOne> army, const ArmyFacts& facts);
/// Against the player's own heroes and soldiers.
Ptr<ArmyInfoOne> CheckArmy(Ptr<ArmyInfoOne> army);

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
