// The great cities. A new lord holds none; "hold 6" gives the player a city as if taken (a stronghold alone, a county
// seat with the guild), and each city held pays its award every AwardTime hours. The capital's contest is being fought
// and the seats' pledging runs for a day: stand-in guilds pledge against the player's, the player may pledge gold,
// support a guild, join the battle with an army and call the guild to it. A siege task for each kind of lesser city
// pays once a city of that kind is held.

#include "sandbox/rules/Contest.h"

#include <set>

#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/worldmap/Garrison.h"
#include "config/worldmap/Map.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/SystemArmies.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Lords.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Player.h"
#include "sandbox/rules/Troops.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int kGold = 10;
constexpr int kCapital = 1, kNorthSeat = 2, kSouthSeat = 3, kWestmarch = 4, kRavenhold = 6;
constexpr int kCounty = 11003, kSmallCity = 11004;
constexpr int kPersonalTab = 0, kGuildTab = 1, kOneCity = 2;
constexpr int32_t kPledging = 0, kFighting = 1;
constexpr int32_t kNotYet = 0, kClaimable = 1, kClaimed = 2;
constexpr int kFirstPledge = 500;

struct Rival {
  int64_t id;
  const char* name;
  int32_t gold;
};
constexpr std::array<Rival, 3> kRivals{
    {{7101, "Iron Wolves", 15'000}, {7102, "Silver Oaks", 9'000}, {7103, "Red Ravens", 0}}};

struct HeldCity {
  int32_t id = 0;
  int32_t award = 0;
  int64_t next = 0;
  int64_t since = 0;  // when it was taken
  SAVED(id, award, next, since);
};

// The system army a city keeps and the player's armies dispatched to it.
struct Garrison {
  SysArmyInfo robot;
  List<DispatchArmyInfo> dispatched;
  SAVED(robot, dispatched);
};

// A guild's pledge for a city: its total and when it was last raised.
struct CityPledge {
  int32_t gold = 0;
  int64_t at = 0;
  SAVED(gold, at);
};

struct Contest {
  List<HeldCity> held;
  // Read from older files only: the pledges by city of the guild that the lord served then.
  std::map<int32_t, int32_t> pledged;
  // Each guild's pledges by city, under the guild's id (0 for what a lord without a guild pledged): a pledge stays
  // with the guild that made it when the lord leaves it.
  std::map<int64_t, std::map<int32_t, CityPledge>> pledges;
  int64_t supported = 0;
  int32_t score = 0;
  int64_t pledgingEnds = 0;
  int32_t siegeClaimed = 0;  // a bit for each city kind
  std::map<int32_t, Garrison> garrisons;
  bool placed = false;
  int64_t siegeFrom = 0;  // the siege tasks' first day, from which they run for a week
  SAVED(held, pledged, pledges, supported, score, pledgingEnds, siegeClaimed, garrisons, placed, siegeFrom);
};

Contest& State(Player& player) {
  Contest& contest = player.State<Contest>();
  if (!contest.placed) {
    contest.placed = true;
    contest.pledgingEnds = Now() + kDay;
  }
  // The siege tasks began the day before the lord first came to the contest, an older file's too.
  if (contest.siegeFrom == 0) contest.siegeFrom = (contest.pledgingEnds - kDay) / kDay * kDay - kDay;
  // An older file's pledges were those of the guild served when it was written.
  for (const auto& [city, gold] : std::exchange(contest.pledged, {})) {
    contest.pledges[player.Data().GangId][city] = {.gold = gold, .at = contest.pledgingEnds - kDay};
  }
  return contest;
}

// One pledge of a member of a guild that accounts of this world founded: what it added to the guild's, and when.
struct PledgePart {
  int32_t gold = 0;
  int64_t at = 0;
  SAVED(gold, at);
};

// The pledges of such a guild, one for all its members: its total by city, and each member's part as the pledges'
// record lists them. An older file kept each member's pledges in his own account: they are gathered into it at the
// guild's first look.
struct GuildPledges {
  std::map<int32_t, CityPledge> byCity;
  std::map<int32_t, List<PledgePart>> parts;
  bool gathered = false;
  SAVED(byCity, parts, gathered);
};

// A member's own copy of the guild's pledges moves into the guild's once; each copy was paid for by its lord, so the
// guild's total is what the copies add up to.
void MovePledgesInto(Player& member, int64_t gangId, GuildPledges& guild) {
  auto& copies = State(member).pledges;
  const auto copy = copies.find(gangId);
  if (copy == copies.end()) return;
  for (const auto& [city, pledge] : copy->second) {
    if (pledge.gold <= 0) continue;
    CityPledge& total = guild.byCity[city];
    total.gold = static_cast<int32_t>(std::min<int64_t>(int64_t{total.gold} + pledge.gold, INT32_MAX));
    total.at = std::max(total.at, pledge.at);
    List<PledgePart>& parts = guild.parts[city];
    parts.push_back({.gold = pledge.gold, .at = pledge.at});
    std::ranges::stable_sort(parts, {}, &PledgePart::at);
  }
  copies.erase(copy);
}

// The pledges that the guild of the lord's accounts share, or null for a stand-in's guild and for a lord without one.
GuildPledges* SharedPledges(Player& player) {
  SharedRecord* record = SharedGuildRecord(player);
  if (!record) return nullptr;
  GuildPledges& guild = record->State<GuildPledges>();
  const int64_t gangId = player.Data().GangId;
  MovePledgesInto(player, gangId, guild);
  if (!std::exchange(guild.gathered, true)) {
    for (Player* member : GuildAccounts(player)) MovePledgesInto(*member, gangId, guild);
  }
  return &guild;
}

// The pledges of the player's guild, or the lord's own without one.
std::map<int32_t, CityPledge>& OwnPledges(Player& player) {
  if (GuildPledges* guild = SharedPledges(player)) return guild->byCity;
  return State(player).pledges[player.Data().GangId];
}

