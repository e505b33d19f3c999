// The city's requests, as its windows send them: buildings, stores, camps, research and the steward.

#include <cmath>

#include "city/buildings/BuildingManager.h"
#include "city/hospital/HealSpeedMenu.h"
#include "city/hospital/HospitalManager.h"
#include "city/hospital/window/HospitalWindow.h"
#include "city/overview/OverviewRes.h"
#include "city/research/ScienceBlockData.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceResearhWindow.h"
#include "city/research/ScienceSpeedUpMenu.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/window/SoldierOperationPanel.h"
#include "city/wall/WallDefWindow.h"
#include "city/wall/WallManager.h"
#include "city/windows/BuildLevelUpWindow.h"
#include "city/windows/CityWindowOpeners.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/city/Facilities.h"
#include "config/city/Science.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Automation.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Captives.h"
#include "protocol/city/Hospital.h"
#include "protocol/city/Party.h"
#include "protocol/city/Queues.h"
#include "protocol/city/Resources.h"
#include "protocol/city/Science.h"
#include "protocol/city/Training.h"
#include "protocol/city/Wall.h"
#include "protocol/city/Warnings.h"
#include "protocol/guild/Activities.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Rallies.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Goods.h"
#include "sandbox/rules/WorldMap.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

using namespace std::chrono_literals;

// Describes the city's requests as three tables of hooks: rows that should go through, quiet
// requests that report no goods, and untapped ones whose send tells whether a refused request was
// taken after all. The helpers above the tables work out the goods and times to expect, partly
// from the client's config tables and windows and partly from the state behind w.Me(), with goods
// spent as negative counts and goods gained as positive ones. A row's prepare sets the scene,
// shown reads the price, send makes the request, and check, lasts, arrives and done look at what
// follows. Prices that depend on a running job or an open question must be read before send
// changes them. The lucky-card and execution rows also pass results between their hooks through
// variables at namespace scope.
constexpr int kMainHall = 101, kMainHallType = 1001, kFirstCamp = 103, kSwordsman = 1001, kThirdSwordsman = 1003,
              kFood = 13, kWood = 14;
// The untapped rows grant this item before offering it to speed up a training, a healing and a
// research. The role therefore holds it, and a refusal can't be put down to a missing item.
constexpr int kMarchBanner = 2002002;
// kFarm names a plot, like kMainHall and kFirstCamp, and is compared with a building's Id.
// kPrisonType is compared with BuildingType instead, so the two kinds of number can't be swapped
// in a lookup. kTimedSlot is both the row whose price is read and the QueueId that is sent.
constexpr int kFirstScience = 2001, kTimedSlot = 3, kFarm = 111, kFirstHero = 10027, kPrisonType = 1013;
// Leads the army in the row where an army that is already out is sent for revenge. The first hero
// can't lead it there, because that row makes him the captive.
constexpr int kSecondHero = 10054;
constexpr int64_t kAdmitsAtOnce = 101;  // a stand-in guild that admits at once

// What raising the main hall from level 1 costs, as the upgrade window reads its level row.
Goods UpgradePrice(int sign) {
  // A sign of -1 gives the price as it is paid, and 1 gives it as a cancelled upgrade returns it.
  // With a Food cell of 500, a sign of -1 yields an entry of -500 for item 13.
  for (const auto& row : game::TableLoader::Config().BuildingTime()) {
    // The row of level 1 holds the price of leaving that level, not of reaching it. The upgrade
    // row therefore reads this price and then waits for the hall to show level 2.
    if (row->Type != kMainHallType || row->Level != 1) continue;
    return {{kFood, sign * int64_t{row->Food}},
            {kWood, sign * int64_t{row->Wood}},
            {15, sign * int64_t{row->Stone}},
            {16, sign * int64_t{row->Iron}}};
  }
  // Without a matching row the price comes out empty, which says that nothing is to be paid rather
  // than raising an error.
  return {};
}

// A batch's cost as the training panel reads the soldier's row: its cost cell times the count.
Goods BatchPrice(int count, int sign) {
  // The same function serves paying and refunding a batch, by its sign. If the cost cell asks for
  // 20 of an item, a count of 10 and a sign of -1 give -200.
  Goods price;
  for (const auto& row : game::TableLoader::Config().Soldier()) {
    if (row->Id != kSwordsman) continue;
    // Adds to the entry instead of setting it, so an item that a cell names twice is counted with
    // both amounts.
    for (const auto& amount : sandbox::Goods(row->MakeConsume)) price[amount.item] += sign * amount.count * count;
  }
  return price;
}

// A technology level's cost as the research window reads its row.
Goods ResearchPrice(int science, int level) {
  // Takes no sign, unlike the prices of buildings and batches, because research is only ever paid
  // for in these rows. The amounts are subtracted from zero and so come out negative.
  Goods price;
  for (const auto& row : game::TableLoader::Config().ScienceLevel()) {
    if (row->ScienceId != science || row->Level != level) continue;
    for (const auto& amount : sandbox::Goods(row->Consume)) price[amount.item] -= amount.count;
  }
  return price;
}

// The time that the research window shows for a technology's level, in whole seconds.
int64_t ResearchTimeShown(int science, int level) {
  // A level that the client's manager has no row for reads as 0 seconds, so callers get a number
  // and never a null row.
  const auto row = game::ScienceManager::GetScienceLevelDefine(science, level);
  return row ? game::ScienceResearhWindow::ResearchSeconds(*row) : 0;
}

// The lord's experience for a technology's level, as its level row gives it.
int64_t ResearchExperience(int science, int level) {
  const auto row = game::ScienceManager::GetScienceLevelDefine(science, level);
  return row ? row->Exp : 0;
}

// The technology's level as the research window reads it.
int ScienceLevelShown(int science) {
  // A technology that the client holds no data for counts as level 0. The research row can
  // therefore wait for level 1 without caring whether an entry existed before.
  const auto data = game::GameDocument::Instance()->ScienceManager->GetDataById(science);
  return data ? data->level() : 0;
}

// The production an hour that the resource overview shows.
int64_t ShownPerHour(int resource) {
  // When the client has no entry for the resource, the overview's formula still runs, on a base of
  // 0. The base is the client's own figure, so the result is what the player would read and not
  // what the answering side reckons.
  const auto entry =
      game::GameDocument::Instance()->PlayerManager->ResourceDataDic.Get(static_cast<game::ItemResType>(resource));
  const int32_t base = entry ? entry->data->BaseProduce : 0;
  return static_cast<int64_t>(game::OverviewResItem::GetResProduce(static_cast<game::ItemResType>(resource), base));
}

// The gold that the speed-up window names for finishing a job that ends at `end`: its whole seconds left, priced.
int64_t GoldToFinish(int64_t end) {
  // The end and the clock are both in milliseconds. The division is done on integers before the
  // cast, so a started second is dropped: 61,900 ms left is priced as 61 seconds. An end that has
  // passed, or an end of 0, is clamped to no time left.
  const auto seconds = static_cast<float>(std::max<int64_t>(0, end - sandbox::Now()) / 1000);
  // Item 10 is the gold. The price comes back as a positive amount and is negated here, so callers
  // add this result to their goods.
  return -game::UIUtils::GetValueByTimeToResOrMoney(seconds, 10);
}

// The hall's level as the city shows it.
int HallLevelShown() {
  // Reads the client's copy of the city, not the record behind w.Me(), so a wait on this level
  // also shows that the client has learned of the upgrade. An empty plot gives 0.
  const auto hall = game::GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(kMainHall);
  return hall && hall->buildingData ? hall->buildingData->Level : 0;
}

// The time that the hall's upgrade window shows for raising it.
int64_t UpgradeTimeShown(Walk& w) {
  // The figure is taken from the real window: it is opened on the client's hall, given frames to
  // fill its text, read, and closed again. Closing it and running two more frames keeps it from
  // lying over the city when the next step taps something.
  game::UIUtils::OpenBuildingLevelUpWindow(
      game::GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(kMainHall));
  w.Frame(3);
  const int64_t seconds = Walk::ClockSeconds(w.TextOf("BuildLevelUpWindow/viewBuildingTimeNeed"));
  game::UIManager::Instance().FinishWindow<game::BuildLevelUpWindow>();
  w.Frame(2);
  return seconds;
}

// The lord's experience for raising the hall from level 1, as its level row gives it.
int64_t UpgradeExperience() {
  for (const auto& row : game::TableLoader::Config().BuildingTime()) {
    // Uses the same level row as UpgradePrice, since the experience belongs to leaving level 1.
    // The speed-up row looks up the same cell for itself.
    if (row->Type == kMainHallType && row->Level == 1) return row->Exp;
  }
  return 0;
}

// The time that the training panel shows for a batch of swordsmen at the first camp: the figure its clock shows,
// in whole seconds.
int64_t BatchTimeShown(int count) {
  // The panel's own formula is called for the batch at this camp, so the camp's position matters
  // as well as the count. The cast cuts the fraction and does not round it: 95.8 seconds reads as
  // 95.
  const game::Soldier swordsman(kSwordsman, 0);
  return static_cast<int>(game::SoldierOperationPanel::TrainTime(swordsman, count, kFirstCamp));
}

// The top of the training panel's slider for swordsmen at the first camp.
int BatchLimitShown() {
  // The limit depends on the soldier's type and on the camp's level as the client knows it. Both
  // fall back to 1 when the row or the building is not found, so the result is still a usable
  // limit. The untapped training row asks for one soldier more than this.
  const auto camp = game::GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(kFirstCamp);
  int type = 1;
  for (const auto& row : game::TableLoader::Config().Soldier()) {
    if (row->Id == kSwordsman) type = row->Type;
  }
  return game::SoldierCamp::TrainLimit(type, camp && camp->buildingData ? camp->buildingData->Level : 1);
}

// A technology that its research window shows locked: its first level names another to research first.
int LockedScience() {
  // Returns the first match in the table's order. Both the list and its first entry have to be
  // non-empty, because a level without a precondition may carry an empty entry instead of no
  // entry. A result of 0 means that no technology is locked this way, and the row that uses it
  // checks for that.
  for (const auto& row : game::TableLoader::Config().ScienceLevel()) {
    if (row->Level == 1 && !row->PreScience.empty() && !row->PreScience.front().empty()) return row->ScienceId;
  }
  return 0;
}

// The lord's experience for a batch, as the soldier's row gives it.
int64_t BatchExperience(int count) {
  for (const auto& row : game::TableLoader::Config().Soldier()) {
    // Adding a half before the cast rounds to the nearest whole number, which holds for amounts
    // that are not negative. A ratio of 0.25 for 10 soldiers is 2.5, plus 0.5 is 3, while 2.4
    // would give 2.
    if (row->Id == kSwordsman) return static_cast<int64_t>(row->Expratio * static_cast<float>(count) + 0.5f);
  }
  return 0;
}

