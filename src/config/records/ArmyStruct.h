#pragma once

#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"

namespace game {

// One hero of a computer army.
struct ArmyHeroStruct {
  // Values by property id: those of the ability row, scaled by the rates of the hero type.
  OrderedMap<int, float> GetProps() const;
  float GetPower() const;

  int HeroType = 0;
  int HeroAble = 0;
  int pos = 0;  // On the formation grid: column * 1000 + row.
};

// The computer army of one row of the army table.
class ArmyStruct {
 public:
  explicit ArmyStruct(engine::Maybe<const tables::ArmyDefine> define);

  // Of the heroes alone, without their soldiers.
  float GetPower() const;

  engine::Maybe<const tables::ArmyDefine> ArmyDefine;
  engine::List<ArmyHeroStruct> Heros;  // In slot order, without the empty slots.
};

}  // namespace game
