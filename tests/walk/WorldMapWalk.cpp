// The world map, its contests, bosses, ruins and marches, as their windows send them.

#include <algorithm>
#include <cmath>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "city/troops/Soldier.h"
#include "city/troops/window/SoldierOperationPanel.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/events/WorldTrend.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Expeditions.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Relics.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/SystemArmies.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/rules/WorldMap.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

using namespace game;

constexpr int kGold = 10;
constexpr int kNorthSeat = 2, kRavenhold = 6, kWestmarch = 4;
constexpr int kCountyType = 11003;

// A cell of the global table such as "10:50", whose first pair the window that names it reads.
Goods FirstPair(const std::string& cell, int sign) {
  const auto pairs = ParseExcelStringTool::GetIntVec2(cell, ',', ':');
  if (!pairs || pairs->empty()) return {};
  return {{(*pairs)[0].x, sign * int64_t{(*pairs)[0].y}}};
}

Goods Listed(const List<Ptr<Xiaohao>>& items, int sign) {
  Goods goods;
  for (const auto& item : items) goods[item->ItemId] += sign * int64_t{item->ItemNum};
  return goods;
}

const PlayerData& Lord() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }

// The nearest thing of that kind to the lord's city, as the map's view shows it.
Ptr<SC_ViewMoveOne> Nearest(Walk& w, int sceneType) {
  const auto view = w.Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = Lord().X, .Posy = Lord().Y});
  Ptr<SC_ViewMoveOne> nearest;
  const auto distance = [](const SC_ViewMoveOne& one) { return std::hypot(one.X - Lord().X, one.Y - Lord().Y); };
  for (const auto& object : view.Infos) {
    if (object->SceneType == sceneType && (!nearest || distance(*object) < distance(*nearest))) nearest = object;
  }
  return nearest;
}

// The first army as the formation screen shows it.
Ptr<ArmyFormation> FirstArmy() {
  const auto teams = GameDocument::Instance()->DrillGroundManager->GetTeams(TeamType::Regular);
  return teams.Find([](const auto& team) { return team->GetTeamId() == 1; });
}

// The resource that a point of this kind gives: food, wood, stone and iron are 13 to 16.
int ResourceOf(const SC_ViewMoveOne& point) { return 13 + (point.SceneTypeSub - 13001); }

// The point that the gathering row sends the first army to, found once it is prepared.
Ptr<SC_ViewMoveOne> gatherPoint;

// The caravan yard's writ, which its refresh takes before gold.
int Writ() {
  const auto pairs = ParseExcelStringTool::GetIntVec2(game::TableLoader::GlobalConfig().EscortFreshItem, ',', ':');
  return pairs && !pairs->empty() ? (*pairs)[0].x : 0;
}

// The yard's first cart as its window lists it, and the deposit that its cost line names: the cart type's entry for
// the cart's grade.
Goods Deposit(Walk& w) {
  const auto offer = w.Ask<SC_EscortCar>(CS_EscortCar{});
  if (offer.Info.empty()) return {};
  const auto& car = *offer.Info.front();
  const auto type = game::ToPersonCarTypeDefine(static_cast<int>(car.Type));
  if (!type) return {};
  const auto grades = Split(type->Deposit, ',');
  const int grade = static_cast<int>(car.Grade);
  if (grade < 1 || grade > grades.Count()) return {};
  const auto parts = Split(grades[grade - 1], ':');
  return parts.Count() > 1 ? Goods{{type->ResType, -int64_t{ParseInt(Trim(parts[1]))}}} : Goods{};
}

// The rob hall's first cart, and the share of its cargo that the hall names: the cargo at the cart's rate.
Ptr<RobHallShowData> FirstCart(Walk& w) {
  const auto hall = w.Ask<SC_GetRobHall>(CS_GetRobHall{});
  return hall.Show.empty() ? nullptr : hall.Show.front();
}

// The held stronghold's second city as its window asks for it, and its first camp.
int FirstSecondCityCamp(Walk& w) {
  const auto city = w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
  return city.Camps.empty() ? 0 : city.Camps.front()->Pos;
}

// A batch's cost as the soldier camp window reads the soldier's row: its cost cell times the count.
Goods SwordsmenPrice(int count) {
  Goods price;
  for (const auto& row : game::TableLoader::Config().Soldier()) {
    if (row->Id != 1001) continue;
    for (const auto& [item, each] : Cost(row->MakeConsume)) price[item] += each * count;
  }
  return price;
}

// The lord's experience for a batch of swordsmen, as the soldier's row gives it.
int64_t BatchExperience(int count) {
  for (const auto& row : game::TableLoader::Config().Soldier()) {
    if (row->Id == 1001) return static_cast<int64_t>(row->Expratio * static_cast<float>(count) + 0.5f);
  }
  return 0;
}

