// The guild at war: rallies that the player opens or joins, which guild mates join too and which, when the gathering
// ends, march on their target, fight it in a battle played back like any other and send their report; the armies then
// come home. A guild mate keeps one rally of their own open for the player. "rally end" ends every gathering at once.
// The guild's fortress: built, moved and given experience for its fund, and shielded, with a guild mate's army in its
// garrison; other guilds' fortresses stand at level 3. The fund shop sells for guild fund and keeps the guild's log of
// purchases. The treasury pays a salary a day and lists the great cities held with the guild, whose awards the great
// cities' rules pay.

#include "sandbox/rules/GuildWar.h"
#include "config/army/Armies.h"
#include "config/guild/Guild.h"
#include "config/worldmap/Map.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/Rallies.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Contest.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Player.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr std::string_view kRallyJob = "rally";
constexpr int32_t kRallySize = 5;
constexpr int32_t kMateArmy = 2;
constexpr int64_t kMateRallyTime = 30 * kMinute;
// The gathering times, in minutes, that the rally window offers.
constexpr int32_t kGatheringMinutes[] = {5, 10, 30, 60};
// The outlaws' company that every band of raiders on the map belongs to.
constexpr const char* kRaidersCompany = "Red Hand";
constexpr int64_t kUnknownTargetPower = 12'000;

struct Rallies {
  List<Ptr<SC_MassInfo>> open;
  // Rallies that the player's armies march with, until they meet their target.
  List<Ptr<SC_MassInfo>> marching;
  // Where the city of each mate who leads a rally stands on the player's map, by the rally's id: the battle list's
  // place for him, where the map draws his city.
  std::map<int64_t, std::pair<int32_t, int32_t>> mateCities;
  SAVED(open, marching, mateCities);
};

Rallies& State(Player& player) { return player.State<Rallies>(); }
bool InGuild(Player& player) { return player.Data().GangId > 0 && GuildMain(player).Gang; }
std::string GuildName(Player& player) {
  const auto& gang = GuildMain(player).Gang;
  return gang ? gang->Name : std::string();
}

// The guild's stand-in members, the player left out, in the order of the member list: they lead the guild's own
// rally, answer the player's and keep the fortress.
List<Ptr<GangUnitMsg>> Mates(Player& player) {
  List<Ptr<GangUnitMsg>> mates;
  for (const auto& unit : GuildMembers(player).Units) {
    if (unit && unit->PlayerId != player.Data().Id) mates.push_back(unit);
  }
  return mates;
}

// The mates at these places of the list; a place that the list does not reach is left out.
List<Ptr<GangUnitMsg>> MatesAt(Player& player, std::initializer_list<int> places) {
  const List<Ptr<GangUnitMsg>> mates = Mates(player);
  List<Ptr<GangUnitMsg>> picked;
  for (const int place : places) {
    if (place < mates.Count()) picked.push_back(mates[place]);
  }
  return picked;
}

// A mate's army in a rally answers for a share of the target's power: who leads brings three fifths of it, each who
// joins two fifths, so that the rally outweighs its target once the player's army is in. It is a company of foot under
// the mate's own hero, as many as that power buys at the soldiers' own rate, and its details show it as it fights.
constexpr int64_t kLeadShare = 3, kJoinShare = 2, kShares = 5;
constexpr int32_t kMateSoldier = 1001, kMateHeroLevel = 10;
// Each mate's hero, by the mate's place in the member list: none of those that a new lord starts with.
constexpr int32_t kMateHeroes[] = {10041, 10048, 10063, 10079};

Ptr<MassUnitInfo> Unit(const GangUnitMsg& mate, int place, int64_t power, int64_t arrives, int32_t lead) {
  const auto foot = FindRow(&SoldierDefine::Id, kMateSoldier);
  const int64_t each = foot && foot->Power > 0 ? static_cast<int64_t>(foot->Power) : 1;
  const int32_t soldiers = static_cast<int32_t>(std::clamp<int64_t>(power / each, 1, INT32_MAX / each));
  auto army = New<ArmyInfoOne>(ArmyInfoOne{.TeamId = kMateArmy});
  army->ArmyInfo.push_back(New<GroupInfo>(GroupInfo{.HeroId = kMateHeroes[place % std::ssize(kMateHeroes)],
                                                    .SoldId = kMateSoldier,
                                                    .SoldNum = soldiers,
                                                    .Power = static_cast<int32_t>(soldiers * each),
                                                    .Level = kMateHeroLevel}));
  return New<MassUnitInfo>(MassUnitInfo{.PlayerId = mate.PlayerId,
                                        .Power = soldiers * each,
                                        .Name = mate.Name,
                                        .Head = mate.Head.empty() ? "RandomHead" : mate.Head,
                                        .GoEndTime = arrives,
                                        .Lead = lead,
                                        .ArmyInfo = army});
}

// The army as another lord's details show it: each group with its power and its hero's level, which the army's own
// record leaves to the owner's client.
Ptr<ArmyInfoOne> ShownArmy(Player& player, const ArmyInfoOne& team) {
  auto shown = New<ArmyInfoOne>(ArmyInfoOne{.TeamId = team.TeamId});
  for (const auto& group : team.ArmyInfo) {
    auto copy = New<GroupInfo>(*group);
    copy->Power = static_cast<int32_t>(std::min<int64_t>(ArmyPower(player, {group}), INT32_MAX));
    const auto hero = group->HeroId != 0 ? OwnedHero(player, group->HeroId) : nullptr;
    copy->Level = hero ? hero->Level : 0;
    shown->ArmyInfo.push_back(copy);
  }
  return shown;
}

