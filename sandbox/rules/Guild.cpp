// Guilds: a few guilds of other lords to browse and apply to (one admits at once, another after a while), founding
// one's own guild (for its price) with stand-in members and applicants, its main data, members, duties, applications
// and join settings, its log, sciences with donations and research (which a stand-in leader begins once a level's
// points are full), help requests that pay honour, and leaving it or being removed. Donations are the lord's, ten a
// day, back at midnight: leaving a guild and joining another gives none. The guild fund is each guild's own purse.

#include <algorithm>
#include <map>

#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/guild/Guild.h"
#include "protocol/app/Session.h"
#include "protocol/city/Buildings.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/core/Lords.h"
#include "sandbox/rules/Contest.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/GuildWar.h"
#include "sandbox/rules/Levels.h"
#include "sandbox/rules/Player.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int kPageSize = 3;
constexpr int kHistoryPage = 4;
constexpr int32_t kLeader = 1;
constexpr int32_t kDeputy = 2;
constexpr int32_t kMember = 8;
constexpr int64_t kOwnGuildIdBase = 900000;
constexpr int64_t kStandInIdBase = 7000;
constexpr int32_t kLeastFounderPower = 1000;
constexpr int32_t kDonationsPerDay = 10;
constexpr int32_t kNormalPoints = 100, kGoldPoints = 300;
constexpr int kHonour = 23, kFund = 21, kGuildExperience = 29;
constexpr int32_t kFundTooSmallTip = 8340000, kDutyFullTip = 8340001, kBelowTheCardTip = 8340004;
constexpr const char* kScienceJob = "guildScience";
// The lines of the guild's log.
constexpr int32_t kJoinedLine = 20301, kLeftLine = 20304, kAppointedLine = 20306, kRoseLine = 22007,
                  kResearchLine = 22008;

struct OtherGuild {
  const char* name;
  const char* tag;
  int32_t level;
  int64_t power;
  int32_t autoJoin;
  // The lowest city level and power an applicant needs.
  int32_t limitLevel;
  int32_t limitPower;
  // The lord who leads it, the notice that its card shows to applicants and the one that its members read.
  const char* leader;
  const char* notice;
  const char* orders;
};

// The second admits whoever applies; the first admits an applicant when the "accept" command says so. Some ask for a
// strong city, and some take a new lord.
constexpr OtherGuild kOthers[] = {
    {"Iron Wardens", "IRW", 5, 2'400'000, 0, 10, 24'000, "Godwin Blackthorn",
     "Holders of the northern passes. We want strong cities and steady hands.",
     "The passes are ours. Muster at the north gate at dusk, and send your scouts out first."},
    {"Oak and Ember", "OAE", 4, 1'650'000, 1, 1, 0, "Elswyth Fairfax",
     "New lords welcome! Join at once and ask for help freely.",
     "Ask for help with every upgrade. Elders, answer the calls of the young ones first."},
    {"River Lances", "RVL", 4, 1'200'000, 0, 6, 12'000, "Osmund Reed",
     "Riders of the river roads. We rally every evening.",
     "Muster at the river ford each evening. Rallies leave at the second bell."},
    {"Silver Hawks", "SHK", 3, 820'000, 0, 5, 8'200, "Aelfric Hale",
     "Our ranks are full. Apply, and we will call you when a place opens.",
     "Keep the hawks fed and the towers manned. No attacks on the Oak and Ember."},
    {"Stone Keepers", "STK", 2, 410'000, 0, 2, 0, "Leofric Dunmore",
     "Builders first, fighters second. We help every upgrade.",
     "Donate to the guild's research each day. Walls before war."},
    {"Amber Vale", "AMV", 2, 260'000, 0, 1, 0, "Mildred Wren",
     "Farmers and traders. Gather with us and guard the caravans.",
     "The farms east of the vale are ours to gather. Escort the caravans in pairs."},
    {"Northwatch", "NTW", 1, 90'000, 0, 1, 0, "Hereward Crane",
     "A young guild raising its first banners. All lords welcome.",
     "We are few yet. Bring a friend, and help each other grow."},
};
constexpr int64_t kFirstOtherId = 100;
constexpr int kHallType = 1001;

struct StandIn {
  std::string name;
  int32_t duty;
  int32_t power;
  int32_t honor;
};

