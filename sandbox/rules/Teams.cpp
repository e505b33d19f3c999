// World bosses and the teams of up to three lords formed against them. A boss's health is the player's own tally:
// each fight of a team takes a third of it. Teams live in the player's account, among them one that stand-in lords
// captain, and stand-in lords come to fill the player's own teams. A started team marches, fights a battle that the
// client watches, and comes back open for another fight until its boss falls. A stand-in captain starts the team soon
// after the player's army makes it full, or when its gathering time is over; after that fight the player's army is home
// and out of the team. Each fight pays its members the boss's taking-part reward, and the fight that fells it the kill
// reward; its report goes to the rallies' box of the player's mail, and the player's soldiers that it counts as
// wounded leave the army for the hospital.
// A team that another account's lord captains is his, kept in his account: it is listed to the accounts of his guild
// while it stands, and to each lord in it until he is out of it. Such a captain gives the order himself, and its fight
// is every lord's in it: each loses his own wounded, is paid his part (and the kill, which fells the boss in his eyes
// too) and gets the report, with the captain's battle as its replay.
#include <algorithm>
#include <array>
#include <map>

#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/worldmap/Map.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/worldmap/Teams.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/core/Lords.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Hospital.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/Reports.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int64_t kBossIds = 6'000'000'000, kStandInIds = 5'000'000'000;
// The teams that an account's lord forms are numbered after his id, so that no two accounts' teams share one.
constexpr int64_t kTeamIdsPerLord = 1'000'000;
constexpr int kMembers = 3;
// Each day's boss fights and the fights that may be bought on top of them.
constexpr int kFirstFights = 3, kFirstBuys = 2;
// The bonus whose flat value is the number of boss fights that may be bought a day, as the buy window reads it.
constexpr int kBossBuysBonus = 124;
constexpr int64_t kJoinDelay = 5 * kSecond, kTeamMarch = 30 * kSecond;
constexpr const char* kJoinJob = "teamjoin";
constexpr const char* kFightJob = "teamfight";
constexpr const char* kCaptainJob = "teamcaptain";
// How long a stand-in captain waits, once the player has joined, to give the order for a full team, and for the team to
// fill.
constexpr int64_t kStandInReady = 20 * kSecond, kStandInWaits = kMinute;
constexpr const char* kHead = "RandomHead";
// The battle type of team battles, whose field and bonus lines the battle scene table gives.
constexpr int kTeamBattle = 3;
// SC_TeamKickSucc: 1 when the captain removed the player, 2 when the player left or the team broke up.
constexpr int kKicked = 1, kLeft = 2;

struct StandIn {
  const char* name;
  int64_t power;
  std::array<int, 2> heroes;
};
const std::array<StandIn, 4> kStandIns{{{"Sir Cedric", 42000, {10054, 10086}},
                                        {"Lady Isolde", 38500, {10035, 10072}},
                                        {"Hugh of Ravensmoor", 35200, {10019, 10054}},
                                        {"Maud of Wessex", 33900, {10086, 10035}}}};

// When a stand-in captain gives the order to set out, and how long the wait for it is from the player's joining.
struct SettingOut {
  int64_t at = 0, wait = 0;
  SAVED(at, wait);
};

struct TeamBook {
  List<Ptr<TeamInfoMsg>> teams;
  std::map<int64_t, int> bossDamage;
  // The next stand-in lord to come forward.
  int nextStandIn = 0;
  // The orders awaited in the stand-ins' teams that the player is in, by team.
  std::map<int64_t, SettingOut> orders;
  // The stand-ins' teams whose boss fell: off the list, and a join that a list shown before asks for is told why.
  List<int64_t> ended;
  // The teams of other accounts' lords that the lord is in: each team's captain, by the team.
  std::map<int64_t, int64_t> away;
  SAVED(teams, bossDamage, nextStandIn, orders, ended, away);
};

TeamBook& Book(Player& player) { return player.State<TeamBook>(); }

// An account's lord, not a stand-in that the rules play nor a boss.
bool IsLordId(int64_t id) { return id > 0 && id < kStandInIds; }

Ptr<MonsterModelDefine> BossRow() {
  return FindRow<MonsterModelDefine>([](const auto& row) { return row.Type == kWorldBossType; });
}

int64_t BossId(int x, int y) { return kBossIds + int64_t{x} * kWorldSide + y; }

// Where the boss of this id stands, when one does.
std::optional<std::pair<int, int>> BossPlace(int64_t id) {
  const int64_t place = id - kBossIds;
  if (place < 0 || place >= int64_t{kWorldSide} * kWorldSide) return std::nullopt;
  const int x = static_cast<int>(place / kWorldSide), y = static_cast<int>(place % kWorldSide);
  if (!WorldBossAt(x, y)) return std::nullopt;
  return std::pair{x, y};
}

int HpLeft(Player& player, int64_t bossId) {
  const auto row = BossRow();
  if (!row) return 0;
  const auto& damage = Book(player).bossDamage;
  const auto found = damage.find(bossId);
  return std::max(0, row->Hp - (found == damage.end() ? 0 : found->second));
}

// The boss leaves at the end of the day it is looked at.
int64_t BossEnd() {
  constexpr int64_t kDay = 24 * kHour;
  return (Now() / kDay + 1) * kDay;
}

Ptr<TeamUnitInfo> Member(const TeamInfoMsg& team, int64_t playerId) {
  return team.Units.Find([&](const auto& unit) { return unit->PlayerId == playerId; });
}

Ptr<TeamInfoMsg> BookedTeam(Player& player, int64_t teamId) {
  return Book(player).teams.Find([&](const auto& team) { return team->BaseInfo->TeamId == teamId; });
}

// The other accounts' team that the lord's book names, while its captain keeps it and it lists him.
Ptr<TeamInfoMsg> TeamAway(Player& player, int64_t teamId, int64_t captainId) {
  Player* captain = OtherLordById(player, captainId);
  const auto team = captain ? BookedTeam(*captain, teamId) : nullptr;
  return team && team->BaseInfo->PlayerId == captainId && Member(*team, player.Data().Id) ? team : nullptr;
}

