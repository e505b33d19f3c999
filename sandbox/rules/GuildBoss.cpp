// The guild's beasts: one per row of the beast table, callable by a member for guild fund once the guild has the
// level and a fortress. A called beast stands on open land near the player's city with stand-in members already
// fighting it; an army that marches on it fights a battle whose damage lands on the beast's health and in its
// ranking, and the "beaststrike" command has a member strike it again. Calls and strikes go into the beasts' records.
// A beast brought down leaves the map and pays its guild reward and the player's ranking reward. The beasts, their
// calls, rankings and records are each guild's own: a lord who leaves finds those of his next guild. In a guild that
// accounts of this world founded they are one for all its members, who see each call and strike as it happens (or at
// their next look), and each of them is paid a fall once, his own place in the ranking his.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/guild/Guild.h"
#include "config/worldmap/Map.h"
#include "protocol/app/Session.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Goods.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/GuildWar.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int kRecordPage = 4;
constexpr int kFeats = 24;
constexpr const char* kCalledJob = "guildBeastCalled";
constexpr int32_t kCalledLine = 8170001, kStruckLine = 8170002;
constexpr int64_t kHealthPerLevel = 400'000;
// The guild's tip for a fund too small for what was asked (the client sends the call unchecked).
constexpr int32_t kFundTooSmallTip = 8340000;
constexpr int32_t kBesideCity = 6;
// How far from its first choice of tile a called beast looks for open land.
constexpr int32_t kPlacingReach = 8;
constexpr int64_t kBeastIds = 6'000'000'000;
constexpr int64_t kMostHealth = std::numeric_limits<int32_t>::max();
constexpr const char* kFighters[] = {"Aldric Vane", "Brenna Holt", "Cedric Marsh", "Dunstan Reed"};

// One guild's beasts: the list with their calls and rankings, the records' lines, and the calls whose fall was paid.
struct GuildBeasts {
  SC_GangBossInfo list;
  List<Ptr<GangHistory>> lines;
  List<int64_t> paid;  // the calls (BossId) whose fall was paid
  SAVED(list, lines, paid);
};

// Every guild's that the lord has served, by the guild's id. For a guild that accounts founded, only what was paid to
// the lord is his: its list and lines are the guild's (SharedBeasts).
struct BeastsOfGuilds {
  std::map<int64_t, GuildBeasts> guilds;
  SAVED(guilds);
};

// As an older file keeps the beasts, one set for the lord (with the list in State<SC_GangBossInfo>).
struct BeastRecords {
  List<Ptr<GangHistory>> lines;
  bool seeded = false;
  List<int64_t> paid;
  SAVED(lines, seeded, paid);
};

// The beasts of a guild that accounts of this world founded, which every member calls, strikes and reads.
struct SharedBeasts {
  SC_GangBossInfo list;
  List<Ptr<GangHistory>> lines;
  bool begun = false;
  SAVED(list, lines, begun);
};

bool InGuild(Player& player) { return player.Data().GangId > 0 && GuildMain(player).Gang; }

// The lord's own record of the guild that he serves, if he keeps one.
GuildBeasts* KeptCopy(Player& player) {
  auto& guilds = player.State<BeastsOfGuilds>().guilds;
  const int64_t guild = player.Data().GangId;
  // An older file's beasts were those of the guild served when it was written.
  if (BeastRecords& old = player.State<BeastRecords>(); old.seeded) {
    guilds[guild] = {.list = std::exchange(player.State<SC_GangBossInfo>(), {}),
                     .lines = std::move(old.lines),
                     .paid = std::move(old.paid)};
    old = {};
  }
  const auto found = guilds.find(guild);
  return found != guilds.end() ? &found->second : nullptr;
}

// Every beast of the table, callable until it is called.
void SeedBeasts(SC_GangBossInfo& list) {
  for (const Ptr<GangBossDefine>& row : Rows<GangBossDefine>()) {
    const int64_t health = kHealthPerLevel * row->Lv;
    list.Info.push_back(New<GangBossInfoMsg>(
        GangBossInfoMsg{.CanCall = 1, .ModelId = row->MonsterId, .HpMax = health, .HpCurr = health}));
  }
}