constexpr int kRuinsScene = 14;

// Sends the first army into the nearest ruins for that target, as the ruins window's start does.
void IntoTheRuins(Walk& w, int target = 1) {
  const auto site = Nearest(w, kRuinsScene);
  ASSERT_TRUE(site);
  w.Ask<SC_StartYiJi>(CS_StartYiJi{.SpriteId = site->Id, .TargetId = target, .ArmyId = 1, .X = site->X, .Y = site->Y});
}

// The drop group of a ruins target's finds at that grade, as the army page reads the target's row; 0 for none.
int FindsOf(int target, int grade) {
  const auto row = game::ToRelicDefine(target);
  if (!row) return 0;
  const auto grades = Split(row->Reward, ',');
  if (grade < 1 || grade > grades.Count()) return 0;
  const auto parts = Split(grades[grade - 1], ':');
  return parts.Count() > 1 ? ParseInt(Trim(parts[1])) : 0;
}

// The target that the timed ruins row explores: one whose finds at its grade are all fixed, none drawn by chance, so
// that the army brings home exactly what the army page lists.
int ruinsTarget = 0;

// Picks such a target, rolling the grades again with the plain refresh until one is.
void PickFixedFinds(Walk& w) {
  ruinsTarget = 0;
  w.Command("grant 10:1000");
  for (int roll = 0; roll < 10 && ruinsTarget == 0; ++roll) {
    for (const auto& entry : w.Ask<SC_YiJiInfo>(CS_YiJiInfo{}).Info) {
      const auto group =
          game::GameDocument::Instance()->DropManager->GetGroupDataById(FindsOf(entry->TargetId, entry->Star));
      if (group && !group->fixItems.empty() && group->randomItems.empty()) {
        ruinsTarget = entry->TargetId;
        break;
      }
    }
    if (ruinsTarget == 0) w.Ask<SC_RefreshYiJi>(CS_RefreshYiJi{.Type = 1, .TargetId = 1});
  }
  ASSERT_NE(ruinsTarget, 0) << "no grades of the ruins with fixed finds";
}

// The finds that the army page lists for the picked target at its grade.
Goods RuinsFinds(Walk& w) {
  for (const auto& entry : w.Ask<SC_YiJiInfo>(CS_YiJiInfo{}).Info) {
    if (entry->TargetId == ruinsTarget) return DropOf(FindsOf(ruinsTarget, entry->Star));
  }
  return {};
}

// The exploration's time left as the ruins window's count-down is filled from the record, in whole seconds.
int64_t ExplorationLeft(Walk& w) { return (w.Ask<SC_YiJiInfo>(CS_YiJiInfo{}).NeedTime + 500) / 1000; }

// The county's system army as its garrison window shows it.
Ptr<SysArmyInfo> CountyArmy(Walk& w) {
  const auto garrison = w.Ask<SC_SysArmyDef>(CS_SysArmyDef{.CityId = kWestmarch});
  return garrison.ArmyRobot.empty() ? nullptr : garrison.ArmyRobot.front();
}

bool AtFullStrength(const SysArmyInfo& army) {
  return std::ranges::all_of(army.Sold, [](const auto& group) { return group->SoldNum >= group->SoldNumMax; });
}

// An order of the garrison window's buttons for the county's system army: 0 recruits, 1 recruits for gold.
void Order(Walk& w, int oper) {
  const auto army = CountyArmy(w);
  w.Ask<SC_SysArmyDef>(CS_SysArmyMake{.Oper = oper, .Cityid = kWestmarch, .ArmyId = army ? army->ArmyId : 0});
}

// The caravan yard's first cart's road, as the escort window shows it once the cart is chosen.
Ptr<LandShowInfo> FirstCartsRoad(Walk& w) { return w.Ask<SC_SelectOneCar>(CS_SelectOneCar{.Index = 0}).Info; }

// Fifty swordsmen under the first hero in the first army, as the formation screen saves them.
void FirstArmyOf50(Walk& w) {
  w.Operate(game::CS_ArmyConf{.TeamId = 1,
                              .ArmyConf = {engine::New<game::GroupInfo>(
                                  game::GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 50})}});
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