// The other accounts' lords' teams that the lord is in, as their captains keep them.
List<Ptr<TeamInfoMsg>> TeamsAway(Player& player) {
  List<Ptr<TeamInfoMsg>> found;
  for (const auto& [teamId, captainId] : Book(player).away) {
    if (const auto team = TeamAway(player, teamId, captainId)) found.push_back(team);
  }
  return found;
}

// One that is gone or no longer lists him is forgotten where time passes, before his requests read the book.
void ForgetTeamsGone(Player& player) {
  if (!player.Has<TeamBook>()) return;
  std::erase_if(Book(player).away, [&](const auto& entry) { return !TeamAway(player, entry.first, entry.second); });
}

// The guild mates' teams, that his list shows.
List<Ptr<TeamInfoMsg>> MatesTeams(Player& player) {
  List<Ptr<TeamInfoMsg>> found;
  for (Player* mate : GuildAccountsOnline(player)) {
    for (const auto& team : Book(*mate).teams) {
      if (team->BaseInfo->PlayerId == mate->Data().Id && team->BaseInfo->TarDie == 0) found.push_back(team);
    }
  }
  return found;
}

// The teams of the lord's list: his own account's, those of other accounts' lords that he is in, and his guild
// mates'.
List<Ptr<TeamInfoMsg>> ListedTeams(Player& player) {
  List<Ptr<TeamInfoMsg>> found = Book(player).teams;
  for (const auto& team : TeamsAway(player)) found.push_back(team);
  for (const auto& team : MatesTeams(player)) {
    if (!found.Contains(team)) found.push_back(team);
  }
  return found;
}

// The teams that the lord is in, wherever they are kept.
List<Ptr<TeamInfoMsg>> TeamsIn(Player& player) {
  List<Ptr<TeamInfoMsg>> found =
      Book(player).teams.Where([&](const auto& team) { return Member(*team, player.Data().Id) != nullptr; });
  for (const auto& team : TeamsAway(player)) found.push_back(team);
  return found;
}

Ptr<TeamInfoMsg> FindTeam(Player& player, int64_t teamId) {
  if (const auto own = BookedTeam(player, teamId)) return own;
  return ListedTeams(player).Find([&](const auto& team) { return team->BaseInfo->TeamId == teamId; });
}

// The lord whose account keeps the team: another account's lord who captains it, else the lord himself.
Player& KeeperOf(Player& player, const TeamInfoMsg& team) {
  const int64_t captain = team.BaseInfo->PlayerId;
  if (captain == player.Data().Id || !IsLordId(captain)) return player;
  Player* other = OtherLordById(player, captain);
  return other ? *other : player;
}

// The accounts' lords in the team, as the lord asking finds them.
std::vector<Player*> LordsIn(Player& player, const TeamInfoMsg& team) {
  std::vector<Player*> lords;
  for (const auto& unit : team.Units) {
    if (!unit || !IsLordId(unit->PlayerId)) continue;
    Player* lord = unit->PlayerId == player.Data().Id ? &player : OtherLordById(player, unit->PlayerId);
    if (lord) lords.push_back(lord);
  }
  return lords;
}

Ptr<ArmyInfoOne> OwnArmy(Player& player, int armyId) {
  return player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& army) { return army->TeamId == armyId; });
}

bool IsCaptain(Player& player, const TeamInfoMsg& team) { return team.BaseInfo->PlayerId == player.Data().Id; }

bool Marching(const TeamInfoMsg& team) { return team.BaseInfo->State == 1; }

// The lord's place in a team carries the power of the army that he brings, as every other member's does.
Ptr<TeamUnitInfo> OwnUnit(Player& player, const ArmyInfoOne& army) {
  const PlayerData& data = player.Data();
  auto unit =
      New<TeamUnitInfo>(TeamUnitInfo{.PlayerId = data.Id, .Power = ArmyPower(player, army.ArmyInfo), .Online = 1});
  unit->Name = data.Name;
  unit->Head = data.Avatar.empty() ? kHead : data.Avatar;
  unit->ArmyInfo = army.Clone();
  return unit;
}

Ptr<TeamUnitInfo> StandInUnit(int index) {
  const StandIn& lord = kStandIns[static_cast<size_t>(index) % kStandIns.size()];
  auto unit = New<TeamUnitInfo>(TeamUnitInfo{.PlayerId = kStandInIds + index, .Power = lord.power, .Online = 1});
  unit->Name = lord.name;
  unit->Head = FaceOf(lord.name);
  unit->ArmyInfo = New<ArmyInfoOne>(ArmyInfoOne{.TeamId = 1});
  int pos = 2003;
  for (const int hero : lord.heroes) {
    unit->ArmyInfo->ArmyInfo.push_back(New<GroupInfo>(GroupInfo{.Pos = pos,
                                                                .HeroId = hero,
                                                                .SoldId = 1001,
                                                                .SoldNum = 800,
                                                                .Power = static_cast<int>(lord.power / 2),
                                                                .Level = 10}));
    pos += 2;
  }
  return unit;
}

Ptr<TeamUnitHallInfo> Side(int x, int y, int64_t power, std::string name, std::string head, std::string guild = {}) {
  auto side = New<TeamUnitHallInfo>(TeamUnitHallInfo{.Posx = x, .Posy = y, .Power = power});
  side->Name = std::move(name);
  side->Head = std::move(head);
  side->GangName = std::move(guild);
  return side;
}

// Keeps the summary in step with the members.
void Recount(TeamInfoMsg& team) {
  team.BaseInfo->CurrNum = static_cast<int>(team.Units.size());
  if (const auto captain = Member(team, team.BaseInfo->PlayerId)) team.BaseInfo->Att->Power = captain->Power;
}

