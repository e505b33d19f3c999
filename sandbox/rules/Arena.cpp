// The arena and the worship of its champions. The arena is one ladder of made-up lords, each with a name, a face and
// a power of its own, and the player among them: a role stands at rank 500 and is offered four challengers ranked just
// above it, drawn anew at each opening, so that every rank within its reach comes round. An attack uses one of five
// attempts, starts a cool-down and is fought at once; a win takes the opponent's rank, and the lord beaten takes the
// player's. The leaderboard and the worship list show the ladder's first places. The attempts, the purchases of more
// and the worships are the day's, and come back at midnight.

#include "sandbox/rules/Arena.h"

#include <algorithm>
#include <map>

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/pve/Arena.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Player.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int32_t kStartingRank = 500;
constexpr int kTargetsOffered = 4;
// The challengers come from the ranks within a tenth of the player's above it; each draw moves on by the stride.
constexpr int32_t kReachShare = 10;
constexpr int32_t kStride = 7;
constexpr int32_t kChallenges = 5;
constexpr int32_t kPurchases = 3;
constexpr int32_t kWorships = 3;
constexpr int64_t kCoolDown = 10 * kMinute;
constexpr int kFieldBattle = 1;
constexpr int64_t kStandInIds = 900000;
// The record's sentences: won, lost (as the attacker).
constexpr int32_t kAttackWon = 8130001, kAttackLost = 8130002;

// The lords who first hold the ladder's top places, the worship list's champions.
struct Champion {
  std::string_view name;
  int32_t power;
  int32_t level;
};
constexpr Champion kChampions[] = {{"Queen Aelith", 96'400, 42}, {"Lord Brannoc", 91'250, 40},
                                   {"Dame Isolde", 88'900, 39},  {"Sir Cadell", 84'100, 38},
                                   {"Warden Oswy", 80'300, 37},  {"Thane Merrick", 77'650, 36}};
// The other lords' names: a given name and a family name, none twice among the first 500 lords.
constexpr std::string_view kGivenNames[] = {"Aldous", "Beatrice", "Cuthwin", "Dunstan", "Edith",   "Falk",    "Garrick",
                                            "Hilda",  "Ingram",   "Jory",    "Kester",  "Lambert", "Maud",    "Morcar",
                                            "Nessa",  "Norris",   "Odile",   "Petra",   "Piers",   "Randolf", "Rowena",
                                            "Sigurd", "Tobias",   "Ulric",   "Wynne"};
constexpr std::string_view kFamilyNames[] = {"Ashcombe",    "Blackmere",   "Coldbrook", "Dunhollow", "Eastwick",
                                             "Fairholt",    "Greyfell",    "Hawkridge", "Ironside",  "Kettleby",
                                             "Longmire",    "Mossgrave",   "Northam",   "Oakheart",  "Penrose",
                                             "Ravensworth", "Stonebridge", "Thornwood", "Underhill", "Wolfden"};

// A made-up lord of the arena, by its number: the rank that it held before any fight moved it.
struct ArenaLord {
  int32_t number;
  std::string name;
  int32_t power;
  int32_t level;
};

ArenaLord LordOf(int32_t number) {
  if (number >= 1 && number <= std::ssize(kChampions)) {
    const Champion& champion = kChampions[number - 1];
    return {number, std::string(champion.name), champion.power, champion.level};
  }
  const auto k = static_cast<size_t>(std::max(0, number - static_cast<int32_t>(std::size(kChampions)) - 1));
  const size_t given = k % std::size(kGivenNames),
               family = (k / std::size(kGivenNames) + given) % std::size(kFamilyNames);
  return {number, std::string(kGivenNames[given]) + " " + std::string(kFamilyNames[family]),
          std::max(1000, 20000 - number * 30), std::max(1, 30 - number / 20)};
}

int64_t IdOf(int32_t number) { return kStandInIds + number; }

struct ArenaStanding {
  int32_t rank = kStartingRank;
  int32_t draws = 0;
  int64_t nextTime = 0;
  // The opponents of the last panel, whom an attack may name.
  List<Ptr<PvpTarget>> offered;
  Ptr<ArmyInfoOne> defence;
  // The lord on each rank that a fight has changed, by the lord's number; every other rank holds the lord of its own
  // number. The player's rank holds none.
  std::map<int32_t, int32_t> moved;
  SAVED(rank, draws, nextTime, offered, defence, moved);
};

// The number of the lord on a rank other than the player's.
int32_t NumberAt(const ArenaStanding& ladder, int32_t rank) {
  const auto found = ladder.moved.find(rank);
  return found == ladder.moved.end() ? rank : found->second;
}

// How often each of the worship list's lords has been worshipped, by the id that the list names.
struct ArenaWorships {
  std::map<int64_t, int32_t> counts;
  SAVED(counts);
};

