// The world map, its contests, bosses, ruins and marches, as their windows send them.

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/window/SoldierOperationPanel.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/events/WorldTrend.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Expeditions.h"
#include "config/worldmap/Garrison.h"
#include "config/worldmap/Map.h"
#include "guild/GangManager.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Carts.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Rallies.h"
#include "protocol/worldmap/Relics.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/SystemArmies.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "walk/RequestWalk.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/ui/ArmySpeedUpWindow.h"

namespace test::walk {
namespace {

using namespace game;

constexpr int kGold = 10;
// Ids of cities in the map's city table. The contest rows pledge for the first, the second city
// and its camps belong to the second, and the third is the county whose garrison is recruited and
// to which heroes are dispatched.
constexpr int kNorthSeat = 2, kRavenhold = 6, kWestmarch = 4;
// A new total above the least first pledge, as the pledge window's slider sets it.
constexpr int32_t kRaisedPledge = 800;
// A city type, not a city id. The county siege task and the search for counties are asked for by
// this number.
constexpr int kCountyType = 11003;

// A cell of the global table such as "10:50", whose first pair the window that names it reads.
Goods FirstPair(const std::string& cell, int sign) {
  // Pairs are parted by commas and an item from its amount by a colon. "10:50,13:7" with sign -1
  // gives -50 of item 10 and nothing for 13, as pairs after the first are ignored.
  const auto pairs = ParseExcelStringTool::GetIntVec2(cell, ',', ':');
  // A cell that does not parse, or parses to nothing, promises no goods.
  if (!pairs || pairs->empty()) return {};
  // The amount is widened to 64 bits before the sign is applied, as Goods counts in that width.
  return {{(*pairs)[0].x, sign * int64_t{(*pairs)[0].y}}};
}

// Turns a window's item list into goods: sign -1 for a price, 1 for a reward. Entries of the same
// item add up, so two entries of 30 of item 13 with sign -1 become -60.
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
  // Straight-line distance between tiles: from a city at (10, 10) to an object at (13, 14) it is
  // 5.
  const auto distance = [](const SC_ViewMoveOne& one) { return std::hypot(one.X - Lord().X, one.Y - Lord().Y); };
  for (const auto& object : view.Infos) {
    // Compares SceneType, the broad kind such as 13. The requests that follow send the object's
    // SceneTypeSub, such as 13001, so the two must not be mixed up. At equal distance the first
    // listed stays, since the test is strictly less.
    if (object->SceneType == sceneType && (!nearest || distance(*object) < distance(*nearest))) nearest = object;
  }
  return nearest;
}

// The nearest city of another lord not under protection, whose menu offers his card and scouting; or, with
// `shielded`, of one under protection, whose menu refuses scouting and attack with its tip.
Ptr<SC_ViewMoveOne> NearestLord(Walk& w, bool shielded = false) {
  // Asks afresh on each call, so a row that calls this in both its shown and its send gets the
  // state of that moment, including any protection that has ended since.
  const auto view = w.Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = Lord().X, .Posy = Lord().Y});
  Ptr<SC_ViewMoveOne> nearest;
  const auto distance = [](const SC_ViewMoveOne& one) { return std::hypot(one.X - Lord().X, one.Y - Lord().Y); };
  for (const auto& object : view.Infos) {
    // The lord's own city is of the same kind and lies nearest of all, so it is ruled out by id.
    // The protection test compares two booleans: by default any ProState but 1 passes, and with
    // shielded set only 1 does.
    if (object->SceneType == 10 && object->Id != Lord().Id && (object->ProState == 1) == shielded &&
        (!nearest || distance(*object) < distance(*nearest)))
      nearest = object;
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
  // Only the item's id is wanted here, so the pair's amount is dropped. An unreadable cell gives
  // 0, which is no item.
  const auto pairs = ParseExcelStringTool::GetIntVec2(game::TableLoader::GlobalConfig().EscortFreshItem, ',', ':');
  return pairs && !pairs->empty() ? (*pairs)[0].x : 0;
}

// The yard's first cart as its window lists it, and the deposit that its cost line names: the cart type's entry for
// the cart's grade.
Goods Deposit(Walk& w) {
  // The offer is asked for again on each call, so the deposit follows the cart that stands first
  // at that moment, after a refresh as well.
  const auto offer = w.Ask<SC_EscortCar>(CS_EscortCar{});
  if (offer.Info.empty()) return {};
  const auto& car = *offer.Info.front();
  const auto type = game::ToPersonCarTypeDefine(static_cast<int>(car.Type));
  if (!type) return {};
  // The cell holds one entry for each grade, parted by commas, with the amount after a colon. For
  // grade 2 of "13:100,13:200" the second entry is taken and the result is -200 of the type's
  // resource.
  const auto grades = Split(type->Deposit, ',');
  const int grade = static_cast<int>(car.Grade);
  // Grades count from 1 and the list from 0. A grade outside the list gives no deposit instead of
  // reading past its end.
  if (grade < 1 || grade > grades.Count()) return {};
  const auto parts = Split(grades[grade - 1], ':');
  // The item comes from the type's ResType, and from the entry only the part after the colon is
  // used. An entry without a colon gives empty goods.
  return parts.Count() > 1 ? Goods{{type->ResType, -int64_t{ParseInt(Trim(parts[1]))}}} : Goods{};
}

// The rob hall's first cart, and the share of its cargo that the hall names: the cargo at the cart's rate.
Ptr<RobHallShowData> FirstCart(Walk& w) {
  // Null when the hall lists no cart, which callers have to test before reading the cart's player
  // or cargo.
  const auto hall = w.Ask<SC_GetRobHall>(CS_GetRobHall{});
  return hall.Show.empty() ? nullptr : hall.Show.front();
}

// The rob hall's first cart, gone to from the hall as its button does, so that the map shows its march to rob.
Ptr<RobHallShowData> LocatedCart(Walk& w) {
  const auto cart = FirstCart(w);
  // The answer itself is not used. Asking for the cart's position is what makes its march exist
  // for the robbery, so a row that takes FirstCart alone tests a robbery without a march.
  if (cart) w.Ask<SC_GetRobCarPos>(CS_GetRobCarPos{.PlayerId = cart->CarPlayer});
  return cart;
}
// The carts' march on the map, which a robbery names.
constexpr int32_t kCartMarch = 1;

// A stranger guild's caravan called onto the road past the city, as its march on the map names it.
constexpr int64_t kCaravanLeader = 7'100'101;
// The stranger caravan's march number. It goes with the leader's id in every request about the
// caravan, both to see it and to rob it.
constexpr int32_t kCaravanMarch = 2;
void CaravanOnTheRoad(Walk& w) { w.Command("guildcart"); }
// What a robbery of it takes: a tenth of each load that its window lists, food, wood, stone and iron.
Goods CaravanShare(Walk& w) {
  // The request for a guild's caravan is answered with the same message as the one for a single
  // cart. The caravan's details sit in its GangCar field, which is null when there is none to
  // show.
  const auto seen = w.Ask<SC_SeeCar>(CS_SeeGangCar{.PlayerId = kCaravanLeader, .ArmyId = kCaravanMarch});
  if (!seen.GangCar) return {};
  const auto& car = *seen.GangCar;
  // Whole-number division, so a load of 1,999 gives 199 and a load below 10 gives nothing.
  return {{13, car.Food / 10}, {14, car.Wood / 10}, {15, car.Stone / 10}, {16, car.Iron / 10}};
}

// The camp of the second city's window that trains swordsmen: the blade camp, by its land.
int SwordsmenCamp() { return UIUtils::GetLandIdBySoldierType(UIUtils::armType::Daobing); }

// The held stronghold's second city as its window asks for it, and its camp that trains swordsmen.
Ptr<CitySimulateCamp> SwordsmenCampOf(Walk& w) {
  // The camp is found by its land and not by its place in the list, so the order in which the
  // camps are sent does not matter. The result is null when the reply has no such camp.
  const auto city = w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
  return city.Camps.Find([](const auto& camp) { return camp->Pos == SwordsmenCamp(); });
}

// The stronghold's level, at which its second city's camps train as the soldier camp window reads it.
int RavenholdLevel() {
  const auto city = ToMapCityDefine(kRavenhold);
  // An unknown city gives level 0, at which any grade with a higher unlock level counts as locked.
  return city ? city->CityLv : 0;
}

// A grade of swordsmen that the stronghold's level does not unlock; 0 for none.
int LockedSwordsmen() {
  for (const auto& row : game::TableLoader::Config().Soldier()) {
    // Type 1 is the swordsmen's kind. The test is strictly greater: at level 5 a grade that
    // unlocks at 5 can be trained and one that unlocks at 6 is locked. The first match in table
    // order is returned.
    if (row->Type == 1 && row->Unlock > RavenholdLevel()) return row->Id;
  }
  return 0;
}

// Whether any camp of the stronghold's second city trains a batch.
bool SecondCityTrains(Walk& w) {
  const auto city = w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
  // Tests for a count other than zero, not above zero, so a batch with a negative count would be
  // noticed as well. The row that asks for -10 swordsmen depends on this.
  return std::ranges::any_of(city.Camps, [](const auto& camp) { return camp->SoldNum != 0; });
}

// A batch's cost as the soldier camp window reads the soldier's row: its cost cell times the count.
Goods SwordsmenPrice(int count) {
  Goods price;
  for (const auto& row : game::TableLoader::Config().Soldier()) {
    if (row->Id != 1001) continue;
    // Cost turns the cell into goods for one soldier, and each of its amounts is multiplied by the
    // count. A cell that takes 20 of an item for one thus takes 200 for ten.
    for (const auto& [item, each] : Cost(row->MakeConsume)) price[item] += each * count;
  }
  return price;
}

// The lord's experience for a batch of swordsmen, as the soldier's row gives it.
int64_t BatchExperience(int count) {
  for (const auto& row : game::TableLoader::Config().Soldier()) {
    // Adding a half before the cast rounds to the nearest whole number: a ratio of 0.25 for ten
    // soldiers gives 2.5, plus 0.5 makes 3. The cast alone would give 2.
    if (row->Id == 1001) return static_cast<int64_t>(row->Expratio * static_cast<float>(count) + 0.5f);
  }
  return 0;
}

// The broad kind of a ruins site in the map's view, as compared by Nearest.
constexpr int kRuinsScene = 14;

// Sends the first army into the nearest ruins for that target, as the ruins window's start does.
void IntoTheRuins(Walk& w, int target = 1) {
  // A failed assertion here leaves this function and not its caller. Rows that need the army
  // inside therefore also check w.Replied() afterwards.
  const auto site = Nearest(w, kRuinsScene);
  ASSERT_TRUE(site);
  // The site is named both by its id and by its tile, and the army is always the first, which has
  // to be saved beforehand. The target is a row of the relics table, independent of the site.
  w.Ask<SC_StartYiJi>(CS_StartYiJi{.SpriteId = site->Id, .TargetId = target, .ArmyId = 1, .X = site->X, .Y = site->Y});
}

// The drop group of a ruins target's finds at that grade, as the army page reads the target's row; 0 for none.
int FindsOf(int target, int grade) {
  const auto row = game::ToRelicDefine(target);
  if (!row) return 0;
  // Read like the caravan deposit: one entry for each grade, and the number after the colon is
  // wanted. From "5:301,6:302" grade 2 gives drop group 302, and grade 3 gives 0 because the list
  // has two entries.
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
  // Cleared first, because the variable outlives the row and a target kept from an earlier run
  // would end the search before it began.
  ruinsTarget = 0;
  // Pays for the refreshes below, which cost the price on their button. The grant belongs to the
  // preparation and is no part of what the exploration promises.
  w.Command("grant 10:1000");
  // At most ten rolls, so an unlucky series ends in the assertion below and not in an endless
  // loop.
  for (int roll = 0; roll < 10 && ruinsTarget == 0; ++roll) {
    for (const auto& entry : w.Ask<SC_YiJiInfo>(CS_YiJiInfo{}).Info) {
      // The entry's Star is the grade by which the target's reward is chosen. A target without an
      // entry for that grade gives group 0.
      const auto group =
          game::GameDocument::Instance()->DropManager->GetGroupDataById(FindsOf(entry->TargetId, entry->Star));
      // Both conditions are needed. Fixed items must exist, or the promise would be empty, and
      // there must be no random ones, or the army could bring home more than can be foretold.
      if (group && !group->fixItems.empty() && group->randomItems.empty()) {
        ruinsTarget = entry->TargetId;
        // Leaves the inner loop only. The outer one ends because ruinsTarget is no longer 0.
        break;
      }
    }
    // Refreshes only while nothing is picked. A refresh after the pick would change the grades,
    // and the chosen target might no longer have fixed finds.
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
  // Only the first system army is looked at. Null stands for a garrison without one, and callers
  // test for it or assert it.
  const auto garrison = w.Ask<SC_SysArmyDef>(CS_SysArmyDef{.CityId = kWestmarch});
  return garrison.ArmyRobot.empty() ? nullptr : garrison.ArmyRobot.front();
}

bool AtFullStrength(const SysArmyInfo& army) {
  // A company above its maximum also counts as full. An army without any company passes too, so
  // this says nothing about whether the army has soldiers.
  return std::ranges::all_of(army.Sold, [](const auto& group) { return group->SoldNum >= group->SoldNumMax; });
}

// Dispatches an army of that hero with so many idle swordsmen to the held county's first slot, as the garrison
// window's confirm sends the composition (the hero's level and the troops he leads from his record), in that many
// groups (more than one as no window would); whether the county's garrison lists it then.
bool Dispatch(Walk& w, int heroId, int soldiers, std::optional<int> most = {}, int groups = 1, int slot = 1) {
  const auto hero = game::GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId);
  const auto record = hero ? hero->dynamicData() : nullptr;
  List<Ptr<SysArmyGroupInfo>> composition;
  // Each group names the same hero and the same count. Two groups of 10 thus ask for 20 swordsmen
  // under one hero, a composition that has to be turned down for the hero appearing twice.
  for (int group = 1; group <= groups; ++group) {
    composition.push_back(
        engine::New<SysArmyGroupInfo>(SysArmyGroupInfo{.HeroId = heroId,
                                                       .SoldId = 1001,
                                                       .SoldNum = soldiers,
                                                       .SoldNumMax = most.value_or(record ? record->Troop : soldiers),
                                                       .Level = record ? record->Level : 1}));
  }
  // The order is answered with the whole garrison, the same message that the garrison window reads
  // when it opens, so no second request is needed to see the result.
  const auto garrison =
      w.Ask<SC_SysArmyDef>(CS_DispatchArmyMake{.Cityid = kWestmarch, .ArmyId = slot, .ArmyDispatch = composition});
  // Success is read from the garrison: the slot has to be listed among the dispatched armies. A
  // refusal shows as the slot being absent, which is why rows with a filled first slot aim at the
  // second.
  return std::ranges::any_of(garrison.ArmyDispatch, [&](const auto& army) { return army->ArmyId == slot; });
}