Ptr<TeamInfoMsg> NewTeam(Player& player, int x, int y, Ptr<TeamUnitInfo> captain, int captainX, int captainY) {
  const auto row = BossRow();
  auto base = New<TeamListInfo>(TeamListInfo{.TeamId = player.NewId(),
                                             .PlayerId = captain->PlayerId,
                                             .ArmyId = captain->ArmyInfo->TeamId,
                                             .NeedTime = kTeamMarch,
                                             .MaxNum = kMembers,
                                             .TarModel = row->Id});
  base->Att = Side(captainX, captainY, captain->Power, captain->Name, captain->Head);
  base->Def = Side(x, y, row->NeedCP, "The Ashen Tyrant", row->HalfBodyImg);
  auto team = New<TeamInfoMsg>();
  team->BaseInfo = base;
  team->Units.push_back(std::move(captain));
  Recount(*team);
  return team;
}

SC_TeamListInfo OpenTeams(Player& player) {
  SC_TeamListInfo list;
  for (const auto& team : ListedTeams(player)) list.Info.push_back(team->BaseInfo);
  return list;
}

// The stand-ins' armies of the team, their heroes as they fight: none of the player's, none twice. Another account's
// lord fields his own.
void FieldStandIns(Player& player, const TeamInfoMsg& team) {
  List<Ptr<GroupInfo>> theirs;
  for (const auto& unit : team.Units) {
    if (unit && !IsLordId(unit->PlayerId) && unit->ArmyInfo) theirs.Append(unit->ArmyInfo->ArmyInfo);
  }
  FieldHeroesNotOwned(player, theirs);
}

// The lord's place in a team is his army as it stands: what the team window's Set team saved while the team waited,
// and what a fight left of it.
void FollowOwnArmy(Player& player, TeamInfoMsg& team) {
  const Ptr<TeamUnitInfo> own = Member(team, player.Data().Id);
  const auto army = own && own->ArmyInfo ? OwnArmy(player, own->ArmyInfo->TeamId) : nullptr;
  if (!army) return;
  own->ArmyInfo = army->Clone();
  own->Power = ArmyPower(player, army->ArmyInfo);
  Recount(team);
}

// The accounts of the guild of an account's lord who captains the team, online and not in it, whose lists show it.
void TellMatesWhoSee(Player& keeper, const TeamInfoMsg& team) {
  if (team.BaseInfo->PlayerId != keeper.Data().Id) return;
  for (Player* mate : GuildAccountsOnline(keeper)) {
    if (!Member(team, mate->Data().Id)) mate->Send(OpenTeams(*mate));
  }
}

// Every lord in the team, and the lord whose request or job changed it, is shown it and his list as they now stand;
// so is each mate whose list shows it.
void Tell(Player& player, const Ptr<TeamInfoMsg>& team) {
  std::vector<Player*> lords = LordsIn(player, *team);
  for (Player* lord : lords) FollowOwnArmy(*lord, *team);
  Player& keeper = KeeperOf(player, *team);
  FieldStandIns(keeper, *team);
  if (std::ranges::find(lords, &player) == lords.end()) lords.push_back(&player);
  for (Player* lord : lords) {
    lord->Send(SC_TeamInfo{.TeamInfo = team});
    lord->Send(OpenTeams(*lord));
  }
  TellMatesWhoSee(keeper, *team);
}

// The lord is out of another account's lord's team: his window is told so, and his list shows it as it stands.
void PutOutOf(Player& lord, const TeamInfoMsg& team, int oper) {
  Book(lord).away.erase(team.BaseInfo->TeamId);
  lord.Send(SC_TeamKickSucc{.Oper = oper});
  lord.Send(OpenTeams(lord));
}

// The boss the team fights, by the target's place.
int64_t TargetOf(const TeamInfoMsg& team) { return BossId(team.BaseInfo->Def->Posx, team.BaseInfo->Def->Posy); }

// ---- The boss

// The day's boss fights left and fights that may still be bought; both start again at midnight.
struct BossDay {
  int32_t fights = kFirstFights;
  int32_t buys = kFirstBuys;
  SAVED(fights, buys);
};

BossDay& Today(Player& player) { return player.Daily<BossDay>(); }

SC_BossNum Fights(Player& player) {
  const BossDay& today = Today(player);
  return {.Num = today.fights, .Buynum = today.buys};
}

// The lord's bonus that tells the buy window how many fights a day may be bought; a role made before it had none.
void GiveBuysBonus(Player& player) {
  auto& bonuses = player.State<SC_Additives>().All;
  if (!bonuses.Find([](const Ptr<Additive>& bonus) { return bonus && bonus->Type == kBossBuysBonus; }))
    bonuses.push_back(New<Additive>(Additive{.Type = kBossBuysBonus, .Value = kFirstBuys}));
}

void StartRole(Player& player) {
  GiveBuysBonus(player);
  // A stand-in lord's team against the boss nearest to the city, with a place left for the player.
  const PlayerData& data = player.Data();
  for (int ring = 1; ring < 48; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx) {
      for (int dy = -ring; dy <= ring; ++dy) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const int x = data.X + dx, y = data.Y + dy;
        if (!WorldBossAt(x, y) || !BossRow()) continue;
        auto captain = StandInUnit(0);
        auto team = NewTeam(player, x, y, captain, std::clamp(x - 6, 0, kWorldSide - 1), y);
        team->Units.push_back(StandInUnit(1));
        Recount(*team);
        Book(player).teams.push_back(team);
        Book(player).nextStandIn = 2;
        return;
      }
    }
  }
}

// "The target has already fallen.": a team's boss is gone.
constexpr int32_t kTargetFallenTip = 13248;

// A team whose boss has fallen has ended: a stand-in captain's leaves the list at once, the lord's own stays on his
// list, marked fallen, until he disbands it.
void EndFallen(Player& player) {
  TeamBook& book = Book(player);
  bool freed = false;
  for (const auto& team : List<Ptr<TeamInfoMsg>>(book.teams)) {
    if (team->BaseInfo->TarDie != 1 || IsCaptain(player, *team) || Marching(*team)) continue;
    const int64_t id = team->BaseInfo->TeamId;
    freed = freed || Member(*team, player.Data().Id) != nullptr;
    book.teams.Remove(team);
    book.orders.erase(id);
    player.CancelTimer(kJoinJob, id);
    player.CancelTimer(kCaptainJob, id);
    if (!book.ended.Contains(id)) book.ended.push_back(id);
  }
  // An army that waited in one is home.
  if (freed) player.Send(Queues(player));
}