int32_t FirstWorships(int64_t id) { return 120 - static_cast<int32_t>((id + 1) % 7) * 9; }

struct ArenaDay {
  int32_t attacks = kChallenges;
  int32_t purchases = kPurchases;
  int32_t worships = kWorships;
  SAVED(attacks, purchases, worships);
};

// The stars of each defending hero, and the defence's power.
List<Ptr<DefArmyInfo>> DefenceStars(Player& player, const ArmyInfoOne* army) {
  List<Ptr<DefArmyInfo>> stars;
  if (!army) return stars;
  for (const auto& group : army->ArmyInfo) {
    const auto hero =
        player.State<SC_HerosInfo>().Props.Find([&](const auto& one) { return one->HeroId == group->HeroId; });
    stars.push_back(New<DefArmyInfo>(DefArmyInfo{.HeroId = group->HeroId, .Start = hero ? hero->Star : 0}));
  }
  return stars;
}

// The defence's power as the picker shows it: its soldiers at their kind's power and its heroes' own, reckoned from
// what the lord holds now (the groups' own figures are the client's, and its picker never sets them).
int32_t DefencePower(Player& player, const ArmyInfoOne* army) {
  if (!army) return 0;
  return static_cast<int32_t>(std::min<int64_t>(ArmyPower(player, army->ArmyInfo), INT32_MAX));
}

// The panel with the challengers last drawn.
SC_OpenPvpPanel PanelOf(Player& player) {
  const ArenaStanding& ladder = player.State<ArenaStanding>();
  const ArenaDay& today = player.Daily<ArenaDay>();
  return SC_OpenPvpPanel{.DefAmrys = DefenceStars(player, ladder.defence.Get()),
                         .Power = DefencePower(player, ladder.defence.Get()),
                         .Rank = ladder.rank,
                         .PvpNum = today.attacks,
                         .PvpNumAll = kChallenges,
                         .NextPvpTime = ladder.nextTime,
                         .Targets = ladder.offered,
                         .CanBuyNum = today.purchases,
                         .ArmyInfo = ladder.defence ? ladder.defence : New<ArmyInfoOne>()};
}

SC_OpenPvpPanel Panel(Player& player, const CS_OpenPvpPanel&) {
  ArenaStanding& ladder = player.State<ArenaStanding>();
  List<Ptr<PvpTarget>> targets;
  // The challengers stand just above the player, within a tenth of the rank (at least as many ranks as are offered):
  // one from each quarter of that reach, the nearest first, each quarter's pick moving on with every draw. Near the
  // top fewer are offered rather than one rank twice.
  const int32_t above = ladder.rank - 1;
  const int32_t reach = std::min(above, std::max<int32_t>(kTargetsOffered, ladder.rank / kReachShare));
  const int32_t bands = std::min<int32_t>(kTargetsOffered, reach);
  for (int32_t band = 0; band < bands; ++band) {
    const int32_t from = reach * band / bands, size = reach * (band + 1) / bands - from;
    const int32_t rank =
        ladder.rank - 1 - from - static_cast<int32_t>((static_cast<int64_t>(ladder.draws) * kStride + band) % size);
    const ArenaLord lord = LordOf(NumberAt(ladder, rank));
    targets.push_back(New<PvpTarget>(PvpTarget{.Head = FaceOf(lord.name),
                                               .Power = lord.power,
                                               .Rank = rank,
                                               .Name = lord.name,
                                               .Level = lord.level,
                                               .Id = IdOf(lord.number)}));
  }
  ladder.offered = targets;
  ++ladder.draws;
  return PanelOf(player);
}

SC_SetDefArmy SetDefence(Player& player, const CS_SetDefArmy& request) {
  ArenaStanding& ladder = player.State<ArenaStanding>();
  ladder.defence = request.ArmyInfo ? request.ArmyInfo : New<ArmyInfoOne>();
  return SC_SetDefArmy{.DefAmrys = DefenceStars(player, ladder.defence.Get()),
                       .Power = DefencePower(player, ladder.defence.Get())};
}

}  // namespace

// A rival fights with the army that his card's power stands for.
ArenaArmy ArenaOpponent(Player& player, int64_t id) {
  const ArenaLord lord = LordOf(static_cast<int32_t>(id - kStandInIds));
  StandInArmy army = ArmyOfPower(player, lord.name, FaceOf(lord.name), lord.power, lord.level, lord.number);
  return {.side = std::move(army.side), .groups = std::move(army.groups), .power = army.power};
}