// The player's entry in a rally: the army's own power, not the lord's.
Ptr<MassUnitInfo> Own(Player& player, int32_t army, int32_t lead, int64_t arrives) {
  const PlayerData& data = player.Data();
  const auto team = player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& held) { return held->TeamId == army; });
  return New<MassUnitInfo>(
      MassUnitInfo{.PlayerId = data.Id,
                   .Power = team ? ArmyPower(player, team->ArmyInfo) : 0,
                   .Name = data.Name,
                   .Head = data.Avatar,
                   .GoEndTime = arrives,
                   .Lead = lead,
                   // Its details show the army as it set out.
                   .ArmyInfo = team ? ShownArmy(player, *team) : New<ArmyInfoOne>(ArmyInfoOne{.TeamId = army})});
}

std::string TargetName(Player& player, int x, int y) {
  const Ptr<SC_ViewMoveOne> object = ObjectAt(player, x, y);
  if (object && !object->Name.empty()) return object->Name;
  return "Red Hand raiders";
}

Ptr<SC_MassInfo> Find(Player& player, int64_t massId) {
  return State(player).open.Find([&](const Ptr<SC_MassInfo>& rally) { return rally->MassId == massId; });
}

bool Joined(const SC_MassInfo& rally, int64_t playerId) {
  return std::ranges::any_of(rally.Units, [&](const Ptr<MassUnitInfo>& unit) { return unit->PlayerId == playerId; });
}

void Count(SC_MassInfo& rally) { rally.CurrNum = static_cast<int32_t>(rally.Units.size()); }

// Where the rally gathers: at its leader's city, a mate's where the map draws it.
std::pair<int32_t, int32_t> GatheringPoint(Player& player, const SC_MassInfo& rally) {
  if (rally.PlayerId == player.Data().Id) return {player.Data().X, player.Data().Y};
  const auto& cities = State(player).mateCities;
  if (const auto found = cities.find(rally.MassId); found != cities.end()) return found->second;
  return {rally.Posx - 6, rally.Posy + 4};
}

// A place for a mate's city near the rally's target, on the first ring around it where a city's footprint and the
// tiles beside it are open land that the map draws nothing on.
std::pair<int32_t, int32_t> MateCityPlace(Player& player, int32_t targetX, int32_t targetY) {
  constexpr int kFootprint = 2, kFrom = 5, kReach = 30;
  const auto clear = [&](int x, int y) {
    for (int dx = -1; dx <= kFootprint; ++dx) {
      for (int dy = -1; dy <= kFootprint; ++dy) {
        if (!OpenTile(x + dx, y + dy) || ObjectAt(player, x + dx, y + dy)) return false;
      }
    }
    return true;
  };
  for (int ring = kFrom; ring <= kReach; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx) {
      for (int dy = -ring; dy <= ring; ++dy) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        if (clear(targetX + dx, targetY + dy)) return {targetX + dx, targetY + dy};
      }
    }
  }
  return {targetX - 6, targetY + 4};
}

// Whose the rally's target is, as its tile tells it: the guild holding a city, or the raiders' company.
std::string TargetGuild(Player& player, const SC_MassInfo& rally) {
  const Ptr<SC_ViewMoveOne> object = ObjectAt(player, rally.Posx, rally.Posy);
  if (!object) return {};
  if (object->City) return object->City->GangName;
  if (object->Player) return object->Player->GangName;
  return object->SceneType == kMonsterScene ? kRaidersCompany : std::string();
}

// The power that the target's tile shows.
int64_t TargetPower(Player& player, const SC_MassInfo& rally) {
  const Ptr<SC_ViewMoveOne> object = ObjectAt(player, rally.Posx, rally.Posy);
  return object && object->Power > 0 ? object->Power : kUnknownTargetPower;
}

// The rally as the battle list shows it: the leader's city against the target.
Ptr<MassUnitHall> Entry(Player& player, const SC_MassInfo& rally) {
  const Ptr<MassUnitInfo> leader = rally.Units.empty() ? nullptr : rally.Units.front();
  const auto [leaderX, leaderY] = GatheringPoint(player, rally);
  return New<MassUnitHall>(
      MassUnitHall{.CurrNum = rally.CurrNum,
                   .MaxNum = rally.MaxNum,
                   .StartTime = rally.StartTime,
                   .EndTime = rally.JijieEndTime,
                   .PlayerId = rally.PlayerId,
                   .ArmyId = rally.ArmyId,
                   .IsCanJion = !Joined(rally, player.Data().Id) && rally.CurrNum < rally.MaxNum ? 1 : 0,
                   .AttInfo = New<MassUnitHallInfo>(MassUnitHallInfo{.Posx = leaderX,
                                                                     .Posy = leaderY,
                                                                     .Power = leader ? leader->Power : 0,
                                                                     .Head = leader ? leader->Head : std::string(),
                                                                     .Name = leader ? leader->Name : std::string(),
                                                                     .GangName = GuildName(player)}),
                   .DefInfo = New<MassUnitHallInfo>(MassUnitHallInfo{.Posx = rally.Posx,
                                                                     .Posy = rally.Posy,
                                                                     .Power = TargetPower(player, rally),
                                                                     .Head = rally.HeadTar,
                                                                     .Name = rally.NameTar,
                                                                     .GangName = TargetGuild(player, rally)}),
                   .MassId = rally.MassId});
}

SC_MassList Listing(Player& player) {
  SC_MassList list;
  if (!InGuild(player)) return list;
  for (const auto& rally : State(player).open) list.Att.push_back(Entry(player, *rally));
  return list;
}

// Whether the map's menu on the object offers a rally: only a warcamp that a rally may take does.
bool TakesARally(const Ptr<SC_ViewMoveOne>& object) {
  if (!object || object->SceneType != kMonsterScene) return false;
  const auto row = FindRow(&MonsterModelDefine::Id, object->ModelId);
  return row && row->Canmass == 1;
}