void LetIn(Player& player) {
  EndFallen(player);
  player.Send(Fights(player));
  player.Send(OpenTeams(player));
}

void AskBoss(Player& player, const CS_BossInfo& request) {
  const auto place = BossPlace(request.BossId);
  const auto row = BossRow();
  const int hp = HpLeft(player, request.BossId);
  if (!place || !row || hp <= 0) {
    player.Send(SC_OperState{.MsgId = CS_BossInfo::kMsgId, .State = 0});
    return;
  }
  SC_BossInfo info{.BossId = request.BossId,
                   .ModelId = row->Id,
                   .CurrHp = hp,
                   .MaxHp = row->Hp,
                   .Power = row->NeedCP,
                   .EndTime = BossEnd(),
                   .Posx = place->first,
                   .Posy = place->second,
                   .KillAward = row->Awards,
                   .JionAward = row->AwardsExtra};
  const int64_t own = player.Data().Id;
  info.TeamInfo =
      TeamsIn(player).Find([&](const auto& team) { return TargetOf(*team) == request.BossId && Member(*team, own); });
  player.Send(info);
}

// One more fight for the first pair of the price list, while buys are left and the count is below its top.
void BuyFight(Player& player, const CS_BossNumBuy&) {
  const GlobalConfigDefine& global = OnlyRow<GlobalConfigDefine>();
  BossDay& today = Today(player);
  const Goods price(global.BossNumBuy);
  if (today.buys <= 0 || today.fights >= global.BossNumMax || price.empty()) return;
  const auto& first = *price.begin();
  if (!player.Charge(first.item, first.count)) return;
  ++today.fights;
  --today.buys;
  player.Send(Fights(player));
}

// ---- The teams

bool Create(Player& player, const CS_TeamCrate& request) {
  const auto place = BossPlace(request.Id);
  const auto army = OwnArmy(player, request.ArmyId);
  // The army picker offers only an army at home with soldiers.
  if (!place || !army || !ArmyAtHome(player, request.ArmyId) || HpLeft(player, request.Id) <= 0) return false;
  const int64_t own = player.Data().Id;
  for (const auto& team : TeamsIn(player)) {
    const auto unit = Member(*team, own);
    if (unit && (TargetOf(*team) == request.Id || unit->ArmyInfo->TeamId == request.ArmyId)) return false;
  }
  const PlayerData& data = player.Data();
  auto team = NewTeam(player, place->first, place->second, OwnUnit(player, *army), data.X, data.Y);
  team->BaseInfo->TeamId = data.Id * kTeamIdsPerLord + team->BaseInfo->TeamId;
  team->BaseInfo->PowerLimit = std::max<int64_t>(0, request.LimtPower);
  Book(player).teams.push_back(team);
  player.StartTimer(kJoinJob, team->BaseInfo->TeamId, Now() + kJoinDelay);
  Tell(player, team);
  return true;
}

bool Join(Player& player, const CS_TeamJion& request) {
  const auto team = FindTeam(player, request.TeamId);
  const auto army = OwnArmy(player, request.MyArmyId);
  if (!team || !army || !ArmyAtHome(player, request.MyArmyId) || Marching(*team) || team->BaseInfo->TarDie == 1)
    return false;
  // An army already in another of the player's teams is not free to join.
  for (const auto& other : TeamsIn(player)) {
    const auto unit = Member(*other, player.Data().Id);
    if (unit && unit->ArmyInfo && unit->ArmyInfo->TeamId == request.MyArmyId) return false;
  }
  if (team->BaseInfo->PlayerId != request.TarPlayerId || team->BaseInfo->ArmyId != request.TarArmyId) return false;
  if (static_cast<int>(team->Units.size()) >= kMembers || player.Data().Power < team->BaseInfo->PowerLimit)
    return false;
  if (Member(*team, player.Data().Id)) return false;
  // A stand-in captain's fight is one of the player's for the day: with none left, the join is refused.
  if (!IsCaptain(player, *team) && Today(player).fights <= 0) return false;
  team->Units.push_back(OwnUnit(player, *army));
  Recount(*team);
  if (Player& keeper = KeeperOf(player, *team); &keeper != &player) {
    // Another account's lord gives his team's order himself.
    Book(player).away[team->BaseInfo->TeamId] = keeper.Data().Id;
  } else if (!IsCaptain(player, *team)) {
    const bool full = static_cast<int>(team->Units.size()) >= kMembers;
    const int64_t wait = full ? kStandInReady : kStandInWaits;
    Book(player).orders[team->BaseInfo->TeamId] = {.at = Now() + wait, .wait = wait};
    player.StartTimer(kCaptainJob, team->BaseInfo->TeamId, Now() + wait);
  }
  Tell(player, team);
  return true;
}

bool Kick(Player& player, const CS_TeamKick& request) {
  const auto team = FindTeam(player, request.TeamId);
  if (!team || !IsCaptain(player, *team) || Marching(*team) || request.PlayerId == player.Data().Id) return false;
  const auto unit = Member(*team, request.PlayerId);
  if (!unit || unit->ArmyInfo->TeamId != request.ArmyId) return false;
  std::erase(team->Units, unit);
  Recount(*team);
  if (Player* lord = IsLordId(request.PlayerId) ? OtherLordById(player, request.PlayerId) : nullptr)
    PutOutOf(*lord, *team, kKicked);
  Tell(player, team);
  return true;
}

// The player leaves, or breaks up the own team; either way the team's window is told.
void Leave(Player& player, int oper) {
  player.Send(SC_TeamKickSucc{.Oper = oper});
  player.Send(OpenTeams(player));
}

bool Quit(Player& player, const CS_TeamQuit& request) {
  const auto team = FindTeam(player, request.TeamId);
  if (!team || IsCaptain(player, *team) || Marching(*team)) return false;
  const auto unit = Member(*team, player.Data().Id);
  if (!unit || unit->ArmyInfo->TeamId != request.ArmyId) return false;
  std::erase(team->Units, unit);
  Book(player).orders.erase(request.TeamId);
  Book(player).away.erase(request.TeamId);
  Recount(*team);
  Leave(player, kLeft);
  if (Player& keeper = KeeperOf(player, *team); &keeper != &player) Tell(keeper, team);
  return true;
}