namespace {

bool Start(Player& player, const CS_PvpStart& request) {
  ArenaStanding& ladder = player.State<ArenaStanding>();
  ArenaDay& today = player.Daily<ArenaDay>();
  if (today.attacks < 1 || Now() < ladder.nextTime) return false;
  if (!request.ArmyInfo || !FormsOneFight(player, request.ArmyInfo->ArmyInfo)) return false;
  const auto target = ladder.offered.Find([&](const auto& one) { return one->Id == request.Id; });
  // The lord named still holds the rank that he was offered on.
  if (!target || target->Rank == ladder.rank || IdOf(NumberAt(ladder, target->Rank)) != target->Id) return false;
  const ArenaLord lord = LordOf(NumberAt(ladder, target->Rank));
  --today.attacks;
  ladder.nextTime = Now() + kCoolDown;
  const SimSide opponent = ArenaOpponent(player, IdOf(lord.number)).side;
  const bool won = StartBattle(player, {ArmySide(player, player.Data().Name, request.ArmyInfo->ArmyInfo), opponent},
                               kFieldBattle) == 0;
  // The winner above takes the rank, and the lord beaten the player's.
  if (won && target->Rank < ladder.rank) {
    ladder.moved[ladder.rank] = lord.number;
    ladder.moved.erase(target->Rank);
    ladder.rank = target->Rank;
  }
  auto& logs = player.State<SC_PvpFightLog>().Logs;
  logs.Insert(
      0, New<PvpFightInfo>(PvpFightInfo{
             .Id = won ? kAttackWon : kAttackLost, .Params = {lord.name, std::to_string(ladder.rank)}, .Time = Now()}));
  return true;
}

SC_ResetPvpTime Reset(Player& player, const CS_ResetPvpTime&) {
  ArenaStanding& ladder = player.State<ArenaStanding>();
  if (Now() < ladder.nextTime && player.Charge(Goods(OnlyRow<GlobalConfigDefine>().PvpResetTimeCost))) {
    ladder.nextTime = 0;  // over: no clock between here and the client can read it as still running
  }
  return SC_ResetPvpTime{.Time = ladder.nextTime};
}

SC_buyPvpNum Buy(Player& player, const CS_buyPvpNum&) {
  ArenaDay& today = player.Daily<ArenaDay>();
  if (today.purchases > 0 && today.attacks < kChallenges &&
      player.Charge(Goods(OnlyRow<GlobalConfigDefine>().PvpBuyTimesCost))) {
    ++today.attacks;
    --today.purchases;
  }
  return SC_buyPvpNum{.Num = today.attacks, .BuyNum = today.purchases};
}

SC_PvpFightLog Record(Player& player, const CS_PvpFightLog&) { return player.State<SC_PvpFightLog>(); }

// ---- Worship

// The lord's place on the ladder and the day's fights and worships are his from his first entry, so that the arena's
// lists only read them; an older file's worship list, kept with its counts, moves into the counts as he logs in.
void OpenTheArena(Player& player) {
  player.State<ArenaStanding>();
  player.Daily<ArenaDay>();
  if (!player.Has<SC_GetMobaiPanel>()) return;
  auto& kept = player.State<SC_GetMobaiPanel>();
  if (kept.Infos.empty()) return;
  auto& counts = player.State<ArenaWorships>().counts;
  for (const auto& info : kept.Infos) counts.try_emplace(info->Id, info->Num);
  kept = {};
}

// The times a lord of the list has been worshipped: a stand-in's count begins where the ladder found it, the player's
// at none.
int32_t WorshipsOf(Player& player, const ArenaPlace& place) {
  const auto& counts = player.State<ArenaWorships>().counts;
  const auto found = counts.find(place.id);
  if (found != counts.end()) return found->second;
  return place.player ? 0 : FirstWorships(place.id);
}

// The ladder's first places, as many as there are champions, with the times each has been worshipped.
SC_GetMobaiPanel Champions(Player& player) {
  SC_GetMobaiPanel panel{.CanMobaiNum = player.Daily<ArenaDay>().worships};
  for (const ArenaPlace& place : ArenaLeaders(player, static_cast<int32_t>(std::size(kChampions)))) {
    panel.Infos.push_back(New<MobaiInfo>(MobaiInfo{.Id = place.id,
                                                   .Name = place.name,
                                                   .Head = place.head,
                                                   .Power = place.power,
                                                   .Level = place.level,
                                                   .Num = WorshipsOf(player, place)}));
  }
  return panel;
}

SC_GetMobaiPanel WorshipPanel(Player& player, const CS_GetMobaiPanel&) { return Champions(player); }

// The player worships another at the place that the list shows, not himself.
SC_Mobai Worship(Player& player, const CS_Mobai& request) {
  const SC_GetMobaiPanel panel = Champions(player);
  if (panel.CanMobaiNum < 1 || !panel.Infos.HasIndex(request.Rank - 1)) return SC_Mobai{};
  const auto& champion = panel.Infos[request.Rank - 1];
  if (champion->Id != request.Id || champion->Id == player.Data().Id) return SC_Mobai{};
  const int32_t count = player.State<ArenaWorships>().counts[champion->Id] = champion->Num + 1;
  --player.Daily<ArenaDay>().worships;
  player.Grant(Goods(OnlyRow<GlobalConfigDefine>().MobaiReward));
  return SC_Mobai{.Rank = request.Rank, .Num = count};
}

// ---- What the arena's windows offer

// The one-fight picker's groups, for an attack or the defence: any hero held, each at the head of soldiers, from all
// the lord holds fit.
const List<Ptr<GroupInfo>>& Groups(const auto& request) { return request.ArmyInfo->ArmyInfo; }
constexpr GroupsRule kPicked{.soldiersNeeded = true};
// The power that a group of the picker shows, so that the defence's groups add up within a 32-bit figure.
constexpr int64_t kMostGroupPower = kInt32Top / static_cast<int64_t>(kPicked.most);

// One of the challengers that the panel last offered.
bool Offered(Player& player, int64_t id) {
  return player.State<ArenaStanding>().offered.Find([&](const auto& one) { return one->Id == id; }) != nullptr;
}

// The lord at the worship list's place that the request names, not the player himself.
bool AtThePlace(Player& player, const CS_Mobai& request, int64_t id) {
  const List<ArenaPlace> places = ArenaLeaders(player, static_cast<int32_t>(std::size(kChampions)));
  return places.HasIndex(request.Rank - 1) && places[request.Rank - 1].id == id && id != player.Data().Id;
}

}  // namespace

