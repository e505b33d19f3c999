// Guilds: a few guilds of other lords to browse and apply to, founding one's own guild (for its price), its main data,
// members, help requests and sciences, and leaving it. The player's guild holds the player alone.

#include "config/app/Global.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int kPageSize = 3;
constexpr int32_t kLeader = 1;
constexpr int64_t kOwnGuildIdBase = 900000;

struct OtherGuild {
  const char* name;
  const char* tag;
  int32_t level;
  int64_t power;
};

constexpr OtherGuild kOthers[] = {
    {"Iron Wardens", "IRW", 5, 2'400'000}, {"Oak and Ember", "OAK", 4, 1'650'000},
    {"River Lances", "RVL", 4, 1'200'000}, {"Silver Hawks", "SHK", 3, 820'000},
    {"Stone Keepers", "STK", 2, 410'000},  {"Amber Vale", "AMV", 2, 260'000},
    {"Northwatch", "NTW", 1, 90'000},
};

struct GuildState {
  List<int64_t> applied;
  SAVED(applied);
};

Ptr<GangBaseSideInfo> Side(Player& player, int index) {
  const OtherGuild& guild = kOthers[index];
  const int64_t id = 100 + index;
  return New<GangBaseSideInfo>(
      GangBaseSideInfo{.GangId = id,
                       .Level = guild.level,
                       .Flag = New<FlagData>(FlagData{.Colour = 1001 + index % 3, .Picture = 2001, .Style = 3001}),
                       .Name = guild.name,
                       .NameSimple = guild.tag,
                       .AllPower = guild.power,
                       .UnitCurr = 10 + index * 3,
                       .UnitMax = 50,
                       .HeadName = "Lord of " + std::string(guild.tag),
                       .State = player.State<GuildState>().applied.Contains(id) ? 1 : 0,
                       .NoticeSide = "Steadfast lords wanted. Help is given, help is asked."});
}

// The player's own guild; none without one.
SC_GangMain& Own(Player& player) { return player.State<SC_GangMain>(); }
bool HasGuild(Player& player) { return player.Data().GangId > 0 && Own(player).Gang; }

SC_GangAllJoin Guilds(Player& player, const CS_GangAllJoin& request) {
  SC_GangAllJoin page;
  const int count = static_cast<int>(std::size(kOthers));
  const int first = std::clamp(request.Idx, 0, count);
  for (int i = first; i < std::min(first + kPageSize, count); ++i) page.Gangs.push_back(Side(player, i));
  page.LastIdx = std::min(first + kPageSize, count);
  page.End = page.LastIdx >= count ? 1 : 0;
  return page;
}

bool Apply(Player& player, const CS_GangApplyJoin& request) {
  if (HasGuild(player) || request.GangId < 100 || request.GangId >= 100 + std::ssize(kOthers)) return false;
  auto& applied = player.State<GuildState>().applied;
  if (request.Oper == 2) return std::erase(applied, request.GangId) > 0;
  if (!applied.Contains(request.GangId)) applied.push_back(request.GangId);
  player.Send(SC_GangAllJoinOne{.Gang = Side(player, static_cast<int>(request.GangId - 100))});
  return true;
}

void PushOwn(Player& player) {
  player.Send(Own(player));
  player.Send(SC_GangActiveInfo{.GangId = player.Data().GangId, .Duty = Own(player).Duty});
}

bool Create(Player& player, const CS_GangCreate& request) {
  if (HasGuild(player) || request.Name.empty() || request.NameSimple.empty()) return false;
  if (!player.Charge(Goods(OnlyRow<GlobalConfigDefine>().CreateGang))) return false;
  PlayerData& data = player.Data();
  data.GangId = kOwnGuildIdBase + data.Id % 100000;
  data.GangName = request.Name;
  Own(player) = SC_GangMain{.Gang = New<GangBaseInfo>(GangBaseInfo{.GangId = data.GangId,
                                                                   .Level = 1,
                                                                   .Flag = request.Flag,
                                                                   .Name = request.Name,
                                                                   .NameSimple = request.NameSimple,
                                                                   .Notice = request.NoticeSide,
                                                                   .UnitCurr = 1,
                                                                   .UnitMax = 30,
                                                                   .HeadId = data.Id,
                                                                   .HeadName = data.Name}),
                            .Duty = kLeader};
  player.State<GuildState>().applied.clear();
  PushOwn(player);
  player.Send(SC_GangJoinSuccess{});
  return true;
}

SC_GangMain Main(Player& player, const CS_GangMain&) { return HasGuild(player) ? Own(player) : SC_GangMain{}; }

SC_GangUnits Members(Player& player, const CS_GangUnits&) {
  SC_GangUnits units{.NextRefTime = Now() + 10 * 60 * kSecond};
  if (!HasGuild(player)) return units;
  const PlayerData& data = player.Data();
  units.Units.push_back(New<GangUnitMsg>(GangUnitMsg{
      .PlayerId = data.Id, .Name = data.Name, .LastTime = Now(), .Duty = Own(player).Duty, .Head = "RandomHead"}));
  return units;
}

bool Quit(Player& player, const CS_GangQuit&) {
  if (!HasGuild(player)) return false;
  player.Data().GangId = 0;
  player.Data().GangName.clear();
  Own(player) = {};
  player.Send(SC_GangActiveInfo{});
  return true;
}

SC_GangHelpInfo HelpInfo(Player&, const CS_GangHelpInfo&) { return {}; }
SC_GangScience Sciences(Player&, const CS_GangScience&) { return {}; }
SC_GangApplyList Applications(Player&, const CS_GangApplyList&) { return {}; }
SC_GangHouse House(Player& player, const CS_GangHouse&) { return {.Salary = HasGuild(player) ? 1 : 0}; }

void LogIn(Player& player) {
  if (!HasGuild(player)) return;
  PushOwn(player);
  player.Send(SC_GangHelpSize{});
}

}  // namespace

SANDBOX_RULES(Guild) {
  rules.OnLogin(LogIn);
  rules.On(Guilds);
  rules.On(Apply);
  rules.On(Create);
  rules.On(Main);
  rules.On(Members);
  rules.On(Quit);
  rules.On(HelpInfo);
  rules.On(Sciences);
  rules.On(Applications);
  rules.On(House);
}

}  // namespace sandbox
