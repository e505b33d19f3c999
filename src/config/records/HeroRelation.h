#pragma once

#include "config/Fwd.h"
#include "engine/core/List.h"
#include "engine/core/Ptr.h"

namespace game {

// A bond: the heroes that must stand on the own and on the opposing side.
class HeroRelation {
 public:
  HeroRelation() = default;
  explicit HeroRelation(engine::Maybe<const tables::HeroJiBanDefine> data);

  void AnalysisData(engine::Maybe<const tables::HeroJiBanDefine> data);
  // A bond that names nobody, or one hero twice on a side, never holds.
  bool RelationExisit(const engine::List<int>& selfArmyHeroIds, const engine::List<int>& tarArmyHeroIds) const;

  engine::Maybe<const tables::HeroJiBanDefine> define;
  engine::List<int> selfHeroIdLists;
  engine::List<int> tarHeroIdLists;
  engine::List<int> allHeroIdLists;
};

}  // namespace game