bool Disband(Player& player, const CS_TeamCancel& request) {
  const auto team = FindTeam(player, request.TeamId);
  if (!team || !IsCaptain(player, *team) || Marching(*team)) return false;
  std::erase(Book(player).teams, team);
  for (Player* lord : LordsIn(player, *team)) {
    if (lord != &player) PutOutOf(*lord, *team, kLeft);
  }
  Leave(player, kLeft);
  TellMatesWhoSee(player, *team);
  return true;
}

bool LimitPower(Player& player, const CS_TeamLimtPower& request) {
  const auto team = FindTeam(player, request.TeamId);
  if (!team || !IsCaptain(player, *team) || request.Power < 0) return false;
  team->BaseInfo->PowerLimit = request.Power;
  Tell(player, team);
  return true;
}

// The member's entry takes the army as it is saved now.
bool Renew(Player& player, const CS_TeamRef& request) {
  const auto team = FindTeam(player, request.TeamId);
  const auto unit = team ? Member(*team, player.Data().Id) : nullptr;
  const auto army = unit ? OwnArmy(player, unit->ArmyInfo->TeamId) : nullptr;
  if (!army || Marching(*team)) return false;
  unit->ArmyInfo = army->Clone();
  unit->Power = ArmyPower(player, army->ArmyInfo);
  Recount(*team);
  Tell(player, team);
  return true;
}

void SetOut(Player& player, const Ptr<TeamInfoMsg>& team) {
  Book(player).orders.erase(team->BaseInfo->TeamId);
  team->BaseInfo->State = 1;
  team->BaseInfo->NeedTime = Now() + kTeamMarch;
  player.StartTimer(kFightJob, team->BaseInfo->TeamId, team->BaseInfo->NeedTime);
  Tell(player, team);
}

bool Go(Player& player, const CS_TeamGo& request) {
  const auto team = FindTeam(player, request.TeamId);
  if (!team || !IsCaptain(player, *team) || Marching(*team) || team->BaseInfo->TarDie == 1) return false;
  if (Today(player).fights <= 0) return false;
  --Today(player).fights;
  player.Send(Fights(player));
  // The fight is one of the day's for every other lord in it; one who has none left stays at home.
  for (Player* lord : LordsIn(player, *team)) {
    if (lord == &player) continue;
    if (Today(*lord).fights <= 0) {
      std::erase(team->Units, Member(*team, lord->Data().Id));
      PutOutOf(*lord, *team, kLeft);
      continue;
    }
    --Today(*lord).fights;
    lord->Send(Fights(*lord));
  }
  Recount(*team);
  SetOut(player, team);
  return true;
}

SC_TeamInfo AskTeam(Player& player, const CS_TeamInfo& request) {
  const auto team = FindTeam(player, request.TeamId);
  if (!team) return {};
  for (Player* lord : LordsIn(player, *team)) FollowOwnArmy(*lord, *team);
  FieldStandIns(KeeperOf(player, *team), *team);
  return {.TeamInfo = team};
}

// ---- Jobs

// A stand-in captain's team that the player is in sets out, and its fight is one of the player's for the day; with
// none left by then, the player's army leaves the team and stays at home.
void StandInSetsOut(Player& player, int64_t teamId) {
  const auto team = FindTeam(player, teamId);
  Book(player).orders.erase(teamId);
  if (!team || IsCaptain(player, *team) || Marching(*team) || team->BaseInfo->TarDie == 1) return;
  const Ptr<TeamUnitInfo> own = Member(*team, player.Data().Id);
  if (!own) return;
  if (Today(player).fights <= 0) {
    std::erase(team->Units, own);
    Recount(*team);
    Leave(player, kLeft);
    return;
  }
  --Today(player).fights;
  player.Send(Fights(player));
  SetOut(player, team);
}

void StandInJoins(Player& player, int64_t teamId) {
  const auto team = FindTeam(player, teamId);
  if (!team || Marching(*team) || team->BaseInfo->TarDie == 1) return;
  if (static_cast<int>(team->Units.size()) >= kMembers) return;
  TeamBook& book = Book(player);
  team->Units.push_back(StandInUnit(book.nextStandIn++));
  Recount(*team);
  Tell(player, team);
  if (static_cast<int>(team->Units.size()) < kMembers) player.StartTimer(kJoinJob, teamId, Now() + kJoinDelay);
}

// The team's armies fight as one side: the player's own with the player's bonuses, the others' without. Every group
// of every member's army fights, as the team's window shows them, in the order of its members and their groups, which
// is the order in which the fight's report lists them and counts their wounded.
SimSide TeamSide(Player& player, const TeamInfoMsg& team) {
  FieldStandIns(player, team);
  SimSide side = ArmySide(player, team.BaseInfo->Att->Name, {});
  for (const auto& unit : team.Units) {
    if (!unit->ArmyInfo) continue;
    const auto& groups = unit->ArmyInfo->ArmyInfo;
    const bool own = unit->PlayerId == player.Data().Id;
    // Another account's lord fights with his own army and bonuses.
    Player* lord = !own && IsLordId(unit->PlayerId) ? OtherLordById(player, unit->PlayerId) : nullptr;
    std::vector<SimFormation> formations = own    ? ArmySide(player, side.name, groups).formations
                                           : lord ? ArmySide(*lord, side.name, groups).formations
                                                  : AlliedFormations(player, groups);
    // A stand-in's formations are his: the player sees his own heroes' cards and aims their skills, not the others'.
    if (!own) {
      for (SimFormation& formation : formations) formation.master = unit->PlayerId;
    }
    side.formations.insert(side.formations.end(), formations.begin(), formations.end());
  }
  // The team fights under its captain, whose portrait it wears.
  if (!team.BaseInfo->Att->Head.empty()) side.headImg = team.BaseInfo->Att->Head;
  return side;
}