// The second hero, idle in a new role, whom the garrison window's hero list offers.
constexpr int kIdleHero = 10054;

// The hero's state as the client's hero list holds it.
HeroState StateOf(int heroId) {
  // Idle is also the answer for a hero missing from the client's list. A check for DispatchCitywar
  // therefore proves more than a check for Idle.
  const auto hero = game::GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId);
  return hero && hero->dynamicData() ? hero->dynamicData()->State : HeroState::Idle;
}

// An order of the garrison window's buttons for the county's system army: 0 recruits, 1 recruits for gold.
void Order(Walk& w, int oper) {
  // The army's id is looked up before each order, and 0 is sent when the county shows none. Oper
  // 2, used by the power-up row, goes through here as well.
  const auto army = CountyArmy(w);
  w.Ask<SC_SysArmyDef>(CS_SysArmyMake{.Oper = oper, .Cityid = kWestmarch, .ArmyId = army ? army->ArmyId : 0});
}

// The caravan yard's first cart's road, as the escort window shows it once the cart is chosen.
Ptr<LandShowInfo> FirstCartsRoad(Walk& w) { return w.Ask<SC_SelectOneCar>(CS_SelectOneCar{.Index = 0}).Info; }

// Fifty swordsmen under the first hero in the first army, as the formation screen saves them.
void FirstArmyOf50(Walk& w) {
  // Position 2003, hero 10027 and soldiers 1001 form the single group. Steps that send army 1
  // depend on this having run, since an army without groups has nobody to march. Saving the same
  // formation again changes nothing in the numbers.
  w.Operate(game::CS_ArmyConf{.TeamId = 1,
                              .ArmyConf = {engine::New<game::GroupInfo>(
                                  game::GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 50})}});
}

// ---- Marches out on the map.

// The first army rides with the guild's caravan that a stand-in leads: joined from the caravans' window, marked
// ready, and on the road once the leader gives the order.
void RideWithTheCaravan(Walk& w) {
  constexpr int64_t kAdmitsAtOnce = 101;
  // The guild has to come first, as the list of caravans read next is the guild's own. The
  // constant names a guild that takes a newcomer without a wait for approval.
  w.Await(game::GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1));
  const auto cars = w.Ask<game::SC_GangCarNum>(game::CS_GangCarNum{});
  // Guards the read of the first entry just below.
  ASSERT_FALSE(cars.Info.empty());
  ASSERT_TRUE(w.Operate(game::CS_JoinGangCar{.Id = cars.Info[0]->Id, .ArmyId = 1}));
  ASSERT_TRUE(w.Operate(game::CS_StartGangCar{}));
  // Gives the leader time to start the caravan. Without it the army would still be waiting and the
  // state checked below would not be reached.
  w.Advance(std::chrono::seconds(21));
  // The march list shows the army away with the caravan.
  const auto queues = sandbox::Queues(w.Me()).Queues;
  ASSERT_TRUE(queues.Find(
      [](const auto& queue) { return queue->TypeId == 1 && queue->State == game::QueueState::QsGangWscort; }));
}

// The first two are broad kinds in the map's view, and the last is a city id. The first also
// equals the item number of food, which the speed-up row uses.
constexpr int kFoodPoint = 13, kWorldBoss = 19, kCapital = 1;
// The city's hourglass, which speeds up a building's upgrade and is no item of a march's speed-up window.
constexpr int kHourglass = 130;

// Sends the first army to gather at the nearest food point, as the point's menu does.
void OutToGather(Walk& w) {
  // Looks for the point anew on each call. Gathering stores its own lookup just before calling
  // this, so both have to see the same view for the stored point to be the one marched to.
  const auto point = Nearest(w, kFoodPoint);
  ASSERT_TRUE(point);
  // Although the field is called SceneType, it carries the point's SceneTypeSub. The request is
  // posted without an outcome, so callers learn from FirstMarch or the list of marches whether the
  // army left.
  w.Post(game::CS_GotoBattle{.Posx = point->X,
                             .Posy = point->Y,
                             .SceneType = point->SceneTypeSub,
                             .ArmyId = 1,
                             .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
}

// The first army's march as the map's go-to hands it to the speed-up window, fresh from the stand-in; none at home.
Ptr<SC_PushArmyOne> FirstMarch(Walk& w) {
  const auto where = w.Ask<SC_GotoWorldArmy>(CS_GotoWorldArmy{.ArmyId = 1});
  return where.State == 1 ? where.Army : nullptr;
}

// The march's time left, in whole seconds rounded, as its line on the map counts it down.
int64_t MarchLeft(Walk& w) {
  const auto march = FirstMarch(w);
  // AllTime and Percent are both milliseconds, the whole way and the part behind. With 30,000 and
  // 12,400 there are 17,600 left, and adding 500 before the division gives 18 seconds. An army at
  // home has 0 left.
  return march ? (int64_t{march->AllTime} - march->Percent + 500) / 1000 : 0;
}

// True as soon as the go-to no longer reports a march, so it also holds for an army that never
// left. Rows using it as their end check the march first.
bool FirstArmyHome(Walk& w) { return !FirstMarch(w); }

// The first army out to gather, its march read when the seconds left are well within a second, so that the price
// that the speed-up window names from the whole seconds left holds until the request arrives.
void MarchingOut(Walk& w) {
  FirstArmyOf50(w);
  // Granted before the army leaves, so that the gold for the speed-up is in hand when the price is
  // read.
  w.Command("grant 10:5000");
  OutToGather(w);
  const auto march = FirstMarch(w);
  ASSERT_TRUE(march);
  // The part of a second beyond the whole seconds left, 0 to 999. With 17,300 ms left it is 300.
  const int64_t fraction = (int64_t{march->AllTime} - march->Percent) % 1000;
  // Moves time on until 950 ms stand beyond the whole second. From 300 it waits 350, so 17,300
  // becomes 16,950; from 970 it waits 20. The added 1000 keeps the value from going negative
  // before the remainder is taken. Nearly a whole second then passes before the count of seconds
  // changes.
  w.Advance(std::chrono::milliseconds((fraction + 1000 - 950) % 1000));
}

// The first army gathering at the nearest food point for a while, as the point's menu sent it.
void Gathering(Walk& w) {
  FirstArmyOf50(w);
  // Kept because the recall needs the same point's id and kind later, and the lookup is made
  // before the army occupies it.
  gatherPoint = Nearest(w, kFoodPoint);
  OutToGather(w);
  w.RunUntil(
      [&] {
        const auto march = FirstMarch(w);
        // Waits for the army to have arrived and begun, not merely to have left. If it never does,
        // the run stops after ten minutes.
        return march && march->State == static_cast<int>(ArmyState::GatherOccupy);
      },
      10min);
  // Lets a load build up, so that the recall brings home something that can be compared. Right
  // after arrival the amount could still be 0.
  w.Advance(std::chrono::seconds(20));
}

// What the gathering detail showed the army had gathered at the moment of the recall.
Goods gatheredAtRecall;

// Recalls the first army from the gathering detail of its point: the detail read and the recall sent at once, so that
// the stand-in answers both at the same moment.
void RecallFromTheDetail(Walk& w) {
  ASSERT_TRUE(gatherPoint);
  // The awaiter is set up here but not yet waited for. Waiting now would let time pass before the
  // recall leaves, and the army would gather more than the detail showed.
  const auto detail = game::ServerConnector::SendToGameSvr(
                          CS_CheckPlayerInfo{.SceneType = gatherPoint->SceneTypeSub, .Id = gatherPoint->Id})
                          .WithAwaiter<SC_CheckGatherInfo>();
  game::ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
  // Waited for only after both requests are out. The reply may fail or be empty, so the uses below
  // test for success and for a result.
  const auto shown = w.Await(detail);
  // On the second send the army is already on its way home, and the detail need not show a load,
  // so the check is made for the first send alone.
  if (w.Round() == 1) EXPECT_TRUE(shown.IsSuccess() && shown.Result && shown.Result->CurrGather > 0) << "a load";
  // The first round stores the load as the resource that the point gives, for example 120 of item
  // 13. Later rounds and failed replies keep the stored value, since it is still what the army
  // brings home.
  gatheredAtRecall = shown.IsSuccess() && shown.Result && w.Round() == 1
                         ? Goods{{ResourceOf(*gatherPoint), shown.Result->CurrGather}}
                         : gatheredAtRecall;
  // The recall was sent without a wait of its own, so a few frames are run for its answer to be
  // handled.
  w.Frame(3);
}

// The gold that the speed-up window names for the first army's march.
Goods MarchSpeedUpGold(Walk& w) {
  const auto march = FirstMarch(w);
  if (!march) return {};
  // The window's own menu computes the time left and the shared helper the gold, so the promise
  // follows the client's formula. The price is negated because it is a cost.
  game::ArmySpeedUpMenu menu(*march);
  const float left = static_cast<float>(menu.RemainingTime());
  return {{kGold, -int64_t{game::UIUtils::GetValueByTimeToResOrMoney(left, kGold)}}};
}

// ---- Relocation.

// A place for the city as the relocation marker finds one: free land of its four tiles, away from the city, with
// nothing of the map's view in the ring around it; the first and a second one well apart.
std::optional<std::pair<int, int>> ClearPlace(Walk& w, std::optional<std::pair<int, int>> apart = {}) {
  WorldMapManager map;
  // Without the map's terrain no tile can be judged, so no place is offered. Callers assert or
  // test the result.
  if (!map.LoadMapData()) return {};
  std::set<std::pair<int, int>> covered;
  const auto view = w.Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = Lord().X, .Posy = Lord().Y});
  for (const auto& object : view.Infos) {
    // The size is looked up by the finer kind first and then by the broad one. An object that
    // neither row describes counts as a single tile.
    Maybe<const MapResDescriptionDefine> row = ToMapResDesDefine(object->SceneTypeSub);
    if (!row) row = ToMapResDesDefine(object->SceneType);
    const int size = row ? row->Size : 1;
    for (int dx = 0; dx < size; ++dx) {
      // Objects extend from their own tile towards higher coordinates. One of size 2 at (10, 10)
      // covers (10, 10), (10, 11), (11, 10) and (11, 11).
      for (int dy = 0; dy < size; ++dy) covered.insert({object->X + dx, object->Y + dy});
    }
  }
  const auto fits = [&](int x, int y) {
    // The city takes two by two tiles from (x, y), and the ring adds one on each side. For (20,
    // 30) the tiles 19 to 22 by 29 to 32 are examined, sixteen in all, and one covered tile rules
    // the place out.
    for (int tx = x - 1; tx <= x + 2; ++tx) {
      for (int ty = y - 1; ty <= y + 2; ++ty) {
        if (covered.contains({tx, ty})) return false;
      }
    }
    // The terrain is tested for the city's four tiles alone. The ring has to be free of objects
    // but may be any land.
    for (const auto& [tx, ty] : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) {
      // The terrain data is addressed 20 higher than the view on both axes, so tile (5, 7) is
      // looked up as (25, 27). Without the shift the wrong ground would be tested.
      if (!map.CheckDataLogic({tx + 20, ty + 20})) return false;
    }
    return true;
  };
  // Searches a square of 21 by 21 tiles around the city, column by column, and takes the first
  // place that fits. The result is therefore the same for the same view, though not the nearest
  // one.
  for (int x = Lord().X - 10; x <= Lord().X + 10; ++x) {
    for (int y = Lord().Y - 10; y <= Lord().Y + 10; ++y) {
      // Skips places within two tiles of the city on both axes, where the new ground would touch
      // or overlap the old.
      if (std::abs(x - Lord().X) < 3 && std::abs(y - Lord().Y) < 3) continue;
      // A second place has to differ from the first by at least five tiles on one axis. Without a
      // first place the test is passed over.
      if (apart && std::abs(x - apart->first) <= 4 && std::abs(y - apart->second) <= 4) continue;
      if (fits(x, y)) return std::pair{x, y};
    }
  }
  return {};
}

// Where the relocation row moves the city to.
std::optional<std::pair<int, int>> newPlace;

// The configured value is the id of an item, the writ. It is granted, counted and looked up among
// the items under this number.
int MigrationWrit() { return game::TableLoader::GlobalConfig().MigratedCityId; }

// What the relocation's confirmation names: the writ while one is held, else the writ's price in gold.
Goods RelocationPrice(Walk&) {
  // Depends on what the client shows as held at the moment of asking. A row that grants a writ
  // promises -1 of it, and a row that grants gold alone promises gold.
  if (Walk::Shown(MigrationWrit()) > 0) return {{MigrationWrit(), -1}};
  const auto writ = ToItemDefine(MigrationWrit());
  // The writ's price may have a fraction and is rounded up, so 49.2 would be charged as 50. An
  // unknown item promises nothing.
  return writ ? Goods{{kGold, -static_cast<int64_t>(std::ceil(writ->Gold))}} : Goods{};
}

void Relocate(Walk& w) {
  // The place has to be found in the preparation. It is not searched again here, so the second
  // send asks for the very place where the city already stands.
  ASSERT_TRUE(newPlace);
  w.Ask<SC_Migrate>(CS_Migrate{.Posx = newPlace->first, .Posy = newPlace->second});
}

// ---- The capital's battle and the second city.

// The first guild that the capital's contest page lists in its fighting phase, which the support button names.
int64_t CapitalsFirstGuild(Walk& w) {
  // Asked anew for each use. A page without guilds gives 0, and the support request is then sent
  // with that id.
  const auto page = w.Ask<SC_CityVieInfo>(CS_CityVieInfo{.CityId = kCapital});
  return page.Gangs.empty() ? 0 : page.Gangs.front()->GangId;
}

void SupportTheFirstGuild(Walk& w) {
  // The result of the operation is not examined here. The joining row relies on this having run
  // before its send, as the battle is joined with a guild supported.
  w.Operate(CS_CitySupportGang{.CityID = kCapital, .GangId = CapitalsFirstGuild(w)});
}

// The battle request names the capital by its type as well as by its id, and both have to belong
// to the same city.
int CapitalsType() {
  const auto city = ToMapCityDefine(kCapital);
  return city ? city->Type : 0;
}

// The capital's battle joined with the first army, as the contest page's join sends it once an army is chosen.
bool JoinTheCapitalsBattle(Walk& w, int army) {
  return w.Operate(CS_GotoBattleCity{.SceneType = CapitalsType(), .Id = kCapital, .ArmyId = army});
}

// What the held stronghold's second city has gathered since its period began, at the stand-in's rates (500 copper
// and 2,000 of each of food, wood, stone and iron an hour), from the period's start that its window reads.
Goods SecondCityStore(Walk& w) {
  const auto city = w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
  const int64_t gathering = sandbox::Now() - city.StartTime;
  Goods store;
  for (const int item : {12, 13, 14, 15, 16}) {
    const int64_t rate = item == 12 ? 500 : 2'000;
    // Multiplies before dividing, so that parts of an hour count: after 30 minutes copper gives
    // 500 × 1,800,000 / 3,600,000 = 250, and each other resource gives 1,000. Dividing first would
    // give 0 for any time short of an hour.
    store[item] = rate * gathering / sandbox::kHour;
  }
  return store;
}

}  // namespace
}  // namespace test::walk

