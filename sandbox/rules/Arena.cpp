// The arena and the worship of its champions. A role stands at rank 500 and is offered four challengers ranked just
// above it, drawn anew at each opening, so that every rank within its reach comes round. An attack uses
// one of five attempts, starts a cool-down and is fought at once; a win takes the opponent's rank. The attempts, the
// purchases of more and the worships are the day's, and come back at midnight.

#include <algorithm>

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/pve/Arena.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Battle.h"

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
constexpr std::string_view kNames[] = {"Lady Wynne", "Marshal Godwin", "Old Boar Lowell", "Captain Yarrow"};
constexpr std::string_view kHeads[] = {"Head301", "Role01", "Role03", "Head314"};
constexpr int32_t kOpponentHeroes[] = {10035, 10041, 10048, 10063};
// The record's sentences: won, lost (as the attacker).
constexpr int32_t kAttackWon = 8130001, kAttackLost = 8130002;

struct Champion {
  std::string_view name;
  std::string_view head;
  int32_t power;
  int32_t level;
};
constexpr Champion kChampions[] = {{"Queen Aelith", "Head302", 96'400, 42}, {"Lord Brannoc", "Head312", 91'250, 40},
                                   {"Dame Isolde", "Head303", 88'900, 39},  {"Sir Cadell", "Head313", 84'100, 38},
                                   {"Warden Oswy", "Role01", 80'300, 37},   {"Thane Merrick", "Role02", 77'650, 36}};

struct ArenaStanding {
  int32_t rank = kStartingRank;
  int32_t draws = 0;
  int64_t nextTime = 0;
  // The opponents of the last panel, whom an attack may name.
  List<Ptr<PvpTarget>> offered;
  Ptr<ArmyInfoOne> defence;
  SAVED(rank, draws, nextTime, offered, defence);
};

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

int32_t DefencePower(const ArmyInfoOne* army) {
  int32_t power = 0;
  if (army) {
    // A group that carries no power of its own is weighed by its soldiers.
    for (const auto& group : army->ArmyInfo) power += group->Power > 0 ? group->Power : group->SoldNum * 4;
  }
  return power;
}

// The panel with the challengers last drawn.
SC_OpenPvpPanel PanelOf(Player& player) {
  const ArenaStanding& ladder = player.State<ArenaStanding>();
  const ArenaDay& today = player.Daily<ArenaDay>();
  return SC_OpenPvpPanel{.DefAmrys = DefenceStars(player, ladder.defence.Get()),
                         .Power = DefencePower(ladder.defence.Get()),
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
    const int k = targets.Count();
    targets.push_back(New<PvpTarget>(PvpTarget{.Head = std::string(kHeads[k]),
                                               .Power = 20000 - rank * 30,
                                               .Rank = rank,
                                               .Name = std::string(kNames[k]),
                                               .Level = std::max(1, 30 - rank / 20),
                                               .Id = kStandInIds + rank}));
  }
  ladder.offered = targets;
  ++ladder.draws;
  return PanelOf(player);
}

SC_SetDefArmy SetDefence(Player& player, const CS_SetDefArmy& request) {
  ArenaStanding& ladder = player.State<ArenaStanding>();
  ladder.defence = request.ArmyInfo ? request.ArmyInfo : New<ArmyInfoOne>();
  return SC_SetDefArmy{.DefAmrys = DefenceStars(player, ladder.defence.Get()),
                       .Power = DefencePower(ladder.defence.Get())};
}

// A stand-in's army: two groups of its power's worth of soldiers, led by a hero of its own, none of those every lord
// starts with.
SimSide Opponent(const PvpTarget& target) {
  const auto skillOf = [](int hero) { return RowById<HeroDefine>(hero).Skill; };
  SimSide side{.playerId = 0, .name = target.Name, .headImg = target.Head};
  const auto name = std::ranges::find(kNames, target.Name);
  const int32_t hero = kOpponentHeroes[name == std::end(kNames) ? 0 : name - std::begin(kNames)];
  side.formations = {{hero, 2001, std::max(1200, target.Power / 8), skillOf(hero)},
                     {0, 1002, std::max(1200, target.Power / 10), 0}};
  return side;
}

bool Start(Player& player, const CS_PvpStart& request) {
  ArenaStanding& ladder = player.State<ArenaStanding>();
  ArenaDay& today = player.Daily<ArenaDay>();
  if (today.attacks < 1 || Now() < ladder.nextTime) return false;
  if (!request.ArmyInfo || !FormsOneFight(player, request.ArmyInfo->ArmyInfo)) return false;
  const auto target = ladder.offered.Find([&](const auto& one) { return one->Id == request.Id; });
  if (!target) return false;
  --today.attacks;
  ladder.nextTime = Now() + kCoolDown;
  SimSide opponent = Opponent(*target);
  LeadWithHeroesNotOwned(player, opponent);
  const bool won = StartBattle(player, {ArmySide(player, player.Data().Name, request.ArmyInfo->ArmyInfo), opponent},
                               kFieldBattle) == 0;
  if (won && target->Rank < ladder.rank) ladder.rank = target->Rank;
  auto& logs = player.State<SC_PvpFightLog>().Logs;
  logs.Insert(0, New<PvpFightInfo>(PvpFightInfo{.Id = won ? kAttackWon : kAttackLost,
                                                .Params = {target->Name, std::to_string(ladder.rank)},
                                                .Time = Now()}));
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

SC_GetMobaiPanel& Champions(Player& player) {
  auto& panel = player.State<SC_GetMobaiPanel>();
  if (panel.Infos.empty()) {
    int64_t id = kStandInIds + 1;
    for (const Champion& one : kChampions) {
      panel.Infos.push_back(New<MobaiInfo>(MobaiInfo{.Id = id++,
                                                     .Name = std::string(one.name),
                                                     .Head = std::string(one.head),
                                                     .Power = one.power,
                                                     .Level = one.level,
                                                     .Num = 120 - static_cast<int32_t>(id % 7) * 9}));
    }
  }
  panel.CanMobaiNum = player.Daily<ArenaDay>().worships;
  return panel;
}

SC_GetMobaiPanel WorshipPanel(Player& player, const CS_GetMobaiPanel&) { return Champions(player); }

SC_Mobai Worship(Player& player, const CS_Mobai& request) {
  auto& panel = Champions(player);
  if (panel.CanMobaiNum < 1 || !panel.Infos.HasIndex(request.Rank - 1)) return SC_Mobai{};
  const auto& champion = panel.Infos[request.Rank - 1];
  if (champion->Id != request.Id) return SC_Mobai{};
  ++champion->Num;
  panel.CanMobaiNum = --player.Daily<ArenaDay>().worships;
  player.Grant(Goods(OnlyRow<GlobalConfigDefine>().MobaiReward));
  return SC_Mobai{.Rank = request.Rank, .Num = champion->Num};
}

}  // namespace

SANDBOX_RULES(Arena) {
  rules.On(Panel);
  rules.On(SetDefence);
  rules.On(Start);
  rules.On(Reset);
  rules.On(Buy);
  rules.On(Record);
  rules.On(WorshipPanel);
  rules.On(Worship);
  // The worship window asks for its counts each time it opens.
  rules.OnEvent([](Player& player, const NewDay&) { player.Send(PanelOf(player)); });
}

}  // namespace sandbox