SimSide BossSide() {
  const auto skillOf = [](int hero) { return RowById<HeroDefine>(hero).Skill; };
  SimSide boss{.playerId = 0, .name = "The Ashen Tyrant", .headImg = "MapRaider"};
  boss.formations = {{10054, 4002, 5200, skillOf(10054)}, {0, 2001, 3000, 0}, {0, 1002, 3000, 0}};
  return boss;
}

// The fight's report, in the rallies' box of the lord's mail: the team's armies as one side under its captain against
// the boss, whose every formation the team fought is a square of as many soldiers as its health gives (three a
// soldier); its replay the battle that `battle` started. Gives the team's groups as the report counts them and the
// soldiers of each that it counts as wounded.
std::pair<List<Ptr<GroupInfo>>, List<Casualties>> SendTeamReport(Player& player, Player& battle,
                                                                 const TeamInfoMsg& team, const SimSide& boss, bool won,
                                                                 int bossType, bool bossStands) {
  const TeamUnitHallInfo& captain = *team.BaseInfo->Att;
  const TeamUnitHallInfo& target = *team.BaseInfo->Def;
  ReportSide side{.name = captain.Name, .x = captain.Posx, .y = captain.Posy};
  for (const auto& unit : team.Units) {
    if (unit->ArmyInfo) side.groups.Append(unit->ArmyInfo->ArmyInfo);
  }
  side.power = ArmyPower(player, side.groups);
  if (!captain.Head.empty()) side.head = captain.Head;
  ReportSide foe{.name = boss.name, .x = target.Posx, .y = target.Posy, .power = target.Power, .head = boss.headImg};
  for (const SimFormation& formation : boss.formations) {
    foe.groups.push_back(
        New<GroupInfo>(GroupInfo{.HeroId = formation.hero, .SoldId = formation.soldier, .SoldNum = formation.hp / 3}));
  }
  const List<Casualties> wounded = SendRallyReport(player, bossType, won, true, side, side, foe,
                                                   static_cast<int>(team.Units.size()), bossStands, &battle);
  return {side.groups, wounded};
}

// The player's army in the team loses the soldiers of its that the report counts as wounded, as a rally's does: the
// hospital takes them in up to its room and the rest are lost, and the team's copy of the army goes on without them.
// Each group of the army is the team's group of its place.
void WoundOwnInTeam(Player& player, TeamUnitInfo& own, const List<Ptr<GroupInfo>>& groups,
                    const List<Casualties>& wounded) {
  if (!own.ArmyInfo) return;
  const auto army = OwnArmy(player, own.ArmyInfo->TeamId);
  List<Casualties> cost;
  for (const auto& group : army ? army->ArmyInfo : List<Ptr<GroupInfo>>{}) {
    const auto fought = own.ArmyInfo->ArmyInfo.Find(
        [&](const Ptr<GroupInfo>& each) { return each->Pos == group->Pos && each->HeroId == group->HeroId; });
    const int at = fought ? groups.IndexOf(fought) : -1;
    const int taken = at >= 0 && at < wounded.Count() ? std::min(group->SoldNum, wounded[at].wounded) : 0;
    const int admitted = taken > 0 ? AdmitWounded(player, group->SoldId, taken) : 0;
    cost.push_back({.wounded = admitted, .lost = taken - admitted});
    if (fought && taken > 0) {
      fought->SoldNum = std::max(0, fought->SoldNum - taken);
      if (fought->SoldNum == 0) fought->SoldId = 0;
    }
  }
  TakeCasualties(player, army, cost);
}

// The team reaches a boss that another of the lord's teams felled while it was on its way: there is nothing to fight.
// It comes home with the fight that its setting out took (when that was today's), ends as a fallen boss's team does,
// and the lord in it is told why in the words that a late join hears.
void BossGoneOnTheWay(Player& player, const Ptr<TeamInfoMsg>& team) {
  const std::vector<Player*> lords = LordsIn(player, *team);
  for (Player* lord : lords) {
    if ((Now() - kTeamMarch) / kDay == Now() / kDay) {
      ++Today(*lord).fights;
      lord->Send(Fights(*lord));
    }
    lord->Send(SC_TipMsg{.MsgId = kTargetFallenTip});
  }
  team->BaseInfo->TarDie = 1;
  team->BaseInfo->State = 0;
  team->BaseInfo->NeedTime = kTeamMarch;
  EndFallen(player);
  for (Player* lord : lords) {
    if (IsCaptain(*lord, *team)) continue;
    std::erase(team->Units, Member(*team, lord->Data().Id));
    if (lord != &player) PutOutOf(*lord, *team, kLeft);
  }
  Recount(*team);
  Tell(player, team);
}

