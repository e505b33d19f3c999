// The guild's caravans. A member joins one with an army, gets ready, and its leader sets it out once every other
// member is ready; it brings its rewards home when its road time ends. The guild keeps one caravan led by a stand-in
// member, which another stand-in has joined ready, and a member whose duty allows it forms new ones for guild funds.
// Several may be on the road at once, each with its own record and rewards. The caravans waiting are each guild's
// own: a lord who leaves finds those of his next guild, and his own place in the last one's when he comes back.
// Another stand-in joins a caravan the player forms, and is ready at once. A stand-in leader sets out 20 seconds after
// the player, the last member not ready, has marked himself ready, as a stand-in captain starts a team. In a guild that
// accounts of this world founded the caravans waiting are the guild's: a caravan that one member forms or joins is in
// every member's list (pushed to those online), its leader may be any of them, and it sets out with the army of each
// lord who rides in it, paying each his rewards when it is home; the army that each brings stays his own.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "protocol/app/Session.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Escort.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/core/Lords.h"
#include "sandbox/rules/Chat.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Player.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr const char* kCaravanJob = "guildCaravan";
constexpr const char* kStandInLeaderJob = "guildCaravanLeader";
constexpr int64_t kStandInReady = 20 * kSecond;
constexpr int32_t kLeaderRole = 1, kReadyMark = 1, kMaxMembers = 5, kRegularArmies = 5;
constexpr int32_t kSetOff = 1, kChanged = 0;
constexpr int32_t kRoadTime = 30 * 60;
constexpr int64_t kFirstCarId = 5001;
constexpr const char* kTargets[] = {"Thornbury Market", "Ashford Cross", "Ravensmoor", "Kingsbridge"};
constexpr int kWood = 14, kFood = 13, kWrit = 2005001;
// "That army has no troops."
constexpr int32_t kNoTroopsTip = 10666;

// The player's army riding with a caravan on the road: away until the caravan is home.
struct Rider {
  int32_t army = 0;
  int64_t setOff = 0, arrives = 0;
  SAVED(army, setOff, arrives);
};

struct GuildCaravanYard {
  int64_t nextId = kFirstCarId;
  bool seeded = false;           // as an older file has it: the lord's one list in State<SC_GangCarNum> was seeded
  List<Ptr<GangCar>> onTheRoad;  // each caravan that set out with the player, until it comes home with its rewards
  // Each guild's caravans waiting, by the guild's id, and the guilds whose stand-ins have formed theirs. In a guild
  // that accounts founded, only the army that the lord brings is his (SharedCaravans holds the list).
  std::map<int64_t, SC_GangCarNum> guilds;
  std::set<int64_t> seededGuilds;
  std::map<int64_t, Rider> riders;  // by the caravan's id
  SAVED(nextId, seeded, onTheRoad, guilds, seededGuilds, riders);
};

// The caravans waiting in a guild that accounts of this world founded, which each member forms, joins and reads.
// Their ids are the guild's own, so that no two guilds' caravans share one on a lord's road.
struct SharedCaravans {
  List<Ptr<GangCar>> waiting;
  int32_t formed = 0;
  bool seeded = false;
  bool begun = false;
  SAVED(waiting, formed, seeded, begun);
};
constexpr int64_t kCarIdsPerGuild = 1'000'000;
// Stand-ins, whom the rules play, have small ids; the accounts' lords do not.
constexpr int64_t kLordIds = 8000;

// The lord's own record of the caravans of the guild that he serves, the army that he brings among them.
SC_GangCarNum& OwnCars(Player& player) {
  GuildCaravanYard& yard = player.State<GuildCaravanYard>();
  // An older file's list was that of the guild served when it was written.
  const int64_t guild = player.Data().GangId;
  if (std::exchange(yard.seeded, false)) {
    yard.guilds[guild] = std::exchange(player.State<SC_GangCarNum>(), {});
    yard.seededGuilds.insert(guild);
  }
  return yard.guilds[guild];
}

bool IsLord(const CarMember& member) { return member.PlayerId >= kLordIds; }