// The warcamp nearest the player's city that a rally may take; none within reach.
Ptr<SC_ViewMoveOne> NearestWarcamp(Player& player) {
  constexpr int kReach = 30;
  const PlayerData& data = player.Data();
  for (int ring = 1; ring <= kReach; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx) {
      for (int dy = -ring; dy <= ring; ++dy) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const Ptr<SC_ViewMoveOne> object = ObjectAt(player, data.X + dx, data.Y + dy);
        if (TakesARally(object)) return object;
      }
    }
  }
  return nullptr;
}

// The mates' armies of the rally, their heroes as they fight: none of the player's, none twice.
void FieldMates(Player& player, const SC_MassInfo& rally) {
  List<Ptr<GroupInfo>> theirs;
  for (const auto& unit : rally.Units) {
    if (unit && unit->PlayerId != player.Data().Id && unit->ArmyInfo) theirs.Append(unit->ArmyInfo->ArmyInfo);
  }
  FieldHeroesNotOwned(player, theirs);
}

// What the rally's target shows of itself: its name and the icon of its kind.
void Aim(Player& player, SC_MassInfo& rally) {
  rally.NameTar = TargetName(player, rally.Posx, rally.Posy);
  const Ptr<SC_ViewMoveOne> object = ObjectAt(player, rally.Posx, rally.Posy);
  const auto row = object ? FindRow(&MonsterModelDefine::Id, object->ModelId) : nullptr;
  rally.HeadTar = row && !row->Icon.empty() ? row->Icon : "SearchRaiders";
}

// A guild mate's rally on the warcamp nearest the player's city, open for the player to join: the first stand-in
// member leads it and the third answers its call. Once it has marched, the mates open the next.
void Seed(Player& player) {
  Rallies& rallies = State(player);
  if (!InGuild(player)) return;
  const int64_t own = player.Data().Id;
  if (rallies.open.Find([&](const Ptr<SC_MassInfo>& rally) { return rally->PlayerId != own; })) return;
  const List<Ptr<GangUnitMsg>> leader = MatesAt(player, {0});
  if (leader.empty()) return;
  const int64_t now = Now();
  const Ptr<SC_ViewMoveOne> camp = NearestWarcamp(player);
  auto rally = New<SC_MassInfo>(SC_MassInfo{.JijieEndTime = now + kMateRallyTime,
                                            .Posx = camp ? camp->X : player.Data().X + 3,
                                            .Posy = camp ? camp->Y : player.Data().Y - 2,
                                            .StartTime = now,
                                            .MaxNum = kRallySize,
                                            .PlayerId = leader[0]->PlayerId,
                                            .ArmyId = kMateArmy,
                                            .MassId = player.NewId()});
  Aim(player, *rally);
  // The places of rallies over and gone are forgotten.
  std::erase_if(rallies.mateCities, [&](const auto& entry) {
    const auto named = [&](const Ptr<SC_MassInfo>& one) { return one && one->MassId == entry.first; };
    return !rallies.open.Find(named) && !rallies.marching.Find(named);
  });
  rallies.mateCities[rally->MassId] = MateCityPlace(player, rally->Posx, rally->Posy);
  const int64_t target = TargetPower(player, *rally);
  rally->Units.push_back(Unit(*leader[0], 0, target * kLeadShare / kShares, now, 1));
  for (const auto& mate : MatesAt(player, {2})) {
    rally->Units.push_back(Unit(*mate, 2, target * kJoinShare / kShares, now + 2 * kMinute, 0));
  }
  Count(*rally);
  rallies.open.push_back(rally);
  player.StartTimer(kRallyJob, rally->MassId, rally->JijieEndTime);
}

SC_MassList Lists(Player& player, const CS_MassList&) {
  Seed(player);
  return Listing(player);
}

RallyTie TieOf(const SC_MassInfo& rally) {
  return {.leader = rally.PlayerId, .army = rally.ArmyId, .massId = rally.MassId};
}

// The leader's army waits in the city while two guild mates, the second and the fourth stand-in members, answer the
// call on their way. A target gone from the map or one whose menu offers no rally, an army that the picker would not
// offer (not the player's, without soldiers or away) or a gathering time that the window does not offer opens
// nothing.
SC_MassInfo Open(Player& player, const CS_MassSend& request) {
  if (!InGuild(player) || !ArmyAtHome(player, request.ArmyId)) return {};
  if (std::ranges::find(kGatheringMinutes, request.Time) == std::end(kGatheringMinutes)) return {};
  if (!TakesARally(ObjectAt(player, request.Posx, request.Posy))) return {};
  const int64_t now = Now();
  const int64_t gathering = std::max(request.Time, 1) * kMinute;
  auto rally = New<SC_MassInfo>(SC_MassInfo{.JijieEndTime = now + gathering,
                                            .Posx = request.Posx,
                                            .Posy = request.Posy,
                                            .StartTime = now,
                                            .MaxNum = kRallySize,
                                            .PlayerId = player.Data().Id,
                                            .ArmyId = request.ArmyId,
                                            .MassId = player.NewId()});
  Aim(player, *rally);
  rally->Units.push_back(Own(player, request.ArmyId, 1, now));
  const int64_t share = TargetPower(player, *rally) * kJoinShare / kShares;
  const List<int64_t> arrivals{now + std::min(gathering / 2, 2 * kMinute), now + std::min(gathering, 4 * kMinute)};
  const List<Ptr<GangUnitMsg>> answering = MatesAt(player, {1, 3});
  for (int i = 0; i < answering.Count(); ++i) {
    rally->Units.push_back(Unit(*answering[i], 1 + 2 * i, share, arrivals[i], 0));
  }
  Count(*rally);
  State(player).open.push_back(rally);
  player.StartTimer(kRallyJob, rally->MassId, rally->JijieEndTime);
  HoldForRally(player, request.ArmyId, TieOf(*rally), rally->JijieEndTime);
  player.Send(Listing(player));
  return *rally;
}