// When the hall's upgrade ends, as a point in time in milliseconds and read from the record behind
// w.Me(). If the hall is not found it gives 0, which GoldToFinish treats as no time left. Because
// it is an end and not a remainder, moving the clock does not change it, and the guild help row
// relies on that.
int64_t HallEndsAt(Walk& w) {
  const auto hall = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
      [](const auto& building) { return building->Id == kMainHall; });
  return hall ? hall->NeedTime : 0;
}

// The same point in time for the first camp's batch. Camps in training are kept in a list of their
// own and are found by Position, not by the Id that buildings use.
int64_t CampEndsAt(Walk& w) {
  const auto camp = w.Me().State<game::SC_AllTrainCampInfo>().TrainDatas.Find(
      [](const auto& each) { return each->Position == kFirstCamp; });
  return camp ? camp->NeedTime : 0;
}

// Gives the role 100,000 of the gold, item 10, and of items 12 to 16, which include the four that
// an upgrade costs. A row that starts from here should not fail for want of these goods. Tokens,
// gifts and march banners are not among them, so rows that need those grant them separately.
void Rich(Walk& w) { w.Command("grant 10:100000,12:100000,13:100000,14:100000,15:100000,16:100000"); }

// The role's first hero as the client holds it, and as the stand-in does.
engine::Ptr<game::Hero> HeroShown() {
  // This is the client's view, from which the prices on the windows are worked out. It can be
  // null, and RebirthPrice and RansomShown both test for that.
  return game::GameDocument::Instance()->HeroTrainManager->GetHeroById(kFirstHero);
}
game::HeroState HeroStateNow(Walk& w) {
  const auto hero =
      w.Me().State<game::SC_HerosInfo>().Props.Find([](const auto& each) { return each->HeroId == kFirstHero; });
  return hero ? hero->State : game::HeroState{};
}

// What the rebirth window lists as the price of bringing the executed hero back: its quality's row.
Goods RebirthPrice(Walk&) {
  // The price hangs on the hero's grade and not on the hero: the grade leads to a quality row, and
  // that row names the goods. If the hero or the quality is missing, the price is empty.
  const auto hero = HeroShown();
  const auto quality = hero ? game::ToItemQuatityDefine(hero->staticData()->Grade) : nullptr;
  return quality ? Cost(quality->HeroBackItem) : Goods{};
}

// The ransom that the captive's question names: the captor's price in the ransom item.
Goods RansomShown(Walk&) {
  // EnemyData describes the captor and may be absent while the hero is free. The price is then 0
  // instead of a crash. The amount is widened before it is negated.
  const auto hero = HeroShown();
  const auto enemy = hero ? hero->dynamicData()->EnemyData : nullptr;
  return {{game::TableLoader::GlobalConfig().CaptiveRansomId, enemy ? -int64_t{enemy->Money} : 0}};
}

// The research under way as its speed-up window reads it.
game::ScienceSpeedUpMenu Research() {
  // Builds a new menu for each call from the client's current data, so the remaining time is that
  // of the moment of asking. Keeping one menu across a clock change is not needed.
  return game::ScienceSpeedUpMenu(game::GameDocument::Instance()->ScienceManager->GetDataById(kFirstScience), {});
}

// The HUD's hire-a-builder button, which names its price.
engine::Ref<engine::Node> HireButton(Walk& w) { return w.Find("MainCityWindow")->FindDeep("builder")->Find("buy"); }

// One number feeds the command that wounds the soldiers, the goods expected from healing them, and
// the over-asking rows, which ask for one more, 41. Changing it here keeps them in step.
constexpr int kWounded = 40;

// Forty wounded swordsmen, and the hospital window open on them, all chosen.
game::HospitalWindow& Hospital(Walk& w) {
  // Opens the window only when it is not already up, so the helpers that call this in passing go
  // on working with the window as the row left it. The reference belongs to the window's
  // component, so fetch it again after anything that may close the window.
  if (!w.TryFind("HospitalWindow")) {
    game::HospitalManager::openHospitalWindow();
    w.Frame(3);
  }
  return *w.Find("HospitalWindow")->Get<game::HospitalWindow>();
}

// The order counts: the goods and the wounded come first and the window opens last, so that it is
// built with the forty soldiers in its list. The two frames in between let the client take in the
// news.
void WoundedInTheHospital(Walk& w) {
  Rich(w);
  w.Command(fmt::format("wound {} {}", kSwordsman, kWounded));
  w.Frame(2);
  Hospital(w);
}

// What the hospital window lists as the chosen soldiers' healing cost.
Goods HealingPrice(Walk& w) {
  Goods price;
  // Items with no need are left out, so the result names just the goods that will really leave the
  // store. Calling this opens the hospital window if it is closed.
  for (const auto& [item, need] : Hospital(w).resNeedDic) {
    if (need > 0) price[item] -= need;
  }
  return price;
}

// The gold that the speed-up window names for finishing the running healing.
int64_t GoldToFinishHealing() {
  // Works like GoldToFinish, but starts from the menu's own remaining seconds and not from an end
  // time. The result is negative, ready to be added to the goods.
  return -game::UIUtils::GetValueByTimeToResOrMoney(static_cast<float>(game::HealSpeedMenu{}.RemainingTime()), 10);
}

// The wall window, as the wall's ring opens it on the wall's record.
void OpenWall(Walk& w) {
  // A window that is already open is kept and no second request goes out. Otherwise the client
  // asks for the wall's record, and the walk runs until that task has finished before giving the
  // window frames to fill in.
  if (game::UIManager::Instance().FindWindow<game::WallDefWindow>()) return;
  const auto asking = game::GameDocument::Instance()->WallManager->Send_RequestData();
  w.RunUntil([&] { return !asking.IsPending(); });
  w.Frame(3);
}

// The gold that the question up names: its first number.
int64_t GoldInTheQuestion() {
  // The price is read from the words the player sees. Parsing starts at the first digit and stops
  // at the first character that can't belong to the number, so "Spend 350 gold on 2 walls" gives
  // 350. With no question up, or no digit in it, the result is 0.
  const auto question = game::UIManager::Instance().FindWindow<game::MsgWindow>();
  if (!question) return 0;
  const std::string text = question->MsgTxt->Value();
  const size_t digit = text.find_first_of("0123456789");
  return digit == std::string::npos ? 0 : std::stoll(text.substr(digit));
}

// The empty plot by the farms, and the farm that its choice list offers first.
constexpr int kEmptyPlot = 113, kFarmType = 1016;
// The hospital's plot, whose building takes a posted hero.
constexpr int kHospitalPlot = 117;
// The camp whose post's order asks for the castle at level 3.
constexpr int kOrderedCampType = 10021, kCastleType = 1001;
// The plot by the walls that opens with the hall at level 3.
constexpr int kLockedPlot = 118;

// Whether a building stands on the plot. Buildings are listed by their plot's id in BuildingData,
// and a plot without one has no entry there. Whether a plot is open at all is a separate matter,
// kept in LandData.
bool Stands(Walk& w, int plot) {
  return w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
             [plot](const auto& building) { return building->Id == plot; }) != nullptr;
}

// The prison's first captive as the prison window lists it.
// The captive that the execution row sends to the block, and the time its reply names.
int64_t executed = 0;
// Set together with the captive's id by the execution row's send, and read afterwards by its lasts
// and done. They live out here because those hooks are separate lambdas that capture nothing, so
// they hold nothing useful until send has run.
int32_t executionSeconds = 0;

engine::Ptr<game::CaptiveData> FirstCaptive(Walk& w) {
  // Gives null for an empty prison. Callers then either stop at an assertion or send a GenerateId
  // of 0.
  const auto& captives = w.Me().State<game::SC_CaptiveInfo>().CaptiveData;
  return captives.empty() ? nullptr : captives.front();
}

// The ends of the ransom window's slider for the prison's first captive: half a percent and one percent of the prison
// level's money times the captive's grade's share, as the window's formulas reckon them.
std::pair<int32_t, int32_t> RansomSlider(Walk& w) {
  // With a prison money of 1,000,000 and a share of 0.5 the base is 500,000, so the ends are 2,500
  // and 5,000. The offering row sends the upper end, and an untapped row tries one below the lower
  // end and one above the upper.
  const auto captive = FirstCaptive(w);
  const auto prison = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
      [](const auto& building) { return building->BuildingType == kPrisonType; });
  const auto cell = game::TableLoaderExtension::ToCellDefine(prison ? prison->Level : 1);
  const auto hero = captive ? game::TableLoaderExtension::ToHeroDefine(captive->EnemyHeroId) : nullptr;
  const auto grade = hero ? game::TableLoaderExtension::ToHeroStarDefine(hero->Grade) : nullptr;
  // The failure is recorded and the function goes on to return a pair of zeros. A fatal ASSERT
  // can't be used here, because it may only stand in a function that returns void.
  if (!cell || !grade) {
    ADD_FAILURE() << "no ransom for the first captive";
    return {};
  }
  // The product stays in double, and each end is then cut toward zero as the window cuts it.
  // Rounding instead could move an end by one, which is just the distance that the untapped row
  // tests.
  const double base = static_cast<double>(cell->Money) * static_cast<double>(grade->Shujin);
  return {static_cast<int32_t>(std::trunc(base * 0.005)), static_cast<int32_t>(std::trunc(base * 0.01))};
}

// The party's heroes as its window lists them; the first that the role lacks comes first, so that a recruit shows the
// hero joining.
int PartyHero(Walk& w) {
  // Asks for the party again at every call, so prepare, shown and send agree on the hero only
  // while the party and the roster stay as they are. Once a recruit has joined, the next call
  // skips him and names another hero that the role lacks.
  const auto party = w.Ask<game::SC_PartyInfo>(game::CS_Party{});
  for (const auto& entry : party.Info) {
    if (!game::GameDocument::Instance()->HeroTrainManager->GetHeroById(entry->HeroId)) return entry->HeroId;
  }
  // When the role already has everyone in the party, the first of them is used, and a recruit then
  // brings shards. An empty party gives 0.
  return party.Info.empty() ? 0 : party.Info.front()->HeroId;
}

// The first gift that the party window offers for that hero: its row's first item of `AddGoodFeelItem`.
int GiftFor(int hero) {
  // The cell is split at commas and its first part at the colon. From "501:10,502:20" it takes
  // "501:10", then "501", and returns 501. A hero without a row or without gifts gives 0.
  const auto row = game::ToHeroDefine(hero);
  if (!row) return 0;
  const auto pairs = game::Split(row->AddGoodFeelItem, ',');
  return pairs.empty() ? 0 : game::ParseInt(game::Split(pairs.front(), ':').front());
}