// A member's copy from an older file joins the guild's list: the caravans that he formed or joined, each under a new
// id of the guild's; the one that the stand-ins formed in every copy, once.
void MoveInCaravans(Player& member, SharedCaravans& shared) {
  SC_GangCarNum& copy = OwnCars(member);
  const int64_t guild = member.Data().GangId;
  if (member.State<GuildCaravanYard>().seededGuilds.erase(guild) > 0) shared.seeded = true;
  for (const Ptr<GangCar>& car : std::exchange(copy.Info, {})) {
    if (!car) continue;
    const auto members = [](const GangCar& each) {
      List<int64_t> ids;
      for (const Ptr<CarMember>& one : each.Member) ids.push_back(one ? one->PlayerId : 0);
      return ids;
    };
    const bool standIns = std::ranges::none_of(car->Member, [](const auto& one) { return one && IsLord(*one); });
    if (standIns && shared.waiting.Find([&](const Ptr<GangCar>& held) {
          return held && held->Name == car->Name && members(*held) == members(*car);
        }))
      continue;
    car->Index = ++shared.formed;
    car->Id = guild * kCarIdsPerGuild + car->Index;
    shared.waiting.push_back(car);
  }
  copy.JoinCar = 0;
}

Ptr<CarMember> FindMember(const Ptr<GangCar>& car, int64_t id) {
  if (!car) return nullptr;
  for (const Ptr<CarMember>& member : car->Member) {
    if (member && member->PlayerId == id) return member;
  }
  return nullptr;
}

// The member leaves the caravan: the next member takes the lead if he held it, and an empty caravan is given up.
void TakeOut(List<Ptr<GangCar>>& waiting, const Ptr<GangCar>& car, int64_t id) {
  const Ptr<CarMember> leaving = FindMember(car, id);
  const bool led = leaving && leaving->Role == kLeaderRole;
  car->Member.RemoveWhere([id](const Ptr<CarMember>& member) { return !member || member->PlayerId == id; });
  if (led && !car->Member.empty()) {
    car->Member[0]->Role = kLeaderRole;
    car->Member[0]->Ready = 0;
  }
  if (car->Member.empty()) waiting.RemoveWhere([&car](const Ptr<GangCar>& each) { return each == car; });
}

// A caravan's riders are members of its guild: one who has left it or was put out rides in none of its caravans,
// which would otherwise wait for him, and a stand-in rides under the name that the member list gives him.
void OnlyMembersRide(Player& player, List<Ptr<GangCar>>& waiting) {
  const SC_GangUnits& members = GuildMembers(player);
  const auto listed = [&](int64_t id) {
    return members.Units.Find([id](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId == id; });
  };
  for (const Ptr<GangCar>& car : List<Ptr<GangCar>>(waiting)) {
    for (const Ptr<CarMember>& member : List<Ptr<CarMember>>(car ? car->Member : List<Ptr<CarMember>>{})) {
      if (!member) continue;
      const Ptr<GangUnitMsg> unit = listed(member->PlayerId);
      if (!unit) {
        TakeOut(waiting, car, member->PlayerId);
      } else if (!IsLord(*member) && member->Name != unit->Name) {
        member->Name = unit->Name;
        member->Img = FaceOf(unit->Name);
      }
    }
  }
}

SharedCaravans* Shared(Player& player) {
  SharedCaravans* shared = SharedGuildPart(player, MoveInCaravans);
  if (shared) OnlyMembersRide(player, shared->waiting);
  return shared;
}

// The caravans waiting in the guild that the lord serves.
List<Ptr<GangCar>>& Waiting(Player& player) {
  SharedCaravans* shared = Shared(player);
  if (shared) return shared->waiting;
  OnlyMembersRide(player, OwnCars(player).Info);
  return OwnCars(player).Info;
}

// The guild's stand-in members, in the order of its member list, who form and ride in its caravans.
List<Ptr<GangUnitMsg>> StandInMates(Player& player) {
  return GuildMembers(player).Units.Where(
      [](const Ptr<GangUnitMsg>& unit) { return unit && unit->PlayerId < kLordIds; });
}

