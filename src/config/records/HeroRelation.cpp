/*
 * Sorts a bond's heroes by side and tests two armies against them. Both sides must hold at once,
 * and a side for which the bond names nobody is met by whatever army stands there.
 */
#include "config/records/HeroRelation.h"

#include "common/text/ParseExcelStringTool.h"
#include "config/heroes/Heroes.h"

namespace game {
namespace {

constexpr int kOwnSide = 1;
constexpr int kTargetSide = 2;

// The army may hold other heroes besides. The count runs over the needed list, so a bond that asks
// for {5, 5} fails whatever the army holds.
bool AllPresentAndDistinct(const engine::List<int>& needed, const engine::List<int>& army) {
  return std::ranges::all_of(needed, [&](int id) { return army.Contains(id) && std::ranges::count(needed, id) == 1; });
}

}  // namespace

HeroRelation::HeroRelation(engine::Maybe<const tables::HeroJiBanDefine> data) { AnalysisData(data); }

// Appends to the lists without clearing them, so it expects an object whose lists are still empty.
void HeroRelation::AnalysisData(engine::Maybe<const tables::HeroJiBanDefine> data) {
  define = data;
  const auto members = ParseExcelStringTool::GetIntVec2(data->Hero, ',', ':');
  if (!members) return;
  for (const auto& [side, heroId] : *members) {
    allHeroIdLists.push_back(heroId);
    if (side == kOwnSide) selfHeroIdLists.push_back(heroId);
    if (side == kTargetSide) tarHeroIdLists.push_back(heroId);
  }
}

bool HeroRelation::RelationExisit(const engine::List<int>& selfArmyHeroIds,
                                  const engine::List<int>& tarArmyHeroIds) const {
  // Without this check a bond that names nobody would hold for every pair of armies, since all_of
  // is true for an empty list.
  if (selfHeroIdLists.empty() && tarHeroIdLists.empty()) return false;
  return AllPresentAndDistinct(selfHeroIdLists, selfArmyHeroIds) &&
         AllPresentAndDistinct(tarHeroIdLists, tarArmyHeroIds);
}

}  // namespace game