// The lord's own record of the guild that he serves, begun with every beast of the table.
GuildBeasts& OwnCopy(Player& player) {
  if (GuildBeasts* kept = KeptCopy(player)) return *kept;
  GuildBeasts& beasts = player.State<BeastsOfGuilds>().guilds[player.Data().GangId];
  SeedBeasts(beasts.list);
  return beasts;
}

// Which of two copies of a beast the guild keeps: a call before none, and of two calls the one further on (the less
// health left), the earlier on a tie.
bool KeptBefore(const GangBossInfoMsg& a, const GangBossInfoMsg& b) {
  if (a.CanCall != b.CanCall) return a.CanCall == 0;
  return std::tie(a.HpCurr, a.BossId) < std::tie(b.HpCurr, b.BossId);
}

// A member's copy from an older file joins the guild's beasts: each beast as far as any copy had it, every copy's
// lines once. What was paid to him stays his.
void MoveInBeasts(Player& member, SharedBeasts& shared) {
  GuildBeasts* copy = KeptCopy(member);
  if (!copy || (copy->list.Info.empty() && copy->lines.empty())) return;
  for (const Ptr<GangBossInfoMsg>& beast : copy->list.Info) {
    if (!beast) continue;
    const auto kept =
        std::ranges::find_if(shared.list.Info, [&](const auto& b) { return b && b->ModelId == beast->ModelId; });
    if (kept == shared.list.Info.end()) {
      shared.list.Info.push_back(beast);
    } else if (KeptBefore(*beast, **kept)) {
      *kept = beast;
    }
  }
  for (const Ptr<GangHistory>& line : copy->lines) {
    const bool known = line && shared.lines.Find([&](const Ptr<GangHistory>& held) {
      return held && held->ToByteArray() == line->ToByteArray();
    });
    if (line && !known) shared.lines.push_back(line);
  }
  std::ranges::stable_sort(shared.lines, std::greater<>{}, [](const Ptr<GangHistory>& line) { return line->Time; });
  copy->list = {};
  copy->lines.clear();
}

SharedBeasts* Shared(Player& player) {
  SharedBeasts* shared = SharedGuildPart(player, MoveInBeasts);
  if (shared && shared->list.Info.empty()) SeedBeasts(shared->list);
  return shared;
}

SC_GangBossInfo& Beasts(Player& player) {
  SharedBeasts* shared = Shared(player);
  return shared ? shared->list : OwnCopy(player).list;
}

List<Ptr<GangHistory>>& Lines(Player& player) {
  SharedBeasts* shared = Shared(player);
  return shared ? shared->lines : OwnCopy(player).lines;
}

// The calls whose fall was paid to the lord: his own in any guild.
List<int64_t>& Paid(Player& player) {
  if (!Shared(player)) return OwnCopy(player).paid;
  return player.State<BeastsOfGuilds>().guilds[player.Data().GangId].paid;
}

// The other members online see the beasts as they now stand, in the window's own list.
void TellMates(Player& player) {
  for (Player* mate : GuildAccountsOnline(player)) mate->Send(Beasts(*mate));
}

void Note(Player& player, int32_t line, List<std::string> arguments) {
  List<Ptr<GangHistory>>& lines = Lines(player);
  lines.insert(lines.begin(), New<GangHistory>(GangHistory{.Id = line, .Time = Now(), .Parm = std::move(arguments)}));
}

// Places by damage, highest first.
void Rank(GangBossInfoMsg& beast) {
  std::ranges::stable_sort(beast.Ranks, [](const auto& a, const auto& b) { return a->Hurt > b->Hurt; });
  for (size_t i = 0; i < beast.Ranks.size(); ++i) beast.Ranks[i]->Rank = static_cast<int32_t>(i + 1);
}