// A stand-in member's place in a caravan, as the member list names him.
Ptr<CarMember> StandInRider(const GangUnitMsg& unit, int32_t level, int32_t role, int32_t ready) {
  return New<CarMember>(CarMember{.PlayerId = unit.PlayerId,
                                  .Level = level,
                                  .Img = FaceOf(unit.Name),
                                  .Ready = ready,
                                  .Role = role,
                                  .Name = unit.Name});
}

// The caravan waiting that lists the lord, if any: he rides in one at a time.
Ptr<GangCar> JoinedCar(Player& player) {
  const int64_t self = player.Data().Id;
  return Waiting(player).Find([self](const Ptr<GangCar>& car) { return FindMember(car, self) != nullptr; });
}
int64_t JoinedId(Player& player) {
  const Ptr<GangCar> car = JoinedCar(player);
  return car ? car->Id : 0;
}

// The army that the lord brings to the caravan that he rides in.
int32_t& ArmyOf(Player& player) { return OwnCars(player).ArmyId; }

// What the list push carries for the lord: the guild's caravans, the one that he rides in and his army.
SC_GangCarNum ListFor(Player& player) {
  return SC_GangCarNum{.Info = Waiting(player), .JoinCar = JoinedId(player), .ArmyId = ArmyOf(player)};
}

bool InGuild(Player& player) { return player.Data().GangId > 0; }

Ptr<CarMember> Member(int64_t id, int32_t level, const std::string& name, int32_t role, int32_t ready) {
  return New<CarMember>(
      CarMember{.PlayerId = id, .Level = level, .Img = FaceOf(name), .Ready = ready, .Role = role, .Name = name});
}

// The lord rides under the portrait chosen, not a stand-in's face.
Ptr<CarMember> Self(Player& player, int32_t role) {
  const PlayerData& data = player.Data();
  Ptr<CarMember> self = Member(data.Id, data.PlayerLevel, data.Name, role, 0);
  self->Img = AvatarOf(player);
  return self;
}

// A new caravan of the guild, numbered after the last.
Ptr<GangCar> NewCar(Player& player) {
  int64_t id = 0;
  int32_t number = 0;
  if (SharedCaravans* shared = Shared(player)) {
    number = ++shared->formed;
    id = player.Data().GangId * kCarIdsPerGuild + number;
  } else {
    id = player.State<GuildCaravanYard>().nextId++;
    number = static_cast<int32_t>(id - kFirstCarId + 1);
  }
  auto car =
      New<GangCar>(GangCar{.Name = kTargets[(number - 1) % 4], .NeedTime = kRoadTime, .Id = id, .Index = number});
  car->Reward.push_back(New<EscortReward>(EscortReward{.ItemModelId = kWood, .ItemNum = 40000 + number * 5000}));
  car->Reward.push_back(New<EscortReward>(EscortReward{.ItemModelId = kFood, .ItemNum = 30000}));
  car->Reward.push_back(New<EscortReward>(EscortReward{.ItemModelId = kWrit, .ItemNum = 1}));
  return car;
}

// The stand-ins take the member ids of the guild's stand-in members.
void Seed(Player& player) {
  if (SharedCaravans* shared = Shared(player)) {
    if (std::exchange(shared->seeded, true)) return;
  } else if (!player.State<GuildCaravanYard>().seededGuilds.insert(player.Data().GangId).second) {
    return;
  }
  // Two of the guild's stand-in members, its first and third when it has them, form it; a guild without any has none.
  const List<Ptr<GangUnitMsg>> mates = StandInMates(player);
  if (mates.empty()) return;
  const Ptr<GangCar> car = NewCar(player);
  car->Member.push_back(StandInRider(*mates[0], 24, kLeaderRole, 0));
  if (mates.Count() > 2) car->Member.push_back(StandInRider(*mates[2], 17, 0, kReadyMark));
  Waiting(player).push_back(car);
}

Ptr<GangCar> FindCar(Player& player, int64_t id) {
  for (const Ptr<GangCar>& car : Waiting(player)) {
    if (car && car->Id == id) return car;
  }
  return nullptr;
}