SC_MassInfo Details(Player& player, const CS_MassInfo& request) {
  const Ptr<SC_MassInfo> rally = Find(player, request.MassId);
  if (!rally || rally->PlayerId != request.PlayerId || rally->ArmyId != request.ArmyId) return {};
  FieldMates(player, *rally);
  return *rally;
}

// The army sets out for the leader's city and waits there with the rally; an army that is not the player's, has no
// soldiers or is already away cannot go.
bool Join(Player& player, const CS_MassApply& request) {
  const Ptr<SC_MassInfo> rally = Find(player, request.MassId);
  if (!rally || rally->PlayerId != request.TarPlayerId || rally->ArmyId != request.TarArmyId) return false;
  if (request.MyArmyId < 1 || rally->Type != 0 || rally->CurrNum >= rally->MaxNum) return false;
  if (Joined(*rally, player.Data().Id) || !ArmyAtHome(player, request.MyArmyId)) return false;
  const int64_t arrives = Now() + std::min(rally->JijieEndTime - Now(), kMinute);
  rally->Units.push_back(Own(player, request.MyArmyId, 0, arrives));
  Count(*rally);
  const auto [x, y] = GatheringPoint(player, *rally);
  JoinRally(player, request.MyArmyId, TieOf(*rally), x, y, arrives, rally->JijieEndTime);
  FieldMates(player, *rally);
  player.Send(*rally);
  player.Send(Listing(player));
  return true;
}

// Only the leader calls a rally off, and only while it gathers; its armies come home.
bool Cancel(Player& player, const CS_MassCancel& request) {
  const Ptr<SC_MassInfo> rally = Find(player, request.MassId);
  if (!rally || rally->PlayerId != player.Data().Id || rally->ArmyId != request.ArmyId || rally->Type != 0) {
    return false;
  }
  player.CancelTimer(kRallyJob, rally->MassId);
  State(player).open.Remove(rally);
  RallyOff(player, rally->MassId);
  player.Send(Listing(player));
  return true;
}

// The gathering ends: the rally marches, and the player's armies in it march on its target. A target gone from the
// map sends them home.
void March(Player& player, int64_t massId) {
  const Ptr<SC_MassInfo> rally = Find(player, massId);
  if (!rally) return;
  State(player).open.Remove(rally);
  // Its details say that it gathers no longer, also when the gathering was cut short.
  rally->JijieEndTime = std::min(rally->JijieEndTime, Now());
  rally->Type = 1;
  FieldMates(player, *rally);
  player.Send(*rally);
  player.Send(Listing(player));
  // A rally that marches without the lord leaves its leader's city off the map: armies that reinforce it come home.
  if (!Joined(*rally, player.Data().Id)) return ReadStationedAgain(player);
  const Ptr<SC_ViewMoveOne> target = ObjectAt(player, rally->Posx, rally->Posy);
  if (!target) {
    RallyOff(player, massId);
    ReadStationedAgain(player);
    return;
  }
  State(player).marching.push_back(rally);
  const auto [x, y] = GatheringPoint(player, *rally);
  RallyOut(player, massId, x, y, *target);
}

}  // namespace

void LeaveRally(Player& player, int64_t massId) {
  const Ptr<SC_MassInfo> rally = Find(player, massId);
  if (!rally) return;
  if (rally->PlayerId == player.Data().Id) {
    player.CancelTimer(kRallyJob, massId);
    State(player).open.Remove(rally);
  } else {
    std::erase_if(rally->Units, [&](const Ptr<MassUnitInfo>& unit) { return unit->PlayerId == player.Data().Id; });
    Count(*rally);
    FieldMates(player, *rally);
    player.Send(*rally);
  }
  player.Send(Listing(player));
}

void GuildLeft(Player& player) {
  // The armies that defend the guild's fortress come home by the rule that reads every stationed army again
  // (`ReadStationedAgain`), which leaving and being put out both run.
  Rallies& rallies = State(player);
  for (const auto& rally : rallies.open) {
    player.CancelTimer(kRallyJob, rally->MassId);
    RallyOff(player, rally->MassId);
  }
  rallies.open.clear();
  player.Send(SC_MassList{});
}

void MateLeft(Player& player, int64_t mateId) {
  Rallies& rallies = State(player);
  const List<Ptr<SC_MassInfo>> led =
      rallies.open.Where([&](const Ptr<SC_MassInfo>& rally) { return rally->PlayerId == mateId; });
  for (const auto& rally : led) {
    player.CancelTimer(kRallyJob, rally->MassId);
    rallies.open.Remove(rally);
    RallyOff(player, rally->MassId);
  }
  for (const auto& rally : rallies.open) {
    if (std::erase_if(rally->Units, [&](const Ptr<MassUnitInfo>& unit) { return unit->PlayerId == mateId; }) == 0) {
      continue;
    }
    Count(*rally);
    FieldMates(player, *rally);
    player.Send(*rally);
  }
  player.Send(Listing(player));
}

int64_t HastenRally(Player& player, int64_t massId, int64_t cut) {
  const Ptr<SC_MassInfo> rally = Find(player, massId);
  if (!rally || cut <= 0) return 0;
  rally->JijieEndTime = std::max(Now(), rally->JijieEndTime - cut);
  player.StartTimer(kRallyJob, massId, rally->JijieEndTime);
  FieldMates(player, *rally);
  player.Send(*rally);
  player.Send(Listing(player));
  return rally->JijieEndTime;
}

