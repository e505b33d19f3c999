// The armies' requests: formations, the wall's defenders and the soldiers' ranks, as their windows send them.

#include "protocol/army/Armies.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

constexpr int kSwordsman = 1001, kVeteran = 1002;

int Idle(Walk& w, int kind) {
  const auto stack =
      w.Me().State<game::SC_SoldInfo>().SoldInfo.Find([&](const auto& bean) { return bean->SoldId == kind; });
  return stack ? stack->SoldNum : 0;
}

game::CS_SoldCastOff Dismissal(int count) {
  game::CS_SoldCastOff request;
  request.CastOff.push_back(game::New<game::SoldBean>(game::SoldBean{.SoldId = kSwordsman, .SoldNum = count}));
  return request;
}

game::CS_SoldUpLevel Promotion(int count) {
  game::CS_SoldUpLevel request;
  request.SoldUp.push_back(game::New<game::SoldBean>(game::SoldBean{.SoldId = kSwordsman, .SoldNum = count}));
  return request;
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

WALK_ROWS(Army) {
  return {
      Row{.request = "CS_SoldCastOff",
          .what = "dismisses forty of a hundred idle swordsmen, the count on the dismissal panel's slider",
          .prepare = [](Walk& w) { w.Command("addsold 100"); },
          .shown = [](Walk&) { return Goods{{Soldiers(kSwordsman), -40}}; },
          .send = [](Walk& w) { w.Operate(Dismissal(40)); },
          .again = Again::Repeats,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_SoldCastOff",
          .what = "asks to dismiss more swordsmen than are idle, which is refused and dismisses none",
          .shown = [](Walk&) { return Goods{}; },
          .send = [](Walk& w) { w.Operate(Dismissal(Idle(w, kSwordsman) + 1)); },
          .check = [](Walk& w) { EXPECT_FALSE(w.Replied()); }},
      Row{.request = "CS_SoldUpLevel",
          .what = "promotes thirty of a hundred idle swordsmen a rank, the count on the promotion panel's slider",
          .prepare = [](Walk& w) { w.Command("addsold 100"); },
          .shown = [](Walk&) { return Goods{{Soldiers(kSwordsman), -30}, {Soldiers(kVeteran), 30}}; },
          .send = [](Walk& w) { w.Operate(Promotion(30)); },
          .again = Again::Repeats,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
  };
}

WALK_QUIET(Army) {
  return {
      Quiet{"CS_WallArmyInfo", "asks for the wall's defenders"},
  };
}

WALK_LEFT_OUT(Army) {
  return {
      LeftOut{"CS_ArmyConf", "saves a formation of soldiers and heroes; played in DrillGroundJourney"},
      LeftOut{"CS_WallArmySet", "posts the wall's defenders; played in WallJourney"},
      LeftOut{"CS_WallArmyConf", "saves the wall's formation; played in DrillGroundJourney"},
      LeftOut{"CS_AutoAddSold", "fills a formation from the idle soldiers; played in DrillGroundJourney"},
  };
}