// The lords who ride in the caravan: the asking lord, and the other accounts' lords in his guild that it lists.
std::vector<Player*> LordsIn(Player& player, const GangCar& car) {
  std::vector<Player*> lords;
  for (const Ptr<CarMember>& member : car.Member) {
    if (!member || !IsLord(*member)) continue;
    if (member->PlayerId == player.Data().Id) {
      lords.push_back(&player);
    } else if (Player* other = OtherLordById(player, member->PlayerId);
               other && other->Data().GangId == player.Data().GangId) {
      lords.push_back(other);
    }
  }
  return lords;
}

void PushList(Player& player) { player.Send(ListFor(player)); }

void PushCar(Player& player, const Ptr<GangCar>& car) {
  if (car) player.Send(SC_GangCar{.Car = car});
}

// The other members online see the guild's list as it now stands; those who ride in the caravan see it as well.
void TellMates(Player& player, const Ptr<GangCar>& car = nullptr) {
  for (Player* mate : GuildAccountsOnline(player)) {
    PushList(*mate);
    if (car && FindMember(car, mate->Data().Id)) mate->Send(SC_StartGangCar{.Car = car, .State = kChanged});
  }
}

void Answer(Player& player, int32_t msgId, bool done) {
  player.Send(SC_OperState{.MsgId = msgId, .State = done ? 1 : 0});
}

bool CheckJoin(Player& player, const CS_CheckJoinCar&) { return InGuild(player); }

// The guild's list is kept up where time passes, before each of the lord's requests: its stand-ins' caravan formed as
// he is first in the guild, an older file's list moved in, and riders who left the guild taken out, so that the list's
// window only reads it.
void KeepCaravansUp(Player& player) {
  if (!InGuild(player)) return;
  Seed(player);
  Waiting(player);
}

void List_(Player& player, const CS_GangCarNum&) {
  const bool open = InGuild(player);
  if (open) Seed(player);
  Answer(player, CS_GangCarNum::kMsgId, open);
  if (open) PushList(player);
}

void Detail(Player& player, const CS_GangCar& request) {
  const Ptr<GangCar> car = FindCar(player, request.Id);
  Answer(player, CS_GangCar::kMsgId, car != nullptr);
  PushCar(player, car);
}

void Form(Player& player, const CS_MakeOneGangCar&) {
  const auto duty = FindRow(&GangDutyDefine::Id, GuildMain(player).Duty);
  const bool may = InGuild(player) && duty && duty->BuyEscort == 1 && !JoinedCar(player) &&
                   ChargeWithGuildFund(player, Goods(OnlyRow<GlobalConfigDefine>().MakeGangCarConsume));
  Answer(player, CS_MakeOneGangCar::kMsgId, may);
  if (!may) return;
  const Ptr<GangCar> car = NewCar(player);
  car->Member.push_back(Self(player, kLeaderRole));
  // A stand-in member of the guild rides with the lord's caravan, ready.
  const List<Ptr<GangUnitMsg>> mates = StandInMates(player);
  if (mates.Count() > 1) car->Member.push_back(StandInRider(*mates[1], 21, 0, kReadyMark));
  Waiting(player).push_back(car);
  ArmyOf(player) = 0;
  PushList(player);
  PushCar(player, car);
  TellMates(player);
}

// The lord leaves the caravan, and brings no army to it any more.
void LeaveCar(Player& player, const Ptr<GangCar>& car) {
  TakeOut(Waiting(player), car, player.Data().Id);
  ArmyOf(player) = 0;
}

void Join(Player& player, const CS_JoinGangCar& request) {
  const Ptr<GangCar> car = FindCar(player, request.Id);
  const Ptr<GangCar> joined = JoinedCar(player);
  bool done = false;
  if (car && request.ArmyId == 0 && joined == car) {
    LeaveCar(player, car);
    done = true;
  } else if (car && request.ArmyId >= 1 && request.ArmyId <= kRegularArmies && !joined &&
             car->Member.Count() < kMaxMembers && !RidesWithTheCaravan(player, request.ArmyId)) {
    car->Member.push_back(Self(player, 0));
    ArmyOf(player) = request.ArmyId;
    done = true;
  }
  Answer(player, CS_JoinGangCar::kMsgId, done);
  if (!done) return;
  PushList(player);
  PushCar(player, car);
  TellMates(player, car);
}