// The pledges of a guild of accounts as they stand, for a read: none where none was made. A member's older copy
// moved in at his log-in.
const GuildPledges* SharedPledgesSoFar(Player& player) {
  SharedRecord* record = SharedGuildRecord(player);
  return record && record->Has<GuildPledges>() ? &record->State<GuildPledges>() : nullptr;
}

// The same as it stands, for a read: none where nothing was pledged.
const std::map<int32_t, CityPledge>* PledgesSoFar(Player& player) {
  if (SharedGuildRecord(player)) {
    const GuildPledges* guild = SharedPledgesSoFar(player);
    return guild ? &guild->byCity : nullptr;
  }
  const auto& pledges = State(player).pledges;
  const auto found = pledges.find(player.Data().GangId);
  return found == pledges.end() ? nullptr : &found->second;
}

int32_t OwnPledge(Player& player, int32_t cityId) {
  const auto* own = PledgesSoFar(player);
  if (!own) return 0;
  const auto found = own->find(cityId);
  return found == own->end() ? 0 : found->second.gold;
}

// Who pledges for the player: the guild, or the lord himself without one.
std::string PledgerName(Player& player) {
  return player.Data().GangName.empty() ? player.Data().Name : player.Data().GangName;
}

// The pledger's guild flies its own flag in the list, as the hall and the join list draw it.
Ptr<FlagData> PledgerFlag(Player& player) {
  const Ptr<GangBaseInfo>& guild = GuildMain(player).Gang;
  if (guild && guild->Flag) return guild->Flag;
  return New<FlagData>(FlagData{.Colour = 1003, .Picture = 2002, .Style = 3002});
}

Ptr<MapCityDefine> City(int32_t id) { return FindRow(&MapCityDefine::Id, id); }

Ptr<ViewCityInfo> Shown(const HeldCity& held) {
  const Ptr<MapCityDefine> row = City(held.id);
  auto city = New<ViewCityInfo>(ViewCityInfo{
      .CityId = held.id, .RefTime = held.next, .CanGet = held.next <= Now() ? 1 : 0, .AwardId = held.award});
  if (row) {
    city->X = row->Axisx;
    city->Y = row->Axisy;
    for (const int32_t effect : row->Effects) city->Effects.push_back(effect);
  }
  return city;
}

SC_ViewCity HeldCities(Player& player) {
  SC_ViewCity cities;
  for (const HeldCity& held : State(player).held) cities.Citys.push_back(Shown(held));
  return cities;
}

bool OnTab(int32_t cityId, int32_t tab) {
  const Ptr<MapCityDefine> row = City(cityId);
  return row && (row->Type == kSmallCity) == (tab == kPersonalTab);
}

// Pays each ready city the request names and starts its next period.
SC_ViewCity ClaimAwards(Player& player, const CS_CityAward& request) {
  for (HeldCity& held : State(player).held) {
    const bool named = request.Oper == kOneCity
                           ? held.id == request.CityId
                           : request.CityId == 0 && (request.Oper == kPersonalTab || request.Oper == kGuildTab) &&
                                 OnTab(held.id, request.Oper);
    if (!named || held.next > Now()) continue;
    if (const Ptr<DropGroupDefine> drop = FindRow(&DropGroupDefine::TeamId, held.award))
      player.Grant(Goods(drop->Items));
    const Ptr<MapCityDefine> row = City(held.id);
    held.next = Now() + (row ? row->AwardTime : 1) * kHour;
  }
  return HeldCities(player);
}

// The award drop group that a held city pays each period.
int32_t AwardOf(int32_t cityId) {
  switch (cityId) {
    case kRavenhold: return 190111;
    case kWestmarch: return 190112;
    default: return 0;
  }
}

// "hold 6 4": the player holds those cities from now on, their first award ready.
void HoldCities(Player& player, const List<std::string>& arguments) {
  Contest& contest = State(player);
  for (const std::string& argument : arguments) {
    const Ptr<MapCityDefine> row = City(game::ParseInt(argument));
    if (!row) throw KeyError(fmt::format("There is no great city {}.", argument));
    if (std::ranges::any_of(contest.held, [&](const HeldCity& held) { return held.id == row->Id; })) continue;
    contest.held.push_back({.id = row->Id, .award = AwardOf(row->Id), .next = Now(), .since = Now()});
    BeginSecondCity(player, row->Id);
  }
}

SC_CityArmyInfo Defenders(Player& player, const CS_SeeCityDef& request);

SC_SeeCity SeeCity(Player& player, const CS_SeeCity& request) {
  const Ptr<MapCityDefine> row = City(request.CityId);
  SC_SeeCity city{.CityId = request.CityId, .Power = 0};
  if (!row) return city;
  city.X = row->Axisx;
  city.Y = row->Axisy;
  const bool mine = std::ranges::any_of(State(player).held, [&](const HeldCity& held) { return held.id == row->Id; });
  if (mine) {
    city.HoldId = player.Data().Id;
    city.HoldName = player.Data().Name;
  } else if (row->Type != kSmallCity && row->Id != kSouthSeat) {
    city.HoldId = kRivals[row->Id % kRivals.size()].id;
    city.HoldName = kRivals[row->Id % kRivals.size()].name;
  }
  city.Power = int64_t{row->Level} * 1'250'000'000;
  // A county's defence is its garrison: the defenders that its information lists, by the powers they show there.
  if (row->Type == kCounty) {
    city.Power = 0;
    for (const Ptr<OtherArmyInfo>& army : Defenders(player, CS_SeeCityDef{.CityID = row->Id}).Defs) {
      city.Power += army->Power;
    }
  }
  return city;
}

// ---- The contest

// The cities whose contest the contest window lists: the capital and the two seats.
constexpr std::array<int32_t, 3> kContested{kCapital, kNorthSeat, kSouthSeat};
bool Contested(int32_t cityId) { return std::ranges::find(kContested, cityId) != kContested.end(); }

