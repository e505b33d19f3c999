/*
 * Turns a row of the army table into its heroes and rates their strength. An army's power is the
 * sum over its heroes, and a hero's power is the sum of his properties, each weighted by the
 * property's combat ratio. No result is kept, so each call for a power parses the ability and type
 * cells again.
 */
#include "config/records/ArmyStruct.h"

#include "common/text/ParseExcelStringTool.h"
#include "config/army/Armies.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"

namespace game {

OrderedMap<int, float> ArmyHeroStruct::GetProps() const {
  constexpr float kFullRate = 10000;
  const auto ability = ToArmyHeroAbleDefine(HeroAble);
  const auto type = ToArmyHeroTypeDefine(HeroType)->front();

  // Rates are in ten-thousandths: 12000 becomes 1.2, which turns an ability value of 50 into 60.
  OrderedMap<int, float> rates;
  for (const auto& rate : ParseExcelStringTool::ParseAttrStrToListParas(type->PropsRate)) {
    rates.Set(rate.key, rate.val / kFullRate);
  }
  OrderedMap<int, float> props;
  for (const auto& prop : ParseExcelStringTool::ParseAttrStrToListParas(ability->Props)) {
    // A property that the type does not rate keeps its full ability value, and a rate without a
    // matching ability property adds nothing.
    props.Set(prop.key, prop.val * rates.Get(prop.key, 1));
  }
  return props;
}

float ArmyHeroStruct::GetPower() const {
  float power = 0;
  for (const auto& [id, value] : GetProps()) power += ToPropertyDefine(id)->CombatRatio * value;
  return power;
}

ArmyStruct::ArmyStruct(engine::Maybe<const tables::ArmyDefine> define)
    : ArmyDefine(define),
      Heros{{define->HeroType1, define->HeroAble1, define->Pos1},
            {define->HeroType2, define->HeroAble2, define->Pos2},
            {define->HeroType3, define->HeroAble3, define->Pos3},
            {define->HeroType4, define->HeroAble4, define->Pos4},
            {define->HeroType5, define->HeroAble5, define->Pos5}} {
  // Dropping the empty slots here keeps GetProps from looking up a type row for hero type 0.
  Heros.RemoveWhere([](const ArmyHeroStruct& hero) { return hero.HeroType == 0; });
}

float ArmyStruct::GetPower() const {
  float power = 0;
  for (const ArmyHeroStruct& hero : Heros) power += hero.GetPower();
  return power;
}

}  // namespace game
