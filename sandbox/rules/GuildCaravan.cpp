// The guild's caravans. A member joins one with an army, gets ready, and its leader sets it out once every other
// member is ready; it brings its rewards home when its road time ends. The guild keeps one caravan led by a stand-in
// member, which another stand-in has joined ready, and a member whose duty allows it forms new ones for guild funds.
// Several may be on the road at once, each with its own record and rewards. The caravans waiting are each guild's
// own: a lord who leaves finds those of his next guild, and his own place in the last one's when he comes back.
// Another stand-in joins a caravan the player forms, and is ready at once. A stand-in leader sets out 20 seconds after
// the player, the last member not ready, has marked himself ready, as a stand-in captain starts a team.
#include <map>
#include <set>
#include <utility>

#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "protocol/app/Session.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Escort.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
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
  // Each guild's caravans waiting, by the guild's id, and the guilds whose stand-ins have formed theirs.
  std::map<int64_t, SC_GangCarNum> guilds;
  std::set<int64_t> seededGuilds;
  std::map<int64_t, Rider> riders;  // by the caravan's id
  SAVED(nextId, seeded, onTheRoad, guilds, seededGuilds, riders);
};

// The caravans waiting in the guild that the lord serves, the one the player is in and the army he brings; the same
// record the list push carries.
SC_GangCarNum& Cars(Player& player) {
  GuildCaravanYard& yard = player.State<GuildCaravanYard>();
  // An older file's list was that of the guild served when it was written.
  const int64_t guild = player.Data().GangId;
  if (std::exchange(yard.seeded, false)) {
    yard.guilds[guild] = std::exchange(player.State<SC_GangCarNum>(), {});
    yard.seededGuilds.insert(guild);
  }
  return yard.guilds[guild];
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

Ptr<GangCar> NewCar(GuildCaravanYard& yard) {
  const int64_t id = yard.nextId++;
  const auto number = static_cast<int32_t>(id - kFirstCarId + 1);
  auto car =
      New<GangCar>(GangCar{.Name = kTargets[(number - 1) % 4], .NeedTime = kRoadTime, .Id = id, .Index = number});
  car->Reward.push_back(New<EscortReward>(EscortReward{.ItemModelId = kWood, .ItemNum = 40000 + number * 5000}));
  car->Reward.push_back(New<EscortReward>(EscortReward{.ItemModelId = kFood, .ItemNum = 30000}));
  car->Reward.push_back(New<EscortReward>(EscortReward{.ItemModelId = kWrit, .ItemNum = 1}));
  return car;
}

// The stand-ins take the member ids of the guild's stand-in members.
void Seed(Player& player) {
  SC_GangCarNum& cars = Cars(player);
  GuildCaravanYard& yard = player.State<GuildCaravanYard>();
  if (!yard.seededGuilds.insert(player.Data().GangId).second) return;
  const Ptr<GangCar> car = NewCar(yard);
  car->Member.push_back(Member(7001, 24, "Aldric Vane", kLeaderRole, 0));
  car->Member.push_back(Member(7003, 17, "Cedric Marsh", 0, kReadyMark));
  cars.Info.push_back(car);
}

Ptr<GangCar> FindCar(Player& player, int64_t id) {
  for (const Ptr<GangCar>& car : Cars(player).Info) {
    if (car && car->Id == id) return car;
  }
  return nullptr;
}

Ptr<CarMember> FindMember(const Ptr<GangCar>& car, int64_t id) {
  if (!car) return nullptr;
  for (const Ptr<CarMember>& member : car->Member) {
    if (member && member->PlayerId == id) return member;
  }
  return nullptr;
}

void PushList(Player& player) { player.Send(Cars(player)); }

void PushCar(Player& player, const Ptr<GangCar>& car) {
  if (car) player.Send(SC_GangCar{.Car = car});
}

void Answer(Player& player, int32_t msgId, bool done) {
  player.Send(SC_OperState{.MsgId = msgId, .State = done ? 1 : 0});
}

bool CheckJoin(Player& player, const CS_CheckJoinCar&) { return InGuild(player); }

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
  const bool may = InGuild(player) && duty && duty->BuyEscort == 1 && Cars(player).JoinCar == 0 &&
                   ChargeWithGuildFund(player, Goods(OnlyRow<GlobalConfigDefine>().MakeGangCarConsume));
  Answer(player, CS_MakeOneGangCar::kMsgId, may);
  if (!may) return;
  GuildCaravanYard& yard = player.State<GuildCaravanYard>();
  const Ptr<GangCar> car = NewCar(yard);
  car->Member.push_back(Self(player, kLeaderRole));
  car->Member.push_back(Member(7002, 21, "Brenna Holt", 0, kReadyMark));
  Cars(player).Info.push_back(car);
  Cars(player).JoinCar = car->Id;
  Cars(player).ArmyId = 0;
  PushList(player);
  PushCar(player, car);
}