int32_t ArenaRank(Player& player) { return player.State<ArenaStanding>().rank; }

List<ArenaPlace> ArenaLeaders(Player& player, int32_t count) {
  const ArenaStanding& ladder = player.State<ArenaStanding>();
  List<ArenaPlace> places;
  for (int32_t rank = 1; rank <= count; ++rank) {
    if (rank == ladder.rank) {
      const PlayerData& data = player.Data();
      places.push_back({.rank = rank,
                        .id = data.Id,
                        .name = data.Name,
                        .head = AvatarOf(player),
                        .power = static_cast<int32_t>(std::min<int64_t>(data.Power, INT32_MAX)),
                        .level = data.PlayerLevel,
                        .player = true});
      continue;
    }
    const ArenaLord lord = LordOf(NumberAt(ladder, rank));
    places.push_back({.rank = rank,
                      .id = IdOf(lord.number),
                      .name = lord.name,
                      .head = FaceOf(lord.name),
                      .power = lord.power,
                      .level = lord.level});
  }
  return places;
}

SANDBOX_RULES(Arena) {
  rules.On(Panel);
  // The picker's own team, which names no army of the lord's; the figures that its groups carry are reckoned again.
  rules.On(SetDefence,
           Fields<CS_SetDefArmy>{
               {"ArmyInfo.TeamId", kind::Unchecked("the picker's own team", 0, kHighestArmy)},
               {"ArmyInfo.ArmyInfo", kind::MirrorGroups<GroupInfo>(Groups<CS_SetDefArmy>, kPicked).NotEmpty()},
               {"ArmyInfo.ArmyInfo.Power", kind::Unchecked("the figure that the picker shows", 0, kMostGroupPower)}});
  rules.On(Start,
           Fields<CS_PvpStart>{
               {"ArmyInfo.TeamId", kind::Unchecked("the picker's own team", 0, kHighestArmy)},
               {"ArmyInfo.ArmyInfo", kind::MirrorGroups<GroupInfo>(Groups<CS_PvpStart>, kPicked).NotEmpty()},
               {"ArmyInfo.ArmyInfo.Power", kind::Unchecked("the figure that the picker shows", 0, kMostGroupPower)},
               {"Rank", kind::Unchecked("the rank the challenger was offered on, which the rule reads from the panel",
                                        0, kInt32Top)},
               {"Id", kind::Other("challenger", Offered)}});
  rules.On(Reset);
  rules.On(Buy);
  rules.On(Record);
  rules.On(WorshipPanel);
  rules.OnLogin(OpenTheArena);
  rules.Reads<CS_GetMobaiPanel>();
  rules.On(Worship, Fields<CS_Mobai>{{"Rank", kind::Index(1, std::ssize(kChampions)).Named("place")},
                                     {"Id", kind::Other("lord", AtThePlace)},
                                     {"MailTitle", kind::Text(40)},
                                     {"MailContent", kind::Text(200)}});
  // The worship window asks for its counts each time it opens.
  rules.OnEvent([](Player& player, const NewDay&) { player.Send(PanelOf(player)); });
}

}  // namespace sandbox