// ---- Boss teams and rallies

namespace test::walk {
namespace {

using namespace game;

// The broad kind of a camp in the map's view. Not every camp takes a rally, so Warcamp tests the
// monster's row as well.
constexpr int kCampScene = 12;
constexpr TextId kFirstGathering{31203};  // the rally window's first gathering time, "5 min"

// The team that a new lord finds open against the world boss nearest the city, which a stand-in lord captains with
// a place left.
Ptr<TeamListInfo> StandInsTeam(Walk& w) {
  for (const auto& team : w.Ask<SC_TeamListInfo>(CS_TeamListInfo{.Type = 0}).Info) {
    // Any captain but the lord will do, and the first listed is taken. The lord's own team appears
    // in the same list, so it has to be passed over.
    if (team->PlayerId != Lord().Id) return team;
  }
  return nullptr;
}

// That boss, as the map's view over its tile shows it; the boss window's create and its team window send its id, its
// kinds and its tile.
Ptr<SC_ViewMoveOne> Boss(Walk& w) {
  // The boss is reached through the team that already stands against it, so with no such team no
  // boss is found and nothing is sent by the rows that need one.
  const auto team = StandInsTeam(w);
  if (!team || !team->Def) return nullptr;
  // The view is asked for around the boss's tile and not the lord's, since the boss may stand
  // outside what is seen from the city.
  const auto view =
      w.Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = team->Def->Posx, .Posy = team->Def->Posy});
  for (const auto& object : view.Infos) {
    // Kind and tile both have to match. Another boss in the same view would otherwise be taken by
    // mistake.
    if (object->SceneType == kWorldBoss && object->X == team->Def->Posx && object->Y == team->Def->Posy) return object;
  }
  return nullptr;
}

// The counterpart of StandInsTeam in the same list: the team whose captain is the lord. It is null
// until one has been created, and again once it has been broken up.
Ptr<TeamListInfo> OwnTeam(Walk& w) {
  for (const auto& team : w.Ask<SC_TeamListInfo>(CS_TeamListInfo{.Type = 0}).Info) {
    if (team->PlayerId == Lord().Id) return team;
  }
  return nullptr;
}

// The team window's create, after the army picker: the boss's kinds, the army picked, the boss and its tile, no
// power limit. Whether the stand-in took it.
bool CreateTeam(Walk& w, int army) {
  const auto boss = Boss(w);
  // Sends both kinds, unlike the gathering request, which carries the finer kind alone. Without a
  // boss the result is false and no request leaves.
  return boss && w.Operate(CS_TeamCrate{.SceneType = boss->SceneType,
                                        .SceneTypeSub = boss->SceneTypeSub,
                                        .ArmyId = army,
                                        .LimtPower = 0,
                                        .Id = boss->Id,
                                        .Posx = boss->X,
                                        .Posy = boss->Y});
}

// The team window's join, after the army picker: the army picked, and the captain, the captain's army and the team as
// the window shows them.
bool JoinTeam(Walk& w, const Ptr<TeamListInfo>& team, int army) {
  // The join has to name the captain, his army and the team together. A null team gives false
  // before anything is read from it, which also keeps the request from being sent.
  return team &&
         w.Operate(CS_TeamJion{
             .MyArmyId = army, .TarPlayerId = team->PlayerId, .TarArmyId = team->ArmyId, .TeamId = team->TeamId});
}

// The lord's own team, and a stand-in lord come to it. Its army is the third, fifty swordsmen under a hero of its
// own as the formation screen saves them, free of what the first army is sent to before it.
constexpr int kTeamArmy = 3;
void OwnTeamWithAMate(Walk& w) {
  // An open team is used again, since several entries in turn call this for the same lord.
  // Creating another against the same boss would be refused.
  if (!OwnTeam(w)) {
    // The army has to be saved before the team is created with it. Hero 10072 is a different one
    // from the first army's, because a hero leads one army at a time.
    EXPECT_TRUE(w.Operate(CS_ArmyConf{
        .TeamId = kTeamArmy,
        .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10072, .SoldId = 1001, .SoldNum = 50})}}));
    EXPECT_TRUE(CreateTeam(w, kTeamArmy));
  }
  w.Advance(std::chrono::seconds(6));
}

// The member of the team who is not the lord, as its member rows show them.
Ptr<TeamUnitInfo> Mate(Walk& w, const Ptr<TeamListInfo>& team) {
  // Accepts a null team, so callers may pass on a failed lookup and test the mate alone. A
  // non-null mate then also proves that the team was there.
  if (!team) return nullptr;
  const auto info = w.Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = team->TeamId});
  if (!info.TeamInfo) return nullptr;
  for (const auto& unit : info.TeamInfo->Units) {
    if (unit->PlayerId != Lord().Id) return unit;
  }
  return nullptr;
}

bool InTeam(Walk& w, const Ptr<TeamListInfo>& team) {
  if (!team) return false;
  // Asks for the team's own page and not the list of open teams, because only the page names the
  // members. A team that no longer exists counts as one without the lord.
  const auto info = w.Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = team->TeamId});
  return info.TeamInfo && info.TeamInfo->Units.Find([](const auto& unit) { return unit->PlayerId == Lord().Id; });
}

// A guild of stand-in lords that takes the lord at once, whose mates keep a rally open.
void InAGuild(Walk& w) {
  // Nothing happens for a lord already in a guild. Entries that share a lord can therefore each
  // call this without a second attempt to join.
  if (Lord().GangId > 0) return;
  w.Await(GameDocument::Instance()->GangManager->JoinGang(101, 1));
  // The test above reads the client's record, so frames are run for the new guild id to arrive
  // there before it is relied on.
  w.Frame(2);
}

// The guild's rallies as the guild's battle list shows them: a mate's first.
Ptr<MassUnitHall> MatesRally(Walk& w) {
  for (const auto& rally : w.Ask<SC_MassList>(CS_MassList{}).Att) {
    // The lord's own rally is in the same list and is skipped. The rest are led by other members
    // of the guild, and the first of them is taken.
    if (rally->PlayerId != Lord().Id) return rally;
  }
  return nullptr;
}

// The nearest camp that only a rally takes, as the map's view shows it; its menu offers the rally.
Ptr<SC_ViewMoveOne> Warcamp(Walk& w) {
  // Written out beside Nearest because the kind alone does not decide here: the camp's monster has
  // to allow a rally too.
  const auto view = w.Ask<SC_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = Lord().X, .Posy = Lord().Y});
  Ptr<SC_ViewMoveOne> nearest;
  const auto distance = [](const SC_ViewMoveOne& one) { return std::hypot(one.X - Lord().X, one.Y - Lord().Y); };
  for (const auto& object : view.Infos) {
    if (object->SceneType != kCampScene) continue;
    // The monster is found by ModelId, not by either scene kind. A camp whose monster has no row
    // is left out.
    const auto row = ToMonsterDefine(object->ModelId);
    // The distance is compared only for camps that take a rally, so a nearer camp without one does
    // not stand in the way of a farther one that does.
    if (row && row->Canmass == 1 && (!nearest || distance(*object) < distance(*nearest))) nearest = object;
  }
  return nearest;
}

// The rally window's first gathering time, in minutes, as its toggle reads.
int FirstGatheringMinutes() { return TryParseInt(Split(ToLanguage(kFirstGathering), ' ')[0]).value_or(0); }

// The rally window's start on the warcamp, after the army picker: the camp's tile, kind and id, the army picked and
// the gathering time chosen. The rally, or one with no leader when the stand-in refused it.
SC_MassInfo OpenRally(Walk& w, int army, int minutes) {
  const auto camp = Warcamp(w);
  // No camp in view means that no request is sent and an empty reply is returned. Callers tell an
  // opened rally by a PlayerId above 0.
  if (!camp) return {};
  // SceneType again carries the finer kind. The time is in minutes, while the rally's own start
  // and end come back in milliseconds.
  return w.Ask<SC_MassInfo>(CS_MassSend{.Posx = camp->X,
                                        .Posy = camp->Y,
                                        .SceneType = camp->SceneTypeSub,
                                        .Id = camp->Id,
                                        .ArmyId = army,
                                        .Time = minutes});
}

// The rally info window's join, after the army picker: the army picked and the rally as the window shows it.
bool JoinRally(Walk& w, const Ptr<MassUnitHall>& rally, int army) {
  // Names the leader, his army and the rally as the list shows them, and only the joining army is
  // the lord's. A null rally gives false without a request.
  return rally &&
         w.Operate(CS_MassApply{
             .MyArmyId = army, .TarPlayerId = rally->PlayerId, .TarArmyId = rally->ArmyId, .MassId = rally->MassId});
}

// The lord's own rally, led by the first army, as the guild's battle list shows it.
Ptr<MassUnitHall> OwnRally(Walk& w) {
  for (const auto& rally : w.Ask<SC_MassList>(CS_MassList{}).Att) {
    // Null both before the rally is opened and after it has ended or been called off, so the rows
    // use it for either check.
    if (rally->PlayerId == Lord().Id) return rally;
  }
  return nullptr;
}

// Whether the army marches on the tile, as the map draws the stand-in's marches.
bool MarchesOn(Walk& w, int army, const SC_ViewMoveOne& target) {
  for (const auto& march : sandbox::Marches(w.Me()).Armys) {
    // The state has to be GoOut and the end tile the camp's. An army that is waiting for the
    // gathering to end, or is on the way elsewhere, therefore does not count.
    if (march->ArmyId == army && march->State == static_cast<int>(ArmyState::GoOut) && march->Endx == target.X &&
        march->Endy == target.Y)
      return true;
  }
  return false;
}