const StandIn kStandIns[] = {
    {"Aldric Vane", kDeputy, 412'000, 320},
    {"Brenna Holt", 3, 268'000, 210},
    {"Cedric Marsh", kMember, 154'000, 95},
    {"Dara Quill", kMember, 98'000, 40},
};

const StandIn kApplicants[] = {
    {"Edwin Rook", kMember, 76'000, 0}, {"Fenna Lark", kMember, 52'000, 0}, {"Gareth Stone", kMember, 31'000, 0}};

struct GuildState {
  List<int64_t> applied;
  int32_t helpAsks = 0;
  List<int32_t> helped;  // the ids of the members' requests already helped
  List<int32_t> ownHelpBuildings;
  std::map<int32_t, int32_t> ownHelpsGiven;  // by land: how many mates have helped its running upgrade
  int32_t foundings = 0;                     // the guilds that the lord has founded
  // By land: the other accounts of the guild that have helped its running upgrade, each once.
  std::map<int32_t, List<int64_t>> ownHelpers;
  SAVED(applied, helpAsks, helped, ownHelpBuildings, ownHelpsGiven, foundings, ownHelpers);
};

GuildState& Guild(Player& player) { return player.State<GuildState>(); }

struct GuildDay {
  int32_t donations = 0;
  bool matesAsked = false;
  // The honour that helping has brought today: the help window's cap is a day's, as the mates' requests are.
  int32_t helpHonor = 0;
  SAVED(donations, matesAsked, helpHonor);
};

int32_t& Donations(Player& player) { return player.Daily<GuildDay>().donations; }

// The honour that the lord has given the guild served this week (weeks begin on Monday), which the member list shows
// beside the lord's name.
struct HonourWeek {
  int64_t week = 0;
  int32_t honour = 0;
  SAVED(week, honour);
};

int32_t& WeekHonour(Player& player) {
  HonourWeek& kept = player.State<HonourWeek>();
  // The first of January 1970 was a Thursday.
  const int64_t week = (Today() + 3) / 7;
  if (kept.week != week) kept = {.week = week};
  return kept.honour;
}

void EarnHonour(Player& player, int32_t honour) {
  if (honour <= 0) return;
  player.Grant(kHonour, honour);
  WeekHonour(player) += honour;
}

void MatesAsk(Player& player);

// ---- A guild that accounts of this world found: one record beside the accounts

// The purse of every guild that the lord has served, by the guild's id. A fund that reached the lord outside any
// guild (an older file kept the fund as the lord's own, and so did one that left a guild) waits for the next guild
// that he serves, so that nothing is lost.
struct GuildPurses {
  std::map<int64_t, int64_t> funds;
  int64_t waiting = 0;
  SAVED(funds, waiting);
};

// What every member of such a guild reads and changes: its main data (whose duty is each reader's own, as his line of
// the member list holds it), members, applications, join settings, log, sciences and fund. What a member last saw
// of it is not kept: it tells who must be told of a change.
struct GuildHall {
  SC_GangMain main;
  SC_GangUnits members;
  SC_GangApplyList applicants;
  SC_GangJoinLimit limits;
  SC_GangHistory log;
  SC_GangScience sciences;
  int64_t fund = 0;
  SAVED(main, members, applicants, limits, log, sciences, fund);
  Bytes shownMain;
  int64_t shownFund = -1;
  std::map<int32_t, Bytes> shownSciences;
};

bool IsOwnFounding(int64_t gangId) { return gangId >= kOwnGuildIdBase; }

// An older file kept the lord's copy of such a guild in his own account: it moves into the guild's record once, and
// nothing of it is lost. The leader's copy holds the guild's lists; every copy's log lines, research and fund are
// kept.
void MoveIntoHall(Player& player, GuildHall& hall) {
  SC_GangMain& copy = player.State<SC_GangMain>();
  GuildPurses& purses = player.State<GuildPurses>();
  if (const auto fund = purses.funds.find(player.Data().GangId); fund != purses.funds.end()) {
    hall.fund += fund->second;
    purses.funds.erase(fund);
  }
  if (!copy.Gang) return;
  if (!hall.main.Gang || copy.Duty == kLeader) {
    hall.main = copy;
    hall.members = player.State<SC_GangUnits>();
    hall.applicants = player.State<SC_GangApplyList>();
    hall.limits = player.State<SC_GangJoinLimit>();
  }
  for (const Ptr<GangHistory>& line : player.State<SC_GangHistory>().History) {
    const bool known = line && hall.log.History.Find([&](const Ptr<GangHistory>& kept) {
      return kept && kept->ToByteArray() == line->ToByteArray();
    });
    if (line && !known) hall.log.History.push_back(line);
  }
  std::ranges::stable_sort(hall.log.History, std::greater<>{}, [](const Ptr<GangHistory>& line) { return line->Time; });
  for (const Ptr<GangScience>& science : player.State<SC_GangScience>().Sciences) {
    if (!science) continue;
    const Ptr<GangScience> kept =
        hall.sciences.Sciences.Find([&](const Ptr<GangScience>& held) { return held && held->Id == science->Id; });
    if (!kept) {
      hall.sciences.Sciences.push_back(science);
    } else if (std::tie(science->Lv, science->CurrJifen) > std::tie(kept->Lv, kept->CurrJifen)) {
      *kept = *science;
    }
  }
  player.State<SC_GangMain>() = {};
  player.State<SC_GangUnits>() = {};
  player.State<SC_GangApplyList>() = {};
  player.State<SC_GangJoinLimit>() = {};
  player.State<SC_GangHistory>() = {};
  player.State<SC_GangScience>() = {};
  // A copy of a guild that no longer lists him (he was put out while his file lay unread) is no membership.
  const int64_t id = player.Data().Id;
  if (hall.main.Gang &&
      !hall.members.Units.Find([&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == id; })) {
    player.Data().GangId = 0;
    player.Data().GangName.clear();
  }
}

// The record of the guild that the lord serves, if accounts of this world found it.
GuildHall* HallOf(Player& player) {
  const int64_t gangId = player.Data().GangId;
  if (!IsOwnFounding(gangId)) return nullptr;
  GuildHall& hall = SharedRecordNamed(fmt::format("guild {}", gangId)).State<GuildHall>();
  const bool begun = !hall.main.Gang && player.State<SC_GangMain>().Gang;
  MoveIntoHall(player, hall);
  // The first copy to move in brings the other members' copies with it, so that the guild holds them all from the
  // first look.
  if (begun) {
    for (Player* other : OtherLordsWhere(player, [&](const PlayerData& data) { return data.GangId == gangId; }))
      MoveIntoHall(*other, hall);
  }
  return player.Data().GangId == gangId ? &hall : nullptr;
}

// The player's own guild and its lists; empty without one.
SC_GangMain& Own(Player& player) {
  GuildHall* hall = HallOf(player);
  if (!hall) return player.State<SC_GangMain>();
  const int64_t id = player.Data().Id;
  if (const Ptr<GangUnitMsg> unit =
          hall->members.Units.Find([&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == id; })) {
    hall->main.Duty = unit->Duty;
  }
  return hall->main;
}
// A part of the guild: the shared hall's for a guild that an account founded, else the lord's own copy.
template <class T>
T& HallPart(Player& player, T GuildHall::* part) {
  GuildHall* hall = HallOf(player);
  return hall ? hall->*part : player.State<T>();
}
SC_GangUnits& Members(Player& player) { return HallPart(player, &GuildHall::members); }
SC_GangApplyList& Applicants(Player& player) { return HallPart(player, &GuildHall::applicants); }
SC_GangJoinLimit& Limits(Player& player) { return HallPart(player, &GuildHall::limits); }
SC_GangHistory& Log(Player& player) { return HallPart(player, &GuildHall::log); }
SC_GangScience& Sciences(Player& player) { return HallPart(player, &GuildHall::sciences); }
// The guild's main data read without taking the lord's duty into it: a shared hall's holds the duty of the member who
// last acted on it, so a lord's look leaves it as it is.
const SC_GangMain& Seen(Player& player) {
  GuildHall* hall = HallOf(player);
  return hall ? hall->main : player.State<SC_GangMain>();
}
// Another lord's guild as it stands, read without moving anything: its hall once a copy moved in, else his own copy,
// which an older file keeps until his next log-in (or a mate's) moves it into the hall.
const GuildHall* HallSeen(Player& lord) {
  const int64_t gangId = lord.Data().GangId;
  if (!IsOwnFounding(gangId)) return nullptr;
  const GuildHall& hall = SharedRecordNamed(fmt::format("guild {}", gangId)).State<GuildHall>();
  return hall.main.Gang ? &hall : nullptr;
}
const SC_GangMain& MainSeen(Player& lord) {
  const GuildHall* hall = HallSeen(lord);
  return hall ? hall->main : lord.State<SC_GangMain>();
}
const SC_GangJoinLimit& LimitsSeen(Player& lord) {
  const GuildHall* hall = HallSeen(lord);
  return hall ? hall->limits : lord.State<SC_GangJoinLimit>();
}
// The lord's duty in his guild, as his line of the member list holds it for a shared hall.
int32_t DutySeen(Player& lord) {
  const GuildHall* hall = HallSeen(lord);
  if (!hall) return lord.State<SC_GangMain>().Duty;
  const int64_t id = lord.Data().Id;
  const Ptr<GangUnitMsg> unit =
      hall->members.Units.Find([&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == id; });
  return unit ? unit->Duty : hall->main.Duty;
}
bool InGuildSeen(Player& lord) {
  if (lord.Data().GangId <= 0 || !MainSeen(lord).Gang) return false;
  const GuildHall* hall = HallSeen(lord);
  const int64_t id = lord.Data().Id;
  return !hall || hall->members.Units.Find([&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == id; });
}

bool HasGuild(Player& player) {
  if (player.Data().GangId <= 0 || !Seen(player).Gang) return false;
  const int64_t id = player.Data().Id;
  return !HallOf(player) ||
         Members(player).Units.Find([&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == id; });
}
// Stand-ins, whom the rules play, have small ids; the accounts' lords do not.
bool IsStandIn(int64_t id) { return id < kStandInIdBase + 1000; }

// ---- The guild fund

GuildPurses& Purses(Player& player) {
  GuildPurses& purses = player.State<GuildPurses>();
  // An older file holds the fund as the lord's item: it moves to his guild, or waits for the next one.
  if (const int64_t held = player.Count(kFund); held > 0 && player.Charge(kFund, held)) {
    if (HasGuild(player)) {
      GuildHall* hall = HallOf(player);
      (hall ? hall->fund : purses.funds[player.Data().GangId]) += held;
    } else {
      purses.waiting += held;
    }
  }
  return purses;
}

// The purse of the guild that the lord serves.
int64_t& FundHeld(Player& player) {
  GuildPurses& purses = Purses(player);
  GuildHall* hall = HallOf(player);
  return hall ? hall->fund : purses.funds[player.Data().GangId];
}

// The guild that the lord now serves takes what waited for it.
void TakeWaitingFund(Player& player) { FundHeld(player) += std::exchange(Purses(player).waiting, 0); }

void PushOwn(Player& player);

// Every grant of the fund is the guild's, and so is one of the guild's experience in a guild.
bool GrantToGuild(Player& player, int item, int64_t count) {
  if (item == kGuildExperience && HasGuild(player)) {
    int32_t& experience = Own(player).CurrExp;
    experience = static_cast<int32_t>(std::min<int64_t>(int64_t{experience} + count, INT32_MAX));
    PushOwn(player);
    return true;
  }
  if (item != kFund) return false;
  (HasGuild(player) ? FundHeld(player) : Purses(player).waiting) += count;
  // The client reads the fund from the treasury's list: the list that changed goes out.
  if (HasGuild(player)) player.Send(Treasury(player));
  return true;
}

// The guild's level row: how many members it holds, and the experience that leaves the level.
Ptr<GangLvDefine> LevelRow(int32_t level) { return FindRow(&GangLvDefine::Lv, level); }
int32_t MemberCap(int32_t level) {
  const Ptr<GangLvDefine> row = LevelRow(level);
  return row ? row->UnitMax : 0;
}

// How many lords a guild on offer holds before the player joins: the Silver Hawks are full.
int32_t CardMembers(int index) {
  const int32_t cap = MemberCap(kOthers[index].level);
  return index == 3 ? cap : std::min(cap, 10 + index * 3);
}

// The quieter members of a guild on offer, after the four who lead and answer its rallies: a given name and a family
// name, none twice among the places that the largest guild fills.
constexpr const char* kGivenNames[] = {"Alys",    "Bertram", "Cuthbert", "Edith",   "Hamon",
                                       "Jocelyn", "Merek",   "Odile",    "Rosamund"};
constexpr const char* kFamilyNames[] = {"Ashdown", "Bramble", "Carrow",   "Holloway",
                                        "Marlowe", "Pryor",   "Thatcher", "Tilney"};

// A stand-in holds a duty only once the guild's level opens it; below that level he serves as a member.
int32_t OpenDuty(int32_t duty, int32_t guildLevel) {
  const Ptr<GangDutyDefine> row = FindRow(&GangDutyDefine::Id, duty);
  return row && row->OpenLv <= guildLevel ? duty : kMember;
}

// The lords of a guild on offer besides the player, as many as its card counts, strongest first: its leader, whom the
// card names, and the three stand-ins who lead and answer its rallies with it, then the quieter members. Their power
// is shared out by rank and adds up to the power that the card shows, so that the hall shows what the card promised.
List<StandIn> Roster(int index) {
  const OtherGuild& guild = kOthers[index];
  const int count = CardMembers(index);
  List<StandIn> roster;
  for (int place = 0; place < count; ++place) {
    if (place < std::ssize(kStandIns)) {
      roster.push_back(kStandIns[place]);
      roster.back().duty = OpenDuty(roster.back().duty, guild.level);
      continue;
    }
    const int quiet = place - static_cast<int>(std::ssize(kStandIns));
    roster.push_back({.name = std::string(kGivenNames[quiet % std::ssize(kGivenNames)]) + " " +
                              kFamilyNames[quiet % std::ssize(kFamilyNames)],
                      .duty = kMember,
                      .power = 0,
                      .honor = std::max(0, 36 - 2 * quiet)});
  }
  if (roster.empty()) return roster;
  roster[0].duty = kLeader;
  roster[0].name = guild.leader;
  // The place of rank p of n weighs n - p; what the division leaves goes to the leader.
  const int64_t weights = static_cast<int64_t>(count) * (count + 1) / 2;
  int64_t shared = 0;
  for (int place = 0; place < count; ++place) {
    roster[place].power = static_cast<int32_t>(guild.power * (count - place) / weights);
    shared += roster[place].power;
  }
  roster[0].power += static_cast<int32_t>(guild.power - shared);
  return roster;
}

Ptr<GangBaseSideInfo> Side(Player& player, int index) {
  const OtherGuild& guild = kOthers[index];
  const int64_t id = kFirstOtherId + index;
  const int32_t cap = MemberCap(guild.level);
  return New<GangBaseSideInfo>(GangBaseSideInfo{
      .GangId = id,
      .Level = guild.level,
      .Flag =
          New<FlagData>(FlagData{.Colour = 1001 + index % 5, .Picture = 2001 + index % 4, .Style = 3001 + index % 3}),
      .Name = guild.name,
      .NameSimple = guild.tag,
      .LimitLv = guild.limitLevel,
      .LimitPower = guild.limitPower,
      .AllPower = guild.power,
      .UnitCurr = CardMembers(index),
      .UnitMax = cap,
      .HeadName = guild.leader,
      .State = Guild(player).applied.Contains(id) ? 1 : 0,
      .NoticeSide = guild.notice,
      .AutoJoin = guild.autoJoin});
}

void Note(Player& player, int32_t line, List<std::string> arguments) {
  Log(player).History.insert(Log(player).History.begin(),
                             New<GangHistory>(GangHistory{.Id = line, .Time = Now(), .Parm = std::move(arguments)}));
}

// The lord's own line of the member list, his power as it is now, and the guild's power, its members'; false when
// both were already so.
bool CatchUpOwnPower(Player& player) {
  const auto own = Members(player).Units.Find(
      [&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == player.Data().Id; });
  const auto power = static_cast<int32_t>(std::clamp<int64_t>(player.Data().Power, 0, INT32_MAX));
  if (!own || !Own(player).Gang || own->Power == power) return false;
  own->Power = power;
  int64_t all = 0;
  for (const auto& unit : Members(player).Units) all += unit ? unit->Power : 0;
  Own(player).Gang->AllPower = all;
  return true;
}

// The guild's main data as it goes out: its count of cities those that it holds, its power its members' now.
SC_GangMain& Shown(Player& player) {
  SC_GangMain& main = Own(player);
  main.CityNum = static_cast<int32_t>(GuildCities(player).size());
  CatchUpOwnPower(player);
  return main;
}

void PushOwn(Player& player) {
  player.Send(Shown(player));
  player.Send(SC_GangActiveInfo{.GangId = player.Data().GangId, .Duty = Own(player).Duty});
}

Ptr<GangUnitMsg> Unit(int64_t id, const StandIn& who, int index) {
  return New<GangUnitMsg>(GangUnitMsg{.PlayerId = id,
                                      .Name = who.name,
                                      .WeekHonor = who.honor,
                                      .WeekFeats = who.honor / 2,
                                      .Power = who.power,
                                      .LastTime = Now() - (index + 1) * 3 * 60 * kMinute,
                                      .Duty = who.duty,
                                      .Head = FaceOf(who.name)});
}

// A founding member's power: nine, seven, five and three tenths of the founder's.
int32_t FoundingShare(int64_t founderPower, int index) {
  return static_cast<int32_t>(std::min<int64_t>(founderPower * (9 - 2 * index) / 10, INT32_MAX));
}

// The guild's power is its members'.
int64_t MembersPower(Player& player) {
  int64_t power = 0;
  for (const auto& unit : Members(player).Units) power += unit->Power;
  return power;
}

// A lord's city level, the same on his application and his member card: the player's hall, another account's, a
// stand-in's own.
int32_t HallLevelOf(Player& player, int64_t id) {
  if (id == player.Data().Id) return LevelHeld(player, Deed::Kind::BuildingLevel, kHallType);
  if (Player* lord = id >= kStandInIdBase + 1000 ? OtherLordById(player, id) : nullptr)
    return LevelHeld(*lord, Deed::Kind::BuildingLevel, kHallType);
  return 6 + static_cast<int32_t>(id % 97) % 9;
}

void HoldRunningResearch(Player& player);

// What joining a guild does on the lord's own side, whoever keeps the guild.
void Joined(Player& player) {
  HoldRunningResearch(player);
  Guild(player).applied.clear();
  WeekHonour(player) = 0;
  TakeWaitingFund(player);
  PushOwn(player);
  player.Send(SC_GangJoinSuccess{});
  MatesAsk(player);
  // Each member online sees the other's city as a mate's now, and its menu offers what a mate's does.
  ShowCitiesBetween(player, GuildAccountsOnline(player));
  player.Did(Deed::Kind::GuildJoined);
}

// The guild the player now belongs to, with `others` for its other members and, for a founder, applicants waiting.
void EnterAmong(Player& player, SC_GangMain main, List<Ptr<GangUnitMsg>> others, bool founded) {
  PlayerData& data = player.Data();
  data.GangId = main.Gang->GangId;
  data.GangName = main.Gang->Name;
  const int32_t duty = main.Duty;
  Own(player) = std::move(main);
  SC_GangUnits& members = Members(player) = {};
  members.Units.push_back(New<GangUnitMsg>(GangUnitMsg{.PlayerId = data.Id,
                                                       .Name = data.Name,
                                                       .Power = static_cast<int32_t>(data.Power),
                                                       .LastTime = Now(),
                                                       .Duty = duty,
                                                       .Head = AvatarOf(player)}));
  for (Ptr<GangUnitMsg>& other : others) members.Units.push_back(std::move(other));
  Own(player).Gang->UnitCurr = static_cast<int32_t>(members.Units.size());
  Own(player).Gang->AllPower = MembersPower(player);
  Applicants(player) = {};
  if (founded) {
    for (int i = 0; i < std::ssize(kApplicants); ++i) {
      const StandIn& who = kApplicants[i];
      const int64_t id = kStandInIdBase + 100 + i;
      Applicants(player).Infos.push_back(New<GangApplyList>(
          GangApplyList{.PlayerId = id, .Power = who.power, .Level = HallLevelOf(player, id), .Name = who.name}));
    }
  }
  Limits(player) = {.Level = 1, .Power = 0, .AutoJion = 0, .NoticeSide = Own(player).Gang->Notice};
  Log(player) = {};
  Note(player, kJoinedLine, {data.Name});
  Note(player, kRoseLine, {"1"});
  Sciences(player) = {};
  Joined(player);
}

void Enter(Player& player, SC_GangMain main, const List<StandIn>& others, bool founded) {
  List<Ptr<GangUnitMsg>> units;
  for (int i = 0; i < others.Count(); ++i) units.push_back(Unit(kStandInIdBase + i, others[i], i));
  EnterAmong(player, std::move(main), std::move(units), founded);
}

void TellMembers(Player& player, GuildHall& hall);

void Leave(Player& player) {
  const std::vector<Player*> mates = GuildAccountsOnline(player);
  GuildLeft(player);
  // A guild of the accounts stays as it is for the others, its research going on; he is off its list.
  if (GuildHall* hall = HallOf(player)) {
    const int64_t id = player.Data().Id;
    std::erase_if(hall->members.Units, [&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == id; });
    if (hall->main.Gang) {
      hall->main.Gang->UnitCurr = static_cast<int32_t>(hall->members.Units.size());
      hall->main.Gang->AllPower = MembersPower(player);
    }
    TellMembers(player, *hall);
  }
  player.Data().GangId = 0;
  player.Data().GangName.clear();
  // His armies at the guild's places, and his mates' at his city, stand there for the guild no more; each sees the
  // other's city as a stranger's, and the caravans that he rode in without him.
  ReadStationedAgain(player);
  ShowCitiesBetween(player, mates);
  CaravansAfterLeaving(mates);
  Own(player) = {};
  Members(player) = {};
  Applicants(player) = {};
  Guild(player).helpAsks = 0;
  Guild(player).helped.clear();
  Guild(player).ownHelpBuildings.clear();
  Guild(player).ownHelpsGiven.clear();
  // The guild's research stays with the guild: what runs there ends in no guild joined later.
  for (const Ptr<GangScience>& science : Sciences(player).Sciences) {
    if (science && science->EndTime != 0) player.CancelTimer(kScienceJob, science->Id);
  }
  Sciences(player) = {};
}

SC_GangMain JoinedGuild(Player& player, int index) {
  const Ptr<GangBaseSideInfo> side = Side(player, index);
  return SC_GangMain{.Gang = New<GangBaseInfo>(GangBaseInfo{.GangId = side->GangId,
                                                            .Level = side->Level,
                                                            .Flag = side->Flag,
                                                            .Name = side->Name,
                                                            .NameSimple = side->NameSimple,
                                                            .Notice = kOthers[index].orders,
                                                            .AllPower = side->AllPower,
                                                            .UnitMax = side->UnitMax,
                                                            .HeadId = kStandInIdBase,
                                                            .HeadName = side->HeadName}),
                     // Partway to its next level.
                     .CurrExp = LevelRow(side->Level) ? LevelRow(side->Level)->UpExp / 3 : 0,
                     .Duty = kMember};
}

// Those who come with a founding are a new guild's: each weaker than the founder, down the list.
List<StandIn> FoundingMembers(int64_t founderPower) {
  List<StandIn> members;
  for (int i = 0; i < std::ssize(kStandIns); ++i) {
    members.push_back(kStandIns[i]);
    members.back().duty = OpenDuty(members.back().duty, 1);
    members.back().power = std::max<int32_t>(kLeastFounderPower, FoundingShare(founderPower, i));
  }
  return members;
}

// A guild on offer, joined: its lords as its card counted them, and the player among them. A full guild had a place
// open for the player, which its weakest member left.
void Join(Player& player, int index) {
  const Ptr<GangBaseSideInfo> side = Side(player, index);
  List<StandIn> others = Roster(index);
  while (others.Count() > 1 && others.Count() + 1 > side->UnitMax) others.pop_back();
  Enter(player, JoinedGuild(player, index), std::move(others), false);
}

Ptr<GangUnitMsg> FindMember(Player& player, int64_t id) {
  return Members(player).Units.Find([&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == id; });
}

// ---- Guilds that other accounts of this world lead

// The other accounts, online, away or saved, that lead a guild of their own founding: his account keeps the guild.
std::vector<Player*> OtherLeaders(Player& player) {
  std::vector<Player*> leaders =
      OtherLordsWhere(player, [](const PlayerData& data) { return data.GangId >= kOwnGuildIdBase; });
  std::erase_if(leaders, [](Player* leader) { return !InGuildSeen(*leader) || DutySeen(*leader) != kLeader; });
  std::ranges::sort(leaders, {}, [](Player* leader) { return leader->Data().GangId; });
  return leaders;
}

Player* LeaderOf(Player& player, int64_t gangId) {
  if (gangId < kOwnGuildIdBase) return nullptr;
  for (Player* leader : OtherLeaders(player)) {
    if (leader->Data().GangId == gangId) return leader;
  }
  return nullptr;
}

// Another account's guild on the join list, as its leader's main data and join settings stand.
Ptr<GangBaseSideInfo> SideOf(Player& player, Player& leader) {
  // As its members' own upkeep keeps it: another guild's list is read, not caught up.
  const GangBaseInfo& gang = *MainSeen(leader).Gang;
  const SC_GangJoinLimit& limits = LimitsSeen(leader);
  return New<GangBaseSideInfo>(GangBaseSideInfo{.GangId = gang.GangId,
                                                .Level = gang.Level,
                                                .Flag = gang.Flag,
                                                .Name = gang.Name,
                                                .NameSimple = gang.NameSimple,
                                                .LimitLv = limits.Level,
                                                .LimitPower = limits.Power,
                                                .AllPower = gang.AllPower,
                                                .UnitCurr = gang.UnitCurr,
                                                .UnitMax = gang.UnitMax,
                                                .HeadId = gang.HeadId,
                                                .HeadName = gang.HeadName,
                                                .State = Guild(player).applied.Contains(gang.GangId) ? 1 : 0,
                                                .NoticeSide = limits.NoticeSide,
                                                .AutoJoin = limits.AutoJion});
}

Ptr<GangUnitMsg> UnitOf(Player& lord, int32_t duty) {
  const PlayerData& data = lord.Data();
  return New<GangUnitMsg>(GangUnitMsg{.PlayerId = data.Id,
                                      .Name = data.Name,
                                      .Power = static_cast<int32_t>(std::min<int64_t>(data.Power, INT32_MAX)),
                                      .LastTime = Now(),
                                      .Duty = duty,
                                      .Head = AvatarOf(lord)});
}

// Another account joins the leader's guild, which the guild's one record keeps for both: a member on its list, and
// the guild his own. False when the guild is full or he has found one meanwhile.
bool AdmitLord(Player& leader, Player& joiner) {
  SC_GangMain& main = Own(leader);
  if (HasGuild(joiner) || !HallOf(leader) || !main.Gang || main.Gang->UnitCurr >= main.Gang->UnitMax) return false;
  Members(leader).Units.push_back(UnitOf(joiner, kMember));
  main.Gang->UnitCurr = static_cast<int32_t>(Members(leader).Units.size());
  main.Gang->AllPower = MembersPower(leader);
  Note(leader, kJoinedLine, {joiner.Data().Name});
  joiner.Data().GangId = main.Gang->GangId;
  joiner.Data().GangName = main.Gang->Name;
  Joined(joiner);
  return true;
}

// An application to another account's guild, or its withdrawal: it waits on the leader's list of applications, and
// a guild that admits at once takes the lord.
bool ApplyToLord(Player& player, Player& leader, const CS_GangApplyJoin& request) {
  auto& applied = Guild(player).applied;
  auto& infos = Applicants(leader).Infos;
  const int64_t id = player.Data().Id;
  const auto his = [&](const Ptr<GangApplyList>& entry) { return entry && entry->PlayerId == id; };
  if (request.Oper == 2) {
    std::erase_if(infos, his);
    return std::erase(applied, request.GangId) > 0;
  }
  const SC_GangJoinLimit& card = Limits(leader);
  const int32_t hall = LevelHeld(player, Deed::Kind::BuildingLevel, kHallType);
  if (hall < card.Level || player.Data().Power < card.Power) {
    player.Send(SC_TipMsg{.MsgId = kBelowTheCardTip});
    return false;
  }
  if (card.AutoJion == 1) return AdmitLord(leader, player);
  if (!applied.Contains(request.GangId)) applied.push_back(request.GangId);
  if (!infos.Find(his)) {
    infos.push_back(New<GangApplyList>(
        GangApplyList{.PlayerId = id,
                      .Power = static_cast<int32_t>(std::min<int64_t>(player.Data().Power, INT32_MAX)),
                      .Level = hall,
                      .Name = player.Data().Name}));
  }
  player.Send(SC_GangAllJoinOne{.Gang = SideOf(player, leader)});
  return true;
}

// ---- Browsing and joining

// The guilds of the join list: the other lords', then those that other accounts lead.
List<Ptr<GangBaseSideInfo>> JoinList(Player& player) {
  List<Ptr<GangBaseSideInfo>> all;
  for (int i = 0; i < std::ssize(kOthers); ++i) all.push_back(Side(player, i));
  for (Player* leader : OtherLeaders(player)) all.push_back(SideOf(player, *leader));
  return all;
}

SC_GangAllJoin Guilds(Player& player, const CS_GangAllJoin& request) {
  SC_GangAllJoin page;
  const List<Ptr<GangBaseSideInfo>> all = JoinList(player);
  const int count = static_cast<int>(all.size());
  const int first = std::clamp(request.Idx, 0, count);
  for (int i = first; i < std::min(first + kPageSize, count); ++i) page.Gangs.push_back(all[i]);
  page.LastIdx = std::min(first + kPageSize, count);
  page.End = page.LastIdx >= count ? 1 : 0;
  return page;
}

// Whether the lord meets the city level (the hall's) and the power that the guild's card asks of an applicant.
bool MeetsTheCard(Player& player, const OtherGuild& guild) {
  return LevelHeld(player, Deed::Kind::BuildingLevel, kHallType) >= guild.limitLevel &&
         player.Data().Power >= guild.limitPower;
}

bool Apply(Player& player, const CS_GangApplyJoin& request) {
  if (Player* leader = HasGuild(player) ? nullptr : LeaderOf(player, request.GangId))
    return ApplyToLord(player, *leader, request);
  const int64_t index = request.GangId - kFirstOtherId;
  if (HasGuild(player) || index < 0 || index >= std::ssize(kOthers)) return false;
  auto& applied = Guild(player).applied;
  if (request.Oper == 2) return std::erase(applied, request.GangId) > 0;
  // The join list offers every guild's button; one whose card asks more than the lord has is told, not passed over.
  if (!MeetsTheCard(player, kOthers[index])) {
    player.Send(SC_TipMsg{.MsgId = kBelowTheCardTip});
    return false;
  }
  if (kOthers[index].autoJoin == 1) {
    Join(player, static_cast<int>(index));
    return true;
  }
  if (!applied.Contains(request.GangId)) applied.push_back(request.GangId);
  player.Send(SC_GangAllJoinOne{.Gang = Side(player, static_cast<int>(index))});
  return true;
}

// Applies to every guild that has room and asks for approval.
SC_GangApplyFast ApplyToMany(Player& player, const CS_GangApplyFast&) {
  if (HasGuild(player)) return {.State = 0};
  for (int i = 0; i < std::ssize(kOthers); ++i) {
    const Ptr<GangBaseSideInfo> side = Side(player, i);
    if (side->AutoJoin == 1 || side->UnitCurr >= side->UnitMax || side->State == 1 || !MeetsTheCard(player, kOthers[i]))
      continue;
    Guild(player).applied.push_back(side->GangId);
    player.Send(SC_GangAllJoinOne{.Gang = Side(player, i)});
  }
  for (Player* leader : OtherLeaders(player)) {
    const Ptr<GangBaseSideInfo> side = SideOf(player, *leader);
    if (side->AutoJoin == 1 || side->UnitCurr >= side->UnitMax || side->State == 1 ||
        LevelHeld(player, Deed::Kind::BuildingLevel, kHallType) < side->LimitLv ||
        player.Data().Power < side->LimitPower)
      continue;
    ApplyToLord(player, *leader, CS_GangApplyJoin{.GangId = side->GangId, .Oper = 1});
  }
  return {.State = 1};
}

bool Create(Player& player, const CS_GangCreate& request) {
  if (HasGuild(player) || request.Name.empty() || request.NameSimple.empty()) return false;
  if (!player.Charge(Goods(OnlyRow<GlobalConfigDefine>().CreateGang))) return false;
  const PlayerData& data = player.Data();
  // Each founding is a new guild, with an id of its own: what a guild founded before holds stays with that guild.
  const int64_t id = kOwnGuildIdBase + data.Id % 100000 * 1000 + ++Guild(player).foundings % 1000;
  Enter(player,
        SC_GangMain{.Gang = New<GangBaseInfo>(GangBaseInfo{.GangId = id,
                                                           .Level = 1,
                                                           .Flag = request.Flag,
                                                           .Name = request.Name,
                                                           .NameSimple = request.NameSimple,
                                                           .Notice = request.NoticeSide,
                                                           .AllPower = data.Power,
                                                           .UnitMax = MemberCap(1),
                                                           .HeadId = data.Id,
                                                           .HeadName = data.Name}),
                    // A new guild has earned no experience yet.
                    .CurrExp = 0,
                    .Duty = kLeader},
        FoundingMembers(data.Power), true);
  return true;
}

// "accept": the first guild applied to that asks for approval admits the player.
void Accept(Player& player, const List<std::string>&) {
  for (const int64_t id : Guild(player).applied) {
    const int64_t index = id - kFirstOtherId;
    if (HasGuild(player) || index < 0 || index >= std::ssize(kOthers)) continue;
    Join(player, static_cast<int>(index));
    return;
  }
}

// "guildexp <n>": the guild earns that much experience, as its members' deeds would bring it.
void EarnExperience(Player& player, const List<std::string>& arguments) {
  if (arguments.empty()) throw std::invalid_argument("guildexp <amount>");
  if (!HasGuild(player)) return;
  player.Grant(kGuildExperience, std::stoi(arguments[0]));
}

// "membername <n> <name>": the guild's n-th member, counted from 0 in the member list, goes by a new name from now on.
void RenameMember(Player& player, const List<std::string>& arguments) {
  if (arguments.size() < 2) throw std::invalid_argument("membername <n> <name>");
  auto& units = Members(player).Units;
  const int index = std::stoi(arguments[0]);
  if (!HasGuild(player) || index < 0 || index >= units.Count() || !units[index]) return;
  std::string name = arguments[1];
  for (size_t i = 2; i < arguments.size(); ++i) name += " " + arguments[i];
  units[index]->Name = std::move(name);
  player.Send(Members(player));
}

// The one path by which a lord is put out of his guild, whoever puts him out: he leaves it and is told so.
void PutOut(Player& lord) {
  Leave(lord);
  lord.Send(SC_GangActiveInfo{});
  lord.Send(SC_GangBeKick{});
}

// "kick": the guild's officers remove the player.
void Kick(Player& player, const List<std::string>&) {
  if (!HasGuild(player)) return;
  PutOut(player);
}

// "duty 2": the guild's leader gives the player that duty, as a stand-in leader's member card does.
void GiveOwnDuty(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 1) throw ArgumentError("duty ID");
  const int32_t duty = game::ParseInt(arguments[0]);
  if (!FindRow(&GangDutyDefine::Id, duty)) throw ArgumentError("no such duty");
  if (!HasGuild(player)) return;
  Own(player).Duty = duty;
  if (const Ptr<GangUnitMsg> own = FindMember(player, player.Data().Id)) own->Duty = duty;
  PushOwn(player);
}

// ---- The own guild

SC_GangMain Main(Player& player, const CS_GangMain&) { return HasGuild(player) ? Shown(player) : SC_GangMain{}; }

SC_GangMain LevelUp(Player& player, const CS_GangLvUp&) {
  if (!HasGuild(player) || Own(player).Duty != kLeader) return Own(player);
  SC_GangMain& main = Shown(player);
  const Ptr<GangLvDefine> level = LevelRow(main.Gang->Level);
  const Ptr<GangLvDefine> next = LevelRow(main.Gang->Level + 1);
  if (!level || !next || main.CurrExp < level->UpExp) return main;
  // The fund that the level-up's question names, that of the level left; a fund too small is told.
  if (!ChargeGuildFund(player, level->UpFund)) {
    player.Send(SC_TipMsg{.MsgId = kFundTooSmallTip});
    return main;
  }
  main.CurrExp -= level->UpExp;
  ++main.Gang->Level;
  main.Gang->UnitMax = next->UnitMax;
  Note(player, kRoseLine, {std::to_string(main.Gang->Level)});
  return main;
}

bool ModifyFlag(Player& player, const CS_GangModifyFalg& request) {
  if (!HasGuild(player) || !request.Flag) return false;
  Own(player).Gang->Flag = request.Flag;
  return true;
}

bool ModifyNotice(Player& player, const CS_GangModifyNotice& request) {
  if (!HasGuild(player) || request.Notice.empty()) return false;
  Own(player).Gang->Notice = request.Notice;
  return true;
}

SC_GangUnits MemberList(Player& player, const CS_GangUnits&) {
  if (const Ptr<GangUnitMsg> own = FindMember(player, player.Data().Id)) own->WeekHonor = WeekHonour(player);
  SC_GangUnits units = Members(player);
  units.NextRefTime = Now() + 10 * kMinute;
  return units;
}

SC_GangUnitInfo MemberInfo(Player& player, const CS_GangUnitInfo& request) {
  const Ptr<GangUnitMsg> unit = FindMember(player, request.PlayerId);
  if (!unit) return {};
  if (unit->PlayerId == player.Data().Id) unit->WeekHonor = WeekHonour(player);
  const int32_t offset = static_cast<int32_t>(request.PlayerId % 97);
  // The lord's own city and another account's stand where they stand on the map; a stand-in's is made up.
  const std::optional<std::pair<int, int>> city = request.PlayerId == player.Data().Id
                                                      ? std::pair(player.Data().X, player.Data().Y)
                                                      : AccountCityOf(request.PlayerId);
  // A stand-in's honour and feats are all of this week's: the card says what the member list says.
  return {.Usal = unit,
          .CurrHonor = unit->WeekHonor,
          .CurrFeats = unit->WeekFeats,
          .HallLv = HallLevelOf(player, request.PlayerId),
          .X = city ? city->first : 120 + offset,
          .Y = city ? city->second : 200 - offset,
          .Kill = unit->Power / 900,
          // The stand-ins hold no city of the map; the lord the cities that he holds.
          .OccupyCity = unit->PlayerId == player.Data().Id ? HeldCityCount(player) : 0,
          .HeadIcon = unit->Head,
          .VIP = offset % 6,
          .Level = 10 + offset % 20};
}

bool Quit(Player& player, const CS_GangQuit&) {
  if (!HasGuild(player)) return false;
  // A guild of the accounts logs his leaving, and its leader's rallies lose him.
  if (HallOf(player)) {
    Note(player, kLeftLine, {player.Data().Name});
    if (Player* leader = LeaderOf(player, player.Data().GangId)) MateLeft(*leader, player.Data().Id);
  }
  Leave(player);
  player.Send(SC_GangActiveInfo{});
  return true;
}

// Only a duty that may put members out does, and only a member of a lower rank, as the member card offers it.
bool RemoveMember(Player& player, const CS_GangKick& request) {
  const Ptr<GangUnitMsg> unit = FindMember(player, request.PlayerId);
  if (!HasGuild(player) || !unit || request.PlayerId == player.Data().Id) return false;
  const Ptr<GangDutyDefine> own = FindRow(&GangDutyDefine::Id, Own(player).Duty);
  const Ptr<GangDutyDefine> held = FindRow(&GangDutyDefine::Id, unit->Duty);
  if (!own || own->GetOut != 1 || (held && held->Lv <= own->Lv)) return false;
  std::erase(Members(player).Units, unit);
  --Own(player).Gang->UnitCurr;
  Own(player).Gang->AllPower = MembersPower(player);
  Note(player, kLeftLine, {unit->Name});
  MateLeft(player, unit->PlayerId);
  // A stand-in put out rides in no caravan of the guild.
  if (IsStandIn(unit->PlayerId)) {
    std::vector<Player*> members = GuildAccountsOnline(player);
    members.insert(members.begin(), &player);
    CaravansAfterLeaving(members);
  }
  // Another account put out is out of the guild on his side too.
  if (Player* lord = OtherLordById(player, unit->PlayerId); lord && lord->Data().GangId == player.Data().GangId)
    PutOut(*lord);
  return true;
}

bool HandOver(Player& player, const CS_GangLeaveWork& request) {
  const Ptr<GangUnitMsg> unit = FindMember(player, request.PlayerId);
  if (!HasGuild(player) || !unit || Own(player).Duty != kLeader) return false;
  unit->Duty = kLeader;
  if (const Ptr<GangUnitMsg> own = FindMember(player, player.Data().Id)) own->Duty = kMember;
  Own(player).Duty = kMember;
  Own(player).Gang->HeadId = unit->PlayerId;
  Own(player).Gang->HeadName = unit->Name;
  PushOwn(player);
  return true;
}

bool GiveDuty(Player& player, const CS_GangDutyGive& request) {
  const Ptr<GangUnitMsg> unit = FindMember(player, request.PlayerId);
  const Ptr<GangDutyDefine> duty = FindRow(&GangDutyDefine::Id, request.Duty);
  if (!HasGuild(player) || !unit || !duty || request.Duty == kLeader || Own(player).Gang->Level < duty->OpenLv) {
    return false;
  }
  // Only a duty that appoints gives one, and only to a member of a lower rank, as the member card offers it.
  const Ptr<GangDutyDefine> own = FindRow(&GangDutyDefine::Id, Own(player).Duty);
  const Ptr<GangDutyDefine> held = FindRow(&GangDutyDefine::Id, unit->Duty);
  if (!own || own->Appoint != 1 || (held && held->Lv <= own->Lv)) return false;
  // A duty has as many places as its row's Num: once they are filled, the member keeps the duty held before.
  const auto holders = std::ranges::count_if(Members(player).Units, [&](const Ptr<GangUnitMsg>& other) {
    return other && other != unit && other->Duty == request.Duty;
  });
  if (holders >= duty->Num) {
    player.Send(SC_TipMsg{.MsgId = kDutyFullTip});
    return false;
  }
  unit->Duty = request.Duty;
  Note(player, kAppointedLine, {unit->Name, player.Data().Name});
  return true;
}

SC_GangHistory History(Player& player, const CS_GangHistory& request) {
  const List<Ptr<GangHistory>>& lines = Log(player).History;
  const int count = static_cast<int>(lines.size());
  const int first = std::clamp(request.Idx, 0, count);
  SC_GangHistory page{.LastIdx = std::min(first + kHistoryPage, count)};
  for (int i = first; i < page.LastIdx; ++i) page.History.push_back(lines[i]);
  page.End = page.LastIdx >= count ? 1 : 0;
  return page;
}

// ---- Applications and join settings

SC_GangApplyList Applications(Player& player, const CS_GangApplyList&) { return Applicants(player); }

bool AnswerApplication(Player& player, const CS_GangApplyOper& request) {
  auto& infos = Applicants(player).Infos;
  const Ptr<GangApplyList> application =
      infos.Find([&](const Ptr<GangApplyList>& entry) { return entry && entry->PlayerId == request.PlayerId; });
  if (!HasGuild(player) || !application) return false;
  std::erase(infos, application);
  // Another account's application: he is told either way, and admitted into this guild on both sides.
  if (Player* lord = OtherLordById(player, application->PlayerId)) {
    std::erase(Guild(*lord).applied, Own(player).Gang->GangId);
    return request.Oper == 2 ? AdmitLord(player, *lord) : true;
  }
  if (request.Oper == 2) {
    Members(player).Units.push_back(New<GangUnitMsg>(GangUnitMsg{.PlayerId = application->PlayerId,
                                                                 .Name = application->Name,
                                                                 .Power = application->Power,
                                                                 .LastTime = Now(),
                                                                 .Duty = kMember,
                                                                 .Head = FaceOf(application->Name)}));
    ++Own(player).Gang->UnitCurr;
    Own(player).Gang->AllPower = MembersPower(player);
    Note(player, kJoinedLine, {application->Name});
  }
  return true;
}

// The one-key refusal, whose wire name says otherwise.
bool RefuseAll(Player& player, const CS_GangAgreeFast&) {
  if (!HasGuild(player)) return false;
  Applicants(player) = {};
  player.Send(SC_GangApplyList{});
  return true;
}

SC_GangJoinLimit JoinLimit(Player& player, const CS_GangJoinLimit& request) {
  if (request.Level >= 0 && HasGuild(player)) {
    Limits(player) = {
        .Level = request.Level, .Power = request.Power, .AutoJion = request.AutoJion, .NoticeSide = request.NoticeSide};
  }
  return Limits(player);
}

// ---- Sciences

Ptr<GangScience> Science(Player& player, int32_t id) {
  auto& sciences = Sciences(player).Sciences;
  if (const Ptr<GangScience> held = sciences.Find([&](const Ptr<GangScience>& s) { return s && s->Id == id; })) {
    return held;
  }
  if (!FindRow(&GangScienceDefine::Id, id)) return nullptr;
  sciences.push_back(New<GangScience>(GangScience{.Id = id}));
  return sciences.back();
}

// The same for a read or a refusal: a science not yet begun shows at its first level, and is kept once a donation
// begins it.
Ptr<GangScience> ScienceAsItStands(Player& player, int32_t id) {
  const auto& sciences = Sciences(player).Sciences;
  if (const Ptr<GangScience> held = sciences.Find([&](const Ptr<GangScience>& s) { return s && s->Id == id; })) {
    return held;
  }
  return FindRow(&GangScienceDefine::Id, id) ? New<GangScience>(GangScience{.Id = id}) : nullptr;
}

void ResearchEnds(Player& player, int64_t id);

// A research that ended while the member whose timer holds it was away ends at a log-in or before a request of any
// member.
void CatchUpResearch(Player& player) {
  if (!HasGuild(player) || !HallOf(player)) return;
  std::vector<int32_t> due;
  for (const Ptr<GangScience>& science : Sciences(player).Sciences) {
    if (science && science->EndTime != 0 && science->EndTime <= Now()) due.push_back(science->Id);
  }
  for (const int32_t id : due) ResearchEnds(player, id);
}

SC_GangScience ScienceList(Player& player, const CS_GangScience&) {
  SC_GangScience reply{.JxNum = Donations(player), .JxMax = kDonationsPerDay};
  if (!HasGuild(player)) return reply;
  for (const Ptr<GangScienceDefine>& row : Rows<GangScienceDefine>())
    reply.Sciences.push_back(ScienceAsItStands(player, row->Id));
  return reply;
}

SC_GangScienceOne ScienceReply(Player& player, const Ptr<GangScience>& science) {
  return {.JxNum = Donations(player), .JxMax = kDonationsPerDay, .Science = science};
}

Ptr<GangScienceLvDefine> NextLevel(const GangScience& science) {
  return FindRow<GangScienceLvDefine>(
      [&](const GangScienceLvDefine& level) { return level.Id == science.Id && level.Lv == science.Lv + 1; });
}

// The research of the next level begins, if its points are full and none runs. The points stay what was given, as
// the window shows them, until the level comes.
bool BeginResearch(Player& player, GangScience& science) {
  const Ptr<GangScienceLvDefine> next = NextLevel(science);
  if (!next || science.EndTime != 0 || science.CurrJifen < next->NeedJifen) return false;
  science.EndTime = Now() + next->NeedTime * kSecond;
  player.StartTimer(kScienceJob, science.Id, science.EndTime);
  // In a guild that accounts founded, every member's timer holds it: whoever is online when it ends ends it, and
  // the others online are told.
  for (Player* member : GuildAccounts(player)) member->StartTimer(kScienceJob, science.Id, science.EndTime);
  return true;
}

// A member who joins such a guild or signs in holds the timers of the research that runs there, begun while he was
// away or before he joined.
void HoldRunningResearch(Player& player) {
  if (!HallOf(player)) return;
  for (const Ptr<GangScience>& science : Sciences(player).Sciences) {
    if (science && science->EndTime > Now()) player.StartTimer(kScienceJob, science->Id, science->EndTime);
  }
}

// A guild that a stand-in leads has its research begun by that leader as soon as a level's points are full.
void StandInLeaderResearches(Player& player, GangScience& science) {
  if (HasGuild(player) && IsStandIn(Own(player).Gang->HeadId)) BeginResearch(player, science);
}

SC_GangScienceOne Donate(Player& player, const CS_GangScienceJx& request) {
  const Ptr<GangScienceDefine> row = FindRow(&GangScienceDefine::Id, request.Id);
  const Ptr<GangScience> science = HasGuild(player) ? Science(player, request.Id) : nullptr;
  if (!row || !science || Donations(player) >= kDonationsPerDay || science->EndTime != 0) {
    return ScienceReply(player, science);
  }
  const bool gold = request.Type == 2;
  if (!player.Charge(Goods(gold ? row->Donate2 : row->Donate))) return ScienceReply(player, science);
  // The honour of the award is the lord's gift to the guild this week, the rest is granted as it stands.
  for (const Amount& award : Goods(gold ? row->Award2 : row->Award)) {
    if (award.item == kHonour) {
      EarnHonour(player, static_cast<int32_t>(award.count));
    } else {
      player.Grant(award.item, award.count);
    }
  }
  science->CurrJifen += gold ? kGoldPoints : kNormalPoints;
  ++Donations(player);
  StandInLeaderResearches(player, *science);
  return ScienceReply(player, science);
}

SC_GangScienceOne Learn(Player& player, const CS_GangScienceLearn& request) {
  const Ptr<GangScience> science = HasGuild(player) ? Science(player, request.Id) : nullptr;
  if (!science) return {};
  const Ptr<GangDutyDefine> duty = FindRow(&GangDutyDefine::Id, Own(player).Duty);
  if (duty && duty->UpLevel == 1) BeginResearch(player, *science);
  return ScienceReply(player, science);
}

void ResearchEnds(Player& player, int64_t id) {
  const Ptr<GangScience> science = HasGuild(player) ? Science(player, static_cast<int32_t>(id)) : nullptr;
  // Once, at its end: a guild of the accounts ends it at the first of its members' timers or looks.
  if (!science || science->EndTime == 0 || science->EndTime > Now()) return;
  if (const Ptr<GangScienceLvDefine> reached = NextLevel(*science)) science->CurrJifen -= reached->NeedJifen;
  ++science->Lv;
  science->EndTime = 0;
  Note(player, kResearchLine, {player.Data().Name});
  StandInLeaderResearches(player, *science);
  player.Send(ScienceReply(player, science));
}

// ---- Help

constexpr int32_t kFirstHelpAsk = 1001;
constexpr int32_t kHonorPerHelp = 10;
constexpr int32_t kMaxHelpHonor = 500;
constexpr const char* kMateHelpJob = "guildMateHelp";
// The mates answer a call for help on an upgrade one at a time, one every half minute.
constexpr int64_t kMateHelpEvery = 30 * kSecond;

// How many mates help one upgrade and the seconds each takes off: the settings', or five helps of a minute.
int32_t HelpsPerUpgrade() {
  const int32_t helps = OnlyRow<GlobalConfigDefine>().GangHelpJZnum;
  return helps > 0 ? helps : 5;
}
int64_t SecondsPerHelp() {
  const int32_t seconds = OnlyRow<GlobalConfigDefine>().GangHelpJZTime;
  return seconds > 0 ? seconds : 60;
}

// The members' requests still open, by id.
List<int32_t> OpenAsks(GuildState& guild) {
  List<int32_t> open;
  for (int32_t id = kFirstHelpAsk; id < kFirstHelpAsk + guild.helpAsks; ++id) {
    if (!guild.helped.Contains(id)) open.push_back(id);
  }
  return open;
}

// A call for help of another account of the guild: his own running upgrade, which he asked the guild to help.
struct AccountCall {
  Player* lord = nullptr;
  int32_t land = 0;
};
void EndAsksOfEndedUpgrades(Player& player, GuildState& guild);
bool AskRuns(Player& player, int32_t land);

// How many mates have helped the building's running upgrade; read only.
int32_t HelpsGiven(const GuildState& guild, int32_t land) {
  const auto given = guild.ownHelpsGiven.find(land);
  return given == guild.ownHelpsGiven.end() ? 0 : given->second;
}

// The calls of the other accounts of the lord's guild that he may still answer: each upgrade that its lord asked the
// guild to help, while it runs, until as many as the settings allow have helped, and once by each mate.
std::vector<AccountCall> AccountCalls(Player& player) {
  std::vector<AccountCall> calls;
  for (Player* lord : GuildAccounts(player)) {
    const GuildState& theirs = Guild(*lord);
    for (const int32_t land : theirs.ownHelpBuildings) {
      const auto helpers = theirs.ownHelpers.find(land);
      const bool helped = helpers != theirs.ownHelpers.end() && helpers->second.Contains(player.Data().Id);
      if (AskRuns(*lord, land) && HelpsGiven(theirs, land) < HelpsPerUpgrade() && !helped)
        calls.push_back({lord, land});
    }
  }
  return calls;
}

void PushHelpCount(Player& player) {
  const size_t open = OpenAsks(Guild(player)).size() + AccountCalls(player).size();
  player.Send(SC_GangHelpSize{.Num = static_cast<int32_t>(open)});
}

// Three mates ask for help each day that the lord serves a guild: the day he joins it, then at the day's first log-in
// or at midnight for a lord online across it. A day's asks lapse with it, so that a lord who never helps does not
// gather them without end (the help window's list would outgrow a frame).
void MatesAsk(Player& player) {
  constexpr int32_t kMatesAskingADay = 3;
  bool& asked = player.Daily<GuildDay>().matesAsked;
  if (!HasGuild(player) || Members(player).Units.size() < 2 || asked) return;
  asked = true;
  GuildState& guild = Guild(player);
  guild.helpAsks = kMatesAskingADay;
  guild.helped.clear();
  PushHelpCount(player);
}

// "helpasks 3": three members of the player's guild ask for help.
void AskForHelp(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 1) throw ArgumentError("helpasks COUNT");
  Guild(player).helpAsks = game::ParseInt(arguments[0]);
  Guild(player).helped.clear();
  PushHelpCount(player);
}

Ptr<BuildingData> BuildingAt(Player& player, int32_t land) {
  return player.State<SC_TerritoryInfo>().BuildingData.Find([&](const Ptr<BuildingData>& b) { return b->Id == land; });
}

// The server names a request in words: the sample content's English text of the type's NameId.
std::string BuildingName(int32_t type) {
  static constexpr std::pair<int32_t, const char*> kNames[] = {
      {16001, "Town Hall"}, {16003, "Academy"},   {16004, "Infirmary"},     {16005, "Warehouse"},
      {16006, "Cottage"},   {16007, "City Wall"}, {16009, "Tavern"},        {16010, "Watchtower"},
      {16011, "Market"},    {16014, "Smithy"},    {16016, "Farm"},          {16017, "Lumber Mill"},
      {16018, "Quarry"},    {16019, "Ironworks"}, {16021, "Archery Range"}, {16022, "Manor"},
      {16023, "Townhouse"}, {16024, "Barracks"},  {16025, "Stables"},       {16026, "Pike Yard"},
  };
  const Ptr<BuildingConfigDefine> row = FindRow(&BuildingConfigDefine::Id, type);
  for (const auto& [text, name] : kNames) {
    if (row && text == row->NameId) return name;
  }
  return "Building";
}

// A request for help lasts as long as the upgrade it asked for: once that ends (the city clears the building's mark of
// help asked), the building may ask again for its next upgrade.
bool AskRuns(Player& player, int32_t land) {
  const Ptr<BuildingData> building = BuildingAt(player, land);
  return building && building->State.Contains(BuildingState::BdstUpgrade) && building->Help != 0;
}

void EndAsksOfEndedUpgrades(Player& player, GuildState& guild) {
  guild.ownHelpBuildings.RemoveWhere([&](int32_t land) {
    const bool over = !AskRuns(player, land);
    if (over) {
      guild.ownHelpsGiven.erase(land);
      guild.ownHelpers.erase(land);
    }
    return over;
  });
}

SC_GangHelpInfo HelpInfo(Player& player, const CS_GangHelpInfo&) {
  SC_GangHelpInfo info{.CurrHonor = player.Daily<GuildDay>().helpHonor, .MaxHonor = kMaxHelpHonor};
  if (!HasGuild(player)) return info;
  // The stand-in members' requests, taken in the order of the member list; another account's are his own calls.
  List<Ptr<GangUnitMsg>> askers;
  for (const auto& unit : Members(player).Units) {
    if (unit && unit->PlayerId != player.Data().Id && IsStandIn(unit->PlayerId)) askers.push_back(unit);
  }
  for (const int32_t id : askers.empty() ? List<int32_t>{} : OpenAsks(Guild(player))) {
    const int i = id - kFirstHelpAsk;
    const GangUnitMsg& who = *askers[i % askers.Count()];
    info.OtherInfo.push_back(New<GangHelpBeInfo>(GangHelpBeInfo{.PlayerId = who.PlayerId,
                                                                .Type = 1,
                                                                .Id = id,
                                                                .Level = 4 + i % 8,
                                                                .PlayerName = who.Name,
                                                                .Name = i % 2 == 0 ? "Town Hall" : "Granary",
                                                                .CurrNum = i % 5,
                                                                .MaxNum = 5}));
  }
  for (const AccountCall& call : AccountCalls(player)) {
    const Ptr<BuildingData> building = BuildingAt(*call.lord, call.land);
    info.OtherInfo.push_back(New<GangHelpBeInfo>(GangHelpBeInfo{.PlayerId = call.lord->Data().Id,
                                                                .Type = 1,
                                                                .Id = call.land,
                                                                .Level = building->Level + 1,
                                                                .PlayerName = call.lord->Data().Name,
                                                                .Name = BuildingName(building->BuildingType),
                                                                .CurrNum = HelpsGiven(Guild(*call.lord), call.land),
                                                                .MaxNum = HelpsPerUpgrade()}));
  }
  // A request names the building and the level that it raises; one whose upgrade ended is ended by the upkeep.
  const GuildState& guild = Guild(player);
  for (const int32_t land : guild.ownHelpBuildings) {
    if (!AskRuns(player, land)) continue;
    const Ptr<BuildingData> building = BuildingAt(player, land);
    info.MyInfo.push_back(New<GangHelpBeInfo>(GangHelpBeInfo{.PlayerId = player.Data().Id,
                                                             .Type = 1,
                                                             .Id = land,
                                                             .Level = building->Level + 1,
                                                             .PlayerName = player.Data().Name,
                                                             .Name = BuildingName(building->BuildingType),
                                                             .CurrNum = HelpsGiven(guild, land),
                                                             .MaxNum = HelpsPerUpgrade()}));
  }
  return info;
}

// Oper 1 (the city's button) and 2 (the help window's) answer every request, 3 the one named; each help brings
// the lord honour, which the help window counts up to its cap, and nothing once the cap is reached.
bool Help(Player& player, const CS_GangHelp& request) {
  GuildState& guild = Guild(player);
  const List<int32_t> open = OpenAsks(guild);
  if (player.Data().GangId <= 0 || request.Oper < 1 || request.Oper > 3) return false;
  const bool one = request.Oper == 3;
  const bool standIn = IsStandIn(request.PlayerId);
  const List<int32_t> helping = !one                                   ? open
                                : standIn && open.Contains(request.Id) ? List<int32_t>{request.Id}
                                                                       : List<int32_t>{};
  std::vector<AccountCall> calls = AccountCalls(player);
  std::erase_if(calls, [&](const AccountCall& call) {
    return one && (call.lord->Data().Id != request.PlayerId || call.land != request.Id);
  });
  if (helping.empty() && calls.empty()) return false;
  guild.helped.insert(guild.helped.end(), helping.begin(), helping.end());
  // Another account's upgrade is sped as a stand-in mate's help speeds it, and he is shown it.
  for (const AccountCall& call : calls) {
    GuildState& theirs = Guild(*call.lord);
    if (!HelpUpgrade(*call.lord, call.land, SecondsPerHelp())) continue;
    ++theirs.ownHelpsGiven[call.land];
    theirs.ownHelpers[call.land].push_back(player.Data().Id);
  }
  const auto helps = static_cast<int32_t>(helping.size() + calls.size());
  int32_t& honour = player.Daily<GuildDay>().helpHonor;
  const int32_t earned = std::min(kMaxHelpHonor - honour, kHonorPerHelp * helps);
  if (earned > 0) {
    honour += earned;
    EarnHonour(player, earned);
  }
  PushHelpCount(player);
  return true;
}

// A building's running upgrade asks the guild for help; a building that is not being raised has nothing to ask.
bool AskHelpForBuilding(Player& player, const CS_BuildGangHelp& request) {
  GuildState& guild = Guild(player);
  EndAsksOfEndedUpgrades(player, guild);
  const Ptr<BuildingData> building = BuildingAt(player, request.Postion);
  if (!HasGuild(player) || guild.ownHelpBuildings.Contains(request.Postion) || !building ||
      !building->State.Contains(BuildingState::BdstUpgrade)) {
    return false;
  }
  guild.ownHelpBuildings.push_back(request.Postion);
  guild.ownHelpsGiven[request.Postion] = 0;
  guild.ownHelpers[request.Postion].clear();
  // Asked once an upgrade: its help button stays hidden until the upgrade ends.
  building->Help = 1;
  player.StartTimer(kMateHelpJob, request.Postion, Now() + kMateHelpEvery);
  // The other accounts of the guild online see the call in their help count, as a stand-in mate's.
  for (Player* mate : GuildAccountsOnline(player)) PushHelpCount(*mate);
  return true;
}

// A mate answers the call on an upgrade still running and takes time off it; the next answers half a minute later,
// until as many as the settings allow have helped.
void MateHelps(Player& player, int64_t land) {
  GuildState& guild = Guild(player);
  const auto plot = static_cast<int32_t>(land);
  EndAsksOfEndedUpgrades(player, guild);
  if (!HasGuild(player) || !guild.ownHelpBuildings.Contains(plot) || Members(player).Units.size() < 2) return;
  int32_t& given = guild.ownHelpsGiven[plot];
  if (given >= HelpsPerUpgrade() || !HelpUpgrade(player, plot, SecondsPerHelp())) return;
  ++given;
  const Ptr<BuildingData> building = BuildingAt(player, plot);
  if (given < HelpsPerUpgrade() && building && building->State.Contains(BuildingState::BdstUpgrade)) {
    player.StartTimer(kMateHelpJob, land, Now() + kMateHelpEvery);
  }
}

SC_GangHouse House(Player& player, const CS_GangHouse&) { return Treasury(player); }

// The other members online are told what changed in the guild that they share with the lord: its main data and
// duties, its fund and each science, as he is told.
void TellMembers(Player& player, GuildHall& hall) {
  SC_GangMain main = hall.main;
  main.Duty = 0;
  Bytes mainBytes = main.ToByteArray();
  const Bytes units = hall.members.ToByteArray();
  mainBytes.insert(mainBytes.end(), units.begin(), units.end());
  const bool mainChanged = std::exchange(hall.shownMain, mainBytes) != mainBytes;
  const bool fundChanged = std::exchange(hall.shownFund, hall.fund) != hall.fund;
  std::vector<int32_t> sciences;
  for (const Ptr<GangScience>& science : hall.sciences.Sciences) {
    if (!science) continue;
    const Bytes bytes = science->ToByteArray();
    if (std::exchange(hall.shownSciences[science->Id], bytes) != bytes) sciences.push_back(science->Id);
  }
  if (!mainChanged && !fundChanged && sciences.empty()) return;
  const int64_t gangId = hall.main.Gang ? hall.main.Gang->GangId : 0;
  for (Player* other : OtherLordsOpen(player)) {
    if (other->Data().GangId != gangId || !HasGuild(*other)) continue;
    if (mainChanged) PushOwn(*other);
    if (fundChanged) other->Send(Treasury(*other));
    for (const int32_t id : sciences) other->Send(ScienceReply(*other, Science(*other, id)));
  }
}

void LogIn(Player& player) {
  Purses(player);
  if (!HasGuild(player)) return;
  CatchUpResearch(player);
  HoldRunningResearch(player);
  player.Send(SC_GangActiveInfo{.GangId = player.Data().GangId, .Duty = Own(player).Duty});
  player.Send(Shown(player));
  player.Send(House(player, {}));
  MatesAsk(player);
  PushHelpCount(player);
}

}  // namespace

SharedRecord* SharedGuildRecord(Player& player) {
  if (!HasGuild(player) || !HallOf(player)) return nullptr;
  return &SharedRecordNamed(fmt::format("guild {}", player.Data().GangId));
}

std::vector<Player*> GuildAccounts(Player& player) {
  if (!SharedGuildRecord(player)) return {};
  const int64_t gangId = player.Data().GangId;
  const SC_GangUnits& listed = Members(player);
  std::vector<Player*> members = OtherLordsWhere(player, [&](const PlayerData& data) {
    return data.GangId == gangId &&
           listed.Units.Find([&](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == data.Id; });
  });
  std::erase_if(members, [](Player* member) { return !HasGuild(*member); });
  return members;
}

std::vector<Player*> GuildAccountsOnline(Player& player) {
  if (!SharedGuildRecord(player)) return {};
  std::vector<Player*> members = OtherLordsOpen(player);
  std::erase_if(members,
                [&](Player* member) { return member->Data().GangId != player.Data().GangId || !HasGuild(*member); });
  return members;
}

SC_GangMain& GuildMain(Player& player) { return Own(player); }
SC_GangUnits& GuildMembers(Player& player) { return Members(player); }
SC_GangApplyList& GuildApplicants(Player& player) { return Applicants(player); }
SC_GangJoinLimit& GuildJoinSettings(Player& player) { return Limits(player); }
SC_GangScience& GuildSciences(Player& player) { return Sciences(player); }

int64_t GuildFund(Player& player) {
  if (!HasGuild(player)) return 0;
  return FundHeld(player);
}

bool ChargeGuildFund(Player& player, int64_t amount) {
  if (amount < 0 || !HasGuild(player) || GuildFund(player) < amount) return false;
  FundHeld(player) -= amount;
  if (amount > 0) {
    player.Did(Deed::Kind::ItemSpent, kFund, amount);
    player.Send(Treasury(player));
  }
  return true;
}

bool ChargeWithGuildFund(Player& player, const Goods& price) {
  Goods own;
  int64_t fund = 0;
  for (const Amount& amount : price) {
    if (amount.item == kFund) {
      if (amount.count < 0) return false;
      fund += amount.count;
    } else {
      own.push_back(amount);
    }
  }
  if (fund > 0 && (!HasGuild(player) || GuildFund(player) < fund)) return false;
  if (!player.Charge(own)) return false;
  return fund == 0 || ChargeGuildFund(player, fund);
}

namespace {

// ---- What the guild's windows offer, for the gate

constexpr int32_t kColourPart = 1, kEmblemPart = 2, kCutPart = 3;
// The letters that the founding page's fields take, and the notice editor's.
constexpr size_t kNameLetters = 16, kTagLetters = 3, kDeclarationLetters = 40, kNoticeLetters = 50;
// The join settings' declaration, which the settings refuse past this many letters.
constexpr size_t kSettingsLetters = 20;
constexpr int32_t kHelpAll = 2, kHelpOne = 3;
constexpr int32_t kNoResearchRightTip = 8340003;

// A flag of the editor's parts: a colour, an emblem and a cut, each a row of the flag table of its kind.
bool IsFlagPart(int32_t id, int32_t kind) {
  const Ptr<ForceFlagDefine> row = FindRow(&ForceFlagDefine::Id, id);
  return row && row->Type == kind;
}
auto FlagOfTheEditor() {
  auto check = [](Player&, const auto&, const FieldValue& value) {
    const auto* flag = static_cast<const FlagData*>(value.record);
    return Unless(flag && IsFlagPart(flag->Colour, kColourPart) && IsFlagPart(flag->Picture, kEmblemPart) &&
                      IsFlagPart(flag->Style, kCutPart),
                  "a flag of parts that the flag editor does not offer");
  };
  return Kind<decltype(check)>{.name = "flag", .coversRecord = true, .check = check};
}

// A guild of the join list, which the join window shows only to a lord without one.
bool OnTheJoinList(Player& player, int64_t id) {
  if (HasGuild(player)) return false;
  return (id >= kFirstOtherId && id < kFirstOtherId + std::ssize(kOthers)) || LeaderOf(player, id) != nullptr;
}

bool IsMember(Player& player, int64_t id) { return HasGuild(player) && FindMember(player, id) != nullptr; }

// A member whose duty ranks below the lord's: the member card offers its duty and kick buttons only for one.
bool RanksBelow(Player& player, int64_t id) {
  const Ptr<GangUnitMsg> unit = IsMember(player, id) ? FindMember(player, id) : nullptr;
  const Ptr<GangDutyDefine> own = FindRow(&GangDutyDefine::Id, Own(player).Duty);
  const Ptr<GangDutyDefine> held = unit ? FindRow(&GangDutyDefine::Id, unit->Duty) : nullptr;
  return own && held && own->Lv < held->Lv;
}

// A member who may take the lead: the card's hand-over button shows for a duty that does not lead.
bool MayTakeTheLead(Player& player, int64_t id) {
  const Ptr<GangUnitMsg> unit = IsMember(player, id) ? FindMember(player, id) : nullptr;
  const Ptr<GangDutyDefine> held = unit ? FindRow(&GangDutyDefine::Id, unit->Duty) : nullptr;
  return held && held->LevelWork != 1 && id != player.Data().Id;
}

// A duty of the duty window that the guild's level has opened; those above it show locked.
bool OpenDutyChoice(Player& player, int64_t id) {
  const Ptr<GangDutyDefine> duty = id <= kInt32Top ? FindRow(&GangDutyDefine::Id, static_cast<int32_t>(id)) : nullptr;
  return duty && HasGuild(player) && duty->OpenLv <= Own(player).Gang->Level;
}

bool IsApplicant(Player& player, int64_t id) {
  return HasGuild(player) &&
         Applicants(player).Infos.Find([&](const Ptr<GangApplyList>& entry) { return entry && entry->PlayerId == id; });
}

// The join settings are read with a level of -1 and the rest left empty; they are saved with a declaration.
bool SettingsAsTheWindowSends(Player& player, const CS_GangJoinLimit& request) {
  if (!HoldsGuildRight(player, &GangDutyDefine::Join)) return false;
  if (request.Level < 0) return request.Power == 0 && request.AutoJion == 0 && request.NoticeSide.empty();
  return HasLetters(request.NoticeSide);
}

bool IsScience(int64_t id) { return id <= kInt32Top && FindRow(&GangScienceDefine::Id, static_cast<int32_t>(id)); }

// A donation or research refused answers with the day's donations and the science as they stand.
template <class Request>
SC_GangScienceOne RefusedScience(Player& player, const Request& request) {
  return ScienceReply(player,
                      HasGuild(player) && IsScience(request.Id) ? ScienceAsItStands(player, request.Id) : nullptr);
}

// The help window's one request names a member's open request by its id; the others name none.
bool HelpNamesAnOpenRequest(Player& player, const CS_GangHelp& request, int64_t id) {
  if (request.Oper != kHelpOne) return id == 0;
  if (id > kInt32Top) return false;
  if (IsStandIn(request.PlayerId)) return OpenAsks(Guild(player)).Contains(static_cast<int32_t>(id));
  return std::ranges::any_of(AccountCalls(player), [&](const AccountCall& call) {
    return call.lord->Data().Id == request.PlayerId && call.land == id;
  });
}
bool HelpNamesItsAsker(Player& player, const CS_GangHelp& request, int64_t id) {
  return request.Oper != kHelpOne ? id == 0 : id != player.Data().Id && IsMember(player, id);
}

// The tip of a building offers the guild's help while its upgrade runs.
bool UpgradeRuns(Player& player, int64_t land) {
  const Ptr<BuildingData> building = land <= kInt32Top ? BuildingAt(player, static_cast<int32_t>(land)) : nullptr;
  return building && building->State.Contains(BuildingState::BdstUpgrade);
}

}  // namespace

SANDBOX_RULES(Guild) {
  rules.Reads<CS_GangAllJoin, CS_GangApplyList, CS_GangHelpInfo, CS_GangScience>();
  rules.OnGrant(GrantToGuild);
  rules.OnLogin(LogIn);
  rules.OnUpkeep(CatchUpResearch);
  // An ask for help ends with the upgrade it asked for, before any read of the help window.
  rules.OnUpkeep([](Player& player) {
    if (player.Has<GuildState>()) EndAsksOfEndedUpgrades(player, Guild(player));
  });
  // After the city's own step ("City" comes first), which counts the lord's power anew: a guild's power that it
  // changed goes out with it.
  rules.BeforePush([](Player& player) {
    if (HasGuild(player) && CatchUpOwnPower(player)) PushOwn(player);
    if (GuildHall* hall = HasGuild(player) ? HallOf(player) : nullptr) TellMembers(player, *hall);
  });
  rules.OnTimer(kScienceJob, ResearchEnds);
  rules.OnTimer(kMateHelpJob, MateHelps);
  rules.OnEvent([](Player& player, const NewDay&) {
    if (HasGuild(player)) player.Send(SC_GangScienceOne{.JxNum = Donations(player), .JxMax = kDonationsPerDay});
    MatesAsk(player);
    // The day's honour from helping starts again beside the mates' new requests.
    if (HasGuild(player)) player.Send(HelpInfo(player, {}));
  });
  rules.OnCommand("accept", Accept);
  rules.OnCommand("kick", Kick);
  rules.OnCommand("duty", GiveOwnDuty);
  rules.OnCommand("membername", RenameMember);
  rules.OnCommand("guildexp", EarnExperience);
  rules.OnCommand("helpasks", AskForHelp);
  const auto noGuild =
      kind::Needs("a lord already in a guild", [](Player& player, const auto&) { return !HasGuild(player); });
  // The join list's pages start where the last ended.
  // A page refused ends the list, which the join window would otherwise ask for again and again.
  rules.On(Guilds,
           Fields<CS_GangAllJoin>{
               {"Idx", kind::Choice([](Player& player, int64_t first) { return first <= JoinList(player).Count(); }, 0,
                                    kInt32Top)
                           .Named("page")}},
           [](Player&, const CS_GangAllJoin&) { return SC_GangAllJoin{.End = 1}; });
  rules.On(Apply, Fields<CS_GangApplyJoin>{
                      {"GangId", kind::Other("guild", OnTheJoinList)},
                      {"Oper", kind::OneOf({1, 2})},
                  });
  rules.On(ApplyToMany, Fields<CS_GangApplyFast>{{"", noGuild}});
  rules.On(Create, Fields<CS_GangCreate>{
                       {"", noGuild},
                       {"Flag", FlagOfTheEditor()},
                       {"Name", kind::FilledText(kNameLetters)},
                       {"NameSimple", kind::FilledText(kTagLetters)},
                       {"NoticeSide", kind::FilledText(kDeclarationLetters)},
                   });
  rules.On(Main);
  // A level-up refused answers with the guild as it stands, which the main view shows again.
  rules.On(LevelUp, Fields<CS_GangLvUp>{{"", kind::GuildRight(&GangDutyDefine::UpLevel)}},
           [](Player& player, const CS_GangLvUp&) { return HasGuild(player) ? Shown(player) : SC_GangMain{}; });
  rules.On(ModifyFlag, Fields<CS_GangModifyFalg>{
                           {"", kind::GuildRight(&GangDutyDefine::ModifyNotice)},
                           {"Flag", FlagOfTheEditor()},
                       });
  rules.On(ModifyNotice, Fields<CS_GangModifyNotice>{
                             {"", kind::GuildRight(&GangDutyDefine::ModifyNotice)},
                             {"Notice", kind::FilledText(kNoticeLetters)},
                         });
  rules.On(MemberList);
  rules.On(MemberInfo, Fields<CS_GangUnitInfo>{{"PlayerId", kind::Other("member", IsMember)}});
  // The leader is told that he cannot leave, and stays.
  rules.On(Quit, Fields<CS_GangQuit>{{"", kind::Needs("the leader, who may not leave", [](Player& player, const auto&) {
                                        return HasGuild(player) && Own(player).Duty != kLeader;
                                      })}});
  rules.On(RemoveMember, Fields<CS_GangKick>{
                             {"", kind::GuildRight(&GangDutyDefine::GetOut)},
                             {"PlayerId", kind::Other("member of a lower duty", RanksBelow)},
                         });
  rules.On(HandOver, Fields<CS_GangLeaveWork>{
                         {"", kind::GuildRight(&GangDutyDefine::LevelWork)},
                         {"PlayerId", kind::Other("member who may lead", MayTakeTheLead)},
                     });
  rules.On(GiveDuty, Fields<CS_GangDutyGive>{
                         {"", kind::GuildRight(&GangDutyDefine::Appoint)},
                         {"PlayerId", kind::Other("member of a lower duty", RanksBelow)},
                         {"Duty", kind::Choice(OpenDutyChoice).Named("duty")},
                     });
  rules.On(
      History,
      Fields<CS_GangHistory>{
          {"Idx", kind::Choice([](Player& player, int64_t first) { return first <= std::ssize(Log(player).History); },
                               0, kInt32Top)
                      .Named("page")}},
      // A page refused ends the log, which the history window would otherwise ask for again and again.
      [](Player&, const CS_GangHistory&) { return SC_GangHistory{.End = 1}; });
  rules.On(Applications);
  rules.On(AnswerApplication, Fields<CS_GangApplyOper>{
                                  {"", kind::GuildRight(&GangDutyDefine::Join)},
                                  {"PlayerId", kind::Other("applicant", IsApplicant)},
                                  {"Oper", kind::OneOf({1, 2})},
                              });
  rules.On(RefuseAll, Fields<CS_GangAgreeFast>{{"", kind::GuildRight(&GangDutyDefine::Join)}});
  rules.On(JoinLimit,
           Fields<CS_GangJoinLimit>{
               {"", kind::Needs("join settings that the applications view does not send", SettingsAsTheWindowSends)},
               // Typed into inputs that send any 32-bit number at or above 0 (-1 only when the view reads them).
               {"Level", kind::Count(-1, kInt32Top).Typed()},
               {"Power", kind::Count(0, kInt32Top).Typed()},
               {"AutoJion", kind::OneOf({0, 1, 2})},
               {"NoticeSide", kind::Text(kSettingsLetters)},
           },
           [](Player& player, const CS_GangJoinLimit&) { return Limits(player); });
  rules.On(ScienceList);
  rules.On(Donate,
           Fields<CS_GangScienceJx>{
               {"", kind::InAGuild()},
               {"Id", kind::Choice([](Player&, int64_t id) { return IsScience(id); }).Named("science")},
               {"Type", kind::OneOf({1, 2})},
           },
           RefusedScience<CS_GangScienceJx>);
  rules.On(Learn,
           Fields<CS_GangScienceLearn>{
               {"", kind::GuildRight(&GangDutyDefine::UpLevel, kNoResearchRightTip)},
               {"Id", kind::Choice([](Player&, int64_t id) { return IsScience(id); }).Named("science")},
           },
           RefusedScience<CS_GangScienceLearn>);
  rules.On(HelpInfo);
  rules.On(Help, Fields<CS_GangHelp>{
                     {"", kind::InAGuild()},
                     {"Oper", kind::OneOf({1, kHelpAll, kHelpOne})},
                     {"PlayerId", kind::Choice(HelpNamesItsAsker, 0, std::numeric_limits<int64_t>::max())},
                     {"Type", kind::Choice([](Player&, const CS_GangHelp& request,
                                              int64_t type) { return type == (request.Oper == kHelpOne ? 1 : 0); },
                                           0, 1)},
                     {"Id", kind::Choice(HelpNamesAnOpenRequest)},
                 });
  rules.On(AskHelpForBuilding, Fields<CS_BuildGangHelp>{
                                   {"", kind::InAGuild()},
                                   {"Postion", kind::Choice(UpgradeRuns).Named("building")},
                               });
  rules.On(House);
}

}  // namespace sandbox
