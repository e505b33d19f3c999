#pragma once

#include <utility>

#include "common/Prelude.h"
#include "config/Fwd.h"

namespace game {
class HeroRelation;
}

// Bonds and traits of heroes that serve together, and the lines that announce them.
namespace game::UIUtils {

List<Maybe<const HeroRelation>> GetAllHeroRelationByHeroID(int heroId);
List<Maybe<const HeroRelation>> GetGoodHeroRelationByHeroID(int heroId);
List<Maybe<const HeroRelation>> GetBadHeroRelationByHeroID(int heroId);
List<Maybe<const HeroRelation>> GetSelfHeroRelationByArmyHeroIds(const List<int>& selfArmyHeroIds,
                                                                 const List<int>& tarArmyHeroIds);
List<std::string> GetHeroRelationDesc(const List<int>& selfArmyIds, const List<int>& tarArmtIds);
/// "<name>: " and the bonuses, raised ones in the rising colour.
std::string GetJiBanDes(const HeroRelation& j);

List<Maybe<const HeroTeXinDefine>> GetTeXinListByHeroID(int heroId);
List<Maybe<const HeroTeXinDefine>> GetTeXinByArmyIDs(const List<int>& armyIds);
bool IsHeroTeXinExisitsInArmy(const List<int>& armyIds, const HeroTeXinDefine& define);
/// Every level reached of every trait of the army.
List<Maybe<const HeroTeXinDefine>> GetValidTeXinByArmyIDs(const List<int>& armyIds);
List<int> GetHeroIdListInArmyByTeXinType(const List<int>& armyIds, int teXinType);
std::string GetTeXinHeroNames(const List<int>& armyIds, int teXinType);
List<std::string> GetValidTeXinDescByArmyIDs(const List<int>& armyIds);

template <class T>
void AddToTarList(const List<T>& sourceList, List<T>* tarList) {
  if (!tarList) return;
  for (const T& item : sourceList) {
    if (!tarList->Contains(item)) tarList->push_back(item);
  }
}

/// Bond lines and trait lines. Bonds against enemies never count here.
std::pair<List<std::string>, List<std::string>> GetTeamBuffStr(const List<int>& heros);
/// "<label> <color=#c>v%</color>" for a formation effect "kind:value".
std::string GetStringByEffect(std::string_view effect, std::string_view color);

}  // namespace game::UIUtils