// The team reaches its boss: the battle is fought and watched, the boss loses a third of its health, and the team
// stands open again, or ends with its boss. Each lord in it is paid, wounded and told of it as the player is.
void TeamFights(Player& player, int64_t teamId) {
  const auto team = BookedTeam(player, teamId);
  if (!team || !Marching(*team)) return;
  const auto row = BossRow();
  const int64_t bossId = TargetOf(*team);
  const std::vector<Player*> lords = LordsIn(player, *team);
  if (!BossPlace(bossId) || HpLeft(player, bossId) <= 0) return BossGoneOnTheWay(player, team);
  // Each lord's place fights with his army as it stands when the team reaches the boss, and its losses are the army's.
  for (Player* lord : lords) FollowOwnArmy(*lord, *team);
  // The boss as it fights, which the report lists: led by no hero of the player's, nor by one that fights in the team.
  const SimSide ours = TeamSide(player, *team);
  SimSide boss = BossSide();
  LeadWithHeroesNotOwned(player, boss, {ours});
  const bool won = StartBattle(player, {ours, boss}, kTeamBattle) == 0;
  const int share = row ? (row->Hp + 2) / 3 : 0;
  // Every fight takes its third, so the report says whether the boss fell to this one, which pays the kill, or still
  // stands with a third less.
  const bool falls = row && HpLeft(player, bossId) <= share;
  for (Player* lord : lords) {
    const auto [groups, wounded] =
        SendTeamReport(*lord, player, *team, boss, won || falls, row ? row->Type : kWorldBossType, !falls);
    WoundOwnInTeam(*lord, *Member(*team, lord->Data().Id), groups, wounded);
  }
  if (row) {
    for (Player* lord : lords) {
      if (lord != &player) Book(*lord).bossDamage[bossId] += falls ? row->Hp : share;
    }
    Book(player).bossDamage[bossId] += share;
    // What the fight pays each lord in it is what its end lists.
    for (Player* lord : lords) {
      Goods paid = lord->GrantDrop(row->AwardsExtra);
      if (falls) paid = paid + lord->GrantDrop(row->Awards);
      if (lord == &player) SetBattleSpoils(player, paid);
    }
    // The boss has fallen for the player when this fight fells it, and for each lord who fought it with him whose own
    // tally it brought to nought: their teams against it end.
    std::vector<Player*> seeing;
    if (falls) seeing.push_back(&player);
    for (Player* lord : lords) {
      if (lord != &player && HpLeft(*lord, bossId) <= 0) seeing.push_back(lord);
    }
    for (Player* lord : seeing) {
      for (const auto& other : Book(*lord).teams) {
        if (TargetOf(*other) == bossId) other->BaseInfo->TarDie = 1;
      }
      // The team that fought is shown fallen below, and leaves the list with the others once it is home.
      team->BaseInfo->State = 0;
      EndFallen(*lord);
      lord->Send(SC_ViewMoveDel{
          .SceneType = kBossScene, .Id = bossId, .X = team->BaseInfo->Def->Posx, .Y = team->BaseInfo->Def->Posy});
    }
  }
  team->BaseInfo->State = 0;
  team->BaseInfo->NeedTime = kTeamMarch;
  // Home from another's fight: each lord's army who does not captain it leaves the team.
  for (Player* lord : lords) {
    if (IsCaptain(*lord, *team)) continue;
    std::erase(team->Units, Member(*team, lord->Data().Id));
    if (lord != &player) {
      lord->Send(SC_TeamInfo{.TeamInfo = team});
      PutOutOf(*lord, *team, kLeft);
    }
  }
  Recount(*team);
  Tell(player, team);
}

// "teamkick": the captain of a stand-in's team the player is in removes the player.
void StandInKicks(Player& player, const List<std::string>&) {
  const int64_t own = player.Data().Id;
  for (const auto& team : Book(player).teams) {
    const auto unit = Member(*team, own);
    if (!unit || IsCaptain(player, *team)) continue;
    std::erase(team->Units, unit);
    Book(player).orders.erase(team->BaseInfo->TeamId);
    Recount(*team);
    player.Send(SC_TeamKickSucc{.Oper = kKicked});
    Tell(player, team);
    return;
  }
}

// ---- What the boss and team windows offer

// A boss that stands on the map with health left, whose window the map opens.
bool BossStands(Player& player, int64_t id) { return BossPlace(id) && HpLeft(player, id) > 0; }

// The boss's own tile, which the team window names with it.
bool AtTheBoss(Player&, const CS_TeamCrate& request) {
  const auto place = BossPlace(request.Id);
  return place && place->first == request.Posx && place->second == request.Posy;
}

// A team of the list; one that the lord captains, whose captain's buttons show; one that he is in; one that he is in
// and does not captain.
bool TeamListed(Player& player, int64_t id) { return FindTeam(player, id) != nullptr; }
bool LeadsTeam(Player& player, int64_t id) {
  const auto team = FindTeam(player, id);
  return team && IsCaptain(player, *team);
}
bool InTeam(Player& player, int64_t id) {
  const auto team = FindTeam(player, id);
  return team && Member(*team, player.Data().Id);
}
bool MemberOfTeam(Player& player, int64_t id) { return InTeam(player, id) && !LeadsTeam(player, id); }

// A join of a team that ended after the list that the lord was shown: he is told that its boss has fallen.
bool JoinRefused(Player& player, const CS_TeamJion& request) {
  const auto matesEnded = [&] {
    for (Player* mate : GuildAccountsOnline(player)) {
      const auto team = BookedTeam(*mate, request.TeamId);
      if (team && team->BaseInfo->TarDie == 1) return true;
    }
    return false;
  };
  if (Book(player).ended.Contains(request.TeamId) || matesEnded()) player.Send(SC_TipMsg{.MsgId = kTargetFallenTip});
  return false;
}

// The captain of the team joined and his army, as its window shows them.
bool CaptainOf(Player& player, const CS_TeamJion& request, int64_t id) {
  const auto team = FindTeam(player, request.TeamId);
  return team && team->BaseInfo->PlayerId == id;
}
bool CaptainsArmy(Player& player, const CS_TeamJion& request, int64_t id) {
  const auto team = FindTeam(player, request.TeamId);
  return team && team->BaseInfo->ArmyId == id;
}

// Another member of the lord's team, whose row shows the kick button, and that member's army.
bool OtherMember(Player& player, const CS_TeamKick& request, int64_t id) {
  const auto team = FindTeam(player, request.TeamId);
  return team && id != player.Data().Id && Member(*team, id);
}
bool MembersArmy(Player& player, const CS_TeamKick& request, int64_t id) {
  const auto team = FindTeam(player, request.TeamId);
  const auto unit = team ? Member(*team, request.PlayerId) : nullptr;
  return unit && unit->ArmyInfo && unit->ArmyInfo->TeamId == id;
}

// The lord's own army in the team he leaves.
bool OwnArmyInTheTeam(Player& player, const CS_TeamQuit& request, int64_t id) {
  const auto team = FindTeam(player, request.TeamId);
  const auto unit = team ? Member(*team, player.Data().Id) : nullptr;
  return unit && unit->ArmyInfo && unit->ArmyInfo->TeamId == id;
}

}  // namespace