void Strike(GangBossInfoMsg& beast, const std::string& who, int32_t damage) {
  const int64_t dealt = std::min<int64_t>(damage, beast.HpCurr);
  beast.HpCurr -= dealt;
  const auto known = std::ranges::find_if(beast.Ranks, [&](const auto& rank) { return rank->Name == who; });
  if (known != beast.Ranks.end()) {
    (*known)->Hurt += static_cast<int32_t>(dealt);
  } else {
    beast.Ranks.push_back(New<GangRankInfo>(GangRankInfo{.Name = who, .Hurt = static_cast<int32_t>(dealt)}));
  }
  Rank(beast);
}

// The tier of a ranking's rewards, "1#10:500_2#10:300_4#10:100": the last whose first place is not below the place.
Goods RankTier(const std::string& awards, int32_t place) {
  Goods tier;
  for (const std::string& entry : game::Split(awards, '_')) {
    const auto hash = entry.find('#');
    if (hash == std::string::npos) continue;
    if (game::ParseInt(entry.substr(0, hash)) <= place) tier = Goods(entry.substr(hash + 1));
  }
  return tier;
}

// A beast brought down pays, once a call, what its panel shows: the guild's reward to every member, and the player's
// place in its ranking the reward of that place.
// In a guild that accounts founded, every member of theirs is paid so, each once, online, away or only saved.
void PayFall(Player& player, const GangBossInfoMsg& beast) {
  const Ptr<GangBossDefine> row = FindRow(&GangBossDefine::MonsterId, beast.ModelId);
  if (!row || beast.HpCurr > 0) return;
  std::vector<Player*> members = GuildAccounts(player);
  members.insert(members.begin(), &player);
  for (Player* member : members) {
    List<int64_t>& paid = Paid(*member);
    if (paid.Contains(beast.BossId)) continue;
    paid.push_back(beast.BossId);
    member->Grant(Goods(row->AwardsGang));
    const auto own =
        std::ranges::find_if(beast.Ranks, [&](const auto& rank) { return rank->Name == member->Data().Name; });
    if (own != beast.Ranks.end()) member->Grant(RankTier(row->Awards, (*own)->Rank));
  }
}

// On the first open tile found on rings around a point beside the player's city.
void Place(Player& player, GangBossInfoMsg& beast) {
  const int startX = player.Data().X + kBesideCity, startY = player.Data().Y + kBesideCity;
  beast.X = startX;
  beast.Y = startY;
  for (int ring = 0; ring <= kPlacingReach; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx) {
      for (int dy = -ring; dy <= ring; ++dy) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const int x = startX + dx, y = startY + dy;
        if (!OpenTile(x, y) || ObjectAt(player, x, y)) continue;
        beast.X = x;
        beast.Y = y;
        return;
      }
    }
  }
}

GangBossInfoMsg* CalledBeast(Player& player, int32_t modelId) {
  for (const Ptr<GangBossInfoMsg>& beast : Beasts(player).Info) {
    if (beast->ModelId == modelId && beast->CanCall == 0) return beast.Get();
  }
  return nullptr;
}

// The guild's beasts are begun (and an older file's copy moved in) where the lord is first in the guild, at his log-in
// or before his next request, so that the list is read as it stands.
void BeginBeasts(Player& player) {
  if (InGuild(player)) Beasts(player);
}

// As he joins a guild, so that what his next request is refused or read finds begun.
void BeginBeastsOnJoining(Player& player, const Deed& deed) {
  if (deed.kind == Deed::Kind::GuildJoined) BeginBeasts(player);
}

SC_GangBossInfo List_(Player& player, const CS_GangBossInfo&) {
  if (!InGuild(player)) return {};
  return Beasts(player);
}