// The one the player leaves hands its lead to the next member; an empty caravan is given up.
void LeaveCar(Player& player, const Ptr<GangCar>& car) {
  const int64_t self = player.Data().Id;
  const bool led = FindMember(car, self) && FindMember(car, self)->Role == kLeaderRole;
  car->Member.RemoveWhere([self](const Ptr<CarMember>& member) { return !member || member->PlayerId == self; });
  if (led && !car->Member.empty()) {
    car->Member[0]->Role = kLeaderRole;
    car->Member[0]->Ready = 0;
  }
  if (car->Member.empty()) Cars(player).Info.RemoveWhere([&car](const Ptr<GangCar>& each) { return each == car; });
  Cars(player).JoinCar = 0;
  Cars(player).ArmyId = 0;
}

void Join(Player& player, const CS_JoinGangCar& request) {
  const Ptr<GangCar> car = FindCar(player, request.Id);
  SC_GangCarNum& cars = Cars(player);
  bool done = false;
  if (car && request.ArmyId == 0 && cars.JoinCar == car->Id) {
    LeaveCar(player, car);
    done = true;
  } else if (car && request.ArmyId >= 1 && request.ArmyId <= kRegularArmies && cars.JoinCar == 0 &&
             car->Member.Count() < kMaxMembers && !RidesWithTheCaravan(player, request.ArmyId)) {
    car->Member.push_back(Self(player, 0));
    cars.JoinCar = car->Id;
    cars.ArmyId = request.ArmyId;
    done = true;
  }
  Answer(player, CS_JoinGangCar::kMsgId, done);
  if (!done) return;
  PushList(player);
  PushCar(player, car);
}

void ChangeArmy(Player& player, const CS_GangCarArmy& request) {
  SC_GangCarNum& cars = Cars(player);
  const bool done = cars.JoinCar != 0 && request.ArmyId >= 0 && request.ArmyId <= kRegularArmies;
  if (done) cars.ArmyId = request.ArmyId;
  Answer(player, CS_GangCarArmy::kMsgId, done);
}

bool AllReady(const GangCar& car) {
  return std::ranges::all_of(car.Member, [](const Ptr<CarMember>& member) {
    return !member || member->Role == kLeaderRole || member->Ready == kReadyMark;
  });
}

// The caravan the player rides in sets out with the player's army, and brings its rewards home at the end of the road.
void SetOut(Player& player, const Ptr<GangCar>& car) {
  SC_GangCarNum& cars = Cars(player);
  cars.Info.RemoveWhere([&car](const Ptr<GangCar>& each) { return each == car; });
  GuildCaravanYard& yard = player.State<GuildCaravanYard>();
  const int64_t arrives = Now() + int64_t{car->NeedTime} * kSecond;
  yard.riders[car->Id] = {.army = cars.ArmyId, .setOff = Now(), .arrives = arrives};
  cars.JoinCar = 0;
  cars.ArmyId = 0;
  yard.onTheRoad.push_back(car);
  player.StartTimer(kCaravanJob, car->Id, arrives);
  player.Send(SC_StartGangCar{.Car = car, .State = kSetOff});
}