// What a recruit shows: the hero joining, or its shards when the role has it.
Goods Recruited(int hero) {
  // Has to be asked before the request goes out, because the answer turns on whether the client's
  // roster holds the hero yet. Afterwards the same call would name the shards.
  if (!game::GameDocument::Instance()->HeroTrainManager->GetHeroById(hero)) return {{kHeroes, 1}};
  const auto row = game::ToHeroDefine(hero);
  return row ? Gain(row->VisitConvert) : Goods{};
}

// What the guild's help does to the running research, as the settings give it: its helps of their seconds each off
// the time left; where that finishes it, the lord gains the level's experience.
Goods GuildHelpGains() {
  // Both settings fall back to fixed values when they are not positive: 5 helps of 60 seconds, 300
  // seconds in all.
  const auto& global = game::TableLoader::GlobalConfig();
  const int64_t helps = global.GangHelpKJnum > 0 ? global.GangHelpKJnum : 5;
  const int64_t seconds = global.GangHelpKJTime > 0 ? global.GangHelpKJTime : 60;
  // The helps either finish the research or merely shorten it, and only finishing it brings goods.
  // With 300 seconds of help, a research with 301 seconds left gains nothing here, while one with
  // 300 or fewer yields the level's experience. The research must be running when this is read.
  if (Research().RemainingTime() > static_cast<float>(helps * seconds)) return {};
  for (const auto& row : game::TableLoader::Config().ScienceLevel()) {
    if (row->ScienceId == kFirstScience && row->Level == 1) return Walk::LordGains(row->Exp);
  }
  return {};
}

// The hero posted at the hospital, or the first idle one of the roster to post there.
int HeroToPost(Walk& w) {
  // The posted hero is looked for first, so that after the posting the check and a repeated send
  // still name the same hero. Going straight to the idle ones would pick the next hero, and a
  // second posting would no longer test the same thing. With nobody posted and nobody idle the
  // result is 0.
  const auto hospital = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
      [](const auto& building) { return building->Id == kHospitalPlot; });
  if (hospital && hospital->GeneralId > 0) return hospital->GeneralId;
  const auto idle = w.Me().State<game::SC_HerosInfo>().Props.Find(
      [](const auto& hero) { return hero->State == game::HeroState::Idle; });
  return idle ? idle->HeroId : 0;
}

// The warning of the march that "attack" sends at the city, as the watchtower lists it.
// The march on a guild mate's city that his call for help names, as the guild's help page lists it.
constexpr int64_t kMatesAttacker = 9002;
// Goes with kMatesAttacker: a march is named by its player and its army together, and
// AnswerTheCall sends both as the target of the help.
constexpr int32_t kMatesAttackerArmy = 1;

// A guild mate calls for help: in a stand-in guild whose battle list shows the rally that he leads, the first army
// manned, the mate's city under attack.
void AMateCallsForHelp(Walk& w) {
  // Mans army 1, which is the army that the answering rows send. The untapped row that answers
  // with army 9 uses the same setup, so that the army's number is the only thing wrong with its
  // request.
  w.Operate(game::CS_ArmyConf{.TeamId = 1,
                              .ArmyConf = {engine::New<game::GroupInfo>(
                                  game::GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 50})}});
  // Joins a guild only when the role has none yet, so a role that is already a member keeps its
  // guild. The number 101 is the one that kAdmitsAtOnce names.
  if (w.Me().Data().GangId == 0) {
    w.Await(game::GameDocument::Instance()->GangManager->JoinGang(101, 1));
    w.Frame(2);
  }
  w.Ask<game::SC_MassList>(game::CS_MassList{});
  w.Command("callforhelp");
}

// Sends the given army to the mate's help and tells whether it was accepted, which is a State of
// 1. The regular row ignores the result and checks the army itself, while the untapped rows return
// it as their verdict.
bool AnswerTheCall(Walk& w, int32_t army) {
  return w.Ask<game::SC_OperState>(
              game::CS_WarnHelpApply{.MyArmyId = army, .TarPlayerId = kMatesAttacker, .TarArmyId = kMatesAttackerArmy})
             .State == 1;
}

// The id of the last march in the watchtower's list, so the "attack" command has to run before
// this is called. An empty list, or an entry without its warning, gives 0.
int64_t WarningId(Walk& w) {
  const auto& towers = w.Me().State<game::SC_TowerInfo>().TowerInfo;
  return towers.empty() || !towers.back()->WarningInfo ? 0 : towers.back()->WarningInfo->Id;
}

// The harvest's lucky cards: the four that a lucky collection deals, flipped one at a time, each flip at the next
// price of the window's price list (the first free), as the card's price line shows it.
constexpr int32_t kFlipWon = 4;
// The last reply to a flip. Flip writes it, while the row's check and FlipWon read it, so they are
// meaningful only after a flip in the same row.
game::SC_RollResLuck gFlipped;
// How many flips have won since the last deal. It serves as the index into the price list, so it
// must start from 0 with every new deal.
int gFlips = 0;

// Deals four new cards and sets the count back, so that the next price read is the first one,
// which is free. Without the reset, a row would begin at the price where an earlier one stopped.
void LuckDealt(Walk& w) {
  w.Command("luck");
  gFlips = 0;
}

// Asks for one flip and keeps the reply. Only a flip that won moves the count on, so a refused
// flip leaves the next price where it was.
void Flip(Walk& w) {
  gFlipped = w.Ask<game::SC_RollResLuck>(game::CS_RollResLuck{});
  if (gFlipped.Result == kFlipWon) ++gFlips;
}

// The price of the coming flip, so it has to be read before Flip raises the count. In each entry x
// is the item and y the amount.
Goods FlipPrice(Walk&) {
  const auto costs =
      game::ParseExcelStringTool::GetIntVec2(game::TableLoader::GlobalConfig().ResLuckRollCost, ',', ':');
  // Apart from giving an empty price, this guards the index below: with an empty list, size() - 1
  // would wrap around to a huge unsigned number.
  if (!costs || costs->empty()) return {};
  // Once the flips outnumber the prices, the last price goes on applying. With three prices in the
  // list, counts of 0, 1 and 2 pick their own entries and a count of 5 still picks the third.
  const auto cost = (*costs)[std::min<size_t>(static_cast<size_t>(gFlips), costs->size() - 1)];
  return Goods{{cost.x, -int64_t{cost.y}}};
}