bool Call(Player& player, const CS_GangCallBoss& request) {
  if (!InGuild(player)) return false;
  const Ptr<GangBossDefine> row = FindRow(&GangBossDefine::MonsterId, request.ModelId);
  const auto beast =
      std::ranges::find_if(Beasts(player).Info, [&](const auto& b) { return b->ModelId == request.ModelId; });
  if (!row || beast == Beasts(player).Info.end() || (*beast)->CanCall != 1) return false;
  const Ptr<GangBaseInfo>& guild = GuildMain(player).Gang;
  const Ptr<GangCantleBase>& fortress = GuildFortress(player).Base;
  if (guild->Level < row->GangLv || !fortress || fortress->Level < 1) return false;
  if (!ChargeGuildFund(player, row->CostFund)) {
    player.Send(SC_TipMsg{.MsgId = kFundTooSmallTip});
    return false;
  }
  GangBossInfoMsg& called = **beast;
  called.CanCall = 0;
  called.BossId = Now();
  called.HpMax = kHealthPerLevel * row->Lv;
  called.HpCurr = called.HpMax;
  Place(player, called);
  called.Ranks.clear();
  Strike(called, kFighters[0], 52'000);
  Strike(called, kFighters[1], 31'500);
  Note(player, kCalledLine, {player.Data().Name});
  // The new list follows the call's answer; the other members see it at once.
  player.StartTimer(kCalledJob, request.ModelId, Now());
  TellMates(player);
  return true;
}

void PushBeasts(Player& player, int64_t) { player.Send(Beasts(player)); }

SC_GangBossRecord Records(Player& player, const CS_GangBossRecord& request) {
  if (!InGuild(player)) return {.End = 1};
  const List<Ptr<GangHistory>>& lines = Lines(player);
  const int count = static_cast<int>(lines.size());
  const int first = std::clamp(request.Idx, 0, count);
  SC_GangBossRecord page{.LastIdx = std::min(first + kRecordPage, count)};
  for (int i = first; i < page.LastIdx; ++i) page.History.push_back(lines[i]);
  page.End = page.LastIdx >= count ? 1 : 0;
  return page;
}

// "beaststrike 5001 40000": a stand-in member strikes the called beast for that much.
void StrikeCommand(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 2) throw ArgumentError("beaststrike BEAST DAMAGE");
  const int32_t id = game::ParseInt(arguments[0]);
  const auto beast = std::ranges::find_if(Beasts(player).Info, [&](const auto& b) { return b->ModelId == id; });
  const Ptr<GangBossDefine> row = FindRow(&GangBossDefine::MonsterId, id);
  if (beast == Beasts(player).Info.end() || !row || (*beast)->CanCall != 0) throw ArgumentError("no such beast out");
  const int32_t damage = game::ParseInt(arguments[1]);
  const std::string who = kFighters[(*beast)->Ranks.size() % std::size(kFighters)];
  Strike(**beast, who, damage);
  Note(player, kStruckLine, {who, std::to_string(damage)});
  PayFall(player, **beast);
  player.Send(Beasts(player));
  TellMates(player);
}

}  // namespace

std::string GuildBeastName(int32_t modelId) {
  // As the sample's texts name them; the stand-in reads no texts.
  switch (modelId) {
    case 5001: return "The Marsh Troll";
    case 5002: return "The Ashen Wyrm";
    default: return "Guild Beast";
  }
}

Ptr<SC_ViewMoveOne> GuildBeastAt(Player& player, int x, int y) {
  if (!InGuild(player)) return nullptr;
  for (const Ptr<GangBossInfoMsg>& beast : Beasts(player).Info) {
    if (beast->CanCall != 0 || beast->HpCurr < 1 || beast->X != x || beast->Y != y) continue;
    const Ptr<MonsterModelDefine> row = FindRow(&MonsterModelDefine::Id, beast->ModelId);
    if (!row) return nullptr;
    auto record = New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = kMonsterScene,
                                                     .SceneTypeSub = row->Type,
                                                     .Id = kBeastIds + beast->ModelId,
                                                     .ModelId = beast->ModelId,
                                                     .X = x,
                                                     .Y = y,
                                                     .Level = row->Level,
                                                     .Name = GuildBeastName(beast->ModelId),
                                                     .Power = row->NeedCP});
    record->Monster =
        New<ViewMonster>(ViewMonster{.CurrHp = static_cast<int32_t>(std::min<int64_t>(beast->HpCurr, kMostHealth)),
                                     .MaxHp = static_cast<int32_t>(std::min<int64_t>(beast->HpMax, kMostHealth)),
                                     .GangId = player.Data().GangId});
    return record;
  }
  return nullptr;
}