// The warcamp that the rally row aims at, found as it is prepared.
Ptr<SC_ViewMoveOne> rallyCamp;
// The boss fights that the fight counter showed before the team's start.
int fightsBefore = 0;

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// Each row pairs the goods that a window promises, signed as they change for the lord, with the
// request it sends. Round() tells the first send from the one that follows. Where an action takes
// time, lasts gives its seconds, done its end, and arrives the goods that come with that end.
// Values that have to survive from one lambda to another are kept outside the rows or in a static
// local.
WALK_ROWS(WorldMap) {
  return {
      Row{.request = "CS_GotoBattle",
          .what = "sends fifty swordsmen from a resource point's menu to gather, and waits for them to come home",
          .prepare =
              [](Walk& w) {
                w.Operate(game::CS_ArmyConf{.TeamId = 1,
                                            .ArmyConf = {engine::New<game::GroupInfo>(game::GroupInfo{
                                                .Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 50})}});
                // Found once, in the preparation, because the promise, the march and the amount
                // all have to be about one point.
                gatherPoint = Nearest(w, 13);
              },
          // The load that the formation screen shows is what comes home.
          .shown =
              [](Walk&) {
                const auto army = FirstArmy();
                // The promise is the army's full carrying capacity, in the one resource that the
                // point gives. A point of kind 13002 gives item 14, as 13 + (13002 - 13001) = 14.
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
                // Runs until the goods arrive and not for a set time, as the length of the way
                // depends on the point. Ten minutes is the limit if nothing comes.
                w.RunUntil([&] { return w.Me().Count(resource) != before; }, 10min);
              },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                const auto point = Nearest(w, 13);
                // Gather is tested along with the point, since the remaining stock is read through
                // it.
                ASSERT_TRUE(point && point->Gather);
                // A point starts with 20,000. After a load of 1,000 it has to hold 19,000, which
                // shows that the stock was taken from the point and not merely credited to the
                // lord.
                EXPECT_EQ(point->Gather->ResSurplus, 20'000 - FirstArmy()->SpaceSize()) << "the point keeps the rest";
              }},
      Row{.request = "CS_SpyOnEnter",
          .what =
              "sends scouts to the nearest other lord's city, for the food and copper that the scouting window names",
          .shown =
              [](Walk& w) {
                const auto lord = NearestLord(w);
                if (!lord) return Goods{};
                // The price is the list that the scouting window receives, negated. Asking for it
                // does not start the scouting, so it can be read before the send.
                return Listed(
                    w.Ask<game::SC_SpyOn>(game::CS_SpyOn{.SceneType = lord->SceneTypeSub, .Id = lord->Id}).Xiaohao, -1);
              },
          .send =
              [](Walk& w) {
                // Looked up again in the send. The price above was for the nearest unprotected
                // lord too, so both speak of the same city as long as no other has come closer.
                const auto lord = NearestLord(w);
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
                // A new day holds three fights, and one bought makes four. The second counter is
                // what remains to be bought: it goes down with each purchase and has to stand at 1
                // after the first.
                EXPECT_EQ(game::GameDocument::Instance()->PlayerManager->GetBossFightNum(), 4);
                EXPECT_EQ(game::GameDocument::Instance()->PlayerManager->GetBossFightBuyNum(), 1);
              }},
      Row{.request = "CS_CityVie",
          .what = "pledges the least first pledge for the Northern Seat, as the pledge window starts it",
          .shown =
              [](Walk& w) {
                const auto terms = w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat});
                // The least first pledge, as the terms name it, taken as a cost.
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
                // The amount is written out, not read from the terms, so a change of the least
                // pledge has to be followed here.
                EXPECT_EQ(w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat}).LastVie, 500);
              }},
      Row{.request = "CS_CityVie",
          .what = "raises the first pledge for the Northern Seat to a new total: the window names the last pledge, and "
                  "only the gold above it is taken",
          .prepare =
              [](Walk& w) {
                const auto terms = w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat});
                // Sets the starting point for the raise. Without this first pledge the full 800
                // would be charged, and the row would not show that only the difference is taken.
                w.Operate(game::CS_CityVie{.CityId = kNorthSeat, .Gold = terms.MinVie});
              },
          .shown =
              [](Walk& w) {
                const auto terms = w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat});
                // Only what lies above the last pledge is paid: with 500 already given, 800 - 500
                // = 300 gold. Once the raise is in place the same formula gives 0.
                return Goods{{kGold, -(kRaisedPledge - int64_t{terms.LastVie})}};
              },
          // The same total again is no new pledge.
          .send = [](Walk& w) { w.Operate(game::CS_CityVie{.CityId = kNorthSeat, .Gold = kRaisedPledge}); },
          .check =
              [](Walk& w) {
                EXPECT_EQ(w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat}).LastVie,
                          kRaisedPledge);
              }},
      Row{.request = "CS_CityAward",
          .what = "claims a held city's award from the owned-cities window, which lists its fixed drop",
          .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kRavenhold)); },
          .shown =
              [](Walk& w) {
                Goods goods;
                for (const auto& city : w.Ask<game::SC_ViewCity>(game::CS_ViewCity{}).Citys) {
                  // Other held cities may be listed too, and their awards are not claimed by this
                  // row, so they must not enter the promise.
                  if (city->CityId != kRavenhold) continue;
                  // The list holds the drop's fixed items. They are added up, so an item that
                  // appears twice counts with both amounts.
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
                // Uses sign 1, since the task lists what is gained. The same message also answers
                // the claim, with its state changed.
                return Listed(w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardAct{.CityType = kCountyType}).Items, 1);
              },
          .send = [](Walk& w) { w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardActGet{.CityType = kCountyType}); }},
      Row{.request = "CS_SysArmyMake",
          .what = "recruits a county's system army for the resources that its garrison window lists",
          .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
          .shown =
              [](Walk& w) {
                const auto garrison = w.Ask<game::SC_SysArmyDef>(game::CS_SysArmyDef{.CityId = kWestmarch});
                // Tests for an empty garrison before reading the first army. The cost listed there
                // is for the companies as they stand now, so it has to be read before the order.
                return garrison.ArmyRobot.empty() ? Goods{} : Listed(garrison.ArmyRobot[0]->Xiaohao, -1);
              },
          .send = [](Walk& w) { Order(w, 0); },
          // Recruiting takes its time: a second order waits for it.
          .again = Again::Refused,
          // The window counts the replenishment down to its end, when the companies are full.
          .lasts =
              [](Walk& w) {
                const auto army = CountyArmy(w);
                // The end is a moment in milliseconds and is compared with the client's clock, as
                // the window does. Half a second is added for rounding: 59,600 ms left reads as 60
                // seconds.
                return army ? (army->SoldEndTime - game::UIUtils::ClientTimeMillisecond() + 500) / 1000 : 0;
              },
          .done =
              [](Walk& w) {
                const auto army = CountyArmy(w);
                // The end is recognised by the companies being full and not by the clock alone, so
                // a count-down that ran out without soldiers would not pass.
                return army && AtFullStrength(*army);
              },
          .countsDown = true},
      Row{.request = "CS_DispatchArmyMake",
          .what = "sends an idle hero with fifty idle swordsmen to a held county's first slot: the soldiers leave the "
                  "idle ones and the hero is dispatched; the same army again moves none",
          .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
          .shown = [](Walk&) { return Goods{{Soldiers(1001), -50}}; },
          .send = [](Walk& w) { Dispatch(w, kIdleHero, 50); },
          .check =
              [](Walk& w) {
                EXPECT_EQ(StateOf(kIdleHero), HeroState::DispatchCitywar);
                // Exactly one army, so the second send of the same composition has not added
                // another.
                EXPECT_TRUE(w.Ask<SC_SysArmyDef>(CS_SysArmyDef{.CityId = kWestmarch}).ArmyDispatch.Count() == 1);
              }},
      Row{.request = "CS_DispatchArmyMake",
          .what = "recalls the army of a county's first slot: its fifty swordsmen are idle again and its hero at "
                  "home; a recall of the empty slot moves none",
          .prepare =
              [](Walk& w) {
                w.Command(fmt::format("hold {}", kWestmarch));
                // Asserted, because the recall below could not return fifty swordsmen who had
                // never left. The recall itself is the same request without a composition.
                ASSERT_TRUE(Dispatch(w, kIdleHero, 50));
              },
          .shown = [](Walk&) { return Goods{{Soldiers(1001), 50}}; },
          .send = [](Walk& w) { w.Ask<SC_SysArmyDef>(CS_DispatchArmyMake{.Cityid = kWestmarch, .ArmyId = 1}); },
          .check =
              [](Walk& w) {
                // Idle is also the fallback for a missing hero, so the empty garrison checked next
                // is needed beside it.
                EXPECT_EQ(StateOf(kIdleHero), HeroState::Idle);
                EXPECT_TRUE(w.Ask<SC_SysArmyDef>(CS_SysArmyDef{.CityId = kWestmarch}).ArmyDispatch.empty());
              }},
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
                // The four resources are granted generously, since the deposit is in whichever one
                // the first cart's type names.
                w.Command("grant 13:500000,14:500000,15:500000,16:500000");
                // The cart has to be chosen before it can be sent off. Index 0 is the same cart
                // whose deposit is read, the first of the offer.
                w.Ask<game::SC_SelectOneCar>(game::CS_SelectOneCar{.Index = 0});
              },
          .shown = Deposit,
          .send =
              [](Walk& w) {
                // Names the chosen cart by the same index, the destination and the escorting army.
                // The second send repeats it while the cart is out and has to wait.
                w.Ask<game::SC_StartPersonEscort>(game::CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 1});
              },
          .check = [](Walk& w) { EXPECT_EQ(w.Ask<SC_EscortCar>(CS_EscortCar{}).State, 1) << "a cart is on the road"; },
          // The road's time as the window shows it; at its end the deposit comes back with the rewards it lists.
          .lasts =
              [](Walk& w) {
                const auto road = FirstCartsRoad(w);
                // The road's Time is used as it is, without a division, so it is already in
                // seconds, unlike the times of marches.
                return road ? int64_t{road->Time} : 0;
              },
          .arrives =
              [](Walk& w) {
                Goods back;
                // Deposit gives a negative amount, so negating it turns it into what comes back:
                // -200 becomes 200.
                for (const auto& [item, count] : Deposit(w)) back[item] = -count;
                const auto road = FirstCartsRoad(w);
                if (road) {
                  // Rewards are added to the deposit and do not replace it. With 200 of item 13
                  // returned and a reward of 50 of the same item, 250 are expected.
                  for (const auto& reward : road->Reward) back[reward->ItemModelId] += reward->ItemNum;
                }
                return back;
              },
          .done = [](Walk& w) { return w.Ask<SC_EscortCar>(CS_EscortCar{}).State == 0; }},
      Row{.request = "CS_Rob",
          .what = "robs the rob hall's first cart with the first army, for the share of its cargo that the hall "
                  "names; a cart robbed is not robbed again",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // Asks for the cart's position in advance, since without its march on the map the
                // robbery has nothing to name.
                LocatedCart(w);
              },
          .shown =
              [](Walk& w) {
                const auto cart = FirstCart(w);
                // Multiplies in 64 bits before dividing by 100. A cargo of 1,000 at a rate of 15
                // gives 150, and fractions are dropped.
                return cart ? Goods{{cart->ResType, int64_t{cart->ResValue} * cart->RobPer / 100}} : Goods{};
              },
          .send =
              [](Walk& w) {
                static int64_t robbed = 0;  // the second send aims at the same cart, which the hall no longer lists
                // The first round stores the cart's player, or 0 when the hall is empty. The
                // static value lasts until the second send, at which the hall no longer names this
                // cart.
                if (w.Round() == 1) robbed = FirstCart(w) ? FirstCart(w)->CarPlayer : 0;
                w.Ask<game::SC_Rob>(game::CS_Rob{.MyArmyId = 1, .PlayerId = robbed, .ArmyId = kCartMarch});
              },
          // A new day, the hall lists the cart again, and the day's robberies start again.
          .daily = true,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_RobGangCar",
          .what = "robs the stranger guild's caravan on the road with the first army, for a tenth of each load that "
                  "its window lists; robbed, it leaves the map and is not robbed again",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // Puts the caravan on the road before its load is read, because the share is empty
                // while there is no caravan to see.
                CaravanOnTheRoad(w);
              },
          .shown = CaravanShare,
          .send =
              [](Walk& w) {
                // Answered by the same message as the robbery of a single cart. The leader and the
                // march number together name the caravan.
                w.Ask<SC_Rob>(CS_RobGangCar{.MyArmyId = 1, .PlayerId = kCaravanLeader, .ArmyId = kCaravanMarch});
              },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_CitySimulateCampMake",
          .what = "trains ten swordsmen in the first camp of the held stronghold's second city, for the cost that "
                  "the soldier camp window shows; the camp busy, a second batch waits",
          .prepare =
              [](Walk& w) {
                w.Command(fmt::format("hold {}", kRavenhold));
                // Covers all five goods that training might take, as the price is read from the
                // soldier's row and not fixed here. The city has to be held before its camps
                // accept an order.
                w.Command("grant 12:100000,13:100000,14:100000,15:100000,16:100000");
              },
          .shown = [](Walk&) { return SwordsmenPrice(10); },
          .send =
              [](Walk& w) {
                // Posted without reading an outcome. Whether the batch was taken is seen in the
                // camp itself, by the check that follows.
                w.Post(game::CS_CitySimulateCampMake{
                    .CityId = kRavenhold, .Pos = SwordsmenCamp(), .SoldId = 1001, .SoldNum = 10});
              },
          .check =
              [](Walk& w) {
                const auto camp = SwordsmenCampOf(w);
                ASSERT_TRUE(camp);
                // Ten after both sends as well: a second batch taken while the camp is busy would
                // show here as another number.
                EXPECT_EQ(camp->SoldNum, 10) << "the batch trains";
              },
          // The time that the soldier camp window shows for the batch, and the ten swordsmen and their experience.
          .lasts =
              [](Walk&) {
                const game::Soldier swordsman(1001, 0);
                // The client's own formula for a batch of ten of soldier 1001. The cast drops any
                // fraction of a second.
                return static_cast<int64_t>(game::SoldierOperationPanel::TrainTime(swordsman, 10, 0));
              },
          .arrives = [](Walk&) { return Walk::LordGains(BatchExperience(10)) + Goods{{Soldiers(1001), 10}}; }},
      Row{.request = "CS_StartYiJi",
          .what = "sends the first army into the nearest ruins from their window, for a target whose finds at its "
                  "grade the army page lists, no goods until it comes home; while it explores a second start waits",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // The target is picked before the send, because the send, the promise of finds and
                // the count-down all depend on the same choice. The pick may refresh the grades
                // several times and pay for it, which is done with by the time the army leaves.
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
                // Half a minute inside, so that the recall meets an exploration that is under way
                // and has not yet ended.
                w.Advance(std::chrono::seconds(30));
              },
          .send = [](Walk& w) { w.Ask<SC_HalfEndYiJi>(CS_HalfEndYiJi{}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()) << "the army turns home"; }},
      Row{.request = "CS_Migrate",
          .what = "moves the city to free land with a clear ring from the relocation marker, for the writ that its "
                  "confirmation names while one is held; the city stands there, and the same place again is refused",
          .prepare =
              [](Walk& w) {
                w.Command(fmt::format("grant {}:1", MigrationWrit()));
                // The place is found before the first send and then kept. It is judged with the
                // city at its old position, so the same search after the move could give another
                // result.
                newPlace = ClearPlace(w);
              },
          .shown = RelocationPrice,
          .send = Relocate,
          .check =
              [](Walk& w) {
                ASSERT_TRUE(newPlace);
                EXPECT_EQ((std::pair{w.Me().Data().X, w.Me().Data().Y}), *newPlace) << "the city stands there";
              }},
      Row{.request = "CS_Migrate",
          .what = "moves the city without a writ, for the writ's price in gold that the confirmation names",
          .prepare =
              [](Walk& w) {
                // Grants gold and no writ, so RelocationPrice takes its second branch. The gold
                // has to cover the writ's price rounded up.
                w.Command("grant 10:5000");
                newPlace = ClearPlace(w);
              },
          .shown = RelocationPrice,
          .send = Relocate},
      Row{.request = "CS_ArmyRecall",
          .what = "calls the first army home from its march out to a food point, from the march's menu: it turns "
                  "back with nothing gathered, and is home when the time that its line counts down is up",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                OutToGather(w);
                // Five seconds on the way, which the return then has to cover. A recall at the
                // very start would leave almost no way back to count down.
                w.Advance(std::chrono::seconds(5));
              },
          .send = [](Walk& w) { w.Post(CS_ArmyRecall{.ArmyId = 1}); },
          // Turned once, it is already on its way home.
          .check =
              [](Walk& w) {
                const auto march = FirstMarch(w);
                ASSERT_TRUE(march);
                // Checks the direction and not only that a march exists, since the army going out
                // would give a march too.
                EXPECT_EQ(march->State, static_cast<int>(ArmyState::GoBack));
              },
          .lasts = MarchLeft,
          .done = FirstArmyHome,
          .countsDown = true},
      Row{.request = "CS_ArmyRecall",
          .what = "calls the first army home from gathering at a food point, from its menu: it is home with the load "
                  "that the gathering detail showed when the time that its line counts down is up",
          .prepare = Gathering,
          .send = RecallFromTheDetail,
          .lasts = MarchLeft,
          .arrives = [](Walk&) { return gatheredAtRecall; },
          .done = FirstArmyHome,
          .countsDown = true},
      Row{.request = "CS_ArmySpeedUp",
          .what = "finishes the first army's march out to a food point for the gold that the speed-up window names "
                  "for its seconds left; it is there at once",
          .prepare = MarchingOut,
          .shown = MarchSpeedUpGold,
          .send = [](Walk& w) { w.Operate(CS_ArmySpeedUp{.Type = 0, .ArmyId = 1, .ItemId = kGold, .Num = 1}); },
          // The march is over: the speed-up window, its time up, closes.
          .again = Again::None,
          .check =
              [](Walk& w) {
                const auto march = FirstMarch(w);
                // The army must still be away after the speed-up: it stands at the point and has
                // not been sent home.
                ASSERT_TRUE(march);
                // Any state but GoOut will do, so the check does not depend on whether gathering
                // has already begun.
                EXPECT_NE(march->State, static_cast<int>(ArmyState::GoOut)) << "the army has arrived";
              }},
      Row{.request = "CS_GotoBattleCity",
          .what = "joins the capital's battle with the first army from its contest page, a guild supported; the "
                  "lord's score rises as the page shows it, no goods, and the army marches to the city, where it "
                  "stays: joined again, it is refused",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // Supporting a guild comes before joining, since the page's score and the march
                // are then for a lord who has taken a side.
                SupportTheFirstGuild(w);
              },
          .send = [](Walk& w) { JoinTheCapitalsBattle(w, 1); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                // Kept so that it can be compared at the end, after the refused second attempt.
                const int32_t score = w.Ask<SC_CityVieInfo>(CS_CityVieInfo{.CityId = kCapital}).MyScore;
                EXPECT_GT(score, 0);
                const auto city = ToMapCityDefine(kCapital);
                const auto march = FirstMarch(w);
                ASSERT_TRUE(city && march) << "the army is away, on its way to the city";
                // The march has to end on the capital's own tile, as the city table gives it. A
                // march to any other place would also make the army look away.
                EXPECT_EQ(std::pair(march->Endx, march->Endy), std::pair(city->Axisx, city->Axisy));
                // Uses the whole way's time and one second more, because the division drops the
                // rest: 45,500 ms gives 45, and 46 seconds are waited. Part of the way is already
                // behind, so the army has surely arrived.
                w.Advance(std::chrono::seconds(march->AllTime / 1000 + 1));
                const auto there = FirstMarch(w);
                ASSERT_TRUE(there) << "at the city, the army stays";
                // A waiting state is expected, not the absence of a march: the army stays at the
                // capital and does not turn back.
                EXPECT_EQ(there->State, static_cast<int>(ArmyState::BigcityWait));
                EXPECT_FALSE(JoinTheCapitalsBattle(w, 1)) << "an army in the battle joins it no more";
                // The refused attempt must not raise the score a second time, so it has to equal
                // the value read before.
                EXPECT_EQ(w.Ask<SC_CityVieInfo>(CS_CityVieInfo{.CityId = kCapital}).MyScore, score);
              }},
      Row{.request = "CS_CitySimulateRes",
          .what = "collects the store of the held stronghold's second city an hour after it was taken: what it "
                  "gathered since its period began, all five goods; at once again it has gathered nothing",
          .prepare =
              [](Walk& w) {
                w.Command(fmt::format("hold {}", kRavenhold));
                // Moves the clock one hour on after the city was taken, so the period is an hour
                // old: the store is then about 500 copper and 2,000 of each other resource. In the
                // opposite order the hour would pass before the period began.
                w.Command("clock 1h");
              },
          .shown = SecondCityStore,
          .send = [](Walk& w) { w.Ask<SC_CitySimulate>(CS_CitySimulateRes{.CityId = kRavenhold}); }},

      // Boss teams and rallies.
      Row{.request = "CS_TeamCrate",
          .what = "opens a team against the nearest world boss with the first army from the boss's team window; a "
                  "second team against the same boss is refused",
          .prepare = FirstArmyOf50,
          .send = [](Walk& w) { CreateTeam(w, 1); },
          .check =
              [](Walk& w) {
                const auto team = OwnTeam(w);
                ASSERT_TRUE(team) << "the team is open";
                // The details are read from the list of open teams, which shows that the team
                // stands there with the army chosen and without a power limit.
                EXPECT_EQ(team->ArmyId, 1);
                EXPECT_EQ(team->CurrNum, 1) << "the lord alone, until a stand-in lord comes";
                EXPECT_EQ(team->PowerLimit, 0);
              }},
      Row{.request = "CS_TeamJion",
          .what = "joins the stand-in lord's open team with the first army from its team window; joined, the lord "
                  "does not join again",
          .prepare = FirstArmyOf50,
          .send =
              [](Walk& w) {
                static Ptr<TeamListInfo> team;  // the second send names the same team, which the lord is in
                // Looked up in the first round only. The static keeps the team for the second
                // send, so that it is the same team that refuses and not another open one.
                if (w.Round() == 1) team = StandInsTeam(w);
                JoinTeam(w, team, 1);
              },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(InTeam(w, StandInsTeam(w))) << "the lord is among its members";
                // Three members: the two who were there and the lord. A second join that was taken
                // would have raised the number further.
                EXPECT_EQ(StandInsTeam(w)->CurrNum, 3);
              }},
      Row{.request = "CS_TeamQuit",
          .what = "leaves the stand-in lord's team from its team window, with the army of the lord's own entry; once",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // The row can only show a departure if the lord is in the team first, so the join
                // is confirmed here.
                EXPECT_TRUE(JoinTeam(w, StandInsTeam(w), 1));
              },
          .send =
              [](Walk& w) {
                const auto team = StandInsTeam(w);
                if (team) w.Operate(CS_TeamQuit{.TeamId = team->TeamId, .ArmyId = 1});
              },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                EXPECT_FALSE(InTeam(w, StandInsTeam(w))) << "the lord has left";
              }},
      Row{.request = "CS_TeamGo",
          .what = "starts the lord's own team from its team window, for one of the day's boss fights that the fight "
                  "counter shows; while it marches a second start is refused",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // The team is created in the preparation, and the first army is thereby tied to it
                // before the start is sent.
                EXPECT_TRUE(CreateTeam(w, 1));
              },
          .send =
              [](Walk& w) {
                // Read before the first start, which spends a fight. Reading it again in the
                // second round would give the lower number, and the check would expect one fight
                // too few.
                if (w.Round() == 1) fightsBefore = GameDocument::Instance()->PlayerManager->GetBossFightNum();
                const auto team = OwnTeam(w);
                if (team) w.Operate(CS_TeamGo{.TeamId = team->TeamId});
              },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                EXPECT_EQ(fightsBefore, 3) << "a new lord's day holds three fights";
                // With three fights at the start two have to remain. A second start that was taken
                // would leave one.
                EXPECT_EQ(GameDocument::Instance()->PlayerManager->GetBossFightNum(), fightsBefore - 1)
                    << "one fight spent";
                EXPECT_EQ(OwnTeam(w)->State, 1) << "the team marches";
              }},
      Row{.request = "CS_MassSend",
          .what = "opens a rally on the nearest warcamp with the first army and the rally window's first gathering "
                  "time; when the gathering ends the army marches on the camp; away with it, the army opens no second "
                  "rally",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                InAGuild(w);
                // Found before the rally is opened and kept, since the check compares the end of
                // the army's march with this camp's tile.
                rallyCamp = Warcamp(w);
              },
          .send = [](Walk& w) { OpenRally(w, 1, FirstGatheringMinutes()); },
          .check =
              [](Walk& w) {
                const auto rally = OwnRally(w);
                ASSERT_TRUE(rally) << "the rally is open";
                EXPECT_EQ(rally->ArmyId, 1);
                // While the gathering lasts the army is already counted as away, although it does
                // not yet march. This is what keeps it from opening a second rally.
                EXPECT_TRUE(sandbox::ArmyAway(w.Me(), 1)) << "the army waits for the rally";
                // The gathering lasts the time that the window's toggle shows: a second before it is up the army
                // waits, and at its end it marches on the camp. (A night away, it has fought there and is home with
                // the camp's spoils, which no window of the rally names.)
                const int64_t shown = int64_t{60} * FirstGatheringMinutes();
                // The toggle shows minutes and the rally keeps milliseconds: 5 minutes are 300
                // seconds, or 300,000 ms between start and end.
                EXPECT_EQ(rally->EndTime - rally->StartTime, shown * sandbox::kSecond);
                ASSERT_TRUE(rallyCamp);
                w.Advance(std::chrono::milliseconds(rally->EndTime - sandbox::kSecond - sandbox::Now()));
                EXPECT_FALSE(MarchesOn(w, 1, *rallyCamp)) << "a second before the gathering ends";
                // The clock is read again, so this covers just the second that remains. Together
                // the two checks fix the departure to that last second.
                w.Advance(std::chrono::milliseconds(rally->EndTime - sandbox::Now()));
                w.Frame(3);
                EXPECT_TRUE(MarchesOn(w, 1, *rallyCamp)) << "as the gathering ends";
              }},
      Row{.request = "CS_MassSend",
          .what = "opens the same rally and the lord is away for a night: the army set out as the gathering ended, "
                  "fought at the camp and is home by morning, free to open a rally again",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                InAGuild(w);
              },
          .send = [](Walk& w) { OpenRally(w, 1, FirstGatheringMinutes()); },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                ASSERT_TRUE(OwnRally(w)) << "the rally is open";
                // A whole day in one step, so the end of the gathering, the march, the fight and
                // the way home all fall due at once and have to be settled together.
                w.Command("clock 1d");
                w.Frame(3);
                EXPECT_FALSE(OwnRally(w)) << "the gathering is over";
                EXPECT_FALSE(sandbox::ArmyAway(w.Me(), 1)) << "the army is home a day later";
              }},
      Row{.request = "CS_MassApply",
          .what = "joins a guild mate's rally with the first army from its info window; joined, the lord does not "
                  "join again",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // The guild is needed before the send, as the rally to join is found in the
                // guild's own list.
                InAGuild(w);
              },
          .send =
              [](Walk& w) {
                static Ptr<MassUnitHall> rally;  // the second send names the same rally
                // Stored once, because after joining the list could show the rallies in another
                // order or state, and the second attempt has to name the same one.
                if (w.Round() == 1) rally = MatesRally(w);
                JoinRally(w, rally, 1);
              },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                EXPECT_TRUE(sandbox::ArmyAway(w.Me(), 1)) << "the army sets out for the gathering";
              }},
      Row{.request = "CS_MassCancel",
          .what = "calls the lord's own rally off from its info window, which brings its army home; once",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                InAGuild(w);
                // A leader above 0 shows that the rally was really opened. Without it the send
                // would find nothing to call off.
                EXPECT_GT(OpenRally(w, 1, FirstGatheringMinutes()).PlayerId, 0);
              },
          .send =
              [](Walk& w) {
                static Ptr<MassUnitHall> rally;  // the second send names the same rally, which is over
                if (w.Round() == 1) rally = OwnRally(w);
                // The army and the rally's id both come from the stored entry, since after the
                // first cancellation the list no longer holds it. A null entry means that nothing
                // is sent.
                if (rally) w.Operate(CS_MassCancel{.ArmyId = rally->ArmyId, .MassId = rally->MassId});
              },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                EXPECT_FALSE(OwnRally(w)) << "the rally is off";
                // The army has to be released along with the rally. An entry gone from the list
                // would not show that by itself.
                EXPECT_FALSE(sandbox::ArmyAway(w.Me(), 1)) << "the army is home";
              }},
  };
}