void ChangeArmy(Player& player, const CS_GangCarArmy& request) {
  const bool done = JoinedCar(player) && request.ArmyId >= 0 && request.ArmyId <= kRegularArmies;
  if (done) ArmyOf(player) = request.ArmyId;
  Answer(player, CS_GangCarArmy::kMsgId, done);
}

bool AllReady(const GangCar& car) {
  return std::ranges::all_of(car.Member, [](const Ptr<CarMember>& member) {
    return !member || member->Role == kLeaderRole || member->Ready == kReadyMark;
  });
}

bool LedByAStandIn(const GangCar& car) {
  return std::ranges::any_of(car.Member, [](const Ptr<CarMember>& member) {
    return member && member->Role == kLeaderRole && !IsLord(*member);
  });
}

// Whether every other lord who rides in the caravan still has his army at home: one whose army a job took since he
// marked himself ready is ready no more, as his mates are shown.
bool OthersStillReady(Player& player, const Ptr<GangCar>& car) {
  bool ready = true;
  for (Player* lord : LordsIn(player, *car)) {
    const Ptr<CarMember> member = FindMember(car, lord->Data().Id);
    if (lord == &player || !member || member->Role == kLeaderRole) continue;
    if (ArmyOf(*lord) != 0 && ArmyAtHome(*lord, ArmyOf(*lord))) continue;
    member->Ready = 0;
    ready = false;
  }
  if (!ready) {
    PushCar(player, car);
    TellMates(player, car);
  }
  return ready;
}

// The caravan sets out with the army of each lord who rides in it, and brings each his rewards at the end of the road.
void SetOut(Player& player, const Ptr<GangCar>& car) {
  Waiting(player).RemoveWhere([&car](const Ptr<GangCar>& each) { return each == car; });
  const int64_t arrives = Now() + int64_t{car->NeedTime} * kSecond;
  for (Player* lord : LordsIn(player, *car)) {
    GuildCaravanYard& yard = lord->State<GuildCaravanYard>();
    yard.riders[car->Id] = {.army = std::exchange(ArmyOf(*lord), 0), .setOff = Now(), .arrives = arrives};
    yard.onTheRoad.push_back(car);
    lord->StartTimer(kCaravanJob, car->Id, arrives);
    lord->Send(SC_StartGangCar{.Car = car, .State = kSetOff});
  }
  TellMates(player);
}

// A member marks himself ready, or stands down again; the leader sets the caravan out once all others are ready.
void Start(Player& player, const CS_StartGangCar&) {
  const Ptr<GangCar> car = JoinedCar(player);
  const Ptr<CarMember> self = FindMember(car, player.Data().Id);
  const int32_t army = ArmyOf(player);
  // The army goes with the caravan only from home and with soldiers: one that a job took since it was named is
  // refused with the picker's tip, and one that has none left (lost in a battle, or saved empty) with the army's own.
  if (!car || !self || army == 0 || !ArmyAtHome(player, army)) {
    if (car && self) {
      const bool away = army != 0 && !ArmyHeldBy(player, army).empty();
      player.Send(SC_TipMsg{.MsgId = away ? kArmyAwayTip : kNoTroopsTip});
    }
    return Answer(player, CS_StartGangCar::kMsgId, false);
  }
  if (self->Role != kLeaderRole) {
    self->Ready = self->Ready == kReadyMark ? 0 : kReadyMark;
    Answer(player, CS_StartGangCar::kMsgId, true);
    player.Send(SC_StartGangCar{.Car = car, .State = kChanged});
    TellMates(player, car);
    if (AllReady(*car) && LedByAStandIn(*car)) player.StartTimer(kStandInLeaderJob, car->Id, Now() + kStandInReady);
    return;
  }
  const bool allReady = AllReady(*car) && OthersStillReady(player, car);
  Answer(player, CS_StartGangCar::kMsgId, allReady);
  if (allReady) SetOut(player, car);
}