// What the last flip brought, taken from its reply, so it belongs after Flip. A refused flip, or a
// reply without a card, brings nothing.
Goods FlipWon(Walk&) {
  if (gFlipped.Result != kFlipWon || !gFlipped.Luck) return {};
  return Goods{{gFlipped.Luck->ItemId, gFlipped.Luck->ItemNum}};
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// A hook that a row leaves out keeps its default. Designated initializers must follow the order in
// which Row declares its members, so a new hook goes into that place and not at the end. One
// request may have several rows: training, treatment, captives and hero postings each have a row
// per use. Goods paid in prepare do not belong in shown, which lists just what send itself
// changes.
WALK_ROWS(City) {
  return {
      Row{.request = "CS_RollResLuck",
          .what = "flips a face-down card of a lucky harvest, the first free: the prize that the reply names arrives, "
                  "one of the four dealt; the second flip costs the gold its card's price line names",
          .prepare =
              [](Walk& w) {
                LuckDealt(w);
                // The first flip is free, but the row flips a second time at the next price, and
                // this gold pays for it.
                w.Command("grant 10:1000");
              },
          .shown = FlipPrice,
          .send = Flip,
          .again = Again::Differs,
          .check =
              [](Walk&) {
                // The two assertions come first because they leave the hook when they fail. The
                // lines after them read the card and would otherwise go through a null pointer.
                // Positions run from 0 to 3.
                ASSERT_EQ(gFlipped.Result, kFlipWon);
                ASSERT_TRUE(gFlipped.Luck);
                EXPECT_GE(gFlipped.Luck->Pos, 0);
                EXPECT_LT(gFlipped.Luck->Pos, 4) << "one of the four dealt";
              },
          .won = FlipWon},
      Row{.request = "CS_BuildingUpgrade",
          .what = "upgrades the main hall for its resources from the upgrade window",
          .prepare = Rich,
          .shown = [](Walk&) { return UpgradePrice(-1); },
          .send =
              [](Walk& w) { w.Ask<game::SC_BuildingUpgrade>(game::CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1}); },
          .lasts = UpgradeTimeShown,
          .arrives = [](Walk&) { return Walk::LordGains(UpgradeExperience()); },
          .done = [](Walk&) { return HallLevelShown() == 2; }},
      Row{.request = "CS_BuyTimeQueue",
          .what = "hires the extra builder from the queue panel for the price of its slot's row; the hire button goes "
                  "while the slot is bought",
          .prepare = Rich,
          .shown =
              [](Walk&) {
                // The price comes from the row of the same slot that send asks for. If the slot
                // has no row, the expected price is empty.
                const auto slot = game::ToQueueConfigDefine(kTimedSlot);
                return slot ? Cost(slot->BuyTimequeue) : Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_BuyTimeQueue{.QueueId = kTimedSlot}); },
          .again = Again::None,
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()) << "the slot is bought"; }},
      Row{.request = "CS_RemoveResBuild",
          .what = "tears the farm down from its plot's menu, whose question names no fee, and its plot is empty",
          .send = [](Walk& w) { w.Operate(game::CS_RemoveResBuild{.Pos = kFarm}); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                // Looks for a building on the plot, not for the plot. A reply alone would not show
                // that the farm is really gone from the city's record.
                EXPECT_FALSE(w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find([](const auto& building) {
                  return building->Id == kFarm;
                })) << "the farm is gone";
              }},
      Row{.request = "CS_HeroBack",
          .what = "brings the executed hero back from the rebirth window for the price it lists; the window goes",
          .prepare =
              [](Walk& w) {
                // The hero must be executed before the price is read and the request sent.
                // Bringing back a hero who is at home is an untapped case of its own.
                Rich(w);
                w.Command(fmt::format("lose {} cuthead 600", kFirstHero));
              },
          .shown = RebirthPrice,
          .send = [](Walk& w) { w.Post(game::CS_HeroBack{.HeroId = kFirstHero}); },
          .check = [](Walk& w) { EXPECT_EQ(HeroStateNow(w), game::HeroState::Idle) << "back home"; }},
      Row{.request = "CS_PayRansom",
          .what = "pays the captive hero's ransom from the heroes' page for what its question names",
          .prepare =
              [](Walk& w) {
                w.Command("grant 12:5000");
                w.Command(fmt::format("captive {} 1200", kFirstHero));
              },
          .shown = RansomShown,
          .send = [](Walk& w) { w.Post(game::CS_PayRansom{.HeroId = kFirstHero}); },
          .check = [](Walk& w) { EXPECT_EQ(HeroStateNow(w), game::HeroState::Idle) << "home again"; }},
      Row{.request = "CS_BuildGangHelp",
          .what = "asks the guild's help on the main hall's running upgrade from its speed-up window, once an upgrade",
          .prepare =
              [](Walk& w) {
                w.Command("buildlv 0 8");  // an upgrade that outlasts the mates' help
                Rich(w);
                // The guild comes before the upgrade, and both before the request: the help is
                // asked of a guild, and on an upgrade that is already running.
                w.Await(game::GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1));
                w.Ask<game::SC_BuildingUpgrade>(game::CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1});
              },
          .send = [](Walk& w) { w.Operate(game::CS_BuildGangHelp{.Postion = kMainHall}); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied()) << "the guild is asked";
                EXPECT_GT(w.Me().Data().GangId, 0);
                // Away for as long as the mates take to answer, one every half minute: back, the help window counts
                // them all, and each has taken its minute off the upgrade.
                const int64_t ends = HallEndsAt(w);
                // At one answer every half minute, three minutes leave room for six answers. If
                // the settings allowed more helps than that, the clock would have to move further
                // for the next checks to hold.
                w.Command("clock 3m");
                w.Frame(3);
                const auto help = w.Ask<game::SC_GangHelpInfo>(game::CS_GangHelpInfo{});
                // Stops here if the list is empty, because the checks below read its first entry.
                // A request lives as long as its upgrade, which is why prepare picks a hall level
                // with a long upgrade.
                ASSERT_EQ(help.MyInfo.size(), 1u) << "the upgrade still runs and its request with it";
                EXPECT_EQ(help.MyInfo[0]->CurrNum, help.MyInfo[0]->MaxNum);
                // The end is a fixed point in time, so the three minutes that passed do not show
                // in the difference, only the helps do. With 5 helps the end lies five minutes
                // earlier than before.
                EXPECT_EQ(ends - HallEndsAt(w), help.MyInfo[0]->MaxNum * sandbox::kMinute);
              }},
      Row{.request = "CS_CancelBuildingUpgrade",
          .what = "cancels the main hall's upgrade from its speed-up window, whose question says all comes back",
          .prepare =
              [](Walk& w) {
                Rich(w);
                // The upgrade is paid for here, before the row's own step, so the goods that shown
                // expects are the refund alone: the full price with a positive sign.
                w.Ask<game::SC_BuildingUpgrade>(game::CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1});
              },
          .shown = [](Walk&) { return UpgradePrice(1); },
          .send =
              [](Walk& w) { w.Ask<game::SC_CancelBuildingUpgrade>(game::CS_CancelBuildingUpgrade{.Id = kMainHall}); }},
      Row{.request = "CS_HandRes",
          .what = "collects the food field's store after an hour, which the overview showed as its production",
          .prepare =
              [](Walk& w) {
                // Collecting once empties the field's store, so that the hour which follows fills
                // it with exactly one hour's production. If the overview shows 600 an hour, 600
                // must arrive. Without this first collection, whatever had gathered before would
                // be added to it.
                w.Operate(game::CS_HandRes{.ResType = kFood});
                engine::Clock::Advance(1h);
              },
          .shown = [](Walk&) { return Goods{{kFood, ShownPerHour(kFood)}}; },
          .send = [](Walk& w) { w.Operate(game::CS_HandRes{.ResType = kFood}); }},
      Row{.request = "CS_Training",
          .what = "trains ten swordsmen at the first camp for the cost the panel shows",
          .prepare = Rich,
          .shown = [](Walk&) { return BatchPrice(10, -1); },
          .send =
              [](Walk& w) {
                // TrainMode 0 trains over time, which is why the row also gives a duration and
                // later arrivals. A value of 1 asks for the batch at once, as the untapped row
                // with too many soldiers shows.
                w.Ask<game::SC_Training>(
                    game::CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = 10, .TrainMode = 0});
              },
          .check =
              [](Walk& w) {
                const auto camp = w.Me().State<game::SC_AllTrainCampInfo>().TrainDatas.Find(
                    [](const auto& each) { return each->Position == kFirstCamp; });
                ASSERT_TRUE(camp);
                // Shows that the whole batch is under way at this camp. The soldiers themselves
                // are counted later, in the goods that arrive.
                EXPECT_EQ(camp->Produce, 10);
              },
          .lasts = [](Walk&) { return BatchTimeShown(10); },
          .arrives = [](Walk&) { return Walk::LordGains(BatchExperience(10)) + Goods{{Soldiers(kSwordsman), 10}}; }},
      Row{.request = "CS_Training",
          .what = "cancels the camp's batch from the panel, whose question says all comes back",
          .prepare =
              [](Walk& w) {
                Rich(w);
                // The batch is begun and paid for before the cancelling step, so shown expects the
                // whole cost back and nothing else.
                w.Ask<game::SC_Training>(
                    game::CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = 10, .TrainMode = 0});
              },
          .shown = [](Walk&) { return BatchPrice(10, 1); },
          .send =
              [](Walk& w) {
                // A Produce of 0 is what turns the same training request into a cancellation.
                // There is no separate message for it.
                w.Ask<game::SC_Training>(game::CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = 0});
              }},
      Row{.request = "CS_BuildingSpeedUp",
          .what = "finishes the main hall's upgrade for the gold that its speed-up window names; the lord gains the "
                  "level's experience",
          .prepare =
              [](Walk& w) {
                Rich(w);
                w.Ask<game::SC_BuildingUpgrade>(game::CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1});
              },
          .shown =
              [](Walk& w) {
                int64_t experience = 0;
                for (const auto& row : game::TableLoader::Config().BuildingTime()) {
                  if (row->Type == kMainHallType && row->Level == 1) experience = row->Exp;
                }
                Goods goods = Walk::LordGains(experience);
                // The price follows the time left at the moment of reading, so it has to be read
                // close to the request. GoldToFinish is already negative and is added, and the
                // entry is extended, not set, in case the lord's gains hold gold too.
                goods[10] += GoldToFinish(HallEndsAt(w));
                return goods;
              },
          .send =
              [](Walk& w) {
                // Item 10 with a count of 1 means finishing the job for gold. The 1 is not the
                // amount of gold: the amount taken is the one that shown works out from the time
                // left.
                w.Ask<game::SC_BuildingSpeedUp>(game::CS_BuildingSpeedUp{.Id = kMainHall, .ItemId = 10, .ItemNum = 1});
              }},
      Row{.request = "CS_TrainingSpeedUp",
          .what = "finishes the camp's batch for the gold that its speed-up window names; the soldiers arrive",
          .prepare =
              [](Walk& w) {
                Rich(w);
                w.Ask<game::SC_Training>(
                    game::CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = 10, .TrainMode = 0});
              },
          .shown =
              [](Walk& w) {
                int64_t experience = 0;
                for (const auto& row : game::TableLoader::Config().Soldier()) {
                  // The same rounding as in BatchExperience, for the ten soldiers that prepare put
                  // in training.
                  if (row->Id == kSwordsman) experience = static_cast<int64_t>(row->Expratio * 10.0f + 0.5f);
                }
                Goods goods = Walk::LordGains(experience);
                goods[10] += GoldToFinish(CampEndsAt(w));
                // Finishing early brings the soldiers at once, so they are counted here and not as
                // later arrivals. The batch's own cost was paid in prepare and is left out.
                goods[Soldiers(kSwordsman)] += 10;
                return goods;
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_TrainingSpeedUp>(
                    game::CS_TrainingSpeedUp{.Position = kFirstCamp, .ItemId = 10, .Num = 1});
              }},
      Row{.request = "CS_LearnScience",
          .what = "researches the first technology for the resources that its research window lists",
          .prepare = Rich,
          .shown = [](Walk&) { return ResearchPrice(kFirstScience, 1); },
          .send =
              [](Walk& w) {
                // The request is sent directly, whereas the rows that need a running research
                // start it through the client's ScienceManager.
                w.Ask<game::SC_LearnScience>(game::CS_LearnScience{.ScienceId = kFirstScience, .Mode = 1});
              },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()) << "the research begins"; },
          .lasts = [](Walk&) { return ResearchTimeShown(kFirstScience, 1); },
          .arrives = [](Walk&) { return Walk::LordGains(ResearchExperience(kFirstScience, 1)); },
          .done = [](Walk&) { return ScienceLevelShown(kFirstScience) == 1; }},
      Row{.request = "CS_Treatment",
          .what = "heals the forty wounded swordsmen from the hospital window for the resources it lists (its buttons "
                  "give way to the healing's count-down)",
          .prepare = WoundedInTheHospital,
          .shown = [](Walk& w) { return HealingPrice(w) + Goods{{Wounded(kSwordsman), -kWounded}}; },
          .send = [](Walk& w) { w.Tap("HospitalWindow/choosing/heal"); },
          .again = Again::None,
          .check = [](Walk&) { EXPECT_GT(game::HealSpeedMenu{}.RemainingTime(), 0) << "the healing runs"; },
          .lasts = [](Walk& w) { return Walk::WordsSeconds(Hospital(w).cureNeedTimeTxt->Value()); },
          .arrives = [](Walk&) { return Goods{{Soldiers(kSwordsman), kWounded}}; },
          .done = [](Walk&) { return game::HealSpeedMenu{}.RemainingTime() <= 0; }},
      Row{.request = "CS_Treatment",
          .what = "heals the forty wounded at once for the resources and the gold that the hospital's question names "
                  "(with "
                  "nobody wounded its buttons are greyed)",
          .prepare = WoundedInTheHospital,
          .shown =
              [](Walk& w) {
                // Healing at once moves the forty from the wounded to the soldiers in a single
                // step, so both entries stand here. In the slower healing above, the soldiers are
                // listed under arrives instead. The gold comes on top of the resources.
                return HealingPrice(w) + Goods{{10, -int64_t{Hospital(w).goldNeed}},
                                               {Wounded(kSwordsman), -kWounded},
                                               {Soldiers(kSwordsman), kWounded}};
              },
          .send =
              [](Walk& w) {
                w.Tap("HospitalWindow/choosing/healNow");
                // The question is confirmed only if it came up. Tapping it blindly would fail in a
                // run where the window acts without asking.
                if (w.TryFind("MsgWindow/ConfirmBtn")) w.Tap("MsgWindow/ConfirmBtn");
                w.Frame(3);
              },
          .again = Again::None},
      Row{.request = "CS_GiveUpTreatMent",
          .what =
              "gives up the forty wounded from the hospital window, after its question (then its buttons are greyed)",
          .prepare = WoundedInTheHospital,
          .shown = [](Walk&) { return Goods{{Wounded(kSwordsman), -kWounded}}; },
          .send =
              [](Walk& w) {
                // Giving up removes the wounded and gives nothing back, so the expected goods hold
                // a single negative entry. As with healing at once, the question is confirmed if
                // it is up.
                w.Tap("HospitalWindow/choosing/giveUp");
                if (w.TryFind("MsgWindow/ConfirmBtn")) w.Tap("MsgWindow/ConfirmBtn");
                w.Frame(3);
              },
          .again = Again::None},
      Row{.request = "CS_TreatSpeedUp",
          .what = "finishes the running healing for the gold that its speed-up window names; the soldiers come back",
          .prepare =
              [](Walk& w) {
                WoundedInTheHospital(w);
                // Starting the healing takes the resources and the wounded right here. That is why
                // shown names just the gold and the returning soldiers, without a negative entry
                // for the wounded.
                w.Tap("HospitalWindow/choosing/heal");
                w.Frame(3);
              },
          .shown = [](Walk&) { return Goods{{10, GoldToFinishHealing()}, {Soldiers(kSwordsman), kWounded}}; },
          .send =
              [](Walk& w) {
                // A new menu reads the healing that is running now. As in the other speed-ups, 10
                // is the gold and the 1 is not its amount.
                w.Await(game::HealSpeedMenu{}.SpeedUp(10, 1));
                w.Frame(3);
              },
          .check = [](Walk&) { EXPECT_LE(game::HealSpeedMenu{}.RemainingTime(), 0) << "nothing is left to heal"; }},
      Row{.request = "CS_ScienceSpeedup",
          .what = "finishes the first technology's research for the gold that its speed-up window names; the lord "
                  "gains the "
                  "level's experience",
          .prepare =
              [](Walk& w) {
                Rich(w);
                // Begins the research through the client's own manager, so that the speed-up menu
                // finds it as running in the client's data. The two frames let that data settle.
                w.Await(game::GameDocument::Instance()->ScienceManager->LearnScienceAsync(kFirstScience, 1));
                w.Frame(2);
              },
          .shown =
              [](Walk&) {
                int64_t experience = 0;
                for (const auto& row : game::TableLoader::Config().ScienceLevel()) {
                  if (row->ScienceId == kFirstScience && row->Level == 1) experience = row->Exp;
                }
                Goods goods = Walk::LordGains(experience);
                // Subtracted here because the price is positive as it comes from UIUtils, unlike
                // the results of GoldToFinish and GoldToFinishHealing, which are negated already.
                goods[10] -=
                    game::UIUtils::GetValueByTimeToResOrMoney(static_cast<float>(Research().RemainingTime()), 10);
                return goods;
              },
          .send =
              [](Walk& w) {
                // Research() is called again and not kept from shown, so the speed-up works on the
                // data as it stands now.
                w.Await(Research().SpeedUp(10, 1));
                w.Frame(3);
              },
          .check = [](Walk&) { EXPECT_LE(Research().RemainingTime(), 0) << "the research is done"; }},
      Row{.request = "CS_BuildBuyAuto",
          .what = "hires the steward's builder from the HUD for the price its button names (the button then gives way "
                  "to the builder's time)",
          .prepare = Rich,
          .shown =
              [](Walk& w) {
                // The amount comes from the words on the button and the item from the config row.
                // A button that showed an amount other than the one charged would therefore fail
                // the row.
                const auto count = HireButton(w)->Find("price/count")->Get<engine::Text>();
                for (const auto& row : game::TableLoader::Config().AutoTool()) {
                  if (row->Type != 4 || row->Consume.empty()) continue;  // the hired builder
                  return Goods{{sandbox::Goods(row->Consume)[0].item, -game::ParseInt(count->Value())}};
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Tap(HireButton(w)); },
          .again = Again::None,
          .check = [](Walk& w) { EXPECT_FALSE(HireButton(w)->ActiveSelf()) << "the builder's time shows instead"; }},
      Row{.request = "CS_Build",
          .what = "builds a farm on the empty plot from its choice list, which names no price; the plot is taken",
          .send =
              [](Walk& w) {
                // Builds through the client's BuildingManager, as the choice list does. The first
                // argument is the plot and the second the building's type.
                w.Await(game::GameDocument::Instance()->BuildingManager->BuildBuilding(kEmptyPlot, kFarmType));
              },
          .check = [](Walk& w) { EXPECT_TRUE(Stands(w, kEmptyPlot)) << "the farm stands"; }},
      Row{.request = "CS_Captive",
          .what = "offers the prison's first captive for ransom from its ransom window, which names no fee; the offer "
                  "stands until withdrawn",
          .send =
              [](Walk& w) {
                // The window's slider starts at its top.
                const auto captive = FirstCaptive(w);
                // CtrlType 2 offers the captive for ransom, and 3, in the next row, executes him.
                // The money is the slider's upper end, the highest offer that should be accepted.
                w.Ask<game::SC_Captive>(game::CS_Captive{
                    .CtrlType = 2, .GenerateId = captive ? captive->GenerateId : 0, .Money = RansomSlider(w).second});
              },
          .check =
              [](Walk& w) {
                // The assertion guards the line below, which would otherwise read the state
                // through a null pointer if the prison were empty.
                ASSERT_TRUE(FirstCaptive(w));
                EXPECT_EQ(FirstCaptive(w)->State, game::CaptiveState::CtRansom);
              }},
      Row{.request = "CS_Captive",
          .what = "executes the prison's first captive from its window, no goods; the execution lasts the time the "
                  "window counts down, and the captive is gone at its end",
          .send =
              [](Walk& w) {
                const auto captive = FirstCaptive(w);
                // The id is kept because the captive leaves the list when the execution ends. By
                // then he can no longer be found by being the first.
                executed = captive ? captive->GenerateId : 0;
                executionSeconds =
                    w.Ask<game::SC_Captive>(game::CS_Captive{.CtrlType = 3, .GenerateId = executed}).NeedTime;
              },
          .again = Again::Refused,
          .check = [](Walk& w) { EXPECT_EQ(FirstCaptive(w)->State, game::CaptiveState::CtCutHead); },
          .lasts = [](Walk&) { return int64_t{executionSeconds}; },
          .done =
              [](Walk& w) {
                // Looks for the remembered id and not for an empty prison or a change at the
                // front, since other captives may still be held and one of them moves up.
                return !w.Me().State<game::SC_CaptiveInfo>().CaptiveData.Find(
                    [](const auto& captive) { return captive->GenerateId == executed; });
              },
          .countsDown = true},
      Row{.request = "CS_Revenge",
          .what = "sends an army from the heroes' page against the captor of a hero held for ransom; the hero comes "
                  "home, no goods",
          .prepare = [](Walk& w) { w.Command(fmt::format("captive {} 1200", kFirstHero)); },
          .send = [](Walk& w) { w.Operate(game::CS_Revenge{.HeroId = kFirstHero, .ArmyId = 1}); },
          .check = [](Walk& w) { EXPECT_EQ(HeroStateNow(w), game::HeroState::Idle) << "home again"; }},
      Row{.request = "CS_HeroDispatch",
          .what = "posts an idle hero at the hospital from its posting window, no goods; the hero, posted, is not "
                  "posted again",
          .send =
              [](Walk& w) {
                w.Await(game::GameDocument::Instance()->BuildingManager->DispatchHero(HeroToPost(w), kHospitalPlot));
              },
          .check =
              [](Walk& w) {
                // After the posting this returns the hospital's own hero, so the state that is
                // checked is that of the hero just posted and not of the next idle one.
                const int hero = HeroToPost(w);
                const auto posted = w.Me().State<game::SC_HerosInfo>().Props.Find(
                    [hero](const auto& each) { return each->HeroId == hero; });
                ASSERT_TRUE(posted);
                EXPECT_EQ(posted->State, game::HeroState::Dispatch);
              }},
      Row{.request = "CS_HeroDispatch",
          .what = "posts an idle hero at the camp once the castle stands at level 3, as its post's order asks, no "
                  "goods; the hero, posted, is not posted again",
          .prepare =
              [](Walk& w) {
                const auto castle = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
                    [](const auto& building) { return building->BuildingType == kCastleType; });
                ASSERT_TRUE(castle);
                // Writes straight into the building's record through the pointer that Find
                // returned, so the order's condition is met without an upgrade. kCastleType is the
                // same number as kMainHallType, so this is the main hall under another name.
                castle->Level = 3;
              },
          .send =
              [](Walk& w) {
                // The camp is looked up by its type because its plot is not given as a constant.
                // The plot that DispatchHero needs is then taken from the record's Id.
                const auto camp = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
                    [](const auto& building) { return building->BuildingType == kOrderedCampType; });
                ASSERT_TRUE(camp);
                w.Await(game::GameDocument::Instance()->BuildingManager->DispatchHero(HeroToPost(w), camp->Id));
              },
          .check =
              [](Walk& w) {
                const auto camp = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
                    [](const auto& building) { return building->BuildingType == kOrderedCampType; });
                ASSERT_TRUE(camp && camp->GeneralId > 0) << "the camp has its hero";
                // The hero is read from the camp's own record. HeroToPost looks at the hospital
                // alone and would name some other, idle hero after this posting.
                const int hero = camp->GeneralId;
                const auto posted = w.Me().State<game::SC_HerosInfo>().Props.Find(
                    [hero](const auto& each) { return each->HeroId == hero; });
                ASSERT_TRUE(posted);
                EXPECT_EQ(posted->State, game::HeroState::Dispatch);
              }},
      Row{.request = "CS_ScienceGangHelp",
          .what = "asks the guild's help on the running research from its speed-up window: its minutes off finish "
                  "the first level, and the lord gains the level's experience; once a research",
          .prepare =
              [](Walk& w) {
                Rich(w);
                w.Await(game::GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1));
                // The research starts last, after the guild is joined, so that it is fresh when
                // GuildHelpGains compares its remaining time with what the helps take off.
                w.Await(game::GameDocument::Instance()->ScienceManager->LearnScienceAsync(kFirstScience, 1));
                w.Frame(2);
              },
          .shown = [](Walk&) { return GuildHelpGains(); },
          .send =
              [](Walk& w) {
                w.Await(game::GameDocument::Instance()->ScienceManager->ScienceGangHelp(kFirstScience));
                w.Frame(2);
              }},
      Row{.request = "CS_WarnHelp",
          .what = "asks the guild's help against a march on the city from the watchtower, no goods; once a march",
          .prepare = [](Walk& w) { w.Command("attack 1"); },
          .send = [](Walk& w) { w.Ask<game::SC_WarnHelp>(game::CS_WarnHelp{.GenerateId = WarningId(w)}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_WarnHelpApply",
          .what = "answers a guild mate's call for help with the first army from the call's window, no goods: the army "
                  "sets out to reinforce his city; answering, the lord sends no second army",
          .prepare = AMateCallsForHelp,
          .send = [](Walk& w) { AnswerTheCall(w, 1); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                // Accepting the request is not enough: army 1, manned in prepare, must really have
                // left. It is also why a second answer has no army to send.
                EXPECT_TRUE(sandbox::ArmyAway(w.Me(), 1)) << "the army sets out for the mate's city";
              }},
      Row{.request = "CS_PartyHeroGift",
          .what = "gives a party hero the first gift that the party window lists for it; the gift goes, again at "
                  "once",
          .prepare = [](Walk& w) { w.Command(fmt::format("grant {}:3", GiftFor(PartyHero(w)))); },
          .shown = [](Walk& w) { return Goods{{GiftFor(PartyHero(w)), -1}}; },
          .send =
              [](Walk& w) {
                // The hero is fetched once and used for both fields, so the gift is sure to be one
                // from that hero's own list.
                const int hero = PartyHero(w);
                w.Operate(game::CS_PartyHeroGift{.ItemId = GiftFor(hero), .ItemNum = 1, .HeroId = hero});
              },
          .again = Again::Repeats},
      Row{.request = "CS_GetPartyHero",
          .what = "recruits a party hero at full favour, which the window does not ask about: the hero joins (or its "
                  "shards come), once",
          .prepare =
              [](Walk& w) {
                const int hero = PartyHero(w);
                const auto row = game::ToHeroDefine(hero);
                // Sets the favour to exactly what the hero's row needs, the lowest value at which
                // the recruit has to succeed. The untapped row sends the same request without this
                // step.
                w.Command(fmt::format("partyfavour {} {}", hero, row ? row->NeedFeel : 0));
              },
          .shown = [](Walk& w) { return Recruited(PartyHero(w)); },
          .send = [](Walk& w) { w.Operate(game::CS_GetPartyHero{.HeroId = PartyHero(w)}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()) << "a full favour always joins"; }},
      Row{.request = "CS_RefreshPartyList",
          .what = "calls a new party from the party window for the one token that it shows against 1; again at once",
          .prepare =
              [](Walk& w) { w.Command(fmt::format("grant {}:2", game::TableLoader::GlobalConfig().PartyTokenId)); },
          .shown = [](Walk&) { return Goods{{game::TableLoader::GlobalConfig().PartyTokenId, -1}}; },
          .send =
              [](Walk& w) {
                // Spends one of the two tokens granted above, which leaves the other for the
                // repeated call. The item is read from the settings both here and in shown, so the
                // two can't drift apart.
                w.Post(game::CS_RefreshPartyList{.ItemId = game::TableLoader::GlobalConfig().PartyTokenId});
              },
          .again = Again::Repeats},
      Row{.request = "CS_UnlockLand",
          .what = "opens the locked plot by the walls with a tap once the hall has the level it asks, no goods; the "
                  "plot opens, once",
          .prepare = [](Walk& w) { w.Command("buildlv 0 3"); },
          .send = [](Walk& w) { w.Ask<game::SC_UnlockLand>(game::CS_UnlockLand{.Id = kLockedPlot}); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                // Plots are kept in LandData, apart from the buildings, because an opened plot is
                // still empty. A DefaultUnlock of 1 marks it as open.
                const auto land = w.Me().State<game::SC_TerritoryInfo>().LandData.Find(
                    [](const auto& each) { return each->Id == kLockedPlot; });
                ASSERT_TRUE(land);
                EXPECT_EQ(land->DefaultUnlock, 1);
              }},
      Row{.request = "CS_WallDefenseFix",
          .what = "repairs the damaged wall at once from the wall window for the gold that its question names; the "
                  "wall is whole, and refused again",
          .prepare =
              [](Walk& w) {
                Rich(w);
                // The damage comes before the window opens, so that the window loads the wall's
                // record in its damaged state. The tap on quick repair then puts up the question,
                // and it has to stay up: shown reads the gold from it and send confirms it.
                w.Command("damage 700");
                OpenWall(w);
                w.Tap("WallDefWindow/quick/quickRepair");
                w.Frame(2);
              },
          .shown = [](Walk&) { return Goods{{10, -GoldInTheQuestion()}}; },
          .send =
              [](Walk& w) {
                // Prepare left the question open for the first round alone. In later rounds the
                // wall is whole and there is no question to confirm, so the request is sent
                // directly to see it refused.
                if (w.Round() == 1) {
                  w.Tap("MsgWindow/ConfirmBtn");
                  w.Frame(3);
                  return;
                }
                // A whole wall asks nothing: the request goes as the window would have sent it.
                w.Ask<game::SC_WallDefenseFix>(game::CS_WallDefenseFix{.FixType = 2});
              },
          .check =
              [](Walk&) {
                const auto window = game::UIManager::Instance().FindWindow<game::WallDefWindow>();
                ASSERT_TRUE(window);
                const std::string hp = window->ui.hpCount->Value();
                const size_t slash = hp.find('/');
                // Needed for more than tidiness. Without a slash both substr calls below would
                // return the whole text, because npos + 1 wraps to 0, and the comparison would
                // succeed without proving anything.
                ASSERT_NE(slash, std::string::npos);
                // The text holds the current and the full strength around the slash: "5000/5000"
                // gives two equal halves, while "4300/5000" fails.
                EXPECT_EQ(hp.substr(0, slash), hp.substr(slash + 1)) << "the wall is whole";
              }},
      Row{.request = "CS_UnlockSpace",
          .what = "opens the second space of fields with a tap on its cloud once the hall has the level it asks, no "
                  "goods; its two plots open, once",
          .prepare = [](Walk& w) { w.Command("buildlv 0 3"); },
          .send = [](Walk& w) { w.Post(game::CS_UnlockSpace{.Space = game::UnlockSpaceNum::Two}); },
          .check =
              [](Walk& w) {
                // An opened space is recorded by its number in the territory's Space list,
                // separately from the plots in it.
                EXPECT_TRUE(w.Me().State<game::SC_TerritoryInfo>().Space.Contains(2)) << "space 2 opens";
              }},
  };
}