WALK_ROWS(WorldMap) {
  return {
      Row{.request = "CS_GotoBattle",
          .what = "sends fifty swordsmen from a resource point's menu to gather, and waits for them to come home",
          .prepare =
              [](Walk& w) {
                w.Operate(game::CS_ArmyConf{.TeamId = 1,
                                            .ArmyConf = {engine::New<game::GroupInfo>(game::GroupInfo{
                                                .Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 50})}});
                gatherPoint = Nearest(w, 13);
              },
          // The load that the formation screen shows is what comes home.
          .shown =
              [](Walk&) {
                const auto army = FirstArmy();
                return army && gatherPoint ? Goods{{ResourceOf(*gatherPoint), army->SpaceSize()}} : Goods{};
              },
          .send =
              [](Walk& w) {
                ASSERT_TRUE(gatherPoint);
                const int resource = ResourceOf(*gatherPoint);
                const int64_t before = w.Me().Count(resource);
                w.Post(game::CS_GotoBattle{.Posx = gatherPoint->X,
                                           .Posy = gatherPoint->Y,
                                           .SceneType = gatherPoint->SceneTypeSub,
                                           .ArmyId = 1,
                                           .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
                w.RunUntil([&] { return w.Me().Count(resource) != before; }, 10min);
              },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                const auto point = Nearest(w, 13);
                ASSERT_TRUE(point && point->Gather);
                EXPECT_EQ(point->Gather->ResSurplus, 20'000 - FirstArmy()->SpaceSize()) << "the point keeps the rest";
              }},
      Row{.request = "CS_SpyOnEnter",
          .what = "sends scouts to the nearest lord's city, for the food and copper that the scouting window names",
          .shown =
              [](Walk& w) {
                const auto lord = Nearest(w, 10);
                if (!lord) return Goods{};
                return Listed(
                    w.Ask<game::SC_SpyOn>(game::CS_SpyOn{.SceneType = lord->SceneTypeSub, .Id = lord->Id}).Xiaohao, -1);
              },
          .send =
              [](Walk& w) {
                const auto lord = Nearest(w, 10);
                ASSERT_TRUE(lord);
                w.Operate(game::CS_SpyOnEnter{.SceneType = lord->SceneTypeSub, .Id = lord->Id});
              },
          .again = Again::Repeats},
      Row{.request = "CS_BossNumBuy",
          .what = "buys one more world boss fight from the fight counter's add button, at the price its window shows",
          .shown = [](Walk&) { return FirstPair(game::TableLoader::GlobalConfig().BossNumBuy, -1); },
          .send = [](Walk& w) { w.Post(game::CS_BossNumBuy{}); },
          .again = Again::Repeats,
          .daily = true,
          .check =
              [](Walk&) {
                EXPECT_EQ(game::GameDocument::Instance()->PlayerManager->GetBossFightNum(), 4);
                EXPECT_EQ(game::GameDocument::Instance()->PlayerManager->GetBossFightBuyNum(), 1);
              }},
      Row{.request = "CS_CityVie",
          .what = "pledges the least first pledge for the Northern Seat, as the pledge window starts it",
          .shown =
              [](Walk& w) {
                const auto terms = w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat});
                return Goods{{kGold, -int64_t{terms.MinVie}}};
              },
          .send =
              [](Walk& w) {
                const auto terms = w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat});
                // The same total again is no new pledge.
                w.Operate(game::CS_CityVie{.CityId = kNorthSeat, .Gold = std::max(terms.MinVie, terms.LastVie)});
              },
          .check =
              [](Walk& w) {
                EXPECT_EQ(w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat}).LastVie, 500);
              }},
      Row{.request = "CS_CityAward",
          .what = "claims a held city's award from the owned-cities window, which lists its fixed drop",
          .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kRavenhold)); },
          .shown =
              [](Walk& w) {
                Goods goods;
                for (const auto& city : w.Ask<game::SC_ViewCity>(game::CS_ViewCity{}).Citys) {
                  if (city->CityId != kRavenhold) continue;
                  for (const auto& item : game::UIUtils::ToFixedDropItemsList(city->AwardId)) goods[item.x] += item.y;
                }
                return goods;
              },
          .send = [](Walk& w) { w.Ask<game::SC_ViewCity>(game::CS_CityAward{.Oper = 2, .CityId = kRavenhold}); }},
      Row{.request = "CS_CityAwardActGet",
          .what = "claims the county siege task's reward once a county is held, as the task lists it",
          .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
          .shown =
              [](Walk& w) {
                return Listed(w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardAct{.CityType = kCountyType}).Items, 1);
              },
          .send = [](Walk& w) { w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardActGet{.CityType = kCountyType}); }},
      Row{.request = "CS_SysArmyMake",
          .what = "recruits a county's system army for the resources that its garrison window lists",
          .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
          .shown =
              [](Walk& w) {
                const auto garrison = w.Ask<game::SC_SysArmyDef>(game::CS_SysArmyDef{.CityId = kWestmarch});
                return garrison.ArmyRobot.empty() ? Goods{} : Listed(garrison.ArmyRobot[0]->Xiaohao, -1);
              },
          .send = [](Walk& w) { Order(w, 0); },
          // Recruiting takes its time: a second order waits for it.
          .again = Again::Refused,
          // The window counts the replenishment down to its end, when the companies are full.
          .lasts =
              [](Walk& w) {
                const auto army = CountyArmy(w);
                return army ? (army->SoldEndTime - game::UIUtils::ClientTimeMillisecond() + 500) / 1000 : 0;
              },
          .done =
              [](Walk& w) {
                const auto army = CountyArmy(w);
                return army && AtFullStrength(*army);
              },
          .countsDown = true},
      Row{.request = "CS_RefreshYiJi",
          .what = "rolls the ruins' targets again with the plain refresh, at the price on its button",
          .shown = [](Walk&) { return FirstPair(game::TableLoader::GlobalConfig().WorldYiJiNormalRefresh, -1); },
          .send = [](Walk& w) { w.Ask<game::SC_RefreshYiJi>(game::CS_RefreshYiJi{.Type = 1, .TargetId = 1}); },
          .again = Again::Repeats},
      Row{.request = "CS_RefreshEscortCar",
          .what = "renews the caravan yard's carts for the writ that its hint names while one is held, again at once",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:2", Writ())); },
          .shown = [](Walk&) { return Goods{{Writ(), -1}}; },
          .send = [](Walk& w) { w.Operate(game::CS_RefreshEscortCar{}); },
          .again = Again::Repeats},
      Row{.request = "CS_StartPersonEscort",
          .what = "sends the yard's first cart off with the first army for the deposit its cost line names; the cart "
                  "on the road, a second start waits for it",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                w.Command("grant 13:500000,14:500000,15:500000,16:500000");
                w.Ask<game::SC_SelectOneCar>(game::CS_SelectOneCar{.Index = 0});
              },
          .shown = Deposit,
          .send =
              [](Walk& w) {
                w.Ask<game::SC_StartPersonEscort>(game::CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 1});
              },
          .check = [](Walk& w) { EXPECT_EQ(w.Ask<SC_EscortCar>(CS_EscortCar{}).State, 1) << "a cart is on the road"; },
          // The road's time as the window shows it; at its end the deposit comes back with the rewards it lists.
          .lasts =
              [](Walk& w) {
                const auto road = FirstCartsRoad(w);
                return road ? int64_t{road->Time} : 0;
              },
          .arrives =
              [](Walk& w) {
                Goods back;
                for (const auto& [item, count] : Deposit(w)) back[item] = -count;
                const auto road = FirstCartsRoad(w);
                if (road) {
                  for (const auto& reward : road->Reward) back[reward->ItemModelId] += reward->ItemNum;
                }
                return back;
              },
          .done = [](Walk& w) { return w.Ask<SC_EscortCar>(CS_EscortCar{}).State == 0; }},
      Row{.request = "CS_Rob",
          .what = "robs the rob hall's first cart with the first army, for the share of its cargo that the hall "
                  "names; a cart robbed is not robbed again",
          .prepare = FirstArmyOf50,
          .shown =
              [](Walk& w) {
                const auto cart = FirstCart(w);
                return cart ? Goods{{cart->ResType, int64_t{cart->ResValue} * cart->RobPer / 100}} : Goods{};
              },
          .send =
              [](Walk& w) {
                static int64_t robbed = 0;  // the second send aims at the same cart, which the hall no longer lists
                if (w.Round() == 1) robbed = FirstCart(w) ? FirstCart(w)->CarPlayer : 0;
                w.Ask<game::SC_Rob>(game::CS_Rob{.MyArmyId = 1, .PlayerId = robbed});
              },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_CitySimulateCampMake",
          .what = "trains ten swordsmen in the first camp of the held stronghold's second city, for the cost that "
                  "the soldier camp window shows; the camp busy, a second batch waits",
          .prepare =
              [](Walk& w) {
                w.Command(fmt::format("hold {}", kRavenhold));
                w.Command("grant 12:100000,13:100000,14:100000,15:100000,16:100000");
              },
          .shown = [](Walk&) { return SwordsmenPrice(10); },
          .send =
              [](Walk& w) {
                w.Post(game::CS_CitySimulateCampMake{
                    .CityId = kRavenhold, .Pos = FirstSecondCityCamp(w), .SoldId = 1001, .SoldNum = 10});
              },
          .check =
              [](Walk& w) {
                const auto city = w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
                ASSERT_FALSE(city.Camps.empty());
                EXPECT_EQ(city.Camps.front()->SoldNum, 10) << "the batch trains";
              },
          // The time that the soldier camp window shows for the batch, and the ten swordsmen and their experience.
          .lasts =
              [](Walk&) {
                const game::Soldier swordsman(1001, 0);
                return static_cast<int64_t>(game::SoldierOperationPanel::TrainTime(swordsman, 10, 0));
              },
          .arrives = [](Walk&) { return Walk::LordGains(BatchExperience(10)) + Goods{{Soldiers(1001), 10}}; }},
      Row{.request = "CS_StartYiJi",
          .what = "sends the first army into the nearest ruins from their window, for a target whose finds at its "
                  "grade the army page lists, no goods until it comes home; while it explores a second start waits",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                PickFixedFinds(w);
              },
          .send = [](Walk& w) { IntoTheRuins(w, ruinsTarget); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()) << "the army sets out"; },
          // The window, opened again, counts the exploration down; the army is home with the finds at its end.
          .lasts = ExplorationLeft,
          .arrives = RuinsFinds,
          .done = [](Walk& w) { return w.Ask<SC_YiJiInfo>(CS_YiJiInfo{}).NeedTime == 0; },
          .countsDown = true},
      Row{.request = "CS_HalfEndYiJi",
          .what = "calls the army exploring the ruins home early from their window, no goods; once",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                IntoTheRuins(w);
                w.Advance(std::chrono::seconds(30));
              },
          .send = [](Walk& w) { w.Ask<SC_HalfEndYiJi>(CS_HalfEndYiJi{}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()) << "the army turns home"; }},
  };
}