namespace {

// "rally end" ends every gathering at once, so that the rallies march now.
void EndGatherings(Player& player, const List<std::string>& arguments) {
  if (arguments.empty() || arguments[0] != "end") throw std::invalid_argument("rally end");
  List<int64_t> ids;
  for (const auto& rally : State(player).open) ids.push_back(rally->MassId);
  for (const int64_t id : ids) {
    player.CancelTimer(kRallyJob, id);
    March(player, id);
  }
}

// ---- The fortress

constexpr int32_t kForeignLevel = 3;
constexpr int32_t kFundTooSmallTip = 8340000;

// The fortress of a guild that accounts of this world founded, one for all its members. An older file kept each
// member's copy in his own account: at the guild's first look the leader's fortress, if he placed one, is the
// guild's, else the copy that stands highest; every copy then goes.
struct SharedFortress {
  SC_GangCastlePanel panel;
  bool gathered = false;
  SAVED(panel, gathered);
};

void MoveFortressInto(Player& member, int64_t guild, SharedFortress& shared) {
  SC_GangCastlePanel& copy = member.State<SC_GangCastlePanel>();
  if (!copy.Base || copy.Base->GangId != guild) return;
  const auto standing = [](const SC_GangCastlePanel& panel) {
    return panel.Base ? std::pair<int64_t, int64_t>(panel.Base->Level, panel.Base->Exp) : std::pair<int64_t, int64_t>();
  };
  const bool leads = GuildMain(member).Duty == 1 && copy.Base->Level >= 1;
  if (!shared.panel.Base || leads || standing(copy) > standing(shared.panel)) shared.panel = copy;
  copy = {};
}

SC_GangCastlePanel& PanelHeld(Player& player) {
  SharedRecord* record = SharedGuildRecord(player);
  if (!record) return player.State<SC_GangCastlePanel>();
  SharedFortress& shared = record->State<SharedFortress>();
  const int64_t guild = player.Data().GangId;
  if (!std::exchange(shared.gathered, true)) {
    // The leader's copy last, so that it is the one that stays.
    std::vector<Player*> members = GuildAccounts(player);
    members.insert(members.begin(), &player);
    std::ranges::stable_partition(members, [](Player* member) { return GuildMain(*member).Duty != 1; });
    for (Player* member : members) MoveFortressInto(*member, guild, shared);
  } else {
    MoveFortressInto(player, guild, shared);
  }
  return shared.panel;
}

SC_GangCastlePanel& Fortress(Player& player) {
  SC_GangCastlePanel& panel = PanelHeld(player);
  const int64_t guild = player.Data().GangId;
  if (!panel.Base || panel.Base->GangId != guild) {
    panel = SC_GangCastlePanel{.Base = New<GangCantleBase>(GangCantleBase{.GangId = guild})};
  }
  panel.Base->Name = GuildName(player);
  return panel;
}

Ptr<GangCastleDefine> LevelRow(int32_t level) { return FindRow(&GangCastleDefine::Level, level); }

constexpr int kFortressScene = 18;
constexpr int64_t kFortressIds = 8'000'000;

SC_GangCastlePanel Panel(Player& player, const CS_GangCastlePanel& request) {
  if (request.GangId == 0 || request.GangId == player.Data().GangId) {
    if (!InGuild(player)) return {};
    return Fortress(player);
  }
  const auto row = LevelRow(kForeignLevel);
  return SC_GangCastlePanel{.Base = New<GangCantleBase>(GangCantleBase{.Level = kForeignLevel,
                                                                       .GangId = request.GangId,
                                                                       .Name = "Iron Wardens",
                                                                       .NameSimple = "IRW",
                                                                       .Exp = 0,
                                                                       .Defence = row ? row->Defence * 3 / 4 : 0,
                                                                       .PosX = player.Data().X + 9,
                                                                       .PosY = player.Data().Y + 7})};
}

// Founding at level 1 (with a full wall), or moving the fortress that stands for its fund. The map shows it where it
// stands, and no longer where it stood.
bool Build(Player& player, const CS_GangCastleBuild& request) {
  if (!InGuild(player)) return false;
  SC_GangCastlePanel& panel = Fortress(player);
  GangCantleBase& base = *panel.Base;
  if ((request.IsBuild == 0) != (base.Level < 1)) return false;
  const int32_t fromX = base.PosX, fromY = base.PosY;
  if (request.IsBuild == 0) {
    base.Level = 1;
    const auto row = LevelRow(1);
    base.Defence = row ? row->Defence : 0;
  } else {
    // A move costs the fund that its question names, that of the fortress's level.
    const auto row = LevelRow(base.Level);
    if (!row || !ChargeGuildFund(player, row->MovePosFund)) {
      player.Send(SC_TipMsg{.MsgId = kFundTooSmallTip});
      return false;
    }
  }
  base.PosX = request.Posx;
  base.PosY = request.Posy;
  // Every member online sees the fortress where it now stands.
  std::vector<Player*> members = GuildAccountsOnline(player);
  members.insert(members.begin(), &player);
  for (Player* member : members) {
    member->Send(Fortress(*member));
    if (request.IsBuild != 0) {
      member->Send(
          SC_ViewMoveDel{.SceneType = kFortressScene, .Id = kFortressIds + base.GangId, .X = fromX, .Y = fromY});
    }
    if (const auto fortress = GuildFortressAt(*member, base.PosX, base.PosY)) member->Send(SC_ViewMoveOne(*fortress));
  }
  // Its defenders stood at the place that it left.
  if (request.IsBuild != 0) ReadStationedAgain(player);
  return true;
}

// The panel as it now stands, to the lord and the other members online.
void ShowFortress(Player& player) {
  player.Send(Fortress(player));
  for (Player* member : GuildAccountsOnline(player)) member->Send(Fortress(*member));
}

bool AddExp(Player& player, const CS_GangCastleAddExp&) {
  if (!InGuild(player)) return false;
  SC_GangCastlePanel& panel = Fortress(player);
  GangCantleBase& base = *panel.Base;
  const auto row = LevelRow(base.Level);
  if (base.Level < 1 || !row || panel.ExpAddTime > Now()) return false;
  // The fund that the question names, that of the fortress's level.
  if (!ChargeGuildFund(player, row->UpLvFund)) {
    player.Send(SC_TipMsg{.MsgId = kFundTooSmallTip});
    return false;
  }
  base.Exp += row->ExpOnce;
  const auto next = LevelRow(base.Level + 1);
  if (next && row->Exp > 0 && base.Exp >= row->Exp) {
    base.Exp -= row->Exp;
    base.Level += 1;
  }
  panel.ExpAddTime = Now() + row->ExpCd * kSecond;
  ShowFortress(player);
  return true;
}

bool Shield(Player& player, const CS_GangCastleOpenShield&) {
  if (!InGuild(player)) return false;
  SC_GangCastlePanel& panel = Fortress(player);
  const auto row = LevelRow(panel.Base->Level);
  if (panel.Base->Level < 1 || !row || panel.ShieldCdTime > Now()) return false;
  panel.ShieldLastTime = Now() + row->ProContinue * kHour;
  panel.ShieldCdTime = panel.ShieldLastTime + row->ProCd * kHour;
  ShowFortress(player);
  return true;
}

SC_GangCastleArmys Garrison(Player& player, const CS_GangCastleArmys&) {
  if (!InGuild(player)) return {};
  SC_GangCastleArmys armies{.Base = Fortress(player).Base};
  if (armies.Base->Level < 1) return armies;
  // The first mate's army under his own hero, as in his rallies: none of the player's.
  auto group = New<GroupInfo>(GroupInfo{.HeroId = kMateHeroes[0], .SoldId = 1001, .SoldNum = 800});
  auto team = New<ArmyInfoOne>(ArmyInfoOne{.TeamId = kMateArmy});
  team->ArmyInfo.push_back(group);
  FieldHeroesNotOwned(player, team->ArmyInfo);
  // The guild's other accounts, who send their own armies; the first of the rest keeps his there.
  std::vector<Player*> members = GuildAccounts(player);
  const auto isAccount = [&](int64_t id) {
    return std::ranges::any_of(members, [&](Player* member) { return member->Data().Id == id; });
  };
  for (const auto& mate : Mates(player)) {
    if (isAccount(mate->PlayerId)) continue;
    armies.Armys.push_back(New<OtherArmyInfo>(OtherArmyInfo{
        .PlayerId = mate->PlayerId, .Name = mate->Name, .Head = mate->Head, .ArmyInfoOne = team, .Power = 48'000}));
    break;
  }
  // The armies that the lord and the guild's other accounts keep in the fortress to defend it, each his own.
  members.insert(members.begin(), &player);
  for (Player* member : members) {
    const PlayerData& data = member->Data();
    for (const int armyId : ArmiesStationedAt(*member, armies.Base->PosX, armies.Base->PosY)) {
      const auto own =
          member->State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& each) { return each->TeamId == armyId; });
      if (!own) continue;
      armies.Armys.push_back(New<OtherArmyInfo>(OtherArmyInfo{.PlayerId = data.Id,
                                                              .Name = data.Name,
                                                              .Head = AvatarOf(*member),
                                                              .ArmyInfoOne = own->Clone(),
                                                              .Power = ArmyPower(*member, own->ArmyInfo)}));
    }
  }
  return armies;
}

}  // namespace

SC_GangCastlePanel& GuildFortress(Player& player) { return Fortress(player); }

namespace {

// ---- The fund shop

struct FundShop {
  List<Ptr<GangBuyFundRecord>> log;                      // read from older files only: the log of the guild served then
  std::map<int64_t, List<Ptr<GangBuyFundRecord>>> logs;  // each guild's, by the guild's id
  SAVED(log, logs);
};

// The log of a guild that accounts of this world founded, which every member's purchases go into.
struct SharedFundLog {
  List<Ptr<GangBuyFundRecord>> log;
  bool begun = false;
  SAVED(log, begun);
};

// The lord's own copy of the log of the guild that he serves.
List<Ptr<GangBuyFundRecord>>& OwnFundLog(Player& player) {
  FundShop& shop = player.State<FundShop>();
  auto& own = shop.logs[player.Data().GangId];
  if (!shop.log.empty()) own.insert(own.end(), shop.log.begin(), shop.log.end());
  shop.log.clear();
  return own;
}

// A member's copy from an older file joins the guild's log: every line once, newest first.
void MoveInFundLog(Player& member, SharedFundLog& shared) {
  for (const Ptr<GangBuyFundRecord>& line : std::exchange(OwnFundLog(member), {})) {
    const bool known = line && shared.log.Find([&](const Ptr<GangBuyFundRecord>& held) {
      return held && held->ToByteArray() == line->ToByteArray();
    });
    if (line && !known) shared.log.push_back(line);
  }
  std::ranges::stable_sort(shared.log, std::greater<>{}, [](const Ptr<GangBuyFundRecord>& line) { return line->Time; });
}

// The log of the guild that the lord serves: each guild keeps its own, and every member reads the one of a guild
// that accounts founded.
List<Ptr<GangBuyFundRecord>>& FundLog(Player& player) {
  SharedFundLog* shared = SharedGuildPart(player, MoveInFundLog);
  return shared ? shared->log : OwnFundLog(player);
}

// The guild's purchases, newest first.
SC_GangBuyFundRecord Purchases(Player& player, const CS_GangBuyFundRecord&) {
  SC_GangBuyFundRecord record;
  if (!InGuild(player)) return record;
  for (const auto& entry : FundLog(player)) record.Info.push_back(entry);
  return record;
}

// A purchase that the fund cannot pay for is refused with a word, as a client shows nothing of its own.
bool BuyFund(Player& player, const CS_GangBuyFund& request) {
  if (!InGuild(player)) return false;
  const auto row = FindRow(&GangFundShopDefine::GoodsId, request.GoodsId);
  if (!row) return false;
  if (!ChargeWithGuildFund(player, Goods(row->Cost))) {
    player.Send(SC_TipMsg{.MsgId = kFundTooSmallTip});
    return false;
  }
  player.Grant(Goods(row->Give));
  FundLog(player).Insert(
      0, New<GangBuyFundRecord>(GangBuyFundRecord{
             .GoodsId = row->GoodsId, .Duty = GuildMain(player).Duty, .Name = player.Data().Name, .Time = Now()}));
  return true;
}

// ---- The treasury

constexpr int64_t kSalaryEvery = 24 * kHour;
constexpr int32_t kSalaryReady = 1, kSalaryTaken = 2;

struct Pay {
  int64_t nextAt = 0;  // 0: the first salary waits
  SAVED(nextAt);
};

Ptr<GangRes> Res(int32_t item, int32_t count) { return New<GangRes>(GangRes{.ItemId = item, .ItemNum = count}); }

// A leader is paid more than a member.
List<Ptr<GangRes>> SalaryOf(Player& player) {
  const int32_t scale = GuildMain(player).Duty == 1 ? 2 : 1;
  return {Res(13, 5000 * scale), Res(14, 5000 * scale), Res(10, 20 * scale)};
}

bool ClaimSalary(Player& player, const CS_GangSalary&) {
  if (!InGuild(player)) return false;
  Pay& pay = player.State<Pay>();
  if (pay.nextAt > Now()) return false;
  for (const auto& res : SalaryOf(player)) player.Grant(res->ItemId, res->ItemNum);
  pay.nextAt = Now() + kSalaryEvery;
  player.Send(Treasury(player));
  return true;
}

}  // namespace

Ptr<SC_MassInfo> TakeMarchingRally(Player& player, int64_t massId) {
  auto& marching = State(player).marching;
  const Ptr<SC_MassInfo> rally = marching.Find([&](const Ptr<SC_MassInfo>& held) { return held->MassId == massId; });
  if (rally) marching.Remove(rally);
  return rally;
}

SC_GangHouse Treasury(Player& player) {
  if (!InGuild(player)) return {};
  const Pay& pay = player.State<Pay>();
  SC_GangHouse house{.Salary = pay.nextAt > Now() ? kSalaryTaken : kSalaryReady,
                     .Citys = GuildCities(player),
                     .CiityScore = GuildCityScore(player),
                     .DutyOld = GuildMain(player).Duty,
                     .CanTime = pay.nextAt};
  const auto fund = static_cast<int32_t>(std::min<int64_t>(GuildFund(player), INT32_MAX));
  for (auto& res : List<Ptr<GangRes>>{Res(21, fund), Res(15, 42'000), Res(13, 180'000), Res(14, 150'000)}) {
    house.Stone.push_back(res);
  }
  for (const auto& res : SalaryOf(player)) house.DutyRes.push_back(res);
  return house;
}

namespace {}  // namespace

Ptr<SC_ViewMoveOne> MateCityAt(Player& player, int x, int y) {
  if (!InGuild(player)) return nullptr;
  Rallies& rallies = State(player);
  for (const auto& [massId, place] : rallies.mateCities) {
    if (place != std::pair{x, y}) continue;
    const auto named = [&](const Ptr<SC_MassInfo>& one) { return one && one->MassId == massId; };
    Ptr<SC_MassInfo> rally = rallies.open.Find(named);
    if (!rally) rally = rallies.marching.Find(named);
    const Ptr<MassUnitInfo> leader = rally && !rally->Units.empty() ? rally->Units.front() : nullptr;
    if (!leader) continue;
    auto city = New<SC_ViewMoveOne>(
        SC_ViewMoveOne{.SceneType = kPlayerCityScene, .Id = leader->PlayerId, .X = x, .Y = y, .Level = 10});
    city->Name = leader->Name;
    city->Power = leader->Power;
    city->Player = New<ViewPlayer>(ViewPlayer{.Jifeizhi = 1000, .Skin = 1});
    city->Player->GangName = GuildName(player);
    city->Player->GangId = player.Data().GangId;
    return city;
  }
  return nullptr;
}

void SeedMatesRally(Player& player) { Seed(player); }

Ptr<MassUnitInfo> ArmyEntry(Player& player, int32_t army, int64_t arrives) { return Own(player, army, 0, arrives); }

std::optional<MatesCity> RallyLeadersCity(Player& player) {
  if (!InGuild(player)) return std::nullopt;
  Rallies& rallies = State(player);
  for (const auto& [massId, place] : rallies.mateCities) {
    const Ptr<SC_MassInfo> rally =
        rallies.open.Find([&](const Ptr<SC_MassInfo>& one) { return one && one->MassId == massId; });
    if (rally && !rally->Units.empty() && rally->Units.front()) {
      return MatesCity{.mate = rally->Units.front(), .x = place.first, .y = place.second};
    }
  }
  return std::nullopt;
}

Ptr<SC_ViewMoveOne> GuildFortressAt(Player& player, int x, int y) {
  if (!InGuild(player)) return nullptr;
  const SC_GangCastlePanel& panel = Fortress(player);
  const GangCantleBase& base = *panel.Base;
  if (base.Level < 1 || base.PosX != x || base.PosY != y) return nullptr;
  const SC_GangMain& guild = GuildMain(player);
  return New<SC_ViewMoveOne>(SC_ViewMoveOne{
      .SceneType = kFortressScene,
      .Id = kFortressIds + base.GangId,
      .X = x,
      .Y = y,
      .Level = base.Level,
      .Name = base.Name,
      .Castle = New<ViewGangCastle>(ViewGangCastle{
          .GangId = base.GangId, .GangName = base.Name, .GangNameSimple = guild.Gang ? guild.Gang->NameSimple : ""})});
}

namespace {

// ---- What the guild's war windows offer, for the gate

constexpr int kNoRightTip = 8340002;

// The rally window opens on the object that the map's menu offered a rally on, and names it as its tile shows it.
Ptr<SC_ViewMoveOne> RallyTarget(Player& player, const CS_MassSend& request) {
  const Ptr<SC_ViewMoveOne> object = ObjectAt(player, request.Posx, request.Posy);
  return TakesARally(object) ? object : nullptr;
}

// A rally of the battle list or of a link in chat, named by its id, with its leader and his army as the list shows
// them.
Ptr<SC_MassInfo> ListedRally(Player& player, int64_t massId) {
  return InGuild(player) ? Find(player, massId) : nullptr;
}
bool IsListedRally(Player& player, int64_t massId) { return ListedRally(player, massId) != nullptr; }

}  // namespace

SANDBOX_RULES(GuildWar) {
  rules.On(Lists);
  rules.On(Open, Fields<CS_MassSend>{
                     {"", kind::InAGuild()},
                     {"Posx", kind::Place([](Player& player, const CS_MassSend& request) {
                        return RallyTarget(player, request) != nullptr;
                      })},
                     {"Posy", kind::Place()},
                     {"SceneType", kind::Choice([](Player& player, const CS_MassSend& request, int64_t kind) {
                        const auto target = RallyTarget(player, request);
                        return target && target->SceneTypeSub == kind;
                      })},
                     {"Id", kind::Choice(
                                [](Player& player, const CS_MassSend& request, int64_t id) {
                                  const auto target = RallyTarget(player, request);
                                  return target && target->Id == id;
                                },
                                1, std::numeric_limits<int64_t>::max())},
                     {"ArmyId", kind::ArmyAtHomeWithSoldiers()},
                     {"Time", kind::OneOf({5, 10, 30, 60})},
                 });
  rules.On(Details,
           Fields<CS_MassInfo>{
               {"MassId", kind::Other("rally", IsListedRally)},
               {"PlayerId", kind::Choice([](Player& player, const CS_MassInfo& request,
                                            int64_t id) { return ListedRally(player, request.MassId)->PlayerId == id; },
                                         1, std::numeric_limits<int64_t>::max())},
               {"ArmyId", kind::Choice([](Player& player, const CS_MassInfo& request, int64_t army) {
                  return ListedRally(player, request.MassId)->ArmyId == army;
                })},
           });
  rules.On(Join, Fields<CS_MassApply>{
                     {"MassId", kind::Other("rally", IsListedRally)},
                     {"TarPlayerId",
                      kind::Choice([](Player& player, const CS_MassApply& request,
                                      int64_t id) { return ListedRally(player, request.MassId)->PlayerId == id; },
                                   1, std::numeric_limits<int64_t>::max())},
                     {"TarArmyId", kind::Choice([](Player& player, const CS_MassApply& request, int64_t army) {
                        return ListedRally(player, request.MassId)->ArmyId == army;
                      })},
                     {"MyArmyId", kind::ArmyAtHomeWithSoldiers()},
                 });
  // Only its leader's battle list offers to call a rally off.
  rules.On(Cancel, Fields<CS_MassCancel>{
                       {"MassId", kind::Other("rally that the lord leads",
                                              [](Player& player, int64_t id) {
                                                const auto rally = ListedRally(player, id);
                                                return rally && rally->PlayerId == player.Data().Id;
                                              })},
                       {"ArmyId", kind::Choice([](Player& player, const CS_MassCancel& request, int64_t army) {
                          return ListedRally(player, request.MassId)->ArmyId == army;
                        })},
                   });
  rules.OnTimer(std::string(kRallyJob), March);
  rules.OnCommand("rally", EndGatherings);
  // The guild window asks for its own fortress, the map's menu for the fortress on the tile: the guild's own.
  rules.On(Panel,
           Fields<CS_GangCastlePanel>{
               {"GangId", kind::Choice([](Player& player, int64_t guild) { return guild == player.Data().GangId; }, 0,
                                       std::numeric_limits<int64_t>::max())
                              .Named("guild")}});
  // The relocation marker sends the tile under it; the server has the last word on the land.
  rules.On(Build, Fields<CS_GangCastleBuild>{
                      {"", kind::GuildRight(&GangDutyDefine::TwonFlagBuil, kNoRightTip)},
                      {"Posx", kind::Place()},
                      {"Posy", kind::Place()},
                      {"IsBuild", kind::OneOf({0, 1})},
                  });
  rules.On(AddExp);
  rules.On(Shield, Fields<CS_GangCastleOpenShield>{{"", kind::GuildRight(&GangDutyDefine::TwonFlagPro, kNoRightTip)}});
  rules.On(Garrison);
  rules.On(Purchases);
  rules.On(BuyFund, Fields<CS_GangBuyFund>{{"GoodsId", kind::Choice([](Player&, int64_t id) {
                                                         return FindRow(&GangFundShopDefine::GoodsId,
                                                                        static_cast<int32_t>(id)) != nullptr;
                                                       }).Named("goods")}});
  rules.On(ClaimSalary);
}

}  // namespace sandbox