// Requests listed with no goods to compare. The fields go by position: the message, its
// description, an optional prepare, and the sending hook. Empty braces mean no preparation, so
// they must stay where a sending hook follows, or it would land in the wrong field.
WALK_QUIET(City) {
  using game::AutoConfigType, game::CustomSortType;
  return {
      Quiet{"CS_GetAutoToolInfo",
            "asks for one of the steward's tools",
            {},
            [](Walk& w) { w.Post(game::CS_GetAutoToolInfo{.Type = AutoConfigType::Build}); }},
      Quiet{"CS_GetAllAutoToolInfo", "asks for the steward's tools"},
      Quiet{"CS_BuildAutoConf",
            "saves the steward's building orders, which do no work here",
            {},
            [](Walk& w) {
              // The building orders name plots in Pos, and the research orders in the next entry
              // but one place down name technologies in Ids. The two lists are not
              // interchangeable.
              w.Post(game::CS_BuildAutoConf{
                  .Type = CustomSortType::LevelLow, .Pos = {kMainHall, kFarm}, .AutoTime = 5, .AutoUse = 1});
            }},
      Quiet{"CS_ScienceAutoConf",
            "saves the steward's research orders, which do no work here",
            {},
            [](Walk& w) {
              w.Post(game::CS_ScienceAutoConf{
                  .Type = CustomSortType::LevelLow, .Ids = {kFirstScience}, .AutoTime = 5, .AutoUse = 1});
            }},
      Quiet{"CS_GatherAutoConf",
            "saves the steward's gathering orders, which do no work here",
            {},
            [](Walk& w) {
              w.Post(game::CS_GatherAutoConf{.Confs = {engine::New<game::GatherAutoConf>(game::GatherAutoConf{
                                                 .ArmyId = 1, .ResType = kFood, .ResLevel = 1, .AutoTime = 2})}});
            }},
      Quiet{"CS_CtrlAutoTool", "switches one of the steward's tools, which only remembers it", Rich,
            [](Walk& w) { w.Post(game::CS_CtrlAutoTool{.Type = AutoConfigType::Build, .Open = 1}); }},
      Quiet{"CS_Party", "asks for the party's heroes"},
      Quiet{"CS_WallDefenseInfo", "asks for the wall's state"},
      Quiet{"CS_WarnHelpInfo", "asks for the armies that came to help"},
      Quiet{"CS_WarnHelpInfoMore",
            "asks for one helping army's details",
            {},
            [](Walk& w) {
              // Details can be asked only about an army that helps, so one is arranged first: a
              // march on the city, then a call for help against it. The reply to that call names
              // the player and the army that the last request asks about.
              w.Command("attack 1");
              const auto asked = w.Ask<game::SC_WarnHelp>(game::CS_WarnHelp{.GenerateId = WarningId(w)});
              w.Post(game::CS_WarnHelpInfoMore{.PlayerId = asked.PlayerId, .ArmyId = asked.ArmyId});
            }},
  };
}