// The stand-in leader gives the order if the player still rides in the caravan, with an army, and all are ready.
void StandInLeaderSetsOut(Player& player, int64_t carId) {
  const Ptr<GangCar> car = FindCar(player, carId);
  const Ptr<CarMember> self = FindMember(car, player.Data().Id);
  if (!car || !self || ArmyOf(player) == 0 || self->Role == kLeaderRole || !LedByAStandIn(*car) || !AllReady(*car) ||
      !ArmyAtHome(player, ArmyOf(player)) || !OthersStillReady(player, car))
    return;
  SetOut(player, car);
}

// Each caravan home pays its own listed rewards, once: its record leaves the road before anything is granted.
void Arrive(Player& player, int64_t carId) {
  auto& road = player.State<GuildCaravanYard>().onTheRoad;
  const Ptr<GangCar> car = road.Find([carId](const Ptr<GangCar>& each) { return each && each->Id == carId; });
  player.State<GuildCaravanYard>().riders.erase(carId);
  if (!car) return;
  road.Remove(car);
  for (const Ptr<EscortReward>& reward : car->Reward) {
    if (reward) player.Grant(reward->ItemModelId, reward->ItemNum);
  }
}

// A lord put out of the caravan is shown the list without it, and brings no army to it any more.
void Kick(Player& player, const CS_KickCarMember& request) {
  const Ptr<GangCar> car = JoinedCar(player);
  const Ptr<CarMember> self = FindMember(car, player.Data().Id);
  const Ptr<CarMember> target = FindMember(car, request.MemberId);
  const bool done = self && self->Role == kLeaderRole && target && target != self;
  Answer(player, CS_KickCarMember::kMsgId, done);
  if (!done) return;
  const std::vector<Player*> lords = LordsIn(player, *car);
  car->Member.RemoveWhere([&target](const Ptr<CarMember>& member) { return member == target; });
  for (Player* lord : lords) {
    if (lord->Data().Id == target->PlayerId) ArmyOf(*lord) = 0;
  }
  PushCar(player, car);
  TellMates(player, car);
}

// A new member hears the guild's caravan called in the guild's chat: its stand-in leader posts the caravan's link, the
// line that the caravan window's own call posts, which leads to the caravan window. A lord says only what he says.
void CallToTheCaravan(Player& player, const Deed& deed) {
  if (deed.kind != Deed::Kind::GuildJoined || !InGuild(player)) return;
  // A lord who comes back to a guild that accounts founded had left its caravans with it.
  if (SharedCaravans* shared = Shared(player)) {
    for (const Ptr<GangCar>& car : List<Ptr<GangCar>>(shared->waiting)) TakeOut(shared->waiting, car, player.Data().Id);
    ArmyOf(player) = 0;
  }
  Seed(player);
  const Ptr<GangCar> waiting = Waiting(player).Find([](const Ptr<GangCar>& car) {
    return car && !car->Member.empty() && car->Member[0] && car->Member[0]->Role == kLeaderRole;
  });
  if (!waiting || IsLord(*waiting->Member[0])) return;
  const CarMember& leader = *waiting->Member[0];
  constexpr int kCallText = 11131;  // "Our caravan sets out. Ride with it!"
  PostToChat(
      player,
      New<ChatMsgNotice>(ChatMsgNotice{
          .Chanel = ChatChanel::GangChanel,
          .SpeakTime = Now(),
          .Msg = "{a href=escort|}_i" + std::to_string(kCallText) + "___{/a}",
          .Link = true,
          .Type = SpeakerType::PlayerSpk,
          .Player = New<ChatPlayer>(ChatPlayer{
              .Name = leader.Name, .Head = leader.Img, .Gang = player.Data().GangName, .PlayerId = leader.PlayerId})}));
}

}  // namespace

void CaravansAfterLeaving(const std::vector<Player*>& members) {
  for (Player* member : members) {
    if (!member || !InGuild(*member)) continue;
    PushList(*member);
    const Ptr<GangCar> car = JoinedCar(*member);
    if (!car) continue;
    member->Send(SC_StartGangCar{.Car = car, .State = kChanged});
    // A caravan whose lead went to a stand-in with every rider ready sets out as a stand-in leader's does.
    const Ptr<CarMember> self = FindMember(car, member->Data().Id);
    if (self && self->Role != kLeaderRole && self->Ready == kReadyMark && AllReady(*car) && LedByAStandIn(*car))
      member->StartTimer(kStandInLeaderJob, car->Id, Now() + kStandInReady);
  }
}