// A member marks himself ready, or stands down again; the leader sets the caravan out once all others are ready.
void Start(Player& player, const CS_StartGangCar&) {
  SC_GangCarNum& cars = Cars(player);
  const Ptr<GangCar> car = FindCar(player, cars.JoinCar);
  const Ptr<CarMember> self = FindMember(car, player.Data().Id);
  // The army goes with the caravan only from home: one that a job took since it was named is refused.
  if (!car || !self || cars.ArmyId == 0 || !ArmyAtHome(player, cars.ArmyId)) {
    if (cars.ArmyId != 0 && !ArmyHeldBy(player, cars.ArmyId).empty()) player.Send(SC_TipMsg{.MsgId = kArmyAwayTip});
    return Answer(player, CS_StartGangCar::kMsgId, false);
  }
  if (self->Role != kLeaderRole) {
    self->Ready = self->Ready == kReadyMark ? 0 : kReadyMark;
    Answer(player, CS_StartGangCar::kMsgId, true);
    player.Send(SC_StartGangCar{.Car = car, .State = kChanged});
    if (AllReady(*car)) player.StartTimer(kStandInLeaderJob, car->Id, Now() + kStandInReady);
    return;
  }
  const bool allReady = AllReady(*car);
  Answer(player, CS_StartGangCar::kMsgId, allReady);
  if (allReady) SetOut(player, car);
}

// The stand-in leader gives the order if the player still rides in the caravan, with an army, and all are ready.
void StandInLeaderSetsOut(Player& player, int64_t carId) {
  const SC_GangCarNum& cars = Cars(player);
  const Ptr<GangCar> car = FindCar(player, carId);
  const Ptr<CarMember> self = FindMember(car, player.Data().Id);
  if (!car || cars.JoinCar != carId || cars.ArmyId == 0 || !self || self->Role == kLeaderRole || !AllReady(*car) ||
      !ArmyAtHome(player, cars.ArmyId))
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

void Kick(Player& player, const CS_KickCarMember& request) {
  const Ptr<GangCar> car = FindCar(player, Cars(player).JoinCar);
  const Ptr<CarMember> self = FindMember(car, player.Data().Id);
  const Ptr<CarMember> target = FindMember(car, request.MemberId);
  const bool done = self && self->Role == kLeaderRole && target && target != self;
  Answer(player, CS_KickCarMember::kMsgId, done);
  if (!done) return;
  car->Member.RemoveWhere([&target](const Ptr<CarMember>& member) { return member == target; });
  PushCar(player, car);
}

// A new member hears the guild's caravan called in the guild's chat: its stand-in leader posts the caravan's link, the
// line that the caravan window's own call posts, which leads to the caravan window.
void CallToTheCaravan(Player& player, const Deed& deed) {
  if (deed.kind != Deed::Kind::GuildJoined || !InGuild(player)) return;
  Seed(player);
  const Ptr<GangCar> waiting = Cars(player).Info.Find([](const Ptr<GangCar>& car) {
    return car && !car->Member.empty() && car->Member[0] && car->Member[0]->Role == kLeaderRole;
  });
  if (!waiting) return;
  const CarMember& leader = *waiting->Member[0];
  if (leader.PlayerId == player.Data().Id) return;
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
               .Named("army")},
      });
  // The window names no caravan: the army is that of the one the lord rides in. It sends back the army that the list
  // names for him, or one that the picker offers.
  rules.On(ChangeArmy, Fields<CS_GangCarArmy>{
                           {"Id", kind::OneOf({0})},
                           {"ArmyId", kind::Choice(
                                          [](Player& player, int64_t army) {
                                            return army == Cars(player).ArmyId ? Pass() : ArmyOrNone(player, army);
                                          },
                                          0, kRegularArmies)
                                          .Named("army")},
                       });
  rules.On(Start);
  // The leader's window offers a kick on each member but himself.
  rules.On(Kick, Fields<CS_KickCarMember>{{"MemberId", kind::Other("caravan member", [](Player& player, int64_t id) {
                                             const Ptr<GangCar> car = FindCar(player, Cars(player).JoinCar);
                                             const Ptr<CarMember> self = FindMember(car, player.Data().Id);
                                             return self && self->Role == kLeaderRole && id != player.Data().Id &&
                                                    FindMember(car, id) != nullptr;
                                           })}});
  rules.OnTimer(kCaravanJob, Arrive);
  rules.OnTimer(kStandInLeaderJob, StandInLeaderSetsOut);
}

}  // namespace sandbox