WALK_QUIET(WorldMap) {
  return {
      Quiet{"CS_ViewMove",
            "asks for what stands around the lord's city, as the map's view moves there",
            {},
            [](Walk& w) { Nearest(w, 10); }},
      Quiet{"CS_Search",
            "asks for the nearest level-1 food point from the search window",
            {},
            [](Walk& w) { w.Post(game::CS_Search{.SceneType = 13001, .Level = 1}); }},
      Quiet{"CS_Seach_City",
            "asks where the counties stand",
            {},
            [](Walk& w) { w.Post(game::CS_Seach_City{.SceneType = kCountyType}); }},
      Quiet{"CS_CheckPlayerInfo",
            "asks for the nearest lord's card from the map menu",
            {},
            [](Walk& w) {
              const auto lord = Nearest(w, 10);
              ASSERT_TRUE(lord);
              w.Post(game::CS_CheckPlayerInfo{.SceneType = lord->SceneTypeSub, .Id = lord->Id});
            }},
      Quiet{"CS_SpyOn",
            "asks what scouting the nearest lord's city costs and takes",
            {},
            [](Walk& w) {
              const auto lord = Nearest(w, 10);
              ASSERT_TRUE(lord);
              w.Ask<game::SC_SpyOn>(game::CS_SpyOn{.SceneType = lord->SceneTypeSub, .Id = lord->Id});
            }},
      Quiet{"CS_GotoWorldArmy",
            "asks where the first army is, to move the map there",
            {},
            [](Walk& w) { w.Post(game::CS_GotoWorldArmy{.ArmyId = 1}); }},
      Quiet{"CS_ArmyJoinMoive", "asks to watch a march; nobody offers one"},
      Quiet{"CS_WorldInfo", "asks for the great cities of the navigation map"},
      Quiet{"CS_WorldGangInfo", "asks for the great cities of the lord's guild"},
      Quiet{"CS_ViewCity", "asks for the held cities and their awards' times"},
      Quiet{"CS_SeeCity",
            "asks for the Northern Seat's holder and power",
            {},
            [](Walk& w) { w.Post(game::CS_SeeCity{.CityId = kNorthSeat}); }},
      Quiet{"CS_SeeCityDef",
            "asks for the Northern Seat's defenders",
            {},
            [](Walk& w) { w.Post(game::CS_SeeCityDef{.CityID = kNorthSeat}); }},
      Quiet{"CS_CityVieInfo",
            "asks for the Northern Seat's contest page",
            {},
            [](Walk& w) { w.Post(game::CS_CityVieInfo{.CityId = kNorthSeat}); }},
      Quiet{"CS_CityVieJL",
            "asks for the Northern Seat's pledges so far",
            {},
            [](Walk& w) { w.Post(game::CS_CityVieJL{.CityId = kNorthSeat}); }},
      Quiet{"CS_CityVieReady",
            "asks for the Northern Seat's pledge terms",
            {},
            [](Walk& w) { w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat}); }},
      Quiet{"CS_CityScoreJL",
            "asks for the Northern Seat's ranking",
            {},
            [](Walk& w) { w.Post(game::CS_CityScoreJL{.CityId = kNorthSeat}); }},
      Quiet{"CS_CityCallBattle",
            "calls the guild to the Northern Seat's battle, which only tells it where",
            {},
            [](Walk& w) { w.Post(game::CS_CityCallBattle{.CityId = kNorthSeat}); }},
      Quiet{"CS_CityAwardAct",
            "asks for the county siege task",
            {},
            [](Walk& w) { w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardAct{.CityType = kCountyType}); }},
      Quiet{"CS_SysArmyDef", "asks for a held county's garrison",
            [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
            [](Walk& w) { w.Ask<game::SC_SysArmyDef>(game::CS_SysArmyDef{.CityId = kWestmarch}); }},
      Quiet{"CS_CitySimulate", "asks for a held stronghold's second city",
            [](Walk& w) { w.Command(fmt::format("hold {}", kRavenhold)); }, [](Walk& w) { FirstSecondCityCamp(w); }},
      Quiet{"CS_BossInfo", "asks for a world boss's card"},
      Quiet{"CS_TeamListInfo",
            "asks for the open boss teams",
            {},
            [](Walk& w) { w.Post(game::CS_TeamListInfo{.Type = 0}); }},
      Quiet{"CS_TeamInfo", "asks for a boss team's details"},
      Quiet{"CS_MassList", "asks for the guild's rallies"},
      Quiet{"CS_MassInfo", "asks for a rally's details"},
      Quiet{"CS_EscortCar", "asks for the caravan yard's offer"},
      Quiet{"CS_GetRobHall", "asks for the carts on the road that may be robbed", {}, [](Walk& w) { FirstCart(w); }},
      Quiet{"CS_GetRobCarPos",
            "asks where the rob hall's first cart is on the road",
            {},
            [](Walk& w) {
              const auto cart = FirstCart(w);
              w.Post(game::CS_GetRobCarPos{.PlayerId = cart ? cart->CarPlayer : 0});
            }},
      Quiet{"CS_SeeCar", "asks for a cart's details"},
      Quiet{"CS_CitySupportGang", "marks which guild the lord supports in a city's battle"},
      Quiet{"CS_DispatchArmyMake", "names an army for a county's garrison, which leaves the army in the city"},
      Quiet{"CS_TeamKick", "a captain takes a member out of a boss team"},
      Quiet{"CS_TeamCancel", "a captain breaks a boss team up"},
      Quiet{"CS_TeamLimtPower", "a captain sets the least power a boss team takes"},
      Quiet{"CS_TeamRef", "a member's entry in a boss team takes the army as it is saved now"},
      Quiet{"CS_SelectOneCar",
            "chooses the yard's first cart",
            {},
            [](Walk& w) { w.Ask<game::SC_SelectOneCar>(game::CS_SelectOneCar{.Index = 0}); }},
      Quiet{"CS_YiJiInfo", "asks for the ruins' targets and the exploration under way"},
  };
}