// The capital's contest is being fought; a seat's is pledged for until its pledging ends, and fought after.
int32_t Phase(Player& player, int32_t cityId) {
  return cityId == kCapital || Now() >= State(player).pledgingEnds ? kFighting : kPledging;
}

// The guilds that the contest's page lists for a city: the rivals, and the lord's own guild once it has pledged there.
bool Listed(Player& player, int32_t cityId, int64_t guild) {
  if (std::ranges::any_of(kRivals, [&](const Rival& rival) { return rival.id == guild; })) return true;
  return guild == player.Data().GangId && OwnPledge(player, cityId) > 0;
}

// The guild the lord supports in a city's battle while the page still lists it, else 0: a lord who left the guild he
// supported supports it no more.
int64_t SupportedIn(Player& player, int32_t cityId) {
  const int64_t supported = State(player).supported;
  return supported != 0 && Listed(player, cityId, supported) ? supported : 0;
}

// The contest's best scorers besides the player.
constexpr std::array<std::pair<const char*, int32_t>, 5> kBest{
    {{"Aldric", 9'400}, {"Brenna", 8'150}, {"Cedric", 6'900}, {"Dagny", 4'200}, {"Edmund", 2'750}}};

// The player's place among the scorers: behind each who scored more, and none without a score.
int32_t Place(int32_t score) {
  if (score <= 0) return 0;
  return 1 + static_cast<int32_t>(std::ranges::count_if(kBest, [&](const auto& best) { return best.second > score; }));
}

SC_CityVieInfo ContestOf(Player& player, int32_t cityId) {
  Contest& contest = State(player);
  const Ptr<MapCityDefine> row = City(cityId);
  SC_CityVieInfo info{.Type = Phase(player, cityId),
                      .CityId = cityId,
                      .EndTime = contest.pledgingEnds,
                      .GangId = Phase(player, cityId) == kFighting ? SupportedIn(player, cityId) : 0,
                      .MyScore = contest.score,
                      .MyRank = Place(contest.score),
                      .CallBattle = SupportedIn(player, cityId) != 0 ? 1 : 0,
                      .OpenState = row ? 1 : 0};
  if (row) {
    for (const int32_t effect : row->Effects) info.Effects.push_back(effect);
  }
  // Each rival flies a flag of its own: a cloth, an emblem and a shape of the flag table.
  int index = 0;
  for (const Rival& rival : kRivals) {
    auto flag =
        New<FlagData>(FlagData{.Colour = 1001 + index % 5, .Picture = 2001 + index % 4, .Style = 3001 + index % 3});
    ++index;
    info.Gangs.push_back(
        New<GangVieInfo>(GangVieInfo{.GangName = rival.name, .Gold = rival.gold, .Flag = flag, .GangId = rival.id}));
  }
  const int32_t own = OwnPledge(player, cityId);
  if (own > 0) {
    info.Gangs.push_back(New<GangVieInfo>(GangVieInfo{
        .GangName = PledgerName(player), .Gold = own, .Flag = PledgerFlag(player), .GangId = player.Data().GangId}));
  }
  for (const int32_t id : kContested) {
    info.CityIds.push_back(id);
    const bool pledgedThere = OwnPledge(player, id) > 0;
    info.Infos.push_back(New<CityVieAllInfo>(CityVieAllInfo{
        .CityId = id, .IsVie = id == kCapital ? 2 : (pledgedThere ? 1 : 0), .Rank = pledgedThere ? 2 : 0}));
  }
  return info;
}

SC_CityVieInfo ContestInfo(Player& player, const CS_CityVieInfo& request) { return ContestOf(player, request.CityId); }

SC_CityVieJL Pledges(Player& player, const CS_CityVieJL& request) {
  SC_CityVieJL records;
  int64_t at = State(player).pledgingEnds - kDay;
  for (const Rival& rival : kRivals) {
    if (rival.gold > 0)
      records.Jilu.push_back(New<CityVieJL>(CityVieJL{.GangName = rival.name, .Time = at, .Gold = rival.gold}));
    at += 37 * kMinute;
  }
  if (SharedGuildRecord(player)) {
    const GuildPledges* guild = SharedPledgesSoFar(player);
    if (!guild) return records;
    // Each member's pledge, under the guild's name.
    if (const auto parts = guild->parts.find(request.CityId); parts != guild->parts.end()) {
      for (const PledgePart& part : parts->second) {
        records.Jilu.push_back(
            New<CityVieJL>(CityVieJL{.GangName = PledgerName(player), .Time = part.at, .Gold = part.gold}));
      }
    }
    return records;
  }
  const auto* own = PledgesSoFar(player);
  if (!own) return records;
  if (const auto pledge = own->find(request.CityId); pledge != own->end() && pledge->second.gold > 0) {
    records.Jilu.push_back(New<CityVieJL>(
        CityVieJL{.GangName = PledgerName(player), .Time = pledge->second.at, .Gold = pledge->second.gold}));
  }
  return records;
}

// The five best scores, the player's among them where it belongs.
SC_CityScoreJL Scores(Player& player, const CS_CityScoreJL&) {
  const int32_t score = State(player).score;
  const int32_t place = Place(score);
  SC_CityScoreJL scores{.MyScore = score, .MySort = place};
  for (size_t i = 0; i < kBest.size(); ++i) {
    if (std::cmp_equal(scores.Jilu.size() + 1, place)) {
      scores.Jilu.push_back(New<CityScoreJL>(
          CityScoreJL{.Name = player.Data().Name, .GangName = player.Data().GangName, .Score = score}));
    }
    scores.Jilu.push_back(New<CityScoreJL>(
        CityScoreJL{.Name = kBest[i].first, .GangName = kRivals[i % kRivals.size()].name, .Score = kBest[i].second}));
  }
  while (scores.Jilu.size() > kBest.size()) scores.Jilu.pop_back();
  return scores;
}

SC_CityVieReady PledgeTerms(Player& player, const CS_CityVieReady& request) {
  const int32_t last = OwnPledge(player, request.CityId);
  const auto gold = static_cast<int32_t>(std::min<int64_t>(player.Count(kGold) + last, INT32_MAX));
  // A city that no contest is fought for takes no pledge: its terms open no pledging window.
  const bool pledging = Contested(request.CityId) && Phase(player, request.CityId) == kPledging;
  return {
      .CityId = request.CityId, .LastVie = last, .HaveVie = pledging ? gold : 0, .MinVie = pledging ? kFirstPledge : 0};
}

// A pledge names the new total; the gold above the old one is charged, and the contest is pushed again.
bool Pledge(Player& player, const CS_CityVie& request) {
  const int32_t last = OwnPledge(player, request.CityId);
  if (PledgeTerms(player, {.CityId = request.CityId}).MinVie <= 0 || !City(request.CityId)) return false;
  if (request.Gold <= last || (last == 0 && request.Gold < kFirstPledge)) return false;
  if (!player.Charge(kGold, request.Gold - last)) return false;
  OwnPledges(player)[request.CityId] = {.gold = request.Gold, .at = Now()};
  player.Send(ContestOf(player, request.CityId));
  // The guild's pledge is one: its other members online are shown it at once, the others at their next look.
  if (GuildPledges* guild = SharedPledges(player)) {
    guild->parts[request.CityId].push_back({.gold = request.Gold - last, .at = Now()});
    for (Player* member : GuildAccountsOnline(player)) member->Send(ContestOf(*member, request.CityId));
  }
  return true;
}

// Any guild the page lists may be supported, the lord's own too once it has pledged there.
bool Support(Player& player, const CS_CitySupportGang& request) {
  if (Phase(player, request.CityID) != kFighting || request.GangId == 0 ||
      !Listed(player, request.CityID, request.GangId))
    return false;
  State(player).supported = request.GangId;
  return true;
}

}  // namespace

int32_t WhyNotJoined(Player& player, int64_t cityId) {
  const Ptr<MapCityDefine> row = cityId <= kInt32Top ? City(static_cast<int32_t>(cityId)) : nullptr;
  if (!row || Phase(player, row->Id) != kFighting || SupportedIn(player, row->Id) == 0) return kTargetGoneTip;
  return 0;
}

namespace {

bool JoinBattle(Player& player, const CS_GotoBattleCity& request) {
  // The army picker offers only an army of the lord's at home with soldiers; the army marches to the city and stays
  // in its battle until it is recalled.
  const Ptr<MapCityDefine> row = City(request.Id);
  if (!row || WhyNotJoined(player, request.Id) != 0 || !ArmyAtHome(player, request.ArmyId)) return false;
  MarchToGreatCity(player, request.ArmyId, row->Axisx, row->Axisy, row->Id);
  State(player).score += 350;
  return true;
}

void CallToBattle(Player& player, const CS_CityCallBattle& request) {
  const Ptr<MapCityDefine> row = City(request.CityId);
  if (!row || SupportedIn(player, row->Id) == 0) return;
  player.Send(SC_CityCallBattle{.CityId = row->Id, .X = row->Axisx, .Y = row->Axisy});
}

// ---- The siege task

// The task runs for the week that its page shows, and only a city of its kind taken while it runs is paid.
SC_CityAwardAct SiegeTask(Player& player, int32_t cityType) {
  Contest& contest = State(player);
  const int bit = cityType == kCounty ? 1 : 2;
  const int64_t start = contest.siegeFrom, end = contest.siegeFrom + 7 * kDay;
  const bool heldOne =
      Now() < end && std::ranges::any_of(
                         contest.held,
                         [&](const HeldCity& held) {
                           const Ptr<MapCityDefine> row = City(held.id);
                           return row && row->Type == cityType && held.since >= start && held.since < end;
                         });
  SC_CityAwardAct act{.CityType = cityType,
                      .StartTime = start,
                      .EndTime = end,
                      .State = (contest.siegeClaimed & bit) != 0 ? kClaimed : (heldOne ? kClaimable : kNotYet)};
  act.Items.push_back(New<Xiaohao>(Xiaohao{.ItemId = kGold, .ItemNum = cityType == kCounty ? 300 : 150}));
  act.Items.push_back(New<Xiaohao>(Xiaohao{.ItemId = 13, .ItemNum = cityType == kCounty ? 50'000 : 20'000}));
  return act;
}

SC_CityAwardAct SiegeInfo(Player& player, const CS_CityAwardAct& request) {
  return SiegeTask(player, request.CityType);
}

SC_CityAwardAct SiegeReward(Player& player, const CS_CityAwardActGet& request) {
  SC_CityAwardAct act = SiegeTask(player, request.CityType);
  if (act.State != kClaimable) return act;
  for (const Ptr<Xiaohao>& item : act.Items) player.Grant(item->ItemId, item->ItemNum);
  State(player).siegeClaimed |= request.CityType == kCounty ? 1 : 2;
  return SiegeTask(player, request.CityType);
}

// The sandbox's own names of the great cities, as its map labels them.
const char* CityName(int32_t id) {
  switch (id) {
    case kCapital: return "Imperial Capital";
    case kNorthSeat: return "Northern Seat";
    case kSouthSeat: return "Southern Seat";
    case kWestmarch: return "Westmarch";
    case 5: return "Eastmarch";
    case kRavenhold: return "Ravenhold";
    case 7: return "Thornwick";
    default: return "";
  }
}

// ---- Garrisons

constexpr int kFood = 13, kWood = 14;
constexpr int64_t kReplenishing = 10 * kMinute;
constexpr const char* kReplenishJob = "garrison";

// The system army that a city's garrison begins with.
SysArmyInfo FirstRobot() {
  SysArmyInfo robot{.ArmyId = 101};
  robot.Xiaohao.push_back(New<Xiaohao>(Xiaohao{.ItemId = kFood, .ItemNum = 5'000}));
  robot.Xiaohao.push_back(New<Xiaohao>(Xiaohao{.ItemId = kWood, .ItemNum = 3'000}));
  const auto& heroes = Rows<HeroDefine>();
  const auto& soldiers = Rows<SoldierDefine>();
  for (int i = 0; i < 3 && i < static_cast<int>(heroes.size()) && !soldiers.empty(); ++i) {
    robot.Sold.push_back(New<SysArmyGroupInfo>(SysArmyGroupInfo{.Pos = i + 1,
                                                                .HeroId = heroes[static_cast<size_t>(i)]->Id,
                                                                .SoldId = soldiers[0]->Id,
                                                                .SoldNum = 200 + 100 * i,
                                                                .SoldNumMax = 500,
                                                                .Level = 12 + i}));
  }
  return robot;
}

Garrison& GarrisonOf(Player& player, int32_t cityId) {
  auto& garrisons = State(player).garrisons;
  const auto [at, added] = garrisons.try_emplace(cityId);
  if (added) at->second.robot = FirstRobot();
  return at->second;
}

void Replenish(SysArmyInfo& robot) {
  for (const Ptr<SysArmyGroupInfo>& group : robot.Sold) group->SoldNum = group->SoldNumMax;
}

int32_t PowerOf(const List<Ptr<SysArmyGroupInfo>>& groups) {
  int32_t power = 0;
  for (const Ptr<SysArmyGroupInfo>& group : groups) power += group->SoldNum * 12 + group->Level * 150;
  return power;
}

// The power of the lord's own army in a garrison, as his other army windows count it: its soldiers at their kind's
// power and its heroes' own.
int32_t OwnArmyPower(Player& player, const List<Ptr<SysArmyGroupInfo>>& groups) {
  List<Ptr<GroupInfo>> own;
  for (const Ptr<SysArmyGroupInfo>& group : groups) {
    own.push_back(
        New<GroupInfo>(GroupInfo{.HeroId = group->HeroId, .SoldId = group->SoldId, .SoldNum = group->SoldNum}));
  }
  return static_cast<int32_t>(std::min<int64_t>(ArmyPower(player, own), INT32_MAX));
}

SC_SysArmyDef GarrisonMessage(Player& player, int32_t cityId) {
  Garrison& garrison = GarrisonOf(player, cityId);
  garrison.robot.Power = PowerOf(garrison.robot.Sold);
  SC_SysArmyDef message{.Cityid = cityId};
  message.ArmyRobot.push_back(New<SysArmyInfo>(garrison.robot));
  const Ptr<MapCityDefine> row = City(cityId);
  if (row && row->Type == kCounty) {
    for (const DispatchArmyInfo& army : garrison.dispatched)
      message.ArmyDispatch.push_back(New<DispatchArmyInfo>(army));
  }
  return message;
}

SC_SysArmyDef SeeGarrison(Player& player, const CS_SysArmyDef& request) {
  return GarrisonMessage(player, request.CityId);
}

// A power-up raises every group a level, up to the top that the garrison window shows for the lord's level.
bool PowerUpBelowTop(Player& player, const CS_SysArmyMake& request) {
  if (request.Oper != 2) return true;
  const int32_t top = game::garrison::PowerUpTop(player.Data().PlayerLevel);
  // A garrison not yet seen stands as a new one does.
  const auto& garrisons = State(player).garrisons;
  const auto seen = garrisons.find(request.Cityid);
  const SysArmyInfo robot = seen == garrisons.end() ? FirstRobot() : seen->second.robot;
  return std::ranges::all_of(robot.Sold, [&](const Ptr<SysArmyGroupInfo>& group) { return group->Level < top; });
}

// Recruiting for the listed resources fills every group when the replenishment's time is up (the garrison window
// counts it down), for gold at once; a power-up raises each hero a level. Only a city that the player holds has its
// garrison's orders, for its own system army, and a recruitment needs a group short of soldiers.
SC_SysArmyDef OrderGarrison(Player& player, const CS_SysArmyMake& request) {
  if (!HoldsCity(player, request.Cityid)) return GarrisonMessage(player, request.Cityid);
  SysArmyInfo& robot = GarrisonOf(player, request.Cityid).robot;
  if (request.ArmyId != robot.ArmyId) return GarrisonMessage(player, request.Cityid);
  const Ptr<MapCityDefine> row = City(request.Cityid);
  Goods costs;
  for (const Ptr<Xiaohao>& cost : robot.Xiaohao) costs.push_back({cost->ItemId, cost->ItemNum});
  const bool ready = robot.SoldEndTime <= Now();
  const bool full = std::ranges::all_of(
      robot.Sold, [](const Ptr<SysArmyGroupInfo>& group) { return group->SoldNum >= group->SoldNumMax; });
  if (request.Oper == 0 && ready && !full && player.Charge(costs)) {
    robot.SoldEndTime = Now() + kReplenishing;
    player.StartTimer(kReplenishJob, request.Cityid, robot.SoldEndTime);
  } else if (request.Oper == 1 && !full && row && player.Charge(kGold, row->SysArmySoldGold)) {
    Replenish(robot);
  } else if (request.Oper == 2 && player.Charge(kGold, 100)) {
    for (const Ptr<SysArmyGroupInfo>& group : robot.Sold) ++group->Level;
  }
  return GarrisonMessage(player, request.Cityid);
}

// The player's armies of a county that the player holds: a list of groups takes the slot, an empty one recalls it.
// A dispatched army's heroes are away (dispatched to the city) and its soldiers out of the idle ones until it is
// recalled, when both come home; a slot composed again gives back what it held before it takes the new groups.
SC_SysArmyDef DispatchToGarrison(Player& player, const CS_DispatchArmyMake& request) {
  if (!HoldsCity(player, request.Cityid)) return GarrisonMessage(player, request.Cityid);
  Garrison& garrison = GarrisonOf(player, request.Cityid);
  const Ptr<MapCityDefine> row = City(request.Cityid);
  const int limit = OnlyRow<GlobalConfigDefine>().XianchArmyDispatchNum;
  const auto held = std::ranges::find(garrison.dispatched, request.ArmyId, &DispatchArmyInfo::ArmyId);
  const DispatchArmyInfo* before = held == garrison.dispatched.end() ? nullptr : &*held;
  // Each group is a hero of the lord's, once, with idle soldiers of the lord's, no more than the hero leads, as the
  // window composes it: the window offers the idle heroes and those of the slot's own army.
  std::map<int32_t, int64_t> wanted;
  std::set<int32_t> heroes;
  bool once = true;
  for (const Ptr<SysArmyGroupInfo>& group : request.ArmyDispatch) {
    if (!group) continue;
    wanted[group->SoldId] += group->SoldNum;
    once = heroes.insert(group->HeroId).second && once;
  }
  const auto inSlot = [&](int32_t heroId) {
    return before && std::ranges::any_of(before->Sold, [&](const auto& group) { return group->HeroId == heroId; });
  };
  const auto leads = [&](const SysArmyGroupInfo& group) {
    const Ptr<HeroInfoOne> hero = OwnedHero(player, group.HeroId);
    return hero && (HeroIsIdle(player, group.HeroId) || inSlot(group.HeroId)) &&
           FindRow(&SoldierDefine::Id, group.SoldId);
  };
  auto& idleSoldiers = player.State<SC_SoldInfo>().SoldInfo;
  // What the slot's army holds of a kind comes back to the idle ones before the new groups take theirs.
  const auto free = [&](int32_t soldier) {
    int64_t count = TroopCount(idleSoldiers, soldier);
    for (const auto& group : before ? before->Sold : List<Ptr<SysArmyGroupInfo>>{})
      count += group->SoldId == soldier ? group->SoldNum : 0;
    return count;
  };
  const bool valid = row && row->Type == kCounty && request.ArmyId >= 1 && request.ArmyId <= limit &&
                     request.ArmyDispatch.size() <= 5 && once &&
                     std::ranges::all_of(request.ArmyDispatch,
                                         [&](const Ptr<SysArmyGroupInfo>& group) { return group && leads(*group); }) &&
                     std::ranges::all_of(wanted, [&](const auto& each) { return each.second <= free(each.first); });
  if (!valid) return GarrisonMessage(player, request.Cityid);
  if (before) {
    for (const Ptr<SysArmyGroupInfo>& group : before->Sold) {
      ChangeTroops(idleSoldiers, group->SoldId, group->SoldNum);
      if (const Ptr<HeroInfoOne> hero = OwnedHero(player, group->HeroId)) SetHeroState(player, hero, HeroState::Idle);
    }
    garrison.dispatched.erase(held);
  }
  if (!request.ArmyDispatch.empty()) {
    DispatchArmyInfo army{.ArmyId = request.ArmyId};
    for (const Ptr<SysArmyGroupInfo>& group : request.ArmyDispatch) {
      army.Sold.push_back(New<SysArmyGroupInfo>(*group));
      ChangeTroops(idleSoldiers, group->SoldId, -group->SoldNum);
      SetHeroState(player, OwnedHero(player, group->HeroId), HeroState::DispatchCitywar);
    }
    army.Power = OwnArmyPower(player, army.Sold);
    garrison.dispatched.push_back(army);
    std::ranges::sort(garrison.dispatched, {}, &DispatchArmyInfo::ArmyId);
  }
  player.Send(player.State<SC_SoldInfo>());
  return GarrisonMessage(player, request.Cityid);
}

// A garrison's army as the city's defenders list shows it: its groups set apart on the formation's grid, each with the
// power that the garrison window gives it.
Ptr<OtherArmyInfo> Defender(int64_t owner, const std::string& name, const std::string& head,
                            const List<Ptr<SysArmyGroupInfo>>& groups, auto powerOf) {
  static constexpr int32_t kApart[] = {2001, 2004, 2007, 4001, 4004};
  auto team = New<ArmyInfoOne>();
  int64_t power = 0;
  for (size_t i = 0; i < groups.size() && i < std::size(kApart); ++i) {
    const Ptr<SysArmyGroupInfo>& group = groups[i];
    const int32_t groupPower = powerOf({group});
    power += groupPower;
    team->ArmyInfo.push_back(New<GroupInfo>(GroupInfo{.Pos = kApart[i],
                                                      .HeroId = group->HeroId,
                                                      .SoldId = group->SoldId,
                                                      .SoldNum = group->SoldNum,
                                                      .Power = groupPower,
                                                      .Level = group->Level}));
  }
  return New<OtherArmyInfo>(
      OtherArmyInfo{.PlayerId = owner, .Name = name, .Head = head, .ArmyInfoOne = team, .Power = power});
}

// A county's defenders: its system army, as it stands now, and the lord's armies dispatched to it. Other cities keep
// no defenders of their own.
SC_CityArmyInfo Defenders(Player& player, const CS_SeeCityDef& request) {
  SC_CityArmyInfo defenders;
  const Ptr<MapCityDefine> row = City(request.CityID);
  if (!row || row->Type != kCounty) return defenders;
  const auto& garrisons = State(player).garrisons;
  const auto garrison = garrisons.find(request.CityID);
  const SysArmyInfo robot = garrison != garrisons.end() ? garrison->second.robot : FirstRobot();
  defenders.Defs.push_back(Defender(0, CityName(row->Id), "", robot.Sold, PowerOf));
  if (garrison == garrisons.end()) return defenders;
  const PlayerData& data = player.Data();
  for (const DispatchArmyInfo& army : garrison->second.dispatched) {
    defenders.Defs.push_back(
        Defender(data.Id, data.Name, AvatarOf(player), army.Sold,
                 [&](const List<Ptr<SysArmyGroupInfo>>& groups) { return OwnArmyPower(player, groups); }));
  }
  return defenders;
}

}  // namespace

bool HoldsCity(Player& player, int cityId) {
  return std::ranges::any_of(State(player).held, [&](const HeldCity& held) { return held.id == cityId; });
}

std::vector<int> CitiesHeld(Player& player) {
  std::vector<int> ids;
  for (const HeldCity& held : State(player).held) ids.push_back(held.id);
  return ids;
}

std::optional<int64_t> HeldSince(Player& player, int cityId) {
  const auto& held = State(player).held;
  const auto city = std::ranges::find(held, cityId, &HeldCity::id);
  return city == held.end() ? std::nullopt : std::optional<int64_t>(city->since);
}

Ptr<SC_ViewMoveOne> MapCityAt(Player& player, int x, int y) {
  const Ptr<MapCityDefine> row =
      FindRow<MapCityDefine>([&](const MapCityDefine& city) { return city.Axisx == x && city.Axisy == y; });
  if (!row) return nullptr;
  const bool mine = std::ranges::any_of(State(player).held, [&](const HeldCity& held) { return held.id == row->Id; });
  const Rival& rival = kRivals[row->Id % kRivals.size()];
  auto city = New<ViewCity>(ViewCity{.IsAtt = Phase(player, row->Id) == kFighting && row->Type != kSmallCity ? 1 : 0});
  if (mine) {
    city->HoldId = player.Data().Id;
    city->HoldGangId = player.Data().GangId;
  } else if (row->Type != kSmallCity && row->Id != kSouthSeat) {
    city->HoldId = rival.id;
    city->HoldGangId = rival.id;
    city->GangName = rival.name;
  }
  if (city->IsAtt == 1) {
    city->ArmyMax = 10'000;
    city->ArmyCurr = 6'400;
  }
  return New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = 11,
                                            .SceneTypeSub = row->Type,
                                            .Id = row->Id,
                                            .ModelId = row->Id,
                                            .X = x,
                                            .Y = y,
                                            .Level = row->Level,
                                            .Name = CityName(row->Id),
                                            .City = city});
}

List<Ptr<GangHouseCity>> GuildCities(Player& player) {
  List<Ptr<GangHouseCity>> cities;
  for (const HeldCity& held : State(player).held) {
    if (!OnTab(held.id, kGuildTab)) continue;
    const Ptr<ViewCityInfo> shown = Shown(held);
    cities.push_back(New<GangHouseCity>(GangHouseCity{.Cityid = shown->CityId,
                                                      .X = shown->X,
                                                      .Y = shown->Y,
                                                      .Effects = shown->Effects,
                                                      .RefTime = shown->RefTime,
                                                      .CanGet = shown->CanGet,
                                                      .AwardId = shown->AwardId}));
  }
  return cities;
}

int32_t HeldCityCount(Player& player) { return static_cast<int32_t>(State(player).held.size()); }

int32_t GuildCityScore(Player& player) {
  int32_t score = 0;
  for (const HeldCity& held : State(player).held) {
    const Ptr<MapCityDefine> row = City(held.id);
    if (row && OnTab(held.id, kGuildTab)) score += row->Score;
  }
  return score;
}

namespace {

// ---- What the great cities' windows offer, for the gate

// The system army that each garrison keeps, whose orders the garrison windows give.
constexpr int32_t kSystemArmy = 101;

// A great city of the map's table, on whose tile the map's menu opens its windows.
bool IsMapCity(Player&, int64_t id) { return id <= kInt32Top && City(static_cast<int32_t>(id)) != nullptr; }
// The pledging window opens on a city's terms that ask a least pledge: a contested city's while its pledging runs.
bool PledgeOffered(Player& player, int64_t cityId) {
  return IsMapCity(player, cityId) && PledgeTerms(player, {.CityId = static_cast<int32_t>(cityId)}).MinVie > 0;
}
bool IsHeldCity(Player& player, int64_t id) { return id <= kInt32Top && HoldsCity(player, static_cast<int>(id)); }
bool IsHeldCounty(Player& player, int64_t id) {
  const Ptr<MapCityDefine> row = id <= kInt32Top ? City(static_cast<int32_t>(id)) : nullptr;
  return row && row->Type == kCounty && HoldsCity(player, row->Id);
}

// The guilds that the contest's page lists: the rivals, and the lord's own guild once it has pledged there.
bool ListedInTheContest(Player& player, const CS_CitySupportGang& request, int64_t guild) {
  return Listed(player, request.CityID, guild);
}

// The county window lists the idle heroes and those of the slot being changed.
// A group as the county window composes it: the hero's troop and level as his card gives them, and no more soldiers
// than he leads.
Verdict AsTheWindowComposes(Player& player, const CS_DispatchArmyMake&, const SysArmyGroupInfo& group) {
  const Ptr<HeroInfoOne> hero = OwnedHero(player, group.HeroId);
  if (!hero) return Refuse("a hero not held");
  if (group.SoldNumMax != hero->Troop || group.Level != hero->Level) return Refuse("a hero's troop or level not his");
  return Unless(group.SoldNum <= hero->Troop, "more soldiers than the hero leads");
}

// A hero in a county's garrison serves there until the slot is changed.
const HeroClaim kGarrisonClaim("county garrison", [](Player& player, int64_t hero) {
  return HeroInState(player, hero, {HeroState::DispatchCitywar});
});

bool OfferedForTheSlot(Player& player, const CS_DispatchArmyMake& request, int64_t heroId) {
  const Ptr<HeroInfoOne> hero = heroId <= kInt32Top ? OwnedHero(player, static_cast<int>(heroId)) : nullptr;
  if (!hero) return false;
  if (HeroIsIdle(player, heroId)) return true;
  const auto& garrisons = State(player).garrisons;
  const auto garrison = garrisons.find(request.Cityid);
  return garrison != garrisons.end() &&
         std::ranges::any_of(garrison->second.dispatched, [&](const DispatchArmyInfo& army) {
           return army.ArmyId == request.ArmyId &&
                  std::ranges::any_of(army.Sold, [&](const auto& group) { return group && group->HeroId == heroId; });
         });
}

}  // namespace

SANDBOX_RULES(Contest) {
  rules.Reads<CS_CityAwardAct, CS_CityScoreJL, CS_CityVieInfo, CS_CityVieJL>();
  rules.On([](Player& player, const CS_ViewCity&) { return HeldCities(player); });
  // A held city's row claims its award, a tab's button every award of its tab.
  rules.On(ClaimAwards,
           Fields<CS_CityAward>{
               {"Oper", kind::OneOf({kPersonalTab, kGuildTab, kOneCity})},
               {"CityId", kind::Choice([](Player& player, const CS_CityAward& request, int64_t city) {
                            return request.Oper == kOneCity ? IsHeldCity(player, city) : city == 0;
                          }).Named("city")},
           },
           [](Player& player, const CS_CityAward&) { return HeldCities(player); });
  rules.On(SeeCity, Fields<CS_SeeCity>{{"CityId", kind::Other("city", IsMapCity, kInt32Top)}});
  rules.On(ContestInfo, Fields<CS_CityVieInfo>{{"CityId", kind::Other("city", IsMapCity, kInt32Top)}});
  rules.On(Pledges, Fields<CS_CityVieJL>{{"CityId", kind::Other("city", IsMapCity, kInt32Top)}});
  rules.On(Scores, Fields<CS_CityScoreJL>{{"CityId", kind::Other("city", IsMapCity, kInt32Top)}});
  rules.On(PledgeTerms, Fields<CS_CityVieReady>{{"CityId", kind::Other("city", IsMapCity, kInt32Top)}});
  // The pledge's slider runs up to the gold that its terms name.
  // The pledging window opens on the terms of a contested city while its pledging runs, and only then.
  rules.On(Pledge, Fields<CS_CityVie>{
                       {"CityId", kind::Other("city", PledgeOffered, kInt32Top)},
                       {"Gold", kind::Count(1, kInt32Top,
                                            [](Player& player, const CS_CityVie& request) {
                                              return int64_t{PledgeTerms(player, {.CityId = request.CityId}).HaveVie};
                                            })},
                   });
  rules.On(Support, Fields<CS_CitySupportGang>{
                        {"CityID", kind::Other("city", IsMapCity, kInt32Top)},
                        {"GangId", kind::Other("guild", ListedInTheContest)},
                    });
  rules.On(JoinBattle, Fields<CS_GotoBattleCity>{
                           {"Id", kind::Other("city", IsMapCity, kInt32Top)},
                           {"SceneType", kind::Choice([](Player&, const CS_GotoBattleCity& request, int64_t type) {
                              return City(request.Id)->Type == type;
                            })},
                           {"ArmyId", kind::ArmyAtHomeWithSoldiers()},
                           {"GangId", kind::OneOf({0})},
                       });
  rules.On(CallToBattle, Fields<CS_CityCallBattle>{{"CityId", kind::Other("city", IsMapCity, kInt32Top)}});
  rules.On(SeeGarrison, Fields<CS_SysArmyDef>{{"CityId", kind::Other("city", IsMapCity, kInt32Top)}});
  rules.On(Defenders, Fields<CS_SeeCityDef>{{"CityID", kind::Other("city", IsMapCity, kInt32Top)}});
  // Only a city that the lord holds gives its garrison's orders, to its own system army.
  rules.On(
      OrderGarrison,
      Fields<CS_SysArmyMake>{
          {"Oper", kind::OneOf({0, 1, 2})},
          {"Cityid", kind::Other("city", IsHeldCity, kInt32Top)},
          {"ArmyId", kind::OneOf({kSystemArmy})},
          {"", kind::Needs("a power-up past the level that the garrison window shows as its top", PowerUpBelowTop)},
      });
  rules.OnTimer(kReplenishJob, [](Player& player, int64_t cityId) {
    Replenish(GarrisonOf(player, static_cast<int32_t>(cityId)).robot);
  });
  // Each group is a hero that the county window lists, once, with soldiers of a kind, at most five groups; an empty
  // list recalls the slot.
  rules.On(DispatchToGarrison,
           Fields<CS_DispatchArmyMake>{
               {"Cityid", kind::Other("county", IsHeldCounty, kInt32Top)},
               {"ArmyId", kind::Count(1, kInt32Top,
                                      [](Player&, const CS_DispatchArmyMake&) {
                                        return int64_t{OnlyRow<GlobalConfigDefine>().XianchArmyDispatchNum};
                                      })
                              .Named("slot")},
               {"ArmyDispatch", kind::Entry<SysArmyGroupInfo>(AsTheWindowComposes, 5)},
               {"ArmyDispatch.Pos", kind::OneOf({0})},
               {"ArmyDispatch.HeroId", kind::Choice(OfferedForTheSlot, 1, kInt32Top).Named("hero").Once().Claims()},
               {"ArmyDispatch.SoldId", kind::SoldierKind()},
               {"ArmyDispatch.SoldNum", kind::Count(1, kMostSoldiers)},
               // The hero's troop and level as his card gives them, which the group's check holds to his own.
               {"ArmyDispatch.SoldNumMax", kind::Count(0, kMostSoldiers)},
               {"ArmyDispatch.Level", kind::Index(1, kInt32Top)},
           });
  // The contest's schedule begins as the lord enters the world, so that no page that only reads it writes it.
  rules.OnLogin([](Player& player) {
    State(player);
    // An older file's copy of the guild's pledges moves into the guild's as the lord enters.
    if (SharedGuildRecord(player)) SharedPledges(player);
  });
  rules.On(SiegeInfo, Fields<CS_CityAwardAct>{{"CityType", kind::OneOf({kCounty, kSmallCity})}});
  rules.On(SiegeReward, Fields<CS_CityAwardActGet>{{"CityType", kind::OneOf({kCounty, kSmallCity})}});
  rules.OnCommand("hold", HoldCities);
}

}  // namespace sandbox
