// The armies' requests: formations, the wall's defenders and the soldiers' ranks, as their windows send them.

#include <cmath>

#include "city/troops/Soldier.h"
#include "config/army/Armies.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// Plays the troop windows' requests and compares what they move with what the windows promise.
// Small readers look up current counts in the walk's state, the client's document or its config,
// and small builders shape a valid request. The rows send such a request as built, while the
// untapped entries bend one field of it or repeat an entry, so that one rule at a time is broken.
// Counts that depend on the player's holdings are read just before sending, since the request
// itself changes them.
constexpr int kSwordsman = 1001, kVeteran = 1002, kSpearman = 2001, kFirstHero = 10027, kSecondHero = 10054;

// The soldiers of the first army's group, which its hero leads from the start.
int Led(Walk& w) {
  // Looks up the team first and the hero's group inside it second. A missing team or group gives 0
  // instead of a null access, so 0 can mean either no group or an empty one.
  const auto team = w.Me().State<game::SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 1; });
  const auto group = team ? team->ArmyInfo.Find([](const auto& each) { return each->HeroId == kFirstHero; }) : nullptr;
  return group ? group->SoldNum : 0;
}

// How many soldiers the hero leads at most, as the formation window reads the hero's record.
int Leads(int hero) {
  // The limit comes from the client's own hero record, not from the army state that Led reads, so
  // comparing the two sets the server's count against what the window shows. A hero not held, or
  // held without its dynamic data, leads 0.
  const auto held = game::GameDocument::Instance()->HeroTrainManager->GetHeroById(hero);
  return held && held->dynamicData() ? held->dynamicData()->Troop : 0;
}

// No stack of the kind counts as 0, so a caller asking for one more than are idle still asks for
// too many: 100 idle gives 101, none gives 1.
int Idle(Walk& w, int kind) {
  const auto stack =
      w.Me().State<game::SC_SoldInfo>().SoldInfo.Find([&](const auto& bean) { return bean->SoldId == kind; });
  return stack ? stack->SoldNum : 0;
}

// The count is positive in the request, while the goods a row expects for it are negative. The
// list holds one entry, which a caller may copy to name the same kind twice.
game::CS_SoldCastOff Dismissal(int count) {
  game::CS_SoldCastOff request;
  request.CastOff.push_back(game::New<game::SoldBean>(game::SoldBean{.SoldId = kSwordsman, .SoldNum = count}));
  return request;
}

// What the promotion panel shows a stack of a kind becomes: the highest level of its type that the player can train,
// at as many as the stack's worth buys of it, rounded down.
std::pair<int, int> PromotedInto(int kind, int count) {
  // Works the promotion out from the config table alone, without asking the server, so that a row
  // can hold the server's result against it.
  const auto from = game::ToSoldierDefine(kind);
  game::Maybe<const game::SoldierDefine> target;
  for (const auto row : game::TableLoader::Config().Soldier()) {
    // Keeps the rows of the same type that the player can train now. An unknown kind skips every
    // row here, which also keeps from->Type from being read through null.
    if (!from || row->Type != from->Type || !game::Soldier::CanSoldierTraining(row)) continue;
    // The comparison is strict, so of two rows with the same level the first in the table stays.
    // The kind itself is a candidate too: if it can be trained and nothing higher can, it is its
    // own target.
    if (!target || row->Level > target->Level) target = row;
  }
  // Covers an unknown kind, a type with nothing trainable and a target worth 0, which would
  // otherwise be a division by zero below.
  if (!from || !target || target->Value == 0) return {0, 0};
  // The whole stack's worth is divided, not each soldier's, so the rounding loses less than one
  // target soldier. Thirty soldiers worth 10 each, turned into a kind worth 40, make 300 / 40 =
  // 7.5 and so 7. Integer values would have been cut in the same place, but the cast has to come
  // before the division for floor to matter.
  return {target->Id, static_cast<int>(std::floor(static_cast<float>(count) * static_cast<float>(from->Value) /
                                                  static_cast<float>(target->Value)))};
}

// Names the soldiers given up and not what they become. The server picks the target, which is why
// PromotedInto has to find the expected kind separately.
game::CS_SoldUpLevel Promotion(int count) {
  game::CS_SoldUpLevel request;
  request.SoldUp.push_back(game::New<game::SoldBean>(game::SoldBean{.SoldId = kSwordsman, .SoldNum = count}));
  return request;
}

// The second hero at the head of three hundred spearmen, as the formation and the garrison windows save a group.
template <class Request>
Request SecondHeroWithSpearmen(int32_t team) {
  // Works for any request that has a TeamId and a list of groups called ArmyConf, which the
  // formation's and the garrison's both do. Exactly one group is put in, and the untapped entries
  // rely on that when they change ArmyConf[0].
  Request request{.TeamId = team};
  request.ArmyConf.push_back(game::New<game::GroupInfo>(
      game::GroupInfo{.Pos = 2003, .HeroId = kSecondHero, .SoldId = kSpearman, .SoldNum = 300}));
  return request;
}