WALK_UNTAPPED(WorldMap) {
  // Sends the first army, or that one, to gather at the nearest food point; whether it set out.
  const auto gather = [](int army) {
    return [army](Walk& w) {
      const auto point = Nearest(w, 13);
      if (!point) return false;
      const int marches = static_cast<int>(sandbox::Marches(w.Me()).Armys.size());
      w.Post(game::CS_GotoBattle{.Posx = point->X,
                                 .Posy = point->Y,
                                 .SceneType = point->SceneTypeSub,
                                 .ArmyId = army,
                                 .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
      return static_cast<int>(sandbox::Marches(w.Me()).Armys.size()) > marches;
    };
  };
  const auto firstArmyAway = [gather](Walk& w) {
    FirstArmyOf50(w);
    EXPECT_TRUE(gather(1)(w));
  };
  return {
      Untapped{
          .request = "CS_GotoBattle", .what = "sends an army that the lord does not have to gather", .send = gather(9)},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends the first army to gather while it is away gathering",
               .prepare = firstArmyAway,
               .send = gather(1)},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends the second army, which has no groups, to gather",
               .send = gather(2)},
      Untapped{.request = "CS_SpyOnEnter",
               .what = "scouts a place where nothing stands",
               .send = [](Walk& w) { return w.Operate(game::CS_SpyOnEnter{.SceneType = 10001, .Id = 987654321}); }},
      Untapped{.request = "CS_CityVie",
               .what = "pledges a gold below the least that the pledge window starts at",
               .send =
                   [](Walk& w) {
                     const auto terms = w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat});
                     return w.Operate(game::CS_CityVie{.CityId = kNorthSeat, .Gold = terms.MinVie - 1});
                   }},
      Untapped{.request = "CS_CityAward",
               .what = "claims the award of a city that the lord does not hold",
               .send =
                   [](Walk& w) {
                     const auto before = w.Me().Count(kGold);
                     w.Ask<game::SC_ViewCity>(game::CS_CityAward{.Oper = 2, .CityId = kRavenhold});
                     return w.Me().Count(kGold) != before;
                   }},
      Untapped{.request = "CS_CityAwardActGet",
               .what = "claims the county siege task's reward with no county held",
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardActGet{.CityType = kCountyType}).State == 2;
                   }},
      Untapped{
          .request = "CS_SysArmyMake",
          .what = "recruits the garrison of a county that the lord does not hold",
          .prepare = [](Walk& w) { w.Command("grant 13:100000,14:100000,15:100000,16:100000"); },
          .send =
              [](Walk& w) { return w.Operate(game::CS_SysArmyMake{.Oper = 0, .Cityid = kWestmarch, .ArmyId = 101}); }},
      Untapped{.request = "CS_SysArmyMake",
               .what = "recruits an army that is not the county's system army",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kWestmarch));
                     w.Command("grant 13:100000,14:100000,15:100000,16:100000");
                   },
               .send =
                   [](Walk& w) {
                     const auto army = CountyArmy(w);
                     w.Ask<SC_SysArmyDef>(
                         CS_SysArmyMake{.Oper = 0, .Cityid = kWestmarch, .ArmyId = army ? army->ArmyId + 1 : 0});
                     const auto after = CountyArmy(w);
                     return after && after->SoldEndTime > 0;
                   }},
      Untapped{.request = "CS_SysArmyMake",
               .what = "recruits the county's system army while every company is at full strength, which the "
                       "window refuses with its tip",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kWestmarch));
                     w.Command("grant 10:100000,13:100000,14:100000,15:100000,16:100000");
                     Order(w, 1);
                     const auto army = CountyArmy(w);
                     ASSERT_TRUE(army && AtFullStrength(*army));
                   },
               .send =
                   [](Walk& w) {
                     Order(w, 0);
                     const auto army = CountyArmy(w);
                     return army && army->SoldEndTime > 0;
                   }},
      Untapped{.request = "CS_SysArmyMake",
               .what = "recruits the county's system army for gold while every company is at full strength",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kWestmarch));
                     w.Command("grant 10:100000");
                     Order(w, 1);
                   },
               .send =
                   [](Walk& w) {
                     const int64_t gold = w.Me().Count(kGold);
                     Order(w, 1);
                     return w.Me().Count(kGold) != gold;
                   }},
      Untapped{.request = "CS_RefreshYiJi",
               .what = "refreshes the ruins' targets by a kind of refresh that has no button",
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_RefreshYiJi>(game::CS_RefreshYiJi{.Type = 5, .TargetId = 1}).Result == 1;
                   }},
      Untapped{.request = "CS_StartPersonEscort",
               .what = "sends the first cart off with an army that the lord does not have",
               .prepare =
                   [](Walk& w) {
                     w.Command("grant 13:500000,14:500000,15:500000,16:500000");
                     w.Ask<game::SC_SelectOneCar>(game::CS_SelectOneCar{.Index = 0});
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_StartPersonEscort>(
                                 game::CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 9})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_StartPersonEscort",
               .what = "sends the first cart off with the first army while it is away gathering",
               .prepare =
                   [firstArmyAway](Walk& w) {
                     firstArmyAway(w);
                     w.Command("grant 13:500000,14:500000,15:500000,16:500000");
                     w.Ask<game::SC_SelectOneCar>(game::CS_SelectOneCar{.Index = 0});
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_StartPersonEscort>(
                                 game::CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 1})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_Rob",
               .what = "robs the first cart with an army that the lord does not have",
               .send =
                   [](Walk& w) {
                     const auto cart = FirstCart(w);
                     return w.Ask<game::SC_Rob>(game::CS_Rob{.MyArmyId = 9, .PlayerId = cart ? cart->CarPlayer : 0})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_Rob",
               .what = "robs the first cart with the first army while it is away gathering",
               .prepare = firstArmyAway,
               .send =
                   [](Walk& w) {
                     const auto cart = FirstCart(w);
                     return w.Ask<game::SC_Rob>(game::CS_Rob{.MyArmyId = 1, .PlayerId = cart ? cart->CarPlayer : 0})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_CitySimulateCampMake",
               .what = "trains in the second city of a stronghold that the lord does not hold",
               .prepare = [](Walk& w) { w.Command("grant 12:100000,13:100000,14:100000,15:100000,16:100000"); },
               .send =
                   [](Walk& w) {
                     w.Post(
                         game::CS_CitySimulateCampMake{.CityId = kRavenhold, .Pos = 1, .SoldId = 1001, .SoldNum = 10});
                     return !w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold}).Camps.empty() &&
                            w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold}).Camps.front()->SoldNum > 0;
                   }},
      Untapped{.request = "CS_CitySimulateCampMake",
               .what = "trains no soldiers, below the slider's least",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kRavenhold));
                     w.Command("grant 12:100000,13:100000,14:100000,15:100000,16:100000");
                   },
               .send =
                   [](Walk& w) {
                     w.Post(game::CS_CitySimulateCampMake{
                         .CityId = kRavenhold, .Pos = FirstSecondCityCamp(w), .SoldId = 1001, .SoldNum = -10});
                     const auto city = w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
                     return !city.Camps.empty() && city.Camps.front()->SoldNum != 0;
                   }},
      Untapped{.request = "CS_StartYiJi",
               .what = "sends an army that the lord does not have into the ruins",
               .send =
                   [](Walk& w) {
                     const auto site = Nearest(w, kRuinsScene);
                     return site &&
                            w
                                    .Ask<SC_StartYiJi>(CS_StartYiJi{
                                        .SpriteId = site->Id, .TargetId = 1, .ArmyId = 9, .X = site->X, .Y = site->Y})
                                    .Result == 1;
                   }},
      Untapped{.request = "CS_StartYiJi",
               .what = "sends the first army into the ruins while it is away gathering",
               .prepare = firstArmyAway,
               .send =
                   [](Walk& w) {
                     const auto site = Nearest(w, kRuinsScene);
                     return site &&
                            w
                                    .Ask<SC_StartYiJi>(CS_StartYiJi{
                                        .SpriteId = site->Id, .TargetId = 1, .ArmyId = 1, .X = site->X, .Y = site->Y})
                                    .Result == 1;
                   }},
      Untapped{.request = "CS_HalfEndYiJi",
               .what = "calls home an exploration that is not under way",
               .send = [](Walk& w) { return w.Ask<SC_HalfEndYiJi>(CS_HalfEndYiJi{}).Result == 1; }},
  };
}