// Requests that ask, mark or arrange, with no change of goods expected. Some check the answer as
// well, so that an empty reply does not pass for a good one. The entries about the lord's own team
// build on each other, and their order has to stay as it is.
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
            "asks for the nearest other lord's card from the map menu on his city",
            {},
            [](Walk& w) {
              const auto lord = NearestLord(w);
              // Leaves the send when no unprotected city is in view, before its kind and id are
              // read.
              ASSERT_TRUE(lord);
              w.Post(game::CS_CheckPlayerInfo{.SceneType = lord->SceneTypeSub, .Id = lord->Id});
            }},
      Quiet{"CS_SpyOn",
            "asks what scouting the nearest other lord's city costs and takes",
            {},
            [](Walk& w) {
              const auto lord = NearestLord(w);
              ASSERT_TRUE(lord);
              w.Ask<game::SC_SpyOn>(game::CS_SpyOn{.SceneType = lord->SceneTypeSub, .Id = lord->Id});
            }},
      Quiet{"CS_GotoWorldArmy", "asks where the first army is, out gathering, to move the map there",
            [](Walk& w) {
              FirstArmyOf50(w);
              // The army has to be out, as the go-to of an army at home gives no march to move the
              // map to.
              OutToGather(w);
            },
            [](Walk& w) { EXPECT_TRUE(FirstMarch(w)); }, true},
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
            [](Walk& w) { w.Command(fmt::format("hold {}", kRavenhold)); },
            [](Walk& w) { EXPECT_TRUE(SwordsmenCampOf(w)); }},
      Quiet{"CS_TeamListInfo",
            "asks for the open boss teams",
            {},
            [](Walk& w) { w.Post(game::CS_TeamListInfo{.Type = 0}); }},
      Quiet{"CS_EscortCar", "asks for the caravan yard's offer"},
      Quiet{"CS_GetRobHall", "asks for the carts on the road that may be robbed", {}, [](Walk& w) { FirstCart(w); }},
      Quiet{"CS_GetRobCarPos",
            "asks where the rob hall's first cart is on the road",
            {},
            [](Walk& w) {
              const auto cart = FirstCart(w);
              // With an empty hall the request is still posted, for player 0, so it is always
              // exercised.
              w.Post(game::CS_GetRobCarPos{.PlayerId = cart ? cart->CarPlayer : 0});
            }},
      Quiet{"CS_SeeCar",
            "asks for the details of the rob hall's first cart, from its march on the map",
            {},
            [](Walk& w) {
              const auto cart = FirstCart(w);
              ASSERT_TRUE(cart);
              // The position is asked for first, as that puts the cart's march on the map, and the
              // details are then asked for by that march. The army number 1 is the cart's march,
              // not the lord's first army.
              w.Post(game::CS_GetRobCarPos{.PlayerId = cart->CarPlayer});
              w.Post(game::CS_SeeCar{.Id = cart->CarPlayer, .ArmyId = 1});
            }},
      Quiet{"CS_SeeGangCar", "asks for the details of the stranger guild's caravan, from its march on the map",
            CaravanOnTheRoad,
            [](Walk& w) { w.Post(CS_SeeGangCar{.PlayerId = kCaravanLeader, .ArmyId = kCaravanMarch}); }},
      Quiet{"CS_CitySupportGang",
            "marks the first guild of the capital's contest page as the one the lord supports in its battle",
            {},
            SupportTheFirstGuild},
      Quiet{"CS_SelectOneCar",
            "chooses the yard's first cart",
            {},
            [](Walk& w) { w.Ask<game::SC_SelectOneCar>(game::CS_SelectOneCar{.Index = 0}); }},
      Quiet{"CS_YiJiInfo", "asks for the ruins' targets and the exploration under way"},
      // Boss teams and rallies. The lord's own team, once opened, serves the captain's requests in turn; its
      // break-up comes last.
      Quiet{"CS_BossInfo",
            "asks for the nearest world boss's card, as the map's menu on it does",
            {},
            [](Walk& w) {
              const auto boss = Boss(w);
              ASSERT_TRUE(boss);
              // Asks by the id of the boss found on the map, not by its kind, so several bosses of
              // one kind stay distinct.
              w.Ask<SC_BossInfo>(CS_BossInfo{.BossId = boss->Id});
            }},
      Quiet{"CS_TeamInfo",
            "asks for the stand-in lord's team, as its row in the open-team list does",
            {},
            [](Walk& w) {
              const auto team = StandInsTeam(w);
              ASSERT_TRUE(team);
              w.Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = team->TeamId});
            }},
      Quiet{"CS_MassList", "asks for the guild's rallies, as the guild's battle list does", InAGuild,
            [](Walk& w) { EXPECT_TRUE(MatesRally(w)) << "a mate's rally is open"; }},
      Quiet{"CS_MassInfo", "asks for a guild mate's rally, as its row in the battle list does", InAGuild,
            [](Walk& w) {
              const auto rally = MatesRally(w);
              ASSERT_TRUE(rally);
              // The reply has to name the same rally that was asked for. Leader, army and rally id
              // are all sent, as the row in the list holds them.
              EXPECT_EQ(w.Ask<SC_MassInfo>(
                             CS_MassInfo{.PlayerId = rally->PlayerId, .ArmyId = rally->ArmyId, .MassId = rally->MassId})
                            .MassId,
                        rally->MassId);
            }},
      Quiet{"CS_TeamKick", "the captain takes the stand-in lord who came out of the lord's own team, from its row",
            OwnTeamWithAMate,
            [](Walk& w) {
              const auto team = OwnTeam(w);
              // Mate accepts a null team, so the assertion on the mate below covers both lookups
              // before team is read.
              const auto mate = Mate(w, team);
              ASSERT_TRUE(mate) << "a stand-in lord has come";
              // The army to name is the one that the mate brought. It is found as the TeamId of
              // his army's info, which is an army number and not the id of the boss team.
              EXPECT_TRUE(w.Operate(
                  CS_TeamKick{.TeamId = team->TeamId, .PlayerId = mate->PlayerId, .ArmyId = mate->ArmyInfo->TeamId}));
            },
            true},
      Quiet{"CS_TeamLimtPower",
            "the captain sets the least power that the lord's own team takes, from the setting window",
            OwnTeamWithAMate,
            [](Walk& w) {
              const auto team = OwnTeam(w);
              ASSERT_TRUE(team);
              // Sent with the team's id as read just now. 30,000 is a plain value above the 0 with
              // which the team was created.
              EXPECT_TRUE(w.Operate(CS_TeamLimtPower{.TeamId = team->TeamId, .Power = 30'000}));
            },
            true},
      Quiet{"CS_TeamRef", "the lord's entry in the own team takes its army as it is saved now, after the picker",
            OwnTeamWithAMate,
            [](Walk& w) {
              const auto team = OwnTeam(w);
              ASSERT_TRUE(team);
              // Names only the team. Which army is renewed follows from the lord's entry in it.
              EXPECT_TRUE(w.Operate(CS_TeamRef{.TeamId = team->TeamId}));
            },
            true},
      Quiet{"CS_TeamCancel", "the captain breaks the lord's own team up from its window", OwnTeamWithAMate,
            [](Walk& w) {
              const auto team = OwnTeam(w);
              ASSERT_TRUE(team);
              // Ends the team that the entries before it used, so an entry that needs the lord's
              // own team has to stand ahead of this one or open a new team.
              EXPECT_TRUE(w.Operate(CS_TeamCancel{.TeamId = team->TeamId}));
            },
            true},
  };
}

WALK_UNTAPPED(WorldMap) {
  // Sends the first army, or that one, to gather at the nearest food point; whether it set out.
  const auto gather = [](int army) {
    // Captures the army by value. The lambda is stored in the list that this function returns and
    // runs after the function's own variables are gone, so a reference would dangle.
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
  // Holds its own copy of gather for the same reason of lifetime. The army is saved and then
  // really sent, and the expectation shows that it left before any row relies on its absence.
  const auto firstArmyAway = [gather](Walk& w) {
    FirstArmyOf50(w);
    EXPECT_TRUE(gather(1)(w));
  };
  return {
      Untapped{.request = "CS_CityVie",
               .what = "pledges for a county, whose contest no window lists and whose terms open no pledging",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_CityVie{.CityId = kWestmarch, .Gold = 500}); }},
      Untapped{.request = "CS_SysArmyMake",
               .what = "powers up the county's garrison, whose groups stand past the top that its window shows for "
                       "the lord's level",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kWestmarch));
                     w.Command("grant 10:1000");
                     const auto army = CountyArmy(w);
                     ASSERT_TRUE(army && !army->Sold.empty());
                     // Makes sure that the garrison already stands at or above the top for the
                     // lord's level. Below it a power-up could be rightful, and the row would test
                     // something else.
                     ASSERT_GE(army->Sold[0]->Level, game::garrison::PowerUpTop(w.Me().Data().PlayerLevel));
                   },
               .send =
                   [](Walk& w) {
                     const int before = CountyArmy(w)->Sold[0]->Level;
                     Order(w, 2);
                     // Order returns nothing, so success is read from the first group's level,
                     // which would rise if the power-up were taken.
                     return CountyArmy(w)->Sold[0]->Level != before;
                   }},
      Untapped{
          .request = "CS_GotoBattle", .what = "sends an army that the lord does not have to gather", .send = gather(9)},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends to gather the first army while it rides with the guild's caravan on the road",
               .prepare = RideWithTheCaravan,
               .send =
                   [](Walk& w) {
                     const auto point = Nearest(w, kFoodPoint);
                     // The request is posted even when no point is found, with zeros for its place
                     // and kind. The preparation has already shown that the army rides with the
                     // caravan.
                     w.Post(game::CS_GotoBattle{.Posx = point ? point->X : 0,
                                                .Posy = point ? point->Y : 0,
                                                .SceneType = point ? point->SceneTypeSub : 0,
                                                .ArmyId = 1,
                                                .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
                     // Judged by the go-to and not by a count of marches: an army that was let go
                     // to gather would be reported as out on the map.
                     return FirstMarch(w) != nullptr;
                   }},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends the first army to gather while it is away gathering",
               .prepare = firstArmyAway,
               .send = gather(1)},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends the second army, which has no groups, to gather",
               .send = gather(2)},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends the first army to gather while it explores the ruins",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     IntoTheRuins(w);
                     ASSERT_TRUE(w.Replied());
                   },
               .send = gather(1)},
      Untapped{
          .request = "CS_GotoBattle",
          .what = "sends the first army to gather while it guards the yard's cart on the road",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                w.Command("grant 13:500000,14:500000,15:500000,16:500000");
                w.Ask<SC_SelectOneCar>(CS_SelectOneCar{.Index = 0});
                // Result 1 means that the cart has set off. It is asserted, because with the cart
                // still in the yard the army would be free to gather.
                ASSERT_EQ(
                    w.Ask<SC_StartPersonEscort>(CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 1}).Result,
                    1);
              },
          .send = gather(1)},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends the first army to gather at the nearest iron mine, which the clerk's office does not "
                       "open",
               .prepare = FirstArmyOf50,
               .send =
                   [](Walk& w) {
                     constexpr int kIronMine = 13004;
                     // Uses the search and not the nearest object in view, since it can ask for
                     // the mine's exact kind. The place it returns is then used for the march.
                     const auto mine = w.Ask<SC_Search>(CS_Search{.SceneType = kIronMine, .Level = 1});
                     // A coordinate below 0 would mean that no mine was found, and a refusal of
                     // that place would prove nothing about the office.
                     EXPECT_GE(mine.X, 0) << "an iron mine stands on the map";
                     const int marches = static_cast<int>(sandbox::Marches(w.Me()).Armys.size());
                     w.Post(game::CS_GotoBattle{.Posx = mine.X,
                                                .Posy = mine.Y,
                                                .SceneType = kIronMine,
                                                .ArmyId = 1,
                                                .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
                     return static_cast<int>(sandbox::Marches(w.Me()).Armys.size()) > marches;
                   }},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends the first army against the lord's own city, whose menu offers no attack",
               .prepare = FirstArmyOf50,
               .send =
                   [](Walk& w) {
                     const int marches = static_cast<int>(sandbox::Marches(w.Me()).Armys.size());
                     // The lord's own tile, with 10001 as the finer kind of a lord's city.
                     // Everything else matches an ordinary attack, so the target is all that can
                     // be refused.
                     w.Post(game::CS_GotoBattle{.Posx = Lord().X,
                                                .Posy = Lord().Y,
                                                .SceneType = 10001,
                                                .ArmyId = 1,
                                                .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
                     return static_cast<int>(sandbox::Marches(w.Me()).Armys.size()) > marches;
                   }},
      Untapped{.request = "CS_GotoBattle",
               .what = "sends the first army against a lord's city under protection, which its menu refuses",
               .prepare = FirstArmyOf50,
               .send =
                   [](Walk& w) {
                     // Asks for a city under protection, the opposite of what the scouting rows
                     // look for.
                     const auto lord = NearestLord(w, true);
                     if (!lord) return false;
                     const int marches = static_cast<int>(sandbox::Marches(w.Me()).Armys.size());
                     w.Post(game::CS_GotoBattle{.Posx = lord->X,
                                                .Posy = lord->Y,
                                                .SceneType = lord->SceneTypeSub,
                                                .ArmyId = 1,
                                                .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
                     return static_cast<int>(sandbox::Marches(w.Me()).Armys.size()) > marches;
                   }},
      Untapped{.request = "CS_SpyOnEnter",
               .what = "scouts a lord's city under protection, which its menu refuses",
               .send =
                   [](Walk& w) {
                     const auto lord = NearestLord(w, true);
                     EXPECT_TRUE(lord) << "a lord under protection stands near";
                     // Sends the same request as the accepted scouting row. The protection of the
                     // city is the only difference.
                     return lord && w.Operate(game::CS_SpyOnEnter{.SceneType = lord->SceneTypeSub, .Id = lord->Id});
                   }},
      Untapped{.request = "CS_SpyOnEnter",
               .what = "scouts a place where nothing stands",
               .send = [](Walk& w) { return w.Operate(game::CS_SpyOnEnter{.SceneType = 10001, .Id = 987654321}); }},
      Untapped{.request = "CS_CityVie",
               .what = "pledges a gold below the least that the pledge window starts at",
               .send =
                   [](Walk& w) {
                     const auto terms = w.Ask<game::SC_CityVieReady>(game::CS_CityVieReady{.CityId = kNorthSeat});
                     // One below the least: with a least pledge of 500 it sends 499, the highest
                     // amount that still has to be refused.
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
               .what = "claims the county siege task's reward for a county taken after the end that the task's page "
                       "shows",
               .prepare =
                   [](Walk& w) {
                     const auto task = w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardAct{.CityType = kCountyType});
                     // The task must still be open, or the clock step computed next would be
                     // negative.
                     ASSERT_GT(task.EndTime, sandbox::Now());
                     // The remaining milliseconds are turned into whole seconds and one is added,
                     // as the division drops the rest: 90,500 ms gives 91 seconds. The clock thus
                     // stands past the end and not just before it.
                     w.Command(fmt::format("clock {}s", (task.EndTime - sandbox::Now()) / 1000 + 1));
                     // Taken only after the end. A county held earlier would have fulfilled the
                     // task in time.
                     w.Command(fmt::format("hold {}", kWestmarch));
                   },
               .send =
                   [](Walk& w) {
                     // State 2 stands for a claimed reward, so any other state in the answer means
                     // that nothing was granted.
                     return w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardActGet{.CityType = kCountyType}).State == 2;
                   }},
      Untapped{.request = "CS_CityAwardActGet",
               .what = "claims the county siege task's reward with no county held",
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_CityAwardAct>(game::CS_CityAwardActGet{.CityType = kCountyType}).State == 2;
                   }},
      Untapped{
          .request = "CS_SysArmyMake",
          .what = "recruits the garrison of a county that the lord does not hold, awaited as an operation: the "
                  "stand-in answers with the garrison as it stands and no SC_OperState, and the wait ends at its bound",
          .prepare = [](Walk& w) { w.Command("grant 13:100000,14:100000,15:100000,16:100000"); },
          .send =
              [](Walk& w) {
                // The resources are granted in the preparation, so that a lack of them cannot be
                // the cause of the refusal. What remains is that the county is not held.
                return w.OperateUnanswered(game::CS_SysArmyMake{.Oper = 0, .Cityid = kWestmarch, .ArmyId = 101});
              }},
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
                     // A recruitment under way has an end time above 0. The army is read again
                     // after the order, since the earlier copy would not show it.
                     return after && after->SoldEndTime > 0;
                   }},
      Untapped{.request = "CS_SysArmyMake",
               .what = "recruits the county's system army while every company is at full strength, which the "
                       "window refuses with its tip",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kWestmarch));
                     w.Command("grant 10:100000,13:100000,14:100000,15:100000,16:100000");
                     // Recruiting for gold fills the companies at once, which sets up the full
                     // strength that the assertion then confirms.
                     Order(w, 1);
                     const auto army = CountyArmy(w);
                     ASSERT_TRUE(army && AtFullStrength(*army));
                   },
               .send =
                   [](Walk& w) {
                     Order(w, 0);
                     const auto army = CountyArmy(w);
                     // No end time means that no recruitment was started. The resources granted
                     // above would have paid for one.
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
                     // The first order for gold, in the preparation, left the companies full. Any
                     // gold taken by this one would be paid for nothing.
                     Order(w, 1);
                     return w.Me().Count(kGold) != gold;
                   }},
      Untapped{.request = "CS_SysArmyMake",
               .what = "recruits the county's system army with the fields that its garrison window sends, awaited "
                       "as an operation while the stand-in keeps silent: the wait ends at its bound and nothing is "
                       "recruited",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kWestmarch));
                     w.Command("grant 13:100000,14:100000,15:100000,16:100000");
                   },
               .send =
                   [](Walk& w) {
                     const auto army = CountyArmy(w);
                     w.server->Withhold<CS_SysArmyMake>();
                     const bool took = w.OperateUnanswered(
                         CS_SysArmyMake{.Oper = 0, .Cityid = kWestmarch, .ArmyId = army ? army->ArmyId : 0});
                     // Restored as soon as the wait has ended and before the result is worked out,
                     // so that later orders are answered again.
                     w.server->Restore<CS_SysArmyMake>();
                     const auto after = CountyArmy(w);
                     // Two signs are joined: the wait must not report success, and the garrison
                     // must not show a recruitment, which could have been started even without an
                     // answer.
                     return took || (after && after->SoldEndTime > 0);
                   }},
      Untapped{.request = "CS_RefreshYiJi",
               .what = "refreshes the ruins' targets by a kind of refresh that has no button",
               .send =
                   [](Walk& w) {
                     // Type 1 is the plain refresh of the accepted row. With 5 the answer's Result
                     // must not be 1, the value for a refresh done.
                     return w.Ask<game::SC_RefreshYiJi>(game::CS_RefreshYiJi{.Type = 5, .TargetId = 1}).Result == 1;
                   }},
      Untapped{
          .request = "CS_RefreshEscortCar",
          .what = "renews the caravan yard's carts while the lord's cart is on the road",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // The writs are granted along with the deposit's resources, so the refresh could
                // be paid for. The cart on the road is the one thing left to refuse it.
                w.Command(fmt::format("grant 13:500000,14:500000,15:500000,16:500000,{}:2", Writ()));
                w.Ask<SC_SelectOneCar>(CS_SelectOneCar{.Index = 0});
                ASSERT_EQ(
                    w.Ask<SC_StartPersonEscort>(CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 1}).Result,
                    1);
              },
          .send = [](Walk& w) { return w.Operate(CS_RefreshEscortCar{}); }},
      Untapped{.request = "CS_RefreshEscortCar",
               .what = "renews the caravan yard's carts without a writ, when its hint says none is in hand and names "
                       "no other price; gold in the purse",
               .prepare =
                   [](Walk& w) {
                     // Takes away any writ that the lord may start with. The gold granted next
                     // shows that the refresh does not fall back on it.
                     w.Command(fmt::format("set {} 0", Writ()));
                     w.Command("grant 10:500");
                   },
               .send = [](Walk& w) { return w.Operate(CS_RefreshEscortCar{}); }},
      Untapped{.request = "CS_StartPersonEscort",
               .what = "sends the first cart off with an army that the lord does not have",
               .prepare =
                   [](Walk& w) {
                     w.Command("grant 13:500000,14:500000,15:500000,16:500000");
                     w.Ask<game::SC_SelectOneCar>(game::CS_SelectOneCar{.Index = 0});
                   },
               .send =
                   [](Walk& w) {
                     // Army 9 is a number that the lord has no army for. The cart is chosen and
                     // the resources are in hand, so the army is the one thing that is wrong.
                     return w.Ask<game::SC_StartPersonEscort>(
                                 game::CS_StartPersonEscort{.Index = 0, .CityId = 1001, .ArmyId = 9})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_StartPersonEscort",
               .what = "sends the first cart off with the first army while it is away gathering",
               .prepare =
                   [firstArmyAway](Walk& w) {
                     // The army leaves first, and the resources and the choice of the cart come
                     // after. All other conditions of a start are then met.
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
      Untapped{.request = "CS_RobGangCar",
               .what = "robs the guild caravan with an army that the lord does not have",
               .prepare = CaravanOnTheRoad,
               .send =
                   [](Walk& w) {
                     // The caravan is on the road, so the army number alone can be refused.
                     return w.Ask<SC_Rob>(
                                 CS_RobGangCar{.MyArmyId = 9, .PlayerId = kCaravanLeader, .ArmyId = kCaravanMarch})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_RobGangCar",
               .what = "robs a guild caravan that is not on the road",
               .prepare = FirstArmyOf50,
               .send =
                   [](Walk& w) {
                     // The reverse of the row before: the army is ready, but nothing has called
                     // the caravan onto the road.
                     return w.Ask<SC_Rob>(
                                 CS_RobGangCar{.MyArmyId = 1, .PlayerId = kCaravanLeader, .ArmyId = kCaravanMarch})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_Rob",
               .what = "robs the first cart with an army that the lord does not have",
               .send =
                   [](Walk& w) {
                     // The cart is located first, so its march exists and the missing army is what
                     // decides. With no cart in the hall player 0 is sent.
                     const auto cart = LocatedCart(w);
                     return w
                                .Ask<game::SC_Rob>(game::CS_Rob{
                                    .MyArmyId = 9, .PlayerId = cart ? cart->CarPlayer : 0, .ArmyId = kCartMarch})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_Rob",
               .what = "robs the first cart with the first army while it is away gathering",
               .prepare = firstArmyAway,
               .send =
                   [](Walk& w) {
                     const auto cart = LocatedCart(w);
                     return w
                                .Ask<game::SC_Rob>(game::CS_Rob{
                                    .MyArmyId = 1, .PlayerId = cart ? cart->CarPlayer : 0, .ArmyId = kCartMarch})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_Rob",
               .what = "robs the rob hall's first cart without going to it, when the map shows no march of it to rob",
               .prepare = FirstArmyOf50,
               .send =
                   [](Walk& w) {
                     // Takes FirstCart where the other rows take LocatedCart. The march is
                     // therefore not there, although cart, player and army are the same as in an
                     // accepted robbery.
                     const auto cart = FirstCart(w);
                     return w
                                .Ask<game::SC_Rob>(game::CS_Rob{
                                    .MyArmyId = 1, .PlayerId = cart ? cart->CarPlayer : 0, .ArmyId = kCartMarch})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_CitySimulateCampMake",
               .what = "trains in the second city of a stronghold that the lord does not hold",
               .prepare = [](Walk& w) { w.Command("grant 12:100000,13:100000,14:100000,15:100000,16:100000"); },
               .send =
                   [](Walk& w) {
                     w.Post(game::CS_CitySimulateCampMake{
                         .CityId = kRavenhold, .Pos = SwordsmenCamp(), .SoldId = 1001, .SoldNum = 10});
                     // Looks at all camps of the city, so a batch that landed in another camp
                     // would be noticed too.
                     return SecondCityTrains(w);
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
                     // A negative count could turn the price into a gain if it were multiplied
                     // unchecked: -10 times a cost gives back ten soldiers' worth. The test
                     // afterwards looks for any count other than 0.
                     w.Post(game::CS_CitySimulateCampMake{
                         .CityId = kRavenhold, .Pos = SwordsmenCamp(), .SoldId = 1001, .SoldNum = -10});
                     return SecondCityTrains(w);
                   }},
      Untapped{.request = "CS_StartYiJi",
               .what = "sends an army that the lord does not have into the ruins",
               .send =
                   [](Walk& w) {
                     // The site is a real one, and target and tile are as in an accepted start.
                     // When no ruins are in view nothing is sent and the result is false.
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
      Untapped{.request = "CS_Migrate",
               .what = "moves the city onto the lord's own tile, where no marker finds free land",
               .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1", MigrationWrit())); },
               .send =
                   [](Walk& w) {
                     return w.Ask<SC_Migrate>(CS_Migrate{.Posx = w.Me().Data().X, .Posy = w.Me().Data().Y}).Res == 1;
                   }},
      Untapped{.request = "CS_Migrate",
               .what = "moves the city with neither the writ nor its price in gold",
               .prepare =
                   [](Walk& w) {
                     w.Command("set 10 0");
                     // The place is one where the city could stand, so that the missing price is
                     // the only thing left to refuse. It is tested in the send, where an empty
                     // result gives false.
                     newPlace = ClearPlace(w);
                   },
               .send =
                   [](Walk& w) {
                     return newPlace &&
                            w.Ask<SC_Migrate>(CS_Migrate{.Posx = newPlace->first, .Posy = newPlace->second}).Res == 1;
                   }},
      Untapped{.request = "CS_ArmyRecall",
               .what = "calls home the first army, which is at home",
               .prepare = FirstArmyOf50,
               .send =
                   [](Walk& w) {
                     w.Post(CS_ArmyRecall{.ArmyId = 1});
                     // A recall must not create a march. The go-to of an army at home has to stay
                     // without one.
                     return FirstMarch(w) != nullptr;
                   }},
      Untapped{.request = "CS_ArmyRecall",
               .what = "calls home again the first army, already on its way home",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     OutToGather(w);
                     w.Advance(std::chrono::seconds(5));
                     // The first recall turns the army back. The five seconds before it give the
                     // return some length, so that a changed time can be told.
                     w.Post(CS_ArmyRecall{.ArmyId = 1});
                   },
               .send =
                   [](Walk& w) {
                     const int64_t left = MarchLeft(w);
                     w.Post(CS_ArmyRecall{.ArmyId = 1});
                     // A second recall that was taken would start the way back anew and lengthen
                     // it. Left alone, the time stays equal or shrinks, so only a rise counts as
                     // an effect.
                     return MarchLeft(w) > left;
                   }},
      Untapped{
          .request = "CS_ArmySpeedUp",
          .what = "speeds up with gold the march of the first army, which is at home",
          .prepare =
              [](Walk& w) {
                FirstArmyOf50(w);
                // Gold is in hand, so the speed-up cannot fail for want of it. There is just no
                // march to finish.
                w.Command("grant 10:5000");
              },
          .send = [](Walk& w) { return w.Operate(CS_ArmySpeedUp{.Type = 0, .ArmyId = 1, .ItemId = kGold, .Num = 1}); }},
      Untapped{
          .request = "CS_ArmySpeedUp",
          .what = "speeds up the first army's march with none of an item",
          .prepare = MarchingOut,
          .send = [](Walk& w) { return w.Operate(CS_ArmySpeedUp{.Type = 0, .ArmyId = 1, .ItemId = kGold, .Num = 0}); }},
      Untapped{.request = "CS_ArmySpeedUp",
               .what = "speeds up the first army's march with food, which no speed-up window lists",
               .prepare = MarchingOut,
               .send =
                   [](Walk& w) {
                     // The constant for the food point's kind also serves as the item number of
                     // food, as both are 13.
                     return w.Operate(CS_ArmySpeedUp{.Type = 0, .ArmyId = 1, .ItemId = kFoodPoint, .Num = 1});
                   }},
      Untapped{.request = "CS_GotoBattleCity",
               .what = "joins the capital's battle with an army that the lord does not have",
               .prepare = SupportTheFirstGuild,
               .send = [](Walk& w) { return JoinTheCapitalsBattle(w, 9); }},
      Untapped{.request = "CS_GotoBattleCity",
               .what = "joins the capital's battle with the first army while it is away gathering",
               .prepare =
                   [firstArmyAway](Walk& w) {
                     firstArmyAway(w);
                     // Supports a guild as the accepted row does, so that the army's absence alone
                     // decides.
                     SupportTheFirstGuild(w);
                   },
               .send = [](Walk& w) { return JoinTheCapitalsBattle(w, 1); }},
      Untapped{.request = "CS_CitySimulateRes",
               .what = "collects the store of a stronghold's second city that the lord does not hold",
               .prepare = [](Walk& w) { w.Command("clock 1h"); },
               .send =
                   [](Walk& w) {
                     const int64_t copper = w.Me().Count(12);
                     const auto city = w.Ask<SC_CitySimulate>(CS_CitySimulateRes{.CityId = kRavenhold});
                     // Either sign counts: copper gained, or an answer that shows the city at all,
                     // as a reply naming it would open its window to a lord who does not hold it.
                     // Copper is item 12 and part of every store.
                     return w.Me().Count(12) != copper || city.CityId == kRavenhold;
                   }},
      Untapped{.request = "CS_CitySimulate",
               .what = "asks for the second city of a stronghold that the lord does not hold, whose menu has no way in",
               .send =
                   [](Walk& w) {
                     return w.Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold}).CityId == kRavenhold;
                   }},
      Untapped{.request = "CS_GotoWorldArmy",
               .what = "asks where an army is that the lord does not have",
               .send = [](Walk& w) { return w.Ask<SC_GotoWorldArmy>(CS_GotoWorldArmy{.ArmyId = 9}).State == 1; }},
      Untapped{.request = "CS_DispatchArmyMake",
               .what = "dispatches to a held county an army led by a hero that the lord does not have",
               .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
               .send = [](Walk& w) { return Dispatch(w, 99999, 50); }},
      Untapped{
          .request = "CS_DispatchArmyMake",
          .what = "dispatches to a held county more swordsmen than the lord has idle, under a hero leading as many",
          .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
          .send =
              [](Walk& w) {
                const auto& troops = w.Me().State<game::SC_SoldInfo>();
                int idle = 0;
                for (const auto& bean : troops.SoldInfo) {
                  // The idle swordsmen may be spread over several entries, so their counts are
                  // added: 300 and 200 give 500, and 501 are then asked for.
                  if (bean->SoldId == 1001) idle += bean->SoldNum;
                }
                // The most the hero leads raised to match, as no window would.
                return Dispatch(w, kIdleHero, idle + 1, idle + 1);
              }},
      Untapped{.request = "CS_BossNumBuy",
               .what = "buys one more world boss fight once the day's buys are used up or the counter is full, "
                       "when the add button goes",
               .prepare =
                   [](Walk& w) {
                     w.Command("grant 10:100000");
                     for (int buy = 0; buy < 20; ++buy) {
                       // Each purchase is compared with the counter read just before it. The loop
                       // ends at the first one that changes nothing, or after twenty.
                       const int bought = game::GameDocument::Instance()->PlayerManager->GetBossFightBuyNum();
                       w.Post(game::CS_BossNumBuy{});
                       if (game::GameDocument::Instance()->PlayerManager->GetBossFightBuyNum() == bought) break;
                     }
                   },
               .send =
                   [](Walk& w) {
                     const int bought = game::GameDocument::Instance()->PlayerManager->GetBossFightBuyNum();
                     w.Post(game::CS_BossNumBuy{});
                     // The preparation has gone on until a purchase was refused, so one more must
                     // leave the counter where it is.
                     return game::GameDocument::Instance()->PlayerManager->GetBossFightBuyNum() != bought;
                   }},
      Untapped{.request = "CS_HalfEndYiJi",
               .what = "calls home an exploration that is not under way",
               .send = [](Walk& w) { return w.Ask<SC_HalfEndYiJi>(CS_HalfEndYiJi{}).Result == 1; }},
      // Boss teams and rallies.
      Untapped{.request = "CS_BossNumBuy",
               .what = "buys a boss fight once the day's buys that the buy window counts are spent",
               .prepare =
                   [](Walk& w) {
                     w.Command("grant 10:1000");
                     // The counter is read once, at the start, and as many purchases are sent as
                     // it names. With 2 left two are posted, and the expectation below confirms
                     // that none remains.
                     for (int buy = game::GameDocument::Instance()->PlayerManager->GetBossFightBuyNum(); buy > 0; --buy)
                       w.Post(game::CS_BossNumBuy{});
                     EXPECT_EQ(game::GameDocument::Instance()->PlayerManager->GetBossFightBuyNum(), 0);
                   },
               .send =
                   [](Walk& w) {
                     const int fights = game::GameDocument::Instance()->PlayerManager->GetBossFightNum();
                     w.Post(game::CS_BossNumBuy{});
                     // Compares the number of fights and not of purchases, because the counter of
                     // purchases already stands at 0 and could not show a further one.
                     return game::GameDocument::Instance()->PlayerManager->GetBossFightNum() != fights;
                   }},
      Untapped{.request = "CS_TeamCrate",
               .what = "opens a team with an army that the lord does not have",
               .send = [](Walk& w) { return CreateTeam(w, 9); }},
      Untapped{.request = "CS_TeamCrate",
               .what = "opens a team with the first army while it is away gathering",
               .prepare = firstArmyAway,
               .send = [](Walk& w) { return CreateTeam(w, 1); }},
      Untapped{.request = "CS_TeamCrate",
               .what = "opens a team against a boss where none stands",
               .prepare = FirstArmyOf50,
               .send =
                   [](Walk& w) {
                     const auto boss = Boss(w);
                     // Both the id and the tile are shifted by one, so neither points at the boss,
                     // while its kinds stay valid.
                     return boss && w.Operate(game::CS_TeamCrate{.SceneType = boss->SceneType,
                                                                 .SceneTypeSub = boss->SceneTypeSub,
                                                                 .ArmyId = 1,
                                                                 .Id = boss->Id + 1,
                                                                 .Posx = boss->X + 1,
                                                                 .Posy = boss->Y});
                   }},
      Untapped{.request = "CS_TeamJion",
               .what = "joins the stand-in lord's team with an army that the lord does not have",
               .send = [](Walk& w) { return JoinTeam(w, StandInsTeam(w), 9); }},
      Untapped{.request = "CS_TeamJion",
               .what = "joins the stand-in lord's team with the first army while it is away gathering",
               .prepare = firstArmyAway,
               .send = [](Walk& w) { return JoinTeam(w, StandInsTeam(w), 1); }},
      Untapped{.request = "CS_TeamJion",
               .what = "joins the stand-in lord's team with the first army, which is in the lord's own team",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     EXPECT_TRUE(CreateTeam(w, 1));
                   },
               .send = [](Walk& w) { return JoinTeam(w, StandInsTeam(w), 1); }},
      Untapped{.request = "CS_TeamJion",
               .what = "joins the lord's own team once two stand-in lords have filled it",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     EXPECT_TRUE(CreateTeam(w, 1));
                     // Twelve seconds, twice the time that OwnTeamWithAMate allows for one mate,
                     // so that a second has come as well.
                     w.Advance(std::chrono::seconds(12));
                     // Three is the full number: the lord and two others. Were a place still free,
                     // the refusal would have to come from the army already being in the team.
                     EXPECT_EQ(OwnTeam(w)->CurrNum, 3);
                   },
               .send = [](Walk& w) { return JoinTeam(w, OwnTeam(w), 1); }},
      Untapped{.request = "CS_TeamQuit",
               .what = "leaves the stand-in lord's team, which the lord has not joined",
               .prepare = FirstArmyOf50,
               .send =
                   [](Walk& w) {
                     const auto team = StandInsTeam(w);
                     return team && w.Operate(game::CS_TeamQuit{.TeamId = team->TeamId, .ArmyId = 1});
                   }},
      Untapped{.request = "CS_TeamQuit",
               .what = "leaves the lord's own team as its captain, whose window offers no quit",
               .prepare = OwnTeamWithAMate,
               .send =
                   [](Walk& w) {
                     const auto team = OwnTeam(w);
                     // Names the army that leads the team, so that army and team fit together and
                     // the captain's role is what stands against leaving.
                     return team && w.Operate(game::CS_TeamQuit{.TeamId = team->TeamId, .ArmyId = kTeamArmy});
                   }},
      Untapped{.request = "CS_TeamGo",
               .what = "starts the stand-in lord's team, which the lord joined but does not captain",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     // The lord has to be a member first. The start is then refused for not being
                     // the captain and not for being a stranger to the team.
                     EXPECT_TRUE(JoinTeam(w, StandInsTeam(w), 1));
                   },
               .send =
                   [](Walk& w) {
                     const auto team = StandInsTeam(w);
                     return team && w.Operate(game::CS_TeamGo{.TeamId = team->TeamId});
                   }},
      Untapped{.request = "CS_TeamGo",
               .what = "starts a team that is not there",
               .send = [](Walk& w) { return w.Operate(game::CS_TeamGo{.TeamId = 987654321}); }},
      Untapped{.request = "CS_TeamKick",
               .what = "takes a member out of the stand-in lord's team, which the lord does not captain",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     EXPECT_TRUE(JoinTeam(w, StandInsTeam(w), 1));
                   },
               .send =
                   [](Walk& w) {
                     const auto team = StandInsTeam(w);
                     const auto mate = Mate(w, team);
                     // Mate gives null for a null team, so testing it is enough before team is
                     // read.
                     return mate &&
                            w.Operate(game::CS_TeamKick{
                                .TeamId = team->TeamId, .PlayerId = mate->PlayerId, .ArmyId = mate->ArmyInfo->TeamId});
                   }},
      Untapped{.request = "CS_TeamKick",
               .what = "takes the stand-in team's captain out of the lord's own team, where he is not",
               .prepare = OwnTeamWithAMate,
               .send =
                   [](Walk& w) {
                     const auto team = OwnTeam(w);
                     const auto other = StandInsTeam(w);
                     // Takes the captain of the other team, a real lord with a real army, who is
                     // no member of this one.
                     return team && other &&
                            w.Operate(game::CS_TeamKick{
                                .TeamId = team->TeamId, .PlayerId = other->PlayerId, .ArmyId = other->ArmyId});
                   }},
      Untapped{.request = "CS_TeamLimtPower",
               .what = "sets a least power below nothing, which the setting window's field does not take",
               .prepare = OwnTeamWithAMate,
               .send =
                   [](Walk& w) {
                     const auto team = OwnTeam(w);
                     // A limit of -5 would let any army in, the same as 0, so the refusal has to
                     // come from the check of the value and not from its effect.
                     return team && w.Operate(game::CS_TeamLimtPower{.TeamId = team->TeamId, .Power = -5});
                   }},
      Untapped{.request = "CS_TeamLimtPower",
               .what = "sets the least power of the stand-in lord's team, which the lord does not captain",
               .send =
                   [](Walk& w) {
                     const auto team = StandInsTeam(w);
                     return team && w.Operate(game::CS_TeamLimtPower{.TeamId = team->TeamId, .Power = 1000});
                   }},
      Untapped{.request = "CS_TeamRef",
               .what = "renews the lord's entry in the stand-in lord's team, which the lord has not joined",
               .send =
                   [](Walk& w) {
                     const auto team = StandInsTeam(w);
                     return team && w.Operate(game::CS_TeamRef{.TeamId = team->TeamId});
                   }},
      Untapped{.request = "CS_TeamCancel",
               .what = "breaks up the stand-in lord's team, which the lord does not captain",
               .send =
                   [](Walk& w) {
                     const auto team = StandInsTeam(w);
                     return team && w.Operate(game::CS_TeamCancel{.TeamId = team->TeamId});
                   }},
      Untapped{.request = "CS_MassSend",
               .what = "opens a rally with an army that the lord does not have",
               .prepare = InAGuild,
               .send = [](Walk& w) { return OpenRally(w, 9, FirstGatheringMinutes()).PlayerId > 0; }},
      Untapped{.request = "CS_MassSend",
               .what = "opens a rally with the first army while it is away gathering",
               .prepare =
                   [firstArmyAway](Walk& w) {
                     firstArmyAway(w);
                     // The army is sent off before the guild is joined. The rally itself could
                     // then be opened, were the army at home.
                     InAGuild(w);
                   },
               .send = [](Walk& w) { return OpenRally(w, 1, FirstGatheringMinutes()).PlayerId > 0; }},
      Untapped{.request = "CS_MassSend",
               .what = "opens a rally that gathers for two hours, longer than the window's longest time",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     InAGuild(w);
                   },
               .send = [](Walk& w) { return OpenRally(w, 1, 120).PlayerId > 0; }},
      Untapped{.request = "CS_MassSend",
               .what = "opens a rally without a guild, whose window stops at its start",
               .prepare = FirstArmyOf50,
               .send = [](Walk& w) { return OpenRally(w, 1, FirstGatheringMinutes()).PlayerId > 0; }},
      Untapped{.request = "CS_MassApply",
               .what = "joins a guild mate's rally with an army that the lord does not have",
               .prepare = InAGuild,
               .send = [](Walk& w) { return JoinRally(w, MatesRally(w), 9); }},
      Untapped{.request = "CS_MassApply",
               .what = "joins a guild mate's rally with the first army while it is away gathering",
               .prepare =
                   [firstArmyAway](Walk& w) {
                     firstArmyAway(w);
                     InAGuild(w);
                   },
               .send = [](Walk& w) { return JoinRally(w, MatesRally(w), 1); }},
      Untapped{.request = "CS_MassApply",
               .what = "joins a rally that is not the guild's",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     InAGuild(w);
                   },
               .send =
                   [](Walk& w) {
                     const auto rally = MatesRally(w);
                     return rally && w.Operate(game::CS_MassApply{.MyArmyId = 1,
                                                                  .TarPlayerId = rally->PlayerId,
                                                                  .TarArmyId = rally->ArmyId,
                                                                  .MassId = rally->MassId + 987654321});
                   }},
      Untapped{.request = "CS_MassApply",
               .what = "joins a guild mate's rally a second time, with the second army",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     InAGuild(w);
                     // The first join has to succeed, as the row is about a second entry by the
                     // same lord and not about a first one.
                     EXPECT_TRUE(JoinRally(w, MatesRally(w), 1));
                   },
               .send = [](Walk& w) { return JoinRally(w, MatesRally(w), 2); }},
      Untapped{.request = "CS_MassCancel",
               .what = "calls off a guild mate's rally, which the lord does not lead",
               .prepare = InAGuild,
               .send =
                   [](Walk& w) {
                     const auto rally = MatesRally(w);
                     return rally && w.Operate(game::CS_MassCancel{.ArmyId = rally->ArmyId, .MassId = rally->MassId});
                   }},
      Untapped{.request = "CS_MassCancel",
               .what = "calls off the lord's own rally naming an army that does not lead it",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     InAGuild(w);
                     EXPECT_GT(OpenRally(w, 1, FirstGatheringMinutes()).PlayerId, 0);
                   },
               .send =
                   [](Walk& w) {
                     const auto rally = OwnRally(w);
                     // The rally's id is right and army 2 is not the one that leads it, so an
                     // answer based on the id alone would wrongly call it off.
                     return rally && w.Operate(game::CS_MassCancel{.ArmyId = 2, .MassId = rally->MassId});
                   }},
      Untapped{.request = "CS_SpyOnEnter",
               .what = "scouts the lord's own city, whose menu offers no scouting",
               .send = [](Walk& w) { return w.Operate(game::CS_SpyOnEnter{.SceneType = 10001, .Id = Lord().Id}); }},
      Untapped{.request = "CS_SpyOnEnter",
               .what = "scouts a food point that nobody gathers, whose menu offers no scouting",
               .send =
                   [](Walk& w) {
                     const auto point = Nearest(w, kFoodPoint);
                     // The point is empty, as no army of the lord has been sent there in this row.
                     return point && w.Operate(game::CS_SpyOnEnter{.SceneType = point->SceneTypeSub, .Id = point->Id});
                   }},
      Untapped{.request = "CS_MassSend",
               .what = "opens a rally on a food point, whose menu offers no rally",
               .prepare =
                   [](Walk& w) {
                     FirstArmyOf50(w);
                     InAGuild(w);
                   },
               .send =
                   [](Walk& w) {
                     const auto point = Nearest(w, kFoodPoint);
                     // Uses the request of a real rally with a guild and an army ready. The target
                     // is a gathering point and not a camp, and a leader above 0 in the answer
                     // would mean that the rally was opened.
                     return point && w.Ask<SC_MassInfo>(CS_MassSend{.Posx = point->X,
                                                                    .Posy = point->Y,
                                                                    .SceneType = point->SceneTypeSub,
                                                                    .Id = point->Id,
                                                                    .ArmyId = 1,
                                                                    .Time = FirstGatheringMinutes()})
                                             .PlayerId > 0;
                   }},
      Untapped{.request = "CS_ArmySpeedUp",
               .what = "speeds up the first army's march with the city's hourglass, which the march's speed-up window "
                       "does not list",
               .prepare =
                   [](Walk& w) {
                     MarchingOut(w);
                     // The hourglass is granted, so it is in hand and cannot be refused for lack
                     // of it. It comes after MarchingOut, which saves the army and sends it off.
                     w.Command(fmt::format("grant {}:1", kHourglass));
                   },
               .send =
                   [](Walk& w) {
                     return w.Operate(CS_ArmySpeedUp{.Type = 0, .ArmyId = 1, .ItemId = kHourglass, .Num = 1});
                   }},
      Untapped{.request = "CS_DispatchArmyMake",
               .what = "dispatches an army to a county that the lord does not hold",
               .send = [](Walk& w) { return Dispatch(w, kIdleHero, 50); }},
      Untapped{.request = "CS_DispatchArmyMake",
               .what = "dispatches to a held county more swordsmen than the hero leads, the most raised to match",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kWestmarch));
                     // Raises the number of idle swordsmen, so that the hero's limit is reached
                     // before the soldiers run out.
                     w.Command("addsold 5000");
                   },
               .send =
                   [](Walk& w) {
                     const auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(kIdleHero);
                     const int leads = hero && hero->dynamicData() ? hero->dynamicData()->Troop : 0;
                     return Dispatch(w, kIdleHero, leads + 100, leads + 100);
                   }},
      Untapped{.request = "CS_DispatchArmyMake",
               .what = "dispatches to a held county the same hero in two groups",
               .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
               .send = [](Walk& w) { return Dispatch(w, kIdleHero, 10, {}, 2); }},
      Untapped{.request = "CS_DispatchArmyMake",
               .what = "sends to a county's second slot the hero who is away in its first, whom the hero list "
                       "no longer offers",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kWestmarch));
                     // The hero has to be away already. The send then aims at slot 2, because slot
                     // 1 is filled and would be listed whatever became of the request.
                     ASSERT_TRUE(Dispatch(w, kIdleHero, 50));
                   },
               .send = [](Walk& w) { return Dispatch(w, kIdleHero, 50, {}, 1, 2); }},
      Untapped{.request = "CS_DispatchArmyMake",
               .what = "sends to a held county the first hero, who leads the first army and is not idle",
               .prepare = [](Walk& w) { w.Command(fmt::format("hold {}", kWestmarch)); },
               .send = [](Walk& w) { return Dispatch(w, 10027, 50); }},
      Untapped{.request = "CS_CitySimulateCampMake",
               .what = "trains swordsmen in the second city's horse camp, which lists only horsemen",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kRavenhold));
                     w.Command("grant 13:100000,14:100000,15:100000,16:100000");
                   },
               .send =
                   [](Walk& w) {
                     w.Post(
                         game::CS_CitySimulateCampMake{.CityId = kRavenhold,
                                                       .Pos = UIUtils::GetLandIdBySoldierType(UIUtils::armType::Qibing),
                                                       .SoldId = 1001,
                                                       .SoldNum = 10});
                     return SecondCityTrains(w);
                   }},
      Untapped{.request = "CS_CitySimulateCampMake",
               .what = "trains a grade of swordsmen that the stronghold's level shows locked",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kRavenhold));
                     w.Command("grant 13:1000000,14:1000000,15:1000000,16:1000000");
                   },
               .send =
                   [](Walk& w) {
                     const auto kind = LockedSwordsmen();
                     // When the stronghold's level unlocks every grade there is nothing to ask
                     // for, so the send ends without a request and reports no effect.
                     if (kind == 0) return false;
                     w.Post(game::CS_CitySimulateCampMake{
                         .CityId = kRavenhold, .Pos = SwordsmenCamp(), .SoldId = kind, .SoldNum = 10});
                     return SecondCityTrains(w);
                   }},
      Untapped{.request = "CS_CitySimulateCampMake",
               .what = "trains a batch of swordsmen one beyond the slider's top at the stronghold's level",
               .prepare =
                   [](Walk& w) {
                     w.Command(fmt::format("hold {}", kRavenhold));
                     w.Command("grant 13:1000000,14:1000000,15:1000000,16:1000000");
                   },
               .send =
                   [](Walk& w) {
                     // The limit comes from the client's own formula for the stronghold's level.
                     // One more is the smallest batch that has to be refused.
                     w.Post(game::CS_CitySimulateCampMake{.CityId = kRavenhold,
                                                          .Pos = SwordsmenCamp(),
                                                          .SoldId = 1001,
                                                          .SoldNum = SoldierCamp::TrainLimit(1, RavenholdLevel()) + 1});
                     return SecondCityTrains(w);
                   }},
      Untapped{.request = "CS_Migrate",
               .what = "moves the city off the map's edge",
               .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:1", MigrationWrit())); },
               .send = [](Walk& w) { return w.Ask<SC_Migrate>(CS_Migrate{.Posx = -3, .Posy = -3}).Res == 1; }},
  };
}

// The one request of this feature that is neither sent nor expected to be, listed with its reason.
WALK_LEFT_OUT(WorldMap) {
  return {
      LeftOut{"CS_ArmyJoinMoive",
              "no tap sends it: the map's hint for an invitation to watch a march does nothing, and nobody invites"},
  };
}