bool RidesWithTheCaravan(Player& player, int armyId) {
  return std::ranges::any_of(player.State<GuildCaravanYard>().riders,
                             [&](const auto& rider) { return rider.second.army == armyId; });
}

namespace {
const ArmyClaim kCaravanClaim("guild caravan",
                              [](Player& player, int army) { return RidesWithTheCaravan(player, army); });
}  // namespace

List<Ptr<Queue>> CaravanQueues(Player& player) {
  List<Ptr<Queue>> queues;
  for (const auto& [car, rider] : player.State<GuildCaravanYard>().riders) {
    if (rider.army <= 0) continue;
    queues.push_back(New<Queue>(Queue{.State = QueueState::QsGangWscort,
                                      .TypeId = rider.army,
                                      .Time = rider.arrives,
                                      .Type = QueueType::QtArmy,
                                      .TotalTime = static_cast<int32_t>((rider.arrives - rider.setOff) / kSecond),
                                      .ArmyQueueData = New<ArmyQueueData>(ArmyQueueData{.ArmyId = rider.army})}));
  }
  return queues;
}

namespace {

// ---- What the caravans' window offers, for the gate

// An army of the picker's, at home with soldiers, or none: 0 leaves the caravan, or names no army yet.
Verdict ArmyOrNone(Player& player, int64_t army) {
  if (army == 0) return Pass();
  return army <= kRegularArmies ? ArmyFreeAtHome(player, army) : Refuse("no such army");
}

}  // namespace

SANDBOX_RULES(GuildCaravan) {
  rules.OnEvent(CallToTheCaravan);
  rules.On(CheckJoin);
  rules.On(List_);
  rules.OnUpkeep(KeepCaravansUp);
  rules.Reads<CS_GangCarNum>();
  rules.On(Detail, Fields<CS_GangCar>{{"Id", kind::Other("caravan", [](Player& player, int64_t id) {
                                         return InGuild(player) && FindCar(player, id) != nullptr;
                                       })}});
  rules.On(Form, Fields<CS_MakeOneGangCar>{{"", kind::GuildRight(&GangDutyDefine::BuyEscort)}});
  rules.On(
      Join,
      Fields<CS_JoinGangCar>{
          {"Id", kind::Other("caravan", [](Player& player,
                                           int64_t id) { return InGuild(player) && FindCar(player, id) != nullptr; })},
          {"ArmyId",
           kind::Choice([](Player& player, int64_t army) { return ArmyOrNone(player, army); }, 0, kRegularArmies)
               .Named("army")
               .Claims()},
      });
  // The window names no caravan: the army is that of the one the lord rides in. It sends back the army that the list
  // names for him, or one that the picker offers.
  rules.On(ChangeArmy, Fields<CS_GangCarArmy>{
                           {"Id", kind::OneOf({0})},
                           {"ArmyId", kind::Choice(
                                          [](Player& player, int64_t army) {
                                            return army == ArmyOf(player) ? Pass() : ArmyOrNone(player, army);
                                          },
                                          0, kRegularArmies)
                                          .Named("army")
                                          .Claims()},
                       });
  rules.On(Start);
  // The leader's window offers a kick on each member but himself.
  rules.On(Kick, Fields<CS_KickCarMember>{{"MemberId", kind::Other("caravan member", [](Player& player, int64_t id) {
                                             const Ptr<GangCar> car = JoinedCar(player);
                                             const Ptr<CarMember> self = FindMember(car, player.Data().Id);
                                             return self && self->Role == kLeaderRole && id != player.Data().Id &&
                                                    FindMember(car, id) != nullptr;
                                           })}});
  rules.OnTimer(kCaravanJob, Arrive);
  rules.OnTimer(kStandInLeaderJob, StandInLeaderSetsOut);
}

}  // namespace sandbox
