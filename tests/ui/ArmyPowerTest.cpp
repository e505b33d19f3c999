#include <limits>

#include "config/ConfigFixture.h"
#include "config/army/Armies.h"
#include "ui/helpers/ArmyPower.h"

namespace game {
namespace {

using namespace UIUtils;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class ArmyPowerTest : public ConfigFixture {};

TEST_F(ArmyPowerTest, TroopPowerIsTheSoldiersPowerTimesTheirCountAndSaturatesBeyondTheIntRange) {
  struct Case {
    int sold;   // the ability's soldiers, in ten-thousandths of the candidate's share
    int share;  // the candidate's SoldMin, or SoldMax when max is asked
    bool max;
    float power;  // of the one soldier kind
    int expected;
  };
  const Case cases[] = {
      {15000, 3, false, 5, 20},  // 4.5 soldiers, cut to 4
      {15000, 3, true, 5, 20},
      {-15000, 3, false, 5, -20},
      {46340, 46340, false, 10, 2147390},
      // The largest products in range pass through a float as they always did: 2147439990 reads as 2147440000.
      {10, 214743999, true, 1, 214744},
      {kMax, 1, false, 1, 214748},
      {kMin, 1, false, 1, -214748},
      // Products beyond 32 bits are kept whole.
      {100000, 100000, false, 5, 5000000},
      {-100000, 100000, true, 5, -5000000},
      // Power times count beyond the int range gives its limit.
      {100000, 100000, false, 10000, kMax},
      {-100000, 100000, false, 10000, kMin},
      {kMax, kMax, true, 5, kMax},
      {kMin, kMax, true, 5, kMin},
      {kMax, 1, false, 3e9f, kMax},
  };
  {
    // Case n has ability n and soldier kind n.
    ConfDefine<ArmyHeroAbleDefine> abilities;
    ConfDefine<SoldierDefine> soldiers;
    int id = 1;
    for (const Case& c : cases) {
      abilities.Rows.push_back(New<ArmyHeroAbleDefine>(ArmyHeroAbleDefine{.AbleId = id, .Sold = c.sold}));
      soldiers.Rows.push_back(New<SoldierDefine>(SoldierDefine{.Id = id, .Power = c.power}));
      ++id;
    }
    File("ArmyHeroAble").bytes = abilities.ToByteArray();
    File("Soldier").bytes = soldiers.ToByteArray();
  }
  int id = 1;
  for (const Case& c : cases) {
    const ArmyHeroTypeDefine candidate{.SoldId = {id}, .SoldMin = c.share, .SoldMax = c.share};
    EXPECT_EQ(GetSoldPower(&candidate, id, c.max), c.expected) << c.sold << " x " << c.share << ", power " << c.power;
    ++id;
  }
  const ArmyHeroTypeDefine candidate{.SoldId = {1}, .SoldMax = 5};
  EXPECT_EQ(GetSoldPower(nullptr, 1, true), 0);
  EXPECT_EQ(GetSoldPower(&candidate, 0, true), 0);
}

TEST_F(ArmyPowerTest, ATeamOfSaturatedSlotsSumsToTheIntLimit) {
  SetRows<ArmyDefine>({{.Id = 1, .HeroType1 = 4, .HeroAble1 = 6, .HeroType2 = 4, .HeroAble2 = 6}});
  SetRows<ArmyHeroAbleDefine>({{.AbleId = 6, .Sold = 100000}, {.AbleId = 7, .Sold = 12000}});
  SetRows<SoldierDefine>({{.Id = 1, .Power = 10000}});
  SetRows<ArmyHeroTypeDefine>({{.Type = 4, .SoldId = {1}, .SoldMin = 100000, .SoldMax = 100000}});
  EXPECT_EQ(GetTeamPower(1, 0, true), kMax);
  // One ability step on, each slot is worth 1.2 billion, and only their sum goes beyond the limit.
  EXPECT_EQ(GetTeamPower(1, 1, false), kMax);
}

}  // namespace
}  // namespace game