List<Ptr<Queue>> TeamQueues(Player& player) {
  List<Ptr<Queue>> queues;
  for (const auto& team : TeamsIn(player)) {
    const Ptr<TeamUnitInfo> own = Member(*team, player.Data().Id);
    if (!own || !own->ArmyInfo) continue;
    const bool marching = Marching(*team);
    const QueueState state = !marching                  ? QueueState::QsTeam
                             : IsCaptain(player, *team) ? QueueState::QsTeamGo
                                                        : QueueState::QsTeamGoUnit;
    const int32_t army = own->ArmyInfo->TeamId;
    // A stand-in captain's team waiting for its order counts down to the setting out.
    const auto& orders = Book(player).orders;
    const auto order = marching ? orders.end() : orders.find(team->BaseInfo->TeamId);
    const bool awaited = order != orders.end();
    queues.push_back(New<Queue>(Queue{.State = state,
                                      .TypeId = army,
                                      .Time = marching  ? team->BaseInfo->NeedTime
                                              : awaited ? order->second.at
                                                        : 0,
                                      .Type = QueueType::QtArmy,
                                      .TotalTime = static_cast<int32_t>((marching  ? kTeamMarch
                                                                         : awaited ? order->second.wait
                                                                                   : 0) /
                                                                        kSecond),
                                      .ArmyQueueData = New<ArmyQueueData>(ArmyQueueData{.ArmyId = army})}));
  }
  return queues;
}

// A team holds the army of each of the lord's places in it, from his joining or founding to his leaving, its
// disbanding or its fight's end.
// While the team waits, the team window's Set team saves the army again (the picker hands over a whole one), and the
// lord's place follows it; once the team has set out, the army is the fight's.
const ArmyClaim kTeamClaim(
    "boss team",
    [](Player& player, int army) {
      return std::ranges::any_of(TeamsIn(player), [&](const auto& team) {
        const Ptr<TeamUnitInfo> own = Member(*team, player.Data().Id);
        return own && own->ArmyInfo && own->ArmyInfo->TeamId == army;
      });
    },
    [](Player& player, int army) {
      return std::ranges::none_of(TeamsIn(player), [&](const auto& team) {
        const Ptr<TeamUnitInfo> own = Member(*team, player.Data().Id);
        return own && own->ArmyInfo && own->ArmyInfo->TeamId == army && Marching(*team);
      });
    });

Ptr<SC_ViewMoveOne> BossRecord(Player& player, int x, int y) {
  const auto row = BossRow();
  const int64_t id = BossId(x, y);
  const int hp = HpLeft(player, id);
  if (!row || hp <= 0) return nullptr;
  auto boss = New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = kBossScene,
                                                 .SceneTypeSub = row->Type,
                                                 .Id = id,
                                                 .ModelId = row->Id,
                                                 .X = x,
                                                 .Y = y,
                                                 .Level = row->Level,
                                                 .Power = row->NeedCP});
  boss->Name = "The Ashen Tyrant";
  boss->Monster = New<ViewMonster>(ViewMonster{.CurrHp = hp, .MaxHp = row->Hp});
  return boss;
}

SANDBOX_RULES(Teams) {
  rules.OnUpkeep(ForgetTeamsGone);
  rules.Reads<CS_BossInfo, CS_TeamListInfo>();
  // After the map, which places the city that the first team is found from.
  rules.OnCreate(StartRole, Order::Late);
  rules.OnLogin(GiveBuysBonus, Order::First);
  rules.OnLogin(LetIn);
  rules.OnEvent([](Player& player, const NewDay&) { player.Send(Fights(player)); });
  rules.On(AskBoss, Fields<CS_BossInfo>{{"BossId", kind::Other("boss", BossStands)}});
  rules.On(BuyFight);
  // The team window makes a team against the boss it shows, with no power limit: its setting window sets one.
  rules.On(Create, Fields<CS_TeamCrate>{
                       {"SceneType", kind::OneOf({kBossScene})},
                       {"SceneTypeSub", kind::OneOf({kWorldBossType})},
                       {"ArmyId", kind::ArmyAtHomeWithSoldiers()},
                       {"LimtPower", kind::OneOf({0})},
                       {"Id", kind::Other("boss", BossStands)},
                       {"Posx", kind::Place(AtTheBoss)},
                       {"Posy", kind::Place()},
                   });
  rules.On(Join,
           Fields<CS_TeamJion>{
               {"MyArmyId", kind::ArmyAtHomeWithSoldiers()},
               {"TeamId", kind::Other("team", TeamListed)},
               {"TarPlayerId", kind::Other("captain", CaptainOf)},
               {"TarArmyId", kind::Choice(CaptainsArmy, 0, kInt32Top).Named("army").Reads()},
           },
           JoinRefused);
  rules.On(Kick, Fields<CS_TeamKick>{
                     {"TeamId", kind::Other("team", LeadsTeam)},
                     {"PlayerId", kind::Other("member", OtherMember)},
                     {"ArmyId", kind::Choice(MembersArmy, 0, kInt32Top).Named("army").Reads()},
                 });
  rules.On(Quit,
           Fields<CS_TeamQuit>{{"TeamId", kind::Other("team", MemberOfTeam)},
                               {"ArmyId", kind::Choice(OwnArmyInTheTeam, 1, kHighestArmy).Named("army").Reads()}});
  rules.On(Disband, Fields<CS_TeamCancel>{{"TeamId", kind::Other("team", LeadsTeam)}});
  // The setting window takes any power that is typed.
  rules.On(LimitPower,
           Fields<CS_TeamLimtPower>{{"TeamId", kind::Other("team", LeadsTeam)},
                                    {"Power", kind::Count(0, std::numeric_limits<int64_t>::max()).Typed()}});
  rules.On(Renew, Fields<CS_TeamRef>{{"TeamId", kind::Other("team", InTeam)}});
  rules.On(Go, Fields<CS_TeamGo>{{"TeamId", kind::Other("team", LeadsTeam)}});
  rules.On(AskTeam, Fields<CS_TeamInfo>{{"TeamId", kind::Other("team", TeamListed)}});
  rules.On([](Player& player, const CS_TeamListInfo&) { return OpenTeams(player); },
           Fields<CS_TeamListInfo>{{"Type", kind::OneOf({0})}});
  rules.OnTimer(kJoinJob, StandInJoins);
  rules.OnTimer(kFightJob, TeamFights);
  rules.OnTimer(kCaptainJob, StandInSetsOut);
  rules.OnCommand("teamkick", StandInKicks);
}

}  // namespace sandbox
