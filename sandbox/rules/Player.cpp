// The player's VIP record, common buffs and talent pages, pushed at log-in (the client never asks for them), and the
// titles.

#include "config/player/Player.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/text/Utf8.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/player/Quests.h"
#include "config/player/TalentChoice.h"
#include "config/player/Talents.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Talents.h"
#include "protocol/social/Rankings.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Arena.h"
#include "sandbox/rules/Bonuses.h"
#include "sandbox/rules/CommonBuffs.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Player.h"

namespace sandbox {
namespace {

// Buffs are kept with the moment they end; the client is told the seconds left.
struct CommonBuffs {
  std::map<int, int64_t> ends;
  SAVED(ends);
};

// The gift codes that an account has redeemed.
struct GiftCodes {
  std::set<std::string> used;
  SAVED(used);
};

// Held titles by id with their end (-1 for none), and the worn one.
struct Titles {
  std::map<int, int64_t> held;
  int worn = 0;
  SAVED(held, worn);
};

// The VIP points gathered in all, the day of each level's last free box, the levels whose box was bought, the last
// day logged in on, and what the level's privileges add to the player's bonuses, by bonus type.
struct VipProgress {
  int64_t points = 0;
  std::map<int, int64_t> claimedOnDay;
  std::set<int> bought;
  int64_t loggedInOn = -1;
  std::map<int, int32_t> privileges;
  SAVED(points, claimedOnDay, bought, loggedInOn, privileges);
};

SC_TalentsInfo& Talents(Player& player);
void SendTalents(Player& player);

constexpr int kSignInPointsBuff = 6;

// The privileges that the VIP window lists (tip 20009) as the bonuses they give: building and research speed, free
// building time, march speed, and gathering speed of every resource. A rate is in ten-thousandths, as the bonuses
// keep it; the free time is in seconds. The sign-in's points are counted at each day's first log-in.
struct VipBonus {
  int privilege;
  int firstType, types;
  bool rate;
};
constexpr VipBonus kVipBonuses[] = {{1, bonus::kBuildTime, 1, true},
                                    {2, bonus::kResearchTime, 1, true},
                                    {3, bonus::kBuildFreeTime, 1, false},
                                    {4, bonus::kMarchSpeed, 1, true},
                                    {5, bonus::kGatherSpeedOfFirstType, 4, true}};

bool IsRate(int type) {
  return std::ranges::any_of(kVipBonuses, [&](const VipBonus& vip) {
    return vip.rate && type >= vip.firstType && type < vip.firstType + vip.types;
  });
}

// Gives the level's privileges in the player's bonuses, in place of the last level's, on top of what other sources
// give, and pushes the bonuses when they change.
void ApplyPrivileges(Player& player, const VipDefine& row) {
  std::map<int, int32_t> wanted;
  if (const auto privileges = game::ParseExcelStringTool::GetIntVec2(row.Privilege, ',', ':')) {
    for (const game::IntPair& privilege : *privileges) {
      for (const VipBonus& vip : kVipBonuses) {
        if (vip.privilege != privilege.x) continue;
        for (int type = vip.firstType; type < vip.firstType + vip.types; ++type) wanted[type] = privilege.y;
      }
    }
  }
  std::map<int, int32_t>& given = player.State<VipProgress>().privileges;
  if (given == wanted) return;
  auto& bonuses = player.State<SC_Additives>().All;
  std::set<int> types;
  for (const auto& [type, value] : given) types.insert(type);
  for (const auto& [type, value] : wanted) types.insert(type);
  for (const int type : types) {
    Ptr<Additive> bonus = bonuses.Find([&](const Ptr<Additive>& each) { return each && each->Type == type; });
    if (!bonus) bonuses.push_back(bonus = New<Additive>(Additive{.Type = type}));
    const auto valueIn = [&](const std::map<int, int32_t>& set) {
      const auto found = set.find(type);
      return found == set.end() ? 0 : found->second;
    };
    (IsRate(type) ? bonus->ValuePer : bonus->Value) += valueIn(wanted) - valueIn(given);
  }
  given = std::move(wanted);
  player.Send(player.State<SC_Additives>());
}

// The VIP points that a day's first log-in gives at that level: the value of its sign-in privilege.
int32_t LoginPoints(const VipDefine& row) {
  int32_t points = 0;
  if (const auto privileges = game::ParseExcelStringTool::GetIntVec2(row.Privilege, ',', ':')) {
    for (const game::IntPair& privilege : *privileges) {
      if (privilege.x == kSignInPointsBuff) points = privilege.y;
    }
  }
  return points;
}

// The record follows the points: the highest row whose Point the total reaches is the level; a row's free box waits
// once a day from its level on, and its VIP box can be bought once.
SC_VipInfo& VipRecord(Player& player) {
  const VipProgress& progress = player.State<VipProgress>();
  SC_VipInfo& vip = player.State<SC_VipInfo>();
  if (!vip.VipInfo) vip.VipInfo = New<VipInfo>(VipInfo{.LoginDays = 1});
  VipInfo& info = *vip.VipInfo;
  const auto rows = Rows<VipDefine>();
  int index = 0;
  for (int i = 0; i < rows.Count(); ++i) {
    if (progress.points >= rows[i]->Point) index = i;
  }
  info.Level = rows.empty() ? 0 : rows[index]->Level;
  const bool top = index + 1 >= rows.Count();
  info.Point = static_cast<int32_t>(progress.points - (rows.empty() ? 0 : rows[index]->Point));
  info.TotalPoint = top ? 0 : rows[index + 1]->Point - rows[index]->Point;
  info.DailyTime = info.BuyTime = 0;
  for (int i = 0; i <= index && i < 32 && !rows.empty(); ++i) {
    const int level = rows[i]->Level;
    const auto claimed = progress.claimedOnDay.find(level);
    if (claimed == progress.claimedOnDay.end() || claimed->second != Today()) info.DailyTime |= 1 << i;
    if (!progress.bought.contains(level)) info.BuyTime |= 1 << i;
  }
  info.NextDayPoint = rows.empty() ? 0 : LoginPoints(*rows[index]);
  player.Data().VipLv = info.Level;
  if (!rows.empty()) ApplyPrivileges(player, *rows[index]);
  return vip;
}

void StartRole(Player& player) { player.State<SC_VipInfo>().VipInfo = New<VipInfo>(VipInfo{.LoginDays = 0}); }

// A day's first visit counts the day and gives the VIP level's sign-in points, as the VIP window promises: the day's
// first log-in, or its midnight for a lord online across it; the same path either way, once a day.
void CountLoginDay(Player& player) {
  VipProgress& progress = player.State<VipProgress>();
  if (progress.loggedInOn == Today()) return;
  progress.loggedInOn = Today();
  SC_VipInfo& vip = VipRecord(player);
  ++vip.VipInfo->LoginDays;
  progress.points += vip.VipInfo->NextDayPoint;
}

constexpr std::string_view kBoostEndJob = "boostend";

// The running boosts give the bonuses of their rows' Additive ids, once each however long they run.
void ApplyBoosts(Player& player) {
  BonusSet wanted;
  for (const auto& [id, end] : player.State<CommonBuffs>().ends) {
    if (const auto row = FindRow(&CommonBuffDefine::Id, id)) {
      for (const int32_t additive : row->Addid) AddAdditiveRow(wanted, additive);
    }
  }
  SetBonusesOf(player, "boosts", wanted);
}

// The boosts that have run out by `at` end, and their bonuses with them.
void EndBoostsBy(Player& player, int64_t at) {
  std::erase_if(player.State<CommonBuffs>().ends, [&](const auto& buff) { return buff.second <= at; });
  ApplyBoosts(player);
}

void PushBuffs(Player& player) {
  SC_CommonBuffList list;
  EndBoostsBy(player, Now());
  const auto& ends = player.State<CommonBuffs>().ends;
  for (const auto& [id, end] : ends) {
    list.BuffData.push_back(
        New<CommonBuffData>(CommonBuffData{.BuffId = id, .Time = static_cast<int32_t>((end - Now()) / kSecond)}));
  }
  player.Send(list);
}

// A boost's end is timed by its moment, so that one that ran out while the lord was away ends then: the city's
// stores made their bonus up to it and not after.
void StartBoost(Player& player, int buffId, int64_t end) {
  player.State<CommonBuffs>().ends[buffId] = end;
  player.StartTimer(kBoostEndJob, end, end);
  PushBuffs(player);
}

// The client counts a boost's time down itself; the end changes the bonuses, which go out.
void EndBoosts(Player& player, int64_t moment) {
  EndBoostsBy(player, moment);
  SettleYields(player, moment);
}

void LetIn(Player& player) {
  CountLoginDay(player);
  player.Send(VipRecord(player));
  SendTalents(player);
  PushBuffs(player);
}

// "commonbuff 7 3600" gives common buff 7 for an hour.
void GiveBuff(Player& player, const List<std::string>& arguments) {
  StartBoost(player, game::ParseInt(arguments[0]), Now() + game::ParseInt(arguments[1]) * kSecond);
}

// Page 1 is open to every role; a role earns a talent point per level.
constexpr int kFirstPage = 1;
// What a reset, and a page switch with no free one left, cost in gold: the price that the talent window names.
constexpr int kTalentPagePrice = 100;

SC_TalentsInfo& Talents(Player& player) {
  SC_TalentsInfo& info = player.State<SC_TalentsInfo>();
  if (info.Group.empty()) {
    info.Group.push_back(New<TalentGroupData>(
        TalentGroupData{.GroupId = kFirstPage, .TalentPoint = player.Data().PlayerLevel, .Use = 1}));
  }
  // Every page that the role's level and VIP level allow is the role's, so the talent window can show it.
  const int vip = player.State<SC_VipInfo>().VipInfo ? player.State<SC_VipInfo>().VipInfo->Level : 0;
  for (const auto& row : Rows<TalentGroupDefine>()) {
    if (row->PlayerLevel > player.Data().PlayerLevel || row->VipLevel > vip) continue;
    if (info.Group.Find([&](const auto& page) { return page->GroupId == row->Id; })) continue;
    info.Group.push_back(
        New<TalentGroupData>(TalentGroupData{.GroupId = row->Id, .TalentPoint = player.Data().PlayerLevel}));
  }
  return info;
}

// The page in use gives each learned talent's bonus: the Additive id of its level's row, which holds the whole bonus of
// that level.
void ApplyTalents(Player& player) {
  BonusSet wanted;
  for (const auto& page : player.State<SC_TalentsInfo>().Group) {
    if (!page || page->Use != 1) continue;
    for (const auto& talent : page->TalentData) {
      const auto row = FindRow<TalentLevelDefine>([&](const TalentLevelDefine& level) {
        return level.TalentId == talent->TalentId && level.Level == talent->Level;
      });
      if (row) AddAdditiveRow(wanted, row->Additiveid);
    }
  }
  SetBonusesOf(player, "talents", wanted);
}

// The talents as the window shows them, with their bonuses in the lord's.
void SendTalents(Player& player) {
  ApplyTalents(player);
  player.Send(Talents(player));
}

Ptr<TalentGroupData> FindPage(Player& player, int groupId) {
  return Talents(player).Group.Find([&](const auto& page) { return page->GroupId == groupId; });
}

// Whether the level row's prerequisites hold on the page: the lord's level, and the talents that it names as
// "id:level", all of them (PreType 1) or any (PreType 2), as the talent window shows them met.
bool PrerequisitesMet(Player& player, const TalentGroupData& page, const TalentLevelDefine& level) {
  return game::talent_choice::Learnable(level, player.Data().PlayerLevel, [&](int id) {
    const auto held = page.TalentData.Find([&](const auto& talent) { return talent->TalentId == id; });
    return held ? held->Level : 0;
  });
}

// The talent panel's tips: a page not in use, no point left, a level whose conditions are unmet.
constexpr int kNotInUseTip = 20010, kNoPointsTip = 20011, kConditionsTip = 20012;

// One point on the talent, as the talent panel lets it be learned on the page: a point left, the talent below its top
// level and its next level's prerequisites met. Learns it there, or says why the panel would not.
Verdict LearnOne(Player& player, TalentGroupData& page, int32_t id) {
  if (page.TalentPoint < 1) return Refuse("no talent point left", kNoPointsTip);
  const Ptr<TalentDefine> row = FindRow(&TalentDefine::Id, id);
  if (!row) return Refuse("no such talent");
  Ptr<TalentData> data = page.TalentData.Find([&](const auto& talent) { return talent->TalentId == id; });
  const int level = data ? data->Level : 0;
  if (level >= row->MaxLevel) return Refuse("a talent at its top level");
  const auto next = FindRow<TalentLevelDefine>(
      [&](const TalentLevelDefine& candidate) { return candidate.TalentId == id && candidate.Level == level + 1; });
  if (!next || !PrerequisitesMet(player, page, *next))
    return Refuse("a level whose conditions are unmet", kConditionsTip);
  if (!data) data = page.TalentData.emplace_back(New<TalentData>(TalentData{.TalentId = id}));
  ++data->Level;
  --page.TalentPoint;
  return Pass();
}

// The page as a copy whose talents are its own, to learn on.
TalentGroupData CopyOf(const TalentGroupData& page) {
  TalentGroupData copy = page;
  copy.TalentData.clear();
  for (const auto& talent : page.TalentData) copy.TalentData.push_back(New<TalentData>(*talent));
  return copy;
}

// The learns that the panel gathers before they are saved: on the page in use, one point an entry in order, each
// learned as the panel let it be after those before it (a talent may come again for its next level).
Verdict LearnsOffered(Player& player, int groupId, const List<int32_t>& talentIds) {
  const Ptr<TalentGroupData> page = FindPage(player, groupId);
  if (!page) return Refuse("no such page");
  if (page->Use != 1) return Refuse("a page not in use", kNotInUseTip);
  TalentGroupData learned = CopyOf(*page);
  for (const int32_t id : talentIds) {
    if (Verdict verdict = LearnOne(player, learned, id); !verdict) return verdict;
  }
  return Pass();
}

// The gate has checked the learns as the panel gathers them.
bool LearnTalents(Player& player, int groupId, const List<int32_t>& talentIds) {
  const Ptr<TalentGroupData> page = FindPage(player, groupId);
  TalentGroupData learned = CopyOf(*page);
  for (const int32_t id : talentIds) LearnOne(player, learned, id);
  *page = learned;
  SendTalents(player);
  return true;
}

bool LearnTalent(Player& player, const CS_LearnTalent& request) {
  return LearnTalents(player, request.GroupId, {request.TalentId});
}

bool LearnMoreTalent(Player& player, const CS_LearnMoreTalent& request) {
  return LearnTalents(player, request.GroupId, request.TalentId);
}

bool ResetTalent(Player& player, const CS_ResetTalent& request) {
  const Ptr<TalentGroupData> page = FindPage(player, request.GroupId);
  if (!page || !player.Charge(kGold, kTalentPagePrice)) return false;
  for (const auto& talent : page->TalentData) page->TalentPoint += talent->Level;
  page->TalentData.clear();
  SendTalents(player);
  return true;
}

// A page of the TalentGroup table that the role's level and VIP level allow is made on first use. The page in use is
// not switched to again, so nothing is charged for it.
bool ChangeTalentGroup(Player& player, const CS_ChangeTalentGroup& request) {
  SC_TalentsInfo& info = Talents(player);
  if (const Ptr<TalentGroupData> page = FindPage(player, request.GroupId); page && page->Use == 1) return false;
  if (info.Free <= 0 && player.Count(kGold) < kTalentPagePrice) return false;
  if (!FindPage(player, request.GroupId)) {
    info.Group.push_back(
        New<TalentGroupData>(TalentGroupData{.GroupId = request.GroupId, .TalentPoint = player.Data().PlayerLevel}));
  }
  if (info.Free > 0) {
    --info.Free;
  } else if (!player.Charge(kGold, kTalentPagePrice)) {
    return false;
  }
  for (const auto& page : info.Group) page->Use = page->GroupId == request.GroupId ? 1 : 0;
  SendTalents(player);
  return true;
}

// A level reached grants its row's items and adds its talent points to every page the role had.
void LevelReached(Player& player, const Deed& deed) {
  if (deed.kind != Deed::Kind::PlayerLevel) return;
  const Ptr<PlayerLevelDefine> row = FindRow(&PlayerLevelDefine::Level, static_cast<int32_t>(deed.amount));
  if (!row) return;
  player.Grant(Goods(row->Item));
  SC_TalentsInfo& info = player.State<SC_TalentsInfo>();
  const List<Ptr<TalentGroupData>> pages = info.Group;
  for (const auto& page : pages) page->TalentPoint += row->Tianfudian;
  player.Send(Talents(player));
}

SC_PlayerTitlePanel TitlePanel(Player& player, const CS_PlayerTitlePanel& = {}) {
  Titles& titles = player.State<Titles>();
  SC_PlayerTitlePanel panel{.UseId = titles.worn};
  for (const auto& [id, end] : titles.held) {
    panel.Title.push_back(New<PlayerTitleData>(PlayerTitleData{.Id = id, .Time = end}));
  }
  return panel;
}

// A lapsed title can be neither worn nor kept.
bool WearTitle(Player& player, const CS_UsePlayerTitle& request) {
  Titles& titles = player.State<Titles>();
  std::erase_if(titles.held, [](const auto& title) { return title.second > 0 && title.second <= Now(); });
  if (!titles.held.contains(titles.worn)) titles.worn = 0;
  if (request.Id != 0 && !titles.held.contains(request.Id)) return false;
  titles.worn = request.Id;
  player.Send(TitlePanel(player));
  return true;
}

// "title 3 60" grants title 3 for a minute; "title 3" for good.
void GrantTitle(Player& player, const List<std::string>& arguments) {
  const int id = game::ParseInt(arguments[0]);
  player.State<Titles>().held[id] = arguments.size() > 1 ? Now() + game::ParseInt(arguments[1]) * kSecond : -1;
  player.Send(SC_NoticePlayerTitle{.Id = id});
  player.Send(TitlePanel(player));
}

// ---- VIP

// The free box of a level reached, once a day.
bool ClaimVipBox(Player& player, const CS_DailyReward& request) {
  const Ptr<VipDefine> row = FindRow(&VipDefine::Level, request.Level);
  auto& claimed = player.State<VipProgress>().claimedOnDay;
  if (claimed.contains(request.Level) && claimed[request.Level] == Today()) return false;
  claimed[request.Level] = Today();
  player.Grant(Goods(row->FreeBoxItems));
  player.Send(VipRecord(player));
  return true;
}

// The VIP box of a level reached, once, for its price in gold.
bool BuyVipBox(Player& player, const CS_BuyReward& request) {
  const Ptr<VipDefine> row = FindRow(&VipDefine::Level, request.Level);
  if (!row || request.Level > VipRecord(player).VipInfo->Level) return false;
  if (player.State<VipProgress>().bought.contains(request.Level)) return false;
  if (!player.Charge(kGold, row->VBoxItemsValue2)) return false;
  player.State<VipProgress>().bought.insert(request.Level);
  player.Grant(Goods(row->VBoxItems));
  player.Send(VipRecord(player));
  return true;
}

// "vip 300" adds VIP points.
void GiveVipPoints(Player& player, const List<std::string>& arguments) {
  AddVipPoints(player, game::ParseInt(arguments[0]));
}

// ---- Rankings

// The version of every ranking; "rankstamp" moves it on, as a recount would.
struct RankStamp {
  int64_t stamp = 1;
  SAVED(stamp);
};

constexpr int kRankPage = 8;
constexpr std::array kLords{"Aldric", "Brenna", "Cedric", "Dagny", "Edmund", "Freya", "Gareth", "Hilda",
                            "Ivor",   "Jorun",  "Kenric", "Liv",   "Magnus", "Nessa", "Osric",  "Petra"};
constexpr std::array kHouses{"Vane", "Holt", "Marsh", "Reed", "Ashford", "Thorne", "Brook", "Wick"};
constexpr std::array kGuilds{"Iron Wolves", "Golden Oaks", "Red Banners", "Silver Hawks", "Stone Keep"};

// The player's guild mates, whose names the made-up lords share: a mate stands in the rankings in the player's guild
// and with the power that the guild's own list shows, and leads no other guild.
Ptr<GangUnitMsg> Mate(Player& player, const std::string& name) {
  if (player.Data().GangId <= 0) return nullptr;
  for (const Ptr<GangUnitMsg>& unit : GuildMembers(player).Units) {
    if (unit && unit->PlayerId != player.Data().Id && unit->Name == name) return unit;
  }
  return nullptr;
}

// The ranking that shows the arena's ladder.
constexpr int kArenaRanking = 14;

// The sample standings of a ranking: the role stands among lords made up from the tables above.
List<List<std::string>> Standings(Player& player, int rankId) {
  List<List<std::string>> rows;
  // A name and a house, as lords are called; a given name that comes round again comes with another house, so no
  // two of the first 48 lords share a name.
  const auto lord = [](int i) {
    const size_t house = (i % kHouses.size() + i / kLords.size() * 3) % kHouses.size();
    return game::Concat(kLords[i % kLords.size()], " ", kHouses[house]);
  };
  const auto guild = [](int i) { return std::string(kGuilds[i % kGuilds.size()]); };
  const std::string ownGuild = player.Data().GangId > 0 ? player.Data().GangName : std::string();
  // A lord of a lords' ranking, in the guild of the player's when a mate.
  const auto lordRow = [&](int i, int g, std::string value) {
    const std::string name = lord(i);
    return List<std::string>{name, Mate(player, name) ? ownGuild : guild(g), std::move(value)};
  };
  // The leader of another guild: the first lord from the i-th on who is not the player's mate.
  const auto leader = [&](int i) {
    while (Mate(player, lord(i))) i += static_cast<int>(kLords.size());
    return lord(i);
  };
  switch (rankId) {
    case 1: {
      struct Standing {
        std::string name, guild;
        int64_t power;
      };
      List<Standing> lords;
      for (int i = 0; i < 30; ++i) {
        const std::string name = lord(i);
        const Ptr<GangUnitMsg> mate = Mate(player, name);
        lords.push_back({name, mate ? ownGuild : guild(i), mate ? int64_t{mate->Power} : 120'000 - i * 3'000});
      }
      // Every mate that the guild's member list shows with a might stands among them, also one whose name no made-up
      // lord has.
      if (player.Data().GangId > 0) {
        for (const Ptr<GangUnitMsg>& unit : GuildMembers(player).Units) {
          if (!unit || unit->PlayerId == player.Data().Id) continue;
          if (std::ranges::any_of(lords, [&](const Standing& standing) { return standing.name == unit->Name; }))
            continue;
          lords.push_back({unit->Name, ownGuild, int64_t{unit->Power}});
        }
      }
      std::ranges::stable_sort(lords, std::ranges::greater{}, &Standing::power);
      const int64_t power = player.Data().Power;
      bool placed = false;
      for (const Standing& standing : lords) {
        if (!placed && power >= standing.power) {
          rows.push_back({player.Data().Name, ownGuild, game::ToText(power)});
          placed = true;
        }
        rows.push_back({standing.name, standing.guild, game::ToText(standing.power)});
      }
      if (!placed) rows.push_back({player.Data().Name, ownGuild, game::ToText(power)});
      break;
    }
    case 2:
      for (int i = 0; i < 30; ++i) rows.push_back(lordRow(i + 3, i, game::ToText(40 - i)));
      break;
    case 3:
      for (int i = 0; i < 12; ++i) rows.push_back(lordRow(i + 5, i + 1, game::ToText(500 - i * 37)));
      break;
    case 4:
      for (int i = 0; i < 5; ++i) rows.push_back({guild(i), leader(i), game::ToText(2'000'000 - i * 150'000)});
      break;
    case 5:
      for (int i = 0; i < 5; ++i) rows.push_back({guild(i + 2), leader(i + 7), game::ToText(12 - i)});
      break;
    case kArenaRanking:
      // The arena's ladder, in the order that its worship list shows too.
      for (const ArenaPlace& place : ArenaLeaders(player, 20)) {
        const bool own = place.player || Mate(player, place.name);
        rows.push_back({place.name, own ? ownGuild : guild(static_cast<int>(place.id % std::ssize(kGuilds))),
                        game::ToText(3'000 - (place.rank - 1) * 90)});
      }
      break;
    default: break;
  }
  return rows;
}

// One page of eight, with the total and the role's own place (-1 when it is not in the ranking).
SC_Get_rank_info RankPage(Player& player, const CS_Get_rank_info& request) {
  const List<List<std::string>> rows = Standings(player, request.RankType);
  SC_Get_rank_info page{.RankType = request.RankType,
                        .Index = request.Index,
                        .Time = player.State<RankStamp>().stamp,
                        .MaxCount = rows.Count(),
                        .MyIndex = -1};
  for (int i = 0; i < rows.Count(); ++i) {
    if (rows[i][0] == player.Data().Name) page.MyIndex = i + 1;
  }
  // The arena's board shows the first places of the one ladder that the arena keeps: the player's place is his rank
  // there, below the places shown too.
  if (request.RankType == kArenaRanking) page.MyIndex = ArenaRank(player);
  for (int i = request.Index * kRankPage; i < rows.Count() && i < (request.Index + 1) * kRankPage; ++i) {
    auto entry = New<RankStruct>();
    for (const std::string& cell : rows[i]) entry->Infos.push_back(cell);
    page.RankStructs.push_back(entry);
  }
  return page;
}

// ---- The profile

constexpr int kRenameCard = 5001001;
constexpr size_t kLongestSignature = 50 * 4;  // fifty characters of UTF-8

// A rename card is used up, or the card's price in gold when there is none.
SC_ChangeName Rename(Player& player, const CS_ChangeName& request) {
  // The windows' rule: one to seven characters.
  if (request.NewName.empty() || game::Utf8::Length(request.NewName) > 7) return {.Result = 3};
  if (request.NewName == player.Data().Name) return {.Result = 3};
  if (!player.Charge(kRenameCard, 1) &&
      !player.Charge(kGold, static_cast<int64_t>(std::ceil(RowById<ItemDefine>(kRenameCard).Gold)))) {
    return {.Result = 4};
  }
  player.Data().Name = request.NewName;
  return {.Result = 1, .Name = request.NewName};
}

SC_ChangeSign ChangeSign(Player& player, const CS_ChangeSign& request) {
  if (request.Sign.size() > kLongestSignature) return {.Result = 0};
  player.Data().Sign = request.Sign;
  return {.Result = 1, .NewSign = request.Sign};
}

// A free change is used first; otherwise the avatar costs ChangeAvatarConsume ("item:count").
SC_ChangeAvatar ChangeAvatar(Player& player, const CS_ChangeAvatar& request) {
  if (!FindRow(&PlayerShowDefine::AvatarName, request.Avatar)) return {.Result = 0};
  PlayerData& data = player.Data();
  if (request.Avatar == data.Avatar) return {.Result = 0};  // the look worn is not changed to, nor paid for
  if (data.FreeAvatar >= 1) {
    --data.FreeAvatar;
  } else if (!player.Charge(Goods(OnlyRow<GlobalConfigDefine>().ChangeAvatarConsume))) {
    return {.Result = 0};
  }
  data.Avatar = request.Avatar;
  return {.Result = 1, .Avatar = request.Avatar};
}

// The sample's one code, WELCOME, brings gold once per account: 0 delivered, 1 unknown, 2 used already.
SC_LibaoNumber RedeemGiftCode(Player& player, const CS_LibaoNumber& request) {
  if (request.Number != "WELCOME") return {.Result = 1};
  if (!player.State<GiftCodes>().used.insert(request.Number).second) return {.Result = 2};
  player.Grant(kGold, 500);
  return {.Result = 0};
}

// ---- What the profile, talent, title, VIP and ranking windows offer.

bool OwnPage(Player& player, int64_t page) { return page <= kInt32Top && FindPage(player, static_cast<int>(page)); }
bool IsTalent(Player&, int64_t id) { return FindRow(&TalentDefine::Id, static_cast<int>(id)) != nullptr; }
// A page that the window shows open: its row's lord and VIP levels reached.
bool PageOpen(Player& player, int64_t page) {
  const Ptr<TalentGroupDefine> row = FindRow(&TalentGroupDefine::Id, static_cast<int>(page));
  const int vip = player.State<SC_VipInfo>().VipInfo ? player.State<SC_VipInfo>().VipInfo->Level : 0;
  return row && row->PlayerLevel <= player.Data().PlayerLevel && row->VipLevel <= vip;
}
// One point an entry: no more entries than a page could ever have points.
constexpr size_t kMostPointsAtOnce = 512;
bool HeldTitle(Player& player, int64_t id) {
  const Titles& titles = player.State<Titles>();
  const auto held = titles.held.find(static_cast<int>(id));
  return id == 0 || (held != titles.held.end() && (held->second <= 0 || held->second > Now()));
}
// A VIP level's box, of a level the lord has reached.
bool VipLevelReached(Player& player, int64_t level) {
  return FindRow(&VipDefine::Level, static_cast<int>(level)) && level <= VipRecord(player).VipInfo->Level;
}
bool IsRanking(Player&, int64_t type) { return FindRow(&RankDefine::RankId, static_cast<int>(type)) != nullptr; }
// A page of the ranking, from 0; an empty ranking has its first page.
constexpr int64_t kMostRankPages = 10'000;
bool RankingPage(Player& player, const CS_Get_rank_info& request, int64_t page) {
  const int64_t rows = Standings(player, request.RankType).Count();
  return page == 0 || page * kRankPage < rows;
}
constexpr size_t kLongestName = 50, kLongestSign = 50, kLongestCode = 32, kLongestAvatar = 64;
bool AnAvatar(Player&, const CS_ChangeAvatar& request) {
  return FindRow(&PlayerShowDefine::AvatarName, request.Avatar) != nullptr;
}

}  // namespace

void AddVipPoints(Player& player, int64_t points) {
  player.State<VipProgress>().points += points;
  player.Send(VipRecord(player));
}

void GiveCommonBuff(Player& player, int buffId, int64_t seconds) {
  const auto running = player.State<CommonBuffs>().ends.find(buffId);
  const int64_t from = running == player.State<CommonBuffs>().ends.end() ? Now() : std::max(running->second, Now());
  StartBoost(player, buffId, from + seconds * kSecond);
}

void EndCommonBuff(Player& player, int buffId) {
  if (!CommonBuffRunning(player, buffId)) return;
  // The city's stores make the buff's bonus up to now, and not after.
  player.State<CommonBuffs>().ends.erase(buffId);
  EndBoosts(player, Now());
  PushBuffs(player);
}

bool CommonBuffRunning(Player& player, int buffId) {
  const auto& ends = player.State<CommonBuffs>().ends;
  const auto running = ends.find(buffId);
  return running != ends.end() && running->second > Now();
}

SANDBOX_RULES(Player) {
  rules.Reads<CS_PlayerTitlePanel>();
  rules.On(ClaimVipBox, Fields<CS_DailyReward>{{"Level", kind::Choice(VipLevelReached)}});
  rules.On(BuyVipBox, Fields<CS_BuyReward>{{"Level", kind::Choice(VipLevelReached)}});
  rules.OnCommand("vip", GiveVipPoints);
  rules.On(RankPage, Fields<CS_Get_rank_info>{{"RankType", kind::Choice(IsRanking)},
                                              {"Index", kind::Choice(RankingPage, 0, kMostRankPages).Named("index")}});
  rules.OnCommand("rankstamp", [](Player& player, const List<std::string>&) { ++player.State<RankStamp>().stamp; });
  // The rule holds a name to what the profile takes, and answers why not.
  rules.On(Rename, Fields<CS_ChangeName>{{"NewName", kind::Text(kLongestName)}});
  rules.On(ChangeSign, Fields<CS_ChangeSign>{{"Sign", kind::Text(kLongestSign)}});
  rules.On(ChangeAvatar,
           Fields<CS_ChangeAvatar>{{"Avatar", kind::Text(kLongestAvatar)},
                                   {"", kind::Needs("a look that the wardrobe does not show", AnAvatar)}});
  rules.On(RedeemGiftCode, Fields<CS_LibaoNumber>{{"Number", kind::Text(kLongestCode)}});
  rules.On(LearnTalent, Fields<CS_LearnTalent>{
                            {"GroupId", kind::Choice(OwnPage)},
                            {"TalentId", kind::Choice(IsTalent)},
                            {"", kind::Needs("a learn that the talent panel offers",
                                             [](Player& player, const CS_LearnTalent& request) {
                                               return LearnsOffered(player, request.GroupId, {request.TalentId});
                                             })},
                        });
  // A talent comes once for each level that the batch learns of it.
  rules.On(LearnMoreTalent, Fields<CS_LearnMoreTalent>{
                                {"GroupId", kind::Choice(OwnPage)},
                                {"TalentId", kind::Choice(IsTalent).NotEmpty().AtMostEntries(kMostPointsAtOnce)},
                                {"", kind::Needs("learns that the talent panel offers",
                                                 [](Player& player, const CS_LearnMoreTalent& request) {
                                                   return LearnsOffered(player, request.GroupId, request.TalentId);
                                                 })},
                            });
  rules.On(ResetTalent, Fields<CS_ResetTalent>{{"GroupId", kind::Choice(OwnPage)}});
  rules.On(ChangeTalentGroup, Fields<CS_ChangeTalentGroup>{{"GroupId", kind::Choice(PageOpen)}});
  rules.On(TitlePanel);
  rules.On(WearTitle, Fields<CS_UsePlayerTitle>{{"Id", kind::Choice(HeldTitle)}});
  rules.OnCommand("title", GrantTitle);
  rules.OnCreate(StartRole);
  rules.OnLogin(LetIn);
  // The day is counted and the free boxes are waiting again for a lord online across midnight.
  rules.OnEvent([](Player& player, const NewDay&) {
    CountLoginDay(player);
    player.Send(VipRecord(player));
  });
  rules.OnEvent(LevelReached);
  rules.OnCommand("commonbuff", GiveBuff);
  rules.OnTimer(std::string(kBoostEndJob), EndBoosts);
}

std::string AvatarOf(Player& player) {
  const std::string& avatar = player.Data().Avatar;
  return avatar.empty() ? "RandomHead" : avatar;
}

}  // namespace sandbox