// Requests that the client's windows would not send, or not in this state. Send returns true when
// the request went through, so false is the wanted answer. The prepare hooks meet the other
// conditions, such as goods or a running job, so that the refusal comes from the one rule under
// test. Messages differ in which code means success, so a new row must take the code from its own
// reply type.
WALK_UNTAPPED(City) {
  return {
      Untapped{.request = "CS_WarnHelpApply",
               .what = "answers a mate's call for help with an army that the lord does not have",
               .prepare = AMateCallsForHelp,
               .send = [](Walk& w) { return AnswerTheCall(w, 9); }},
      Untapped{.request = "CS_WarnHelpApply",
               .what = "answers a call for help that no mate made",
               .prepare = [](Walk& w) { w.Command("attack 1"); },
               .send = [](Walk& w) { return AnswerTheCall(w, 1); }},
      Untapped{.request = "CS_RollResLuck",
               .what = "flips a card with no lucky harvest dealt, when the window is not open",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send =
                   [](Walk& w) {
                     // No cards are dealt here, but the gold is granted, so the missing harvest is
                     // the one reason left to refuse. The verdict comes from the stored reply,
                     // since Flip itself returns nothing.
                     Flip(w);
                     return gFlipped.Result == kFlipWon;
                   }},
      Untapped{.request = "CS_RollResLuck",
               .what = "flips a fifth card when the four dealt are all face up",
               .prepare =
                   [](Walk& w) {
                     LuckDealt(w);
                     w.Command("grant 10:1000");
                     // Uses up the four cards in prepare, with the gold granted beforehand to pay
                     // for the flips after the free one. The flip in send is then the fifth.
                     for (int i = 0; i < 4; ++i) Flip(w);
                   },
               .send =
                   [](Walk& w) {
                     Flip(w);
                     return gFlipped.Result == kFlipWon;
                   }},
      Untapped{.request = "CS_BuildingUpgrade",
               .what = "upgrades a plot that the city does not have",
               .prepare = Rich,
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_BuildingUpgrade>(game::CS_BuildingUpgrade{.Id = 999, .Mode = 1}).RetCode ==
                            game::BuildingUpgradeRetCode::UpSuceess;
                   }},
      Untapped{.request = "CS_Training",
               .what = "trains at a camp that the city does not have",
               .prepare = Rich,
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_Training>(
                                 game::CS_Training{.Position = 999, .Id = kSwordsman, .Produce = 10, .TrainMode = 0})
                                .Result == 1;
                   }},
      Untapped{
          .request = "CS_Training",
          .what = "trains one soldier beyond the top of the training panel's slider, over time and at once",
          .prepare = Rich,
          .send =
              [](Walk& w) {
                // The smallest number that is too high: with a limit of 50 it asks for 51. A limit
                // that is off by one would show up here.
                const int over = BatchLimitShown() + 1;
                const bool overTime =
                    w.Ask<game::SC_Training>(
                         game::CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = over, .TrainMode = 0})
                        .Result == 1;
                // Both answers are stored before they are combined. Putting the requests straight
                // into the final expression would skip this one whenever the first had been
                // accepted.
                const bool atOnce =
                    w.Ask<game::SC_Training>(
                         game::CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = over, .TrainMode = 1})
                        .Result == 1;
                return overTime || atOnce;
              }},
      Untapped{.request = "CS_Training",
               .what = "trains the camp's third-level soldier, which the panel shows locked below its camp level",
               .prepare =
                   [](Walk& w) {
                     Rich(w);
                     const auto camp = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
                         [](const auto& building) { return building->Id == kFirstCamp; });
                     ASSERT_TRUE(camp);
                     for (const auto& row : game::TableLoader::Config().Soldier()) {
                       // Checks the premise and not the request: if the camp's level reached the
                       // soldier's Unlock, training him would be allowed and the row would test
                       // nothing.
                       if (row->Id == kThirdSwordsman) EXPECT_LT(camp->Level, row->Unlock) << "still locked";
                     }
                   },
               .send =
                   [](Walk& w) {
                     return w
                                .Ask<game::SC_Training>(game::CS_Training{
                                    .Position = kFirstCamp, .Id = kThirdSwordsman, .Produce = 10, .TrainMode = 0})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_Training",
               .what = "trains spearmen at the blades' camp, whose list shows only blades",
               .prepare = Rich,
               .send =
                   [](Walk& w) {
                     // A soldier of another kind than the camp's. The camp, the count and the mode
                     // are those of the ordinary training row, so just the kind is wrong.
                     constexpr int kSpearman = 2001;
                     return w
                                .Ask<game::SC_Training>(game::CS_Training{
                                    .Position = kFirstCamp, .Id = kSpearman, .Produce = 10, .TrainMode = 0})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_TrainingSpeedUp",
               .what = "speeds a training with a march banner, which only a march's speed-up lists",
               .prepare =
                   [](Walk& w) {
                     Rich(w);
                     w.Command(fmt::format("grant {}:3", kMarchBanner));
                     // A batch has to be running and the banner has to be in the bag. Otherwise
                     // the speed-up could be turned down for lack of a job or an item, and not
                     // because the banner is the wrong kind.
                     w.Ask<game::SC_Training>(
                         game::CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = 10, .TrainMode = 0});
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_TrainingSpeedUp>(
                                 game::CS_TrainingSpeedUp{.Position = kFirstCamp, .ItemId = kMarchBanner, .Num = 1})
                                .RetCode > 0;
                   }},
      Untapped{.request = "CS_BuyTimeQueue",
               .what = "hires the free builder's slot, which is not for hire",
               .prepare = Rich,
               .send = [](Walk& w) { return w.Operate(game::CS_BuyTimeQueue{.QueueId = 1}); }},
      Untapped{.request = "CS_RemoveResBuild",
               .what = "tears down the main hall, whose menu offers no tearing down",
               .send = [](Walk& w) { return w.Operate(game::CS_RemoveResBuild{.Pos = kMainHall}); }},
      Untapped{.request = "CS_HeroBack",
               .what = "brings back a hero who is at home",
               .prepare = Rich,
               .send = [](Walk& w) { return w.Operate(game::CS_HeroBack{.HeroId = kFirstHero}); }},
      Untapped{.request = "CS_PayRansom",
               .what = "pays a ransom for a hero who is at home",
               .prepare = [](Walk& w) { w.Command("grant 12:5000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_PayRansom{.HeroId = kFirstHero}); }},
      Untapped{.request = "CS_BuildGangHelp",
               .what = "asks the guild's help on the hall's upgrade without a guild",
               .prepare =
                   [](Walk& w) {
                     Rich(w);
                     w.Ask<game::SC_BuildingUpgrade>(game::CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1});
                   },
               .send = [](Walk& w) { return w.Operate(game::CS_BuildGangHelp{.Postion = kMainHall}); }},
      Untapped{
          .request = "CS_CancelBuildingUpgrade",
          .what = "cancels an upgrade on a plot that the city does not have",
          .send =
              [](Walk& w) {
                // This reply is judged by its data and not by a code: a cancelled upgrade comes
                // back with the building's record, and a null record means that nothing was
                // cancelled.
                return w.Ask<game::SC_CancelBuildingUpgrade>(game::CS_CancelBuildingUpgrade{.Id = 999}).BuildingData !=
                       nullptr;
              }},
      Untapped{.request = "CS_HandRes",
               .what = "collects gold as if it were a field's resource",
               .prepare = [](Walk&) { engine::Clock::Advance(1h); },
               .send = [](Walk& w) { return w.Operate(game::CS_HandRes{.ResType = 10}); }},
      Untapped{.request = "CS_BuildingSpeedUp",
               .what = "finishes for gold an upgrade that is not running",
               .prepare = Rich,
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_BuildingSpeedUp>(
                                 game::CS_BuildingSpeedUp{.Id = kMainHall, .ItemId = 10, .ItemNum = 1})
                                .RetCode == game::BuildingSpeedUpRet::BsuSuccess;
                   }},
      Untapped{.request = "CS_TrainingSpeedUp",
               .what = "finishes for gold a batch that is not training",
               .prepare = Rich,
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_TrainingSpeedUp>(
                                 game::CS_TrainingSpeedUp{.Position = kFirstCamp, .ItemId = 10, .Num = 1})
                                .RetCode > 0;
                   }},
      Untapped{.request = "CS_LearnScience",
               .what = "researches a technology that its window shows locked behind another",
               .prepare = Rich,
               .send =
                   [](Walk& w) {
                     // Makes sure that there is a locked technology to ask for. With 0 the request
                     // would name nothing, and its refusal would say nothing about the lock.
                     // EXPECT is used because this hook returns a bool, where ASSERT can't stand.
                     EXPECT_NE(LockedScience(), 0) << "the tree has a technology behind another";
                     return w.Ask<game::SC_LearnScience>(game::CS_LearnScience{.ScienceId = LockedScience(), .Mode = 1})
                                .RetCode == 2;
                   }},
      Untapped{
          .request = "CS_Treatment",
          .what = "heals more wounded than there are, and one kind named twice",
          .prepare = WoundedInTheHospital,
          .send =
              [](Walk& w) {
                const auto entry = [](int count) {
                  return engine::New<game::TreatmentData>(game::TreatmentData{.Id = kSwordsman, .Num = count});
                };
                const bool more =
                    w.Ask<game::SC_Treatment>(game::CS_Treatment{.TreatmentData = {entry(kWounded + 1)}}).Result == 1;
                // Each entry alone is within the forty wounded, but together they ask for 80. This
                // catches a check that looks at the entries one by one without adding up those of
                // the same kind.
                const bool twice =
                    w.Ask<game::SC_Treatment>(game::CS_Treatment{.TreatmentData = {entry(kWounded), entry(kWounded)}})
                        .Result == 1;
                return more || twice;
              }},
      Untapped{.request = "CS_GiveUpTreatMent",
               .what = "gives up more wounded than there are",
               .prepare = WoundedInTheHospital,
               .send =
                   [](Walk& w) {
                     return w
                                .Ask<game::SC_GiveUpTreatMent>(game::CS_GiveUpTreatMent{
                                    .GiveUpData = {engine::New<game::TreatmentData>(
                                        game::TreatmentData{.Id = kSwordsman, .Num = kWounded + 1})}})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_TreatSpeedUp",
               .what = "finishes for gold a healing that is not running",
               .prepare = WoundedInTheHospital,
               .send =
                   [](Walk& w) {
                     // The wounded are there and the window is open, but nobody tapped heal, so no
                     // healing runs that gold could finish.
                     return w.Ask<game::SC_TreatSpeedUp>(game::CS_TreatSpeedUp{.ItemId = 10, .ItemNum = 1}).RetCode ==
                            1;
                   }},
      Untapped{.request = "CS_ScienceSpeedup",
               .what = "finishes for gold a research that is not running",
               .prepare = Rich,
               .send =
                   [](Walk& w) {
                     // This row counts a Result of 2 as success, while the march banner's row for
                     // the same message counts 1. The value can't be copied from one to the other.
                     return w.Ask<game::SC_ScienceSpeedup>(
                                 game::CS_ScienceSpeedup{.ScienceId = kFirstScience, .ItemId = 10, .Num = 1})
                                .Result == 2;
                   }},
      Untapped{.request = "CS_TreatSpeedUp",
               .what = "speeds the healing with a march banner, which only a march's speed-up lists",
               .prepare =
                   [](Walk& w) {
                     WoundedInTheHospital(w);
                     w.Command(fmt::format("grant {}:3", kMarchBanner));
                     // The healing must be running, so that the banner is refused for what it is
                     // and not because there is nothing to speed up.
                     w.Tap("HospitalWindow/choosing/heal");
                     w.Frame(3);
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_TreatSpeedUp>(game::CS_TreatSpeedUp{.ItemId = kMarchBanner, .ItemNum = 1})
                                .RetCode == 1;
                   }},
      Untapped{.request = "CS_ScienceSpeedup",
               .what = "speeds a research with a march banner, which only a march's speed-up lists",
               .prepare =
                   [](Walk& w) {
                     Rich(w);
                     w.Command(fmt::format("grant {}:3", kMarchBanner));
                     // Starts the research for the same reason: with a job running and the banner
                     // in hand, the item's kind is the one thing left to refuse.
                     w.Await(game::GameDocument::Instance()->ScienceManager->LearnScienceAsync(kFirstScience, 1));
                     w.Frame(2);
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_ScienceSpeedup>(
                                 game::CS_ScienceSpeedup{.ScienceId = kFirstScience, .ItemId = kMarchBanner, .Num = 1})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_BuildBuyAuto",
               .what = "hires the steward's builder while it is hired, when the HUD shows its time in place of the "
                       "button",
               .prepare =
                   [](Walk& w) {
                     Rich(w);
                     // The first hire happens here and is paid for, so the request in send is a
                     // second one while the builder is still in service. The goods from Rich leave
                     // enough for the question of price not to arise.
                     w.Operate(game::CS_BuildBuyAuto{});
                   },
               .send = [](Walk& w) { return w.Operate(game::CS_BuildBuyAuto{}); }},
      Untapped{
          .request = "CS_Build",
          .what = "builds on the plot by the walls while it is locked, and a building that the empty plot's "
                  "list does not offer",
          .send =
              [](Walk& w) {
                const bool locked =
                    w.Ask<game::SC_Build>(game::CS_Build{.Id = kLockedPlot, .BuildingType = kFarmType}).RetCode ==
                    game::BuildRetCode::BdSuccess;
                // A different rule from the one above: the plot is open, but the main hall's type
                // is not on its list. Both results are kept in variables, so this request goes out
                // even if the first was wrongly accepted.
                const bool other =
                    w.Ask<game::SC_Build>(game::CS_Build{.Id = kEmptyPlot, .BuildingType = kMainHallType}).RetCode ==
                    game::BuildRetCode::BdSuccess;
                return locked || other;
              }},
      Untapped{.request = "CS_Captive",
               .what = "offers for ransom a captive that the prison does not hold",
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_Captive>(game::CS_Captive{.CtrlType = 2, .GenerateId = 999, .Money = 15000})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_Captive",
               .what = "offers the first captive for a ransom below and above the ends of its window's slider",
               .send =
                   [](Walk& w) {
                     const auto captive = FirstCaptive(w);
                     const auto [least, most] = RansomSlider(w);
                     const auto offer = [&](int32_t money) {
                       return w
                                  .Ask<game::SC_Captive>(game::CS_Captive{
                                      .CtrlType = 2, .GenerateId = captive ? captive->GenerateId : 0, .Money = money})
                                  .Result == 1;
                     };
                     // Guards the test below the floor. Were the lower end 1 or less, least - 1
                     // would be no money at all, and its refusal would not prove that the slider's
                     // end is kept.
                     EXPECT_GT(least, 1) << "the slider has a floor above nothing";
                     const bool below = offer(least - 1);
                     // The low offer was already made and stored, so the high one is sent whatever
                     // its outcome. With ends of 2,500 and 5,000 the two offers are 2,499 and
                     // 5,001.
                     return offer(most + 1) || below;
                   }},
      Untapped{.request = "CS_Revenge",
               .what = "sends an army against the captor of a hero who is at home",
               .send = [](Walk& w) { return w.Operate(game::CS_Revenge{.HeroId = kFirstHero, .ArmyId = 1}); }},
      Untapped{.request = "CS_Revenge",
               .what = "sends the first army against the captor of a hero held for ransom while it is out gathering",
               .prepare =
                   [](Walk& w) {
                     // Army 1 gets the second hero as its leader, because the first one is taken
                     // captive at the end of this setup. The same army is later named in the
                     // revenge.
                     w.Operate(game::CS_ArmyConf{
                         .TeamId = 1,
                         .ArmyConf = {engine::New<game::GroupInfo>(game::GroupInfo{
                             .Pos = 2003, .HeroId = kSecondHero, .SoldId = kSwordsman, .SoldNum = 50})}});
                     ASSERT_TRUE(w.Replied());
                     // Looks at the map around the role's own city to find a target, since the
                     // place of a gathering point is not fixed. The row stops if the view holds no
                     // such point.
                     const auto view = w.Ask<game::SC_ViewMove>(game::CS_ViewMove{
                         .Oper = game::ViewMoveOper::OperMove, .Posx = w.Me().Data().X, .Posy = w.Me().Data().Y});
                     const auto point = view.Infos.Find([](const auto& one) { return one->SceneType == 13; });
                     ASSERT_TRUE(point);
                     w.Post(game::CS_GotoBattle{.Posx = point->X,
                                                .Posy = point->Y,
                                                .SceneType = point->SceneTypeSub,
                                                .ArmyId = 1,
                                                .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
                     ASSERT_TRUE(sandbox::ArmyAway(w.Me(), 1)) << "the army is on its way";
                     // The capture comes last, once the army is known to be away. A captor then
                     // exists to march against, and the absent army is the only reason left to
                     // refuse.
                     w.Command(fmt::format("captive {} 1200", kFirstHero));
                   },
               .send = [](Walk& w) { return w.Operate(game::CS_Revenge{.HeroId = kFirstHero, .ArmyId = 1}); }},
      Untapped{
          .request = "CS_HeroDispatch",
          .what = "posts at the hospital a hero held captive",
          .prepare = [](Walk& w) { w.Command(fmt::format("captive {} 1200", kFirstHero)); },
          .send = [](Walk& w) { return w.Operate(game::CS_HeroDispatch{.Id = kHospitalPlot, .HeroId = kFirstHero}); }},
      Untapped{
          .request = "CS_ScienceGangHelp",
          .what = "asks the guild's help on a research that is not running",
          .prepare = [](Walk& w) { w.Await(game::GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1)); },
          .send = [](Walk& w) { return w.Operate(game::CS_ScienceGangHelp{.ScienceId = kFirstScience}); }},
      Untapped{
          .request = "CS_WarnHelp",
          .what = "asks the guild's help against a march that the watchtower does not list",
          .send = [](Walk& w) { return w.Ask<game::SC_WarnHelp>(game::CS_WarnHelp{.GenerateId = 999}).Result == 1; }},
      Untapped{.request = "CS_PartyHeroGift",
               .what = "gives a party hero at full favour his first gift, which the party window tips as full",
               .prepare =
                   [](Walk& w) {
                     const int hero = PartyHero(w);
                     // Raises the favour to exactly the hero's full amount and then grants the
                     // gift, so the role owns what it offers and the full favour alone stands in
                     // the way.
                     w.Command(fmt::format("partyfavour {} {}", hero, game::ToHeroDefine(hero)->NeedFeel));
                     w.Command(fmt::format("grant {}:1", GiftFor(hero)));
                   },
               .send =
                   [](Walk& w) {
                     const int hero = PartyHero(w);
                     return w.Operate(game::CS_PartyHeroGift{.ItemId = GiftFor(hero), .ItemNum = 1, .HeroId = hero});
                   }},
      Untapped{.request = "CS_HeroDispatch",
               .what = "posts an idle hero at the camp, whose post's order (the castle at level 3) its posting "
                       "window shows unmet",
               .send =
                   [](Walk& w) {
                     const auto camp = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
                         [](const auto& building) { return building->BuildingType == kOrderedCampType; });
                     EXPECT_TRUE(camp) << "the city has the camp";
                     // The castle's level is left as it is, in contrast to the regular row, which
                     // sets it to 3 first. The test for the camp keeps a missing one from being
                     // read through a null pointer.
                     return camp && w.Operate(game::CS_HeroDispatch{.Id = camp->Id, .HeroId = HeroToPost(w)});
                   }},
      Untapped{.request = "CS_PartyHeroGift",
               .what = "gives a party hero gold, which the party window does not offer as a gift",
               .prepare = [](Walk& w) { w.Command("grant 10:100"); },
               .send =
                   [](Walk& w) {
                     return w.Operate(game::CS_PartyHeroGift{.ItemId = 10, .ItemNum = 1, .HeroId = PartyHero(w)});
                   }},
      Untapped{.request = "CS_GetPartyHero",
               .what = "recruits a party hero whose favour the window shows short",
               .send = [](Walk& w) { return w.Operate(game::CS_GetPartyHero{.HeroId = PartyHero(w)}); }},
      Untapped{.request = "CS_RefreshPartyList",
               .what = "calls a new party for gold in place of the token that the window names",
               .prepare = [](Walk& w) { w.Command("grant 10:100"); },
               .send =
                   [](Walk& w) {
                     // Its answer is the party's list, which a refusal leaves unsent; the goods tell.
                     w.Post(game::CS_RefreshPartyList{.ItemId = 10});
                     // There is no code in a reply to judge by, so the hook reports nothing taken
                     // and leaves the verdict to the goods: the gold granted above must still be
                     // there.
                     return false;
                   }},
      Untapped{
          .request = "CS_UnlockLand",
          .what = "opens the plot by the walls before the hall has the level it asks",
          .send =
              [](Walk& w) { return w.Ask<game::SC_UnlockLand>(game::CS_UnlockLand{.Id = kLockedPlot}).Result == 1; }},
      Untapped{.request = "CS_WallDefenseFix",
               .what = "repairs a whole wall at once, which the wall window answers itself",
               .prepare = Rich,
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_WallDefenseFix>(game::CS_WallDefenseFix{.FixType = 2}).Result == 1;
                   }},
      Untapped{.request = "CS_WallDefenseFix",
               .what = "repairs a damaged wall by a kind of repair that the wall window does not offer",
               .prepare =
                   [](Walk& w) {
                     Rich(w);
                     // The wall has to be damaged, or the request would be refused for a whole
                     // wall, as in the row above, and the unknown kind of repair would go
                     // untested.
                     w.Command("damage 700");
                   },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_WallDefenseFix>(game::CS_WallDefenseFix{.FixType = 3}).Result == 1;
                   }},
      Untapped{
          .request = "CS_UnlockSpace",
          .what = "opens the second space of fields before the hall has the level it asks",
          .send =
              [](Walk& w) {
                // The hall is left at its starting level here, where the regular row first raises
                // it with a command. Nothing else differs between the two requests.
                return w.Ask<game::SC_UnlockSpace>(game::CS_UnlockSpace{.Space = game::UnlockSpaceNum::Two}).Result ==
                       1;
              }},
  };
}