std::optional<Goods> BeastAttackPrice(int32_t modelId) {
  const Ptr<GangBossDefine> row = FindRow(&GangBossDefine::MonsterId, modelId);
  if (!row) return std::nullopt;
  const size_t colon = row->Consume.find(':');
  if (colon == std::string::npos) return Goods{};
  return Goods{
      {.item = game::ParseInt(row->Consume.substr(0, colon)), .count = game::ParseInt(row->Consume.substr(colon + 1))}};
}

Goods StrikeGuildBeast(Player& player, int32_t modelId, int64_t damage) {
  GangBossInfoMsg* beast = CalledBeast(player, modelId);
  if (!beast || beast->HpCurr < 1) return {};
  const int32_t dealt = static_cast<int32_t>(std::clamp<int64_t>(damage, 0, kMostHealth));
  Strike(*beast, player.Data().Name, dealt);
  Note(player, kStruckLine, {player.Data().Name, std::to_string(dealt)});
  // The fight pays what the beast's map card lists: its drop, the guild's feats for the damage (one for each
  // FeatsPower of it, at least one for a fight that dealt any) and its copper.
  Goods paid;
  if (const Ptr<MonsterModelDefine> monster = FindRow(&MonsterModelDefine::Id, modelId)) {
    paid = player.GrantDrop(monster->Awards);
  }
  if (const Ptr<GangBossDefine> row = FindRow(&GangBossDefine::MonsterId, modelId)) {
    const Goods more{{kFeats, dealt > 0 ? std::max<int64_t>(1, dealt / std::max(1, row->FeatsPower)) : 0},
                     {kCopper, row->BossCopper}};
    for (const Amount& amount : more) {
      if (amount.count <= 0) continue;
      player.Grant(amount.item, amount.count);
      paid = paid + Goods{amount};
    }
  }
  PayFall(player, *beast);
  player.Send(Beasts(player));
  TellMates(player);
  return paid;
}

namespace {

// ---- What the beasts' window offers, for the gate

// The beasts' window greys a beast's call until the guild has its level and a fortress.
bool CallOffered(Player& player, int64_t modelId) {
  const Ptr<GangBossDefine> row = FindRow(&GangBossDefine::MonsterId, static_cast<int32_t>(modelId));
  if (!InGuild(player) || !row) return false;
  const Ptr<GangCantleBase>& fortress = GuildFortress(player).Base;
  return GuildMain(player).Gang->Level >= row->GangLv && fortress && fortress->Level >= 1;
}

}  // namespace

SANDBOX_RULES(GuildBoss) {
  rules.OnCommand("beaststrike", StrikeCommand);
  rules.OnTimer(kCalledJob, PushBeasts);
  rules.On(List_);
  rules.OnUpkeep(BeginBeasts);
  rules.OnEvent(BeginBeastsOnJoining);
  rules.Reads<CS_GangBossInfo>();
  rules.On(Call, Fields<CS_GangCallBoss>{{"ModelId", kind::Choice(CallOffered).Named("beast")}});
  // The records' pages start where the last ended.
  rules.On(Records,
           Fields<CS_GangBossRecord>{
               {"Idx", kind::Choice([](Player& player,
                                       int64_t first) { return InGuild(player) && first <= std::ssize(Lines(player)); },
                                    0, kInt32Top)
                           .Named("page")}},
           [](Player&, const CS_GangBossRecord&) { return SC_GangBossRecord{.End = 1}; });
}

}  // namespace sandbox