WALK_LEFT_OUT(WorldMap) {
  return {
      LeftOut{"CS_Migrate",
              "needs free land with a clear ring, found from the map's view; SandboxMapTest.ARelocationKeepsTheCitys"
              "RingClearOfWhatStandsOnTheMap plays a refused place (nothing charged), a move for the writ and one "
              "without it for the writ's price in gold, the writ and the gold before and after"},
      LeftOut{"CS_ArmyRecall",
              "turns a march home, no goods until it is home, and the walk over the city holds no march of the map; "
              "Ways/GatherHomeJourney recalls a gathering army and checks the load home only as more than before"},
      LeftOut{"CS_ArmySpeedUp",
              "its price is the seconds left of a march that only the map's itinerary holds, which the walk over the "
              "city has not; Ways/GatherHomeJourney.ThePointShowsNoArmyOnceItIsHome/RecalledAndFinishedWithGold takes "
              "the gold that the speed-up window shows, on both sides, and the load only as more than before"},
      LeftOut{"CS_GotoBattleCity",
              "no goods: a contest's score, in a contest's fighting phase for a guild supported; SandboxMapTest."
              "AContestsRankingPlacesThePlayerByTheScore checks the score and the place"},
      LeftOut{"CS_CitySimulateRes",
              "the second city's window shows that its store is ready, not what it holds; ContestJourney.AStrong"
              "holdsGarrisonRecruitsForGoldAndItsSecondCityPaysItsResources collects the store of the time since its "
              "period began, each of its five goods before and after on both sides"},
      LeftOut{"CS_TeamCrate",
              "opens a boss team, no goods; TeamJourney.ATeamFormedAgainstAWorldBossFillsWithTwoLordsAndItsBattle"
              "IsPlayedBack opens one and plays its battle"},
      LeftOut{"CS_TeamGo",
              "spends a boss fight, a count and no goods, and the team's battle pays when it is played out; "
              "DailyLimitsTest's \"boss fights\" counts it, TeamJourney.ATeamFormedAgainstAWorldBossFillsWith"
              "TwoLordsAndItsBattleIsPlayedBack sends it and BossTeamTest plays three fights for the part's gold "
              "and the kill's, once"},
      LeftOut{"CS_TeamJion",
              "joins a boss team, no goods; TeamJourney.TheCitysTeamButtonListsTheOpenTeamAndTheLord"
              "JoinsIt"},
      LeftOut{"CS_TeamQuit", "leaves a boss team, no goods; TeamManagerTest and TeamJourney play it"},
      LeftOut{"CS_MassSend",
              "opens a rally, no goods, a timer for its gathering; OwnRallyJourney.ARallyOnAWarcampStartsFromIts"
              "MenuMarchesWhenTheGatheringEndsAndReports plays it to its report"},
      LeftOut{"CS_MassApply", "sends an army into a guild mate's rally, no goods; GuildWarJourney plays it"},
      LeftOut{"CS_MassCancel", "calls a rally off and its armies home, no goods; GuildWarJourney plays it"},
  };
}
