// The armies' requests: formations, the wall's defenders and the soldiers' ranks, as their windows send them.

#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

constexpr int kSwordsman = 1001, kVeteran = 1002, kSpearman = 2001, kFirstHero = 10027, kSecondHero = 10054;

// The soldiers of the first army's group, which its hero leads from the start.
int Led(Walk& w) {
  const auto team = w.Me().State<game::SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 1; });
  const auto group = team ? team->ArmyInfo.Find([](const auto& each) { return each->HeroId == kFirstHero; }) : nullptr;
  return group ? group->SoldNum : 0;
}

// How many soldiers the hero leads at most, as the formation window reads the hero's record.
int Leads(int hero) {
  const auto held = game::GameDocument::Instance()->HeroTrainManager->GetHeroById(hero);
  return held && held->dynamicData() ? held->dynamicData()->Troop : 0;
}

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

// The second hero at the head of three hundred spearmen, as the formation and the garrison windows save a group.
template <class Request>
Request SecondHeroWithSpearmen(int32_t team) {
  Request request{.TeamId = team};
  request.ArmyConf.push_back(game::New<game::GroupInfo>(
      game::GroupInfo{.Pos = 2003, .HeroId = kSecondHero, .SoldId = kSpearman, .SoldNum = 300}));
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
      Row{.request = "CS_ArmyConf",
          .what = "puts the second hero with three hundred spearmen into the second army from the formation window; "
                  "saving the same formation again moves no soldiers",
          .shown = [](Walk&) { return Goods{{Soldiers(kSpearman), -300}}; },
          .send = [](Walk& w) { w.Operate(SecondHeroWithSpearmen<game::CS_ArmyConf>(2)); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                const auto team =
                    w.Me().State<game::SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 2; });
                ASSERT_TRUE(team);
                ASSERT_EQ(team->ArmyInfo.size(), 1u);
                EXPECT_EQ(team->ArmyInfo[0]->HeroId, kSecondHero);
              }},
      Row{.request = "CS_WallArmyConf",
          .what = "posts the second hero with three hundred spearmen in the wall's first garrison; saving the same "
                  "garrison again moves no soldiers",
          .shown = [](Walk&) { return Goods{{Soldiers(kSpearman), -300}}; },
          .send = [](Walk& w) { w.Operate(SecondHeroWithSpearmen<game::CS_WallArmyConf>(11)); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                const auto info = w.Ask<game::SC_WallArmyInfo>(game::CS_WallArmyInfo{});
                const auto team = info.ArmyWall.Find([](const auto& each) { return each->TeamId == 11; });
                ASSERT_TRUE(team);
                ASSERT_EQ(team->ArmyInfo.size(), 1u);
                EXPECT_EQ(team->ArmyInfo[0]->SoldNum, 300);
              }},
      Row{.request = "CS_WallArmySet",
          .what = "turns the garrison's refill and its battle order on from the garrison editor's "
                  "switches, which change no goods; the same switches again change nothing",
          .send =
              [](Walk& w) {
                w.Operate(game::CS_WallArmySet{
                    .Info = game::New<game::WallSetInfo>(game::WallSetInfo{.AutoSold = 1, .BattleSort = 1})});
              },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                const auto info = w.Ask<game::SC_WallArmyInfo>(game::CS_WallArmyInfo{});
                ASSERT_TRUE(info.Info);
                EXPECT_EQ(info.Info->AutoSold, 1);
                EXPECT_EQ(info.Info->BattleSort, 1);
              }},
      Row{.request = "CS_WallArmySet",
          .what = "asks for a battle order that the garrison editor's switch has no button for, which is refused and "
                  "leaves the switches as they were, so the editor opens again",
          .send =
              [](Walk& w) {
                w.Operate(game::CS_WallArmySet{
                    .Info = game::New<game::WallSetInfo>(game::WallSetInfo{.AutoSold = -1, .BattleSort = 2})});
              },
          .check =
              [](Walk& w) {
                EXPECT_FALSE(w.Replied());
                const auto info = w.Ask<game::SC_WallArmyInfo>(game::CS_WallArmyInfo{});
                ASSERT_TRUE(info.Info);
                EXPECT_EQ(info.Info->BattleSort, 0);
              }},
      Row{.request = "CS_AutoAddSold",
          .what = "fills the first army's group up to what its hero leads from the idle swordsmen; full, it adds none",
          .prepare = [](Walk& w) { EXPECT_LT(Led(w), Leads(kFirstHero)) << "the group has room"; },
          .shown = [](Walk& w) { return Goods{{Soldiers(kSwordsman), Led(w) - Leads(kFirstHero)}}; },
          .send = [](Walk& w) { w.Operate(game::CS_AutoAddSold{.ArmyId = 1}); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                EXPECT_EQ(Led(w), Leads(kFirstHero));
              }},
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

WALK_LEFT_OUT(Army) { return {}; }