// The first army, fifty swordsmen under its hero, sent to gather at the nearest resource point and on its way.
void GatheringAway(Walk& w) {
  // Saves the army with a known small group first, so that the march does not depend on what the
  // first army held before. A failed assertion leaves this helper alone, not its caller, and marks
  // the test as failed.
  w.Operate(game::CS_ArmyConf{.TeamId = 1,
                              .ArmyConf = {engine::New<game::GroupInfo>(game::GroupInfo{
                                  .Pos = 2003, .HeroId = kFirstHero, .SoldId = kSwordsman, .SoldNum = 50})}});
  ASSERT_TRUE(w.Replied());
  // Asks for the view around the lord's own city. The first matching point in the answer's order
  // is taken, and without one the assertion stops the helper before any march is sent.
  const auto view = w.Ask<game::SC_ViewMove>(
      game::CS_ViewMove{.Oper = game::ViewMoveOper::OperMove, .Posx = w.Me().Data().X, .Posy = w.Me().Data().Y});
  const auto point = view.Infos.Find([](const auto& one) { return one->SceneType == 13; });
  ASSERT_TRUE(point);
  // The march names the point's SceneTypeSub as its scene type, not the SceneType that the search
  // above matched. The frames run afterwards so that the entry using this helper finds the army
  // already under way.
  w.Post(game::CS_GotoBattle{.Posx = point->X,
                             .Posy = point->Y,
                             .SceneType = point->SceneTypeSub,
                             .ArmyId = 1,
                             .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
  w.Frame(3);
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// The rows marked Repeats cost the same when sent again, so their preparation has to cover two
// sends: a hundred soldiers are enough for 2 x 40 dismissed or 2 x 30 promoted. The rows that
// leave the field out are those whose text says that a second send changes nothing.
WALK_ROWS(Army) {
  return {
      Row{.request = "CS_SoldCastOff",
          .what = "dismisses forty of a hundred idle swordsmen, the count on the dismissal panel's slider",
          .prepare = [](Walk& w) { w.Command("addsold 100"); },
          .shown = [](Walk&) { return Goods{{Soldiers(kSwordsman), -40}}; },
          .send = [](Walk& w) { w.Operate(Dismissal(40)); },
          .again = Again::Repeats,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_ArmyConf",
          .what = "puts the second hero with three hundred spearmen into the second army from the formation window; "
                  "saving the same formation again moves no soldiers",
          .shown = [](Walk&) { return Goods{{Soldiers(kSpearman), -300}}; },
          .send = [](Walk& w) { w.Operate(SecondHeroWithSpearmen<game::CS_ArmyConf>(2)); },
          .check =
              [](Walk& w) {
                // Reads the second army from the walk's state after the reply. The null and size
                // checks come first because they end the check before ArmyInfo[0] is touched.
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
                // The garrison is asked for afresh, so the check sees what the server kept and not
                // what was sent. Team 11 is the same number that the request named.
                EXPECT_TRUE(w.Replied());
                const auto info = w.Ask<game::SC_WallArmyInfo>(game::CS_WallArmyInfo{.Type = 2});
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
                // Both switches travel in one nested record, so a sample that wants to change one
                // of them still has to say something about the other.
                w.Operate(game::CS_WallArmySet{
                    .Info = game::New<game::WallSetInfo>(game::WallSetInfo{.AutoSold = 1, .BattleSort = 1})});
              },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                const auto info = w.Ask<game::SC_WallArmyInfo>(game::CS_WallArmyInfo{.Type = 2});
                // Info is a pointer and may be absent from the answer, so it is asserted before
                // its two switches are read.
                ASSERT_TRUE(info.Info);
                EXPECT_EQ(info.Info->AutoSold, 1);
                EXPECT_EQ(info.Info->BattleSort, 1);
              }},
      Row{.request = "CS_AutoAddSold",
          .what = "fills the first army's group up to what its hero leads from the idle swordsmen; full, it adds none",
          .prepare = [](Walk& w) { EXPECT_LT(Led(w), Leads(kFirstHero)) << "the group has room"; },
          .shown = [](Walk& w) { return Goods{{Soldiers(kSwordsman), Led(w) - Leads(kFirstHero)}}; },
          .send = [](Walk& w) { w.Operate(game::CS_AutoAddSold{.ArmyId = 1}); },
          .check =
              [](Walk& w) {
                // The amount shown is what the hero leads now minus the limit, negative because
                // idle soldiers leave: 500 led of 800 gives -300. It has to be read before the
                // fill, for afterwards both numbers are equal, as checked here, and the difference
                // is 0.
                EXPECT_TRUE(w.Replied());
                EXPECT_EQ(Led(w), Leads(kFirstHero));
              }},
      Row{.request = "CS_SoldUpLevel",
          .what = "promotes thirty of a hundred idle swordsmen, the count on the promotion panel's slider, into the "
                  "highest level their camp trains, as many as the panel shows",
          .prepare =
              [](Walk& w) {
                // The building's level decides which kinds PromotedInto finds trainable. At 6
                // there is one beyond the veteran, while the untapped entry below sets the same
                // building to 1 to have none above the swordsman.
                w.Command("addsold 100");
                w.Command("buildlv 10022 6");
              },
          .shown =
              [](Walk&) {
                // If the highest trainable kind were just the next one up, the row could not tell
                // a promotion to the top from a promotion by a single level, so the expectation
                // guards the set-up and not the server.
                const auto [target, count] = PromotedInto(kSwordsman, 30);
                EXPECT_NE(target, kVeteran) << "the camp trains a level above the next";
                return Goods{{Soldiers(kSwordsman), -30}, {Soldiers(target), count}};
              },
          .send = [](Walk& w) { w.Operate(Promotion(30)); },
          .again = Again::Repeats,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
  };
}

// The same question as the garrison rows' checks put through Ask. Here it is merely posted,
// because what matters is that asking moves no goods.
WALK_QUIET(Army) {
  return {
      Quiet{"CS_WallArmyInfo",
            "asks for the wall's defenders",
            {},
            [](Walk& w) { w.Post(game::CS_WallArmyInfo{.Type = 2}); }},
  };
}

// Each send returns whether the server took the request, so false is the refusal wanted. The rest
// of each request is kept acceptable where it can be, or the refusal might come from another rule.
WALK_UNTAPPED(Army) {
  return {
      Untapped{.request = "CS_SoldCastOff",
               .what = "dismisses one swordsman more than are idle, past the top of the dismissal panel's slider",
               .send = [](Walk& w) { return w.Operate(Dismissal(Idle(w, kSwordsman) + 1)); }},
      Untapped{.request = "CS_SoldCastOff",
               .what = "names the swordsmen twice, sixty each of a hundred idle: together more than are idle",
               .prepare = [](Walk& w) { w.Command("addsold 100"); },
               .send =
                   [](Walk& w) {
                     // The multiplication comes before the integer division, since 6 / 10 on its
                     // own is 0. With 100 idle each entry names 60, which fits alone, while both
                     // make 120. With 2 idle it would be 1 and 1, which fit, so the soldiers added
                     // beforehand matter.
                     auto request = Dismissal(Idle(w, kSwordsman) * 6 / 10);
                     // The clone gives the second entry a bean of its own with the same kind and
                     // count, as two separate entries of a request would have.
                     request.CastOff.push_back(request.CastOff[0]->Clone());
                     return w.Operate(request);
                   }},
      Untapped{.request = "CS_SoldUpLevel",
               .what = "names the swordsmen twice, sixty each of a hundred idle: together more than are idle",
               .prepare = [](Walk& w) { w.Command("addsold 100"); },
               .send =
                   [](Walk& w) {
                     // The same sum as for the dismissal: 60 and 60 of 100, where a check of each
                     // entry by itself would pass both.
                     auto request = Promotion(Idle(w, kSwordsman) * 6 / 10);
                     request.SoldUp.push_back(request.SoldUp[0]->Clone());
                     return w.Operate(request);
                   }},
      Untapped{.request = "CS_SoldUpLevel",
               .what = "promotes swordsmen while their camp trains nothing above them, the level-up button greyed",
               .prepare =
                   [](Walk& w) {
                     // The soldiers are added so that a promotion of thirty does not fail for want
                     // of them. The level of the building is then the rule under test.
                     w.Command("addsold 100");
                     w.Command("buildlv 10022 1");
                   },
               .send = [](Walk& w) { return w.Operate(Promotion(30)); }},
      Untapped{.request = "CS_SoldUpLevel",
               .what = "promotes one swordsman more than are idle",
               .send = [](Walk& w) { return w.Operate(Promotion(Idle(w, kSwordsman) + 1)); }},
      Untapped{.request = "CS_ArmyConf",
               .what = "puts the first hero, who leads the first army, into the second army too",
               .send =
                   [](Walk& w) {
                     // A hundred spearmen are within the starting stock, since the formation row
                     // moves three hundred without preparing any. What is wrong is the hero, who
                     // already stands in army 1.
                     game::CS_ArmyConf request{.TeamId = 2};
                     request.ArmyConf.push_back(game::New<game::GroupInfo>(
                         game::GroupInfo{.Pos = 2003, .HeroId = kFirstHero, .SoldId = kSpearman, .SoldNum = 100}));
                     return w.Operate(request);
                   }},
      Untapped{.request = "CS_ArmyConf",
               .what = "names the second hero in two groups of one army",
               .send =
                   [](Walk& w) {
                     // The copy moves to another position so that the two groups do not also clash
                     // over the place. It has to be a clone, because changing Pos through a shared
                     // pointer would move the first group as well.
                     auto request = SecondHeroWithSpearmen<game::CS_ArmyConf>(2);
                     auto twice = request.ArmyConf[0]->Clone();
                     twice->Pos = 2006;
                     request.ArmyConf.push_back(twice);
                     return w.Operate(request);
                   }},
      Untapped{.request = "CS_ArmyConf",
               .what = "gives the second hero one soldier more than it leads",
               .send =
                   [](Walk& w) {
                     auto request = SecondHeroWithSpearmen<game::CS_ArmyConf>(2);
                     // The limit is read from the hero's record at the time of sending, so the
                     // count stays exactly one too high when the hero's table values change: a
                     // limit of 800 gives 801.
                     request.ArmyConf[0]->SoldNum = Leads(kSecondHero) + 1;
                     return w.Operate(request);
                   }},
      Untapped{.request = "CS_ArmyConf",
               .what = "names a hero that the lord does not have",
               .send =
                   [](Walk& w) {
                     auto request = SecondHeroWithSpearmen<game::CS_ArmyConf>(2);
                     // Team, position and soldiers stay as in the formation row that is accepted,
                     // leaving the unknown hero as the difference.
                     request.ArmyConf[0]->HeroId = 99999;
                     return w.Operate(request);
                   }},
      Untapped{.request = "CS_ArmyConf",
               .what = "changes the first army while it is away gathering on the map",
               .prepare = GatheringAway,
               .send =
                   [](Walk& w) {
                     // Ten soldiers differ from the fifty that marched out, so this is a real
                     // change to the army and not a second saving of the same formation, which
                     // could pass as nothing to do.
                     game::CS_ArmyConf request{.TeamId = 1};
                     request.ArmyConf.push_back(game::New<game::GroupInfo>(
                         game::GroupInfo{.Pos = 2003, .HeroId = kFirstHero, .SoldId = kSwordsman, .SoldNum = 10}));
                     return w.Operate(request);
                   }},
      Untapped{.request = "CS_WallArmyConf",
               .what = "posts the first hero, who leads the first army, on the wall",
               .send =
                   [](Walk& w) {
                     // Garrison 11 and the spearmen are those of the accepted row, and the hero
                     // alone is replaced by one who is already leading elsewhere.
                     auto request = SecondHeroWithSpearmen<game::CS_WallArmyConf>(11);
                     request.ArmyConf[0]->HeroId = kFirstHero;
                     return w.Operate(request);
                   }},
      Untapped{.request = "CS_WallArmyConf",
               .what = "garrisons a wall army that the wall does not have",
               .send = [](Walk& w) { return w.Operate(SecondHeroWithSpearmen<game::CS_WallArmyConf>(99)); }},
      Untapped{.request = "CS_WallArmySet",
               .what = "asks for a battle order that the garrison editor's switch has no button for",
               .send =
                   [](Walk& w) {
                     // AutoSold has the value that the accepted row sends, so the battle order is
                     // the one field out of range.
                     return w.Operate(game::CS_WallArmySet{
                         .Info = game::New<game::WallSetInfo>(game::WallSetInfo{.AutoSold = 1, .BattleSort = 7})});
                   }},
      Untapped{.request = "CS_WallArmySet",
               .what =
                   "asks for battle order 2, one past the editor's switch, the filling left as it is (-1); the order "
                   "stays",
               .send =
                   [](Walk& w) {
                     // The reply alone is not enough here, because the order could change in spite
                     // of a refusal. So the garrison is asked for again, and the request counts as
                     // taken if the order is no longer 0. An answer without Info counts as taken
                     // too, so that a missing record cannot pass for a refusal.
                     const bool taken = w.Operate(game::CS_WallArmySet{
                         .Info = game::New<game::WallSetInfo>(game::WallSetInfo{.AutoSold = -1, .BattleSort = 2})});
                     const auto info = w.Ask<game::SC_WallArmyInfo>(game::CS_WallArmyInfo{.Type = 2});
                     return taken || !info.Info || info.Info->BattleSort != 0;
                   }},
      Untapped{.request = "CS_AutoAddSold",
               .what = "fills an army that the lord does not have",
               .send = [](Walk& w) { return w.Operate(game::CS_AutoAddSold{.ArmyId = 9}); }},
      Untapped{.request = "CS_AutoAddSold",
               .what = "fills the first army while it is away gathering on the map",
               .prepare = GatheringAway,
               .send = [](Walk& w) { return w.Operate(game::CS_AutoAddSold{.ArmyId = 1}); }},
  };
}

WALK_LEFT_OUT(Army) { return {}; }
