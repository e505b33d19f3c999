// The stage challenge's ladder. Progress per difficulty is pushed at each log-in; the stage to fight next is the one
// after the highest passed. "stage <difficulty> <level>" passes stages, "stagestars <id> <stars>" sets a stage's stars.
// A three-star stage is swept for its win's rewards; fights and every fifth stage's tip are bought; a page's star box
// opens once the page holds its stars. A stage battle fields the stage's own army. The fights and the purchases of more
// are the day's, and come back at midnight.

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/court/Offices.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/pve/Challenge.h"
#include "protocol/pve/Challenge.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Bonuses.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

constexpr int32_t kPerDifficulty = 1000;
// Fights a stage may buy a day: the player's bonus of this type, which a new role gets.
constexpr int32_t kPurchasesBonus = 115, kPurchases = 3;

// Stars won and inspirations by stage id; the boxes opened and the tips bought.
struct Ladder {
  std::map<int32_t, int32_t> stars;
  std::map<int32_t, int32_t> inspired;
  List<int32_t> openedBoxes;
  List<int32_t> tips;
  SAVED(stars, inspired, openedBoxes, tips);
};

// Today's fights fought and bought, by stage id.
struct LadderDay {
  std::map<int32_t, int32_t> fought;
  std::map<int32_t, int32_t> bought;
  SAVED(fought, bought);
};

constexpr int kFieldBattle = 1;
// A battle's end names stars + 5.
constexpr int32_t kStarBase = 5;
constexpr int32_t kWonStars = 3;
// The stand-in enemy: a hero with spearmen, stronger with each stage.
constexpr int32_t kEnemyHero = 10054, kEnemySoldier = 2001, kEnemyBase = 300, kEnemyPerStage = 60;
constexpr std::string_view kEnemyName = "Bandit Chief";
// An enemy hero's soldier range is in ten-thousandths of its ability's count, both ends added.
constexpr float kSoldRangeScale = 20000;
constexpr int32_t kSweepStars = 3;
// Every fifth stage keeps its champions: the strongest, the fastest and the first to win it.
constexpr int32_t kRankedEvery = 5;
struct Champion {
  int32_t type;
  std::string_view name;
  int32_t hero, soldier, level, milliseconds;
};
constexpr Champion kChampions[] = {{1, "Marshal Godwin", 10027, 2003, 24, 81250},
                                   {2, "Lady Wynne", 10054, 4002, 18, 42870},
                                   {3, "Captain Yarrow", 10072, 1002, 12, 65432}};

int32_t Get(const std::map<int32_t, int32_t>& map, int32_t key) {
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second;
}

int32_t Passed(Player& player, int32_t difficulty) {
  const auto held =
      player.State<SC_ChallengeProgress>().Progress.Find([&](const auto& entry) { return entry->Nandu == difficulty; });
  return held ? held->Level : 0;
}

List<Ptr<ChallengeHeroDefine>> StagesOf(int32_t difficulty) {
  List<Ptr<ChallengeHeroDefine>> stages;
  for (const auto& row : Rows<ChallengeHeroDefine>()) {
    if (row->Id / kPerDifficulty == difficulty) stages.push_back(row);
  }
  return stages;
}

// The stage to fight next in the difficulty; 0 when all are passed.
int32_t NextStage(Player& player, int32_t difficulty) {
  const int32_t next = difficulty * kPerDifficulty + Passed(player, difficulty) + 1;
  return FindRow(&ChallengeHeroDefine::Id, next) ? next : 0;
}

void LogIn(Player& player) { player.Send(player.State<SC_ChallengeProgress>()); }

void GivePurchases(Player& player) {
  player.State<SC_Additives>().All.push_back(New<Additive>(Additive{.Type = kPurchasesBonus, .Value = kPurchases}));
}

int32_t Purchases(Player& player) { return BonusOf(player, kPurchasesBonus).flat; }

// Sets the highest stage passed in the difficulty, and tells the client.
void SetPassed(Player& player, int32_t difficulty, int32_t level) {
  auto& progress = player.State<SC_ChallengeProgress>().Progress;
  const auto held = progress.Find([&](const auto& entry) { return entry->Nandu == difficulty; });
  if (held) {
    held->Level = level;
  } else {
    progress.push_back(New<proto::ChallengeProgress>(proto::ChallengeProgress{.Nandu = difficulty, .Level = level}));
  }
  player.Send(SC_ChallengeProgress{
      .Progress = {New<proto::ChallengeProgress>(proto::ChallengeProgress{.Nandu = difficulty, .Level = level})}});
}

// The stage that may be fought or looked at: passed or next.
Ptr<ChallengeHeroDefine> Reachable(Player& player, int32_t id) {
  const auto row = FindRow(&ChallengeHeroDefine::Id, id);
  if (!row || id % kPerDifficulty < 1 || id % kPerDifficulty > Passed(player, id / kPerDifficulty) + 1) return nullptr;
  return row;
}

// The certain items of a drop group.
Goods DropGoods(int32_t dropId) {
  Goods goods;
  for (const auto& row : Rows<DropGroupDefine>()) {
    if (row->TeamId == dropId && !row->Items.empty()) goods = goods + Goods(row->Items);
  }
  return goods;
}

int32_t FightsLeft(Player& player, const ChallengeHeroDefine& row) {
  const LadderDay& today = player.Daily<LadderDay>();
  return std::max(0, row.Time + Get(today.bought, row.Id) - Get(today.fought, row.Id));
}

List<Ptr<ChallengeRankShow>> Champions(const ChallengeHeroDefine& row) {
  List<Ptr<ChallengeRankShow>> ranks;
  if (row.Id % kRankedEvery != 0) return ranks;
  const int32_t number = row.Id % kPerDifficulty;
  for (const Champion& one : kChampions) {
    const int32_t soldiers = kEnemyBase + kEnemyPerStage * number + 100 * one.type;
    ranks.push_back(New<ChallengeRankShow>(ChallengeRankShow{
        .Level = row.Id,
        .PlayerName = std::string(one.name),
        .Power = 4000 + 300 * number + 500 * one.type,
        .UseTime = one.milliseconds,
        .Type = one.type,
        .Armys = {New<ChallengeArmy>(ChallengeArmy{
                      .HeroId = one.hero, .SoldId = one.soldier, .SoldNum = soldiers, .Pos = 2003, .Level = one.level}),
                  New<ChallengeArmy>(ChallengeArmy{.HeroId = kEnemyHero,
                                                   .SoldId = kEnemySoldier,
                                                   .SoldNum = soldiers / 2,
                                                   .Pos = 1002,
                                                   .Level = one.level - 2})}}));
  }
  return ranks;
}

void SendDetails(Player& player, const ChallengeHeroDefine& row) {
  const Ladder& ladder = player.State<Ladder>();
  const int32_t number = row.Id % kPerDifficulty;
  const ChallengeState state =
      number <= Passed(player, row.Id / kPerDifficulty) ? ChallengeState::Pass : ChallengeState::Challenge;
  player.Send(SC_RefreshChallengeInfo{
      .Data = New<ChallengeLevelData>(ChallengeLevelData{
          .Base = New<ChallengeBase>(ChallengeBase{.Id = row.Id, .State = state}),
          .FightTime = FightsLeft(player, row),
          .Up = Get(ladder.inspired, row.Id),
          .CanBuyTime = std::max(0, Purchases(player) - Get(player.Daily<LadderDay>().bought, row.Id)),
          .Jinnang = ladder.tips.Contains(row.Id) ? 1 : 0,
          .Ranks = Champions(row)})});
}

bool IsPassed(Player& player, int32_t id) {
  return id % kPerDifficulty >= 1 && id % kPerDifficulty <= Passed(player, id / kPerDifficulty);
}

void Pass(Player& player, const List<std::string>& arguments) {
  SetPassed(player, game::ParseInt(arguments.at(0)), game::ParseInt(arguments.at(1)));
}

void SetStars(Player& player, const List<std::string>& arguments) {
  player.State<Ladder>().stars[game::ParseInt(arguments.at(0))] = game::ParseInt(arguments.at(1));
}

SC_GetAllChallengeInfo AllInfo(Player& player, const CS_GetAllChallengeInfo& request) {
  const Ladder& ladder = player.State<Ladder>();
  SC_GetAllChallengeInfo reply{.Nandu = request.Difficult};
  if (const int32_t next = NextStage(player, request.Difficult)) {
    reply.Data = New<ChallengeBase>(ChallengeBase{.Id = next, .State = ChallengeState::Challenge});
  } else {
    reply.Allpass = 1;
  }
  for (const auto& row : StagesOf(request.Difficult)) {
    const auto stars = ladder.stars.find(row->Id);
    reply.Star.push_back(stars == ladder.stars.end() ? 0 : stars->second);
  }
  for (const int32_t box : ladder.openedBoxes) {
    reply.Box.push_back(New<ChallengeBox>(ChallengeBox{.BoxId = box, .State = 2}));
  }
  return reply;
}

// A stage that is passed or next is described, after the reply; a locked or unknown one is refused.
bool StageInfo(Player& player, const CS_GetChallengeInfo& request) {
  const auto row = Reachable(player, request.Id);
  if (row) SendDetails(player, *row);
  return row != nullptr;
}

// A fight on a reachable stage with fights left, an army and the cost in hand. It is fought at once; a win gives
// three stars, its rewards and, on the next stage, moves the ladder.
// The stage's army as its boards show it: each hero at the middle of its soldier range. A stage without an army row
// meets the stand-in, stronger with each stage.
SimSide EnemySide(const ChallengeHeroDefine& row) {
  SimSide enemy{.playerId = 0, .name = std::string(kEnemyName), .headImg = "Head79"};
  if (const Ptr<ArmyDefine> army = FindRow(&ArmyDefine::Id, row.Army)) {
    const std::pair<int32_t, int32_t> slots[] = {{army->HeroType1, army->HeroAble1},
                                                 {army->HeroType2, army->HeroAble2},
                                                 {army->HeroType3, army->HeroAble3},
                                                 {army->HeroType4, army->HeroAble4},
                                                 {army->HeroType5, army->HeroAble5}};
    for (const auto& [type, able] : slots) {
      const Ptr<ArmyHeroTypeDefine> kind = type == 0 ? nullptr : FindRow(&ArmyHeroTypeDefine::Type, type);
      const Ptr<ArmyHeroAbleDefine> ability = FindRow(&ArmyHeroAbleDefine::AbleId, able);
      if (!kind || !ability || kind->SoldId.empty()) continue;
      const int soldiers = static_cast<int>(static_cast<float>(kind->SoldMin + kind->SoldMax) / kSoldRangeScale *
                                            static_cast<float>(ability->Sold));
      enemy.formations.push_back({kind->HeroId, kind->SoldId[0], soldiers, RowById<HeroDefine>(kind->HeroId).Skill});
    }
  }
  if (enemy.formations.empty()) {
    const int32_t number = row.Id % kPerDifficulty;
    enemy.formations = {
        {kEnemyHero, kEnemySoldier, kEnemyBase + kEnemyPerStage * number, RowById<HeroDefine>(kEnemyHero).Skill}};
  }
  return enemy;
}

// What the stage's inspiration adds to each of the player's formations in its battles: the buff row's Additive pairs
// an attribute (6 attack, 7 defence, 19 health) with its percent, as the stage page describes it.
SimBonus InspiredBonus(Player& player, const ChallengeHeroDefine& row) {
  const int32_t level = Get(player.State<Ladder>().inspired, row.Id);
  const auto buff = level != 0 ? FindRow(&ChallengeHeroBuffDefine::Id, level) : nullptr;
  SimBonus bonus;
  for (size_t i = 0; buff && i + 1 < buff->Additive.size(); i += 2) {
    const float share = static_cast<float>(buff->Additive[i + 1]) / 100.0f;
    switch (buff->Additive[i]) {
      case 6: bonus.attack += share; break;
      case 7: bonus.defence += share; break;
      case 19: bonus.health += share; break;
      default: break;
    }
  }
  return bonus;
}

bool Challenge(Player& player, const CS_Challenge& request) {
  const auto row = Reachable(player, request.Id);
  Ladder& ladder = player.State<Ladder>();
  if (!row || request.Army.empty() || FightsLeft(player, *row) < 1) return false;
  List<Ptr<GroupInfo>> groups;
  for (const auto& one : request.Army) {
    groups.push_back(New<GroupInfo>(
        GroupInfo{.Pos = one->Pos, .HeroId = one->HeroId, .SoldId = one->SoldId, .SoldNum = one->SoldNum}));
  }
  if (!FormsOneFight(player, groups)) return false;
  if (!row->Consume.empty() && !player.Charge(Goods(row->Consume))) return false;
  ++player.Daily<LadderDay>().fought[row->Id];
  const int32_t number = row->Id % kPerDifficulty;
  SimSide enemy = EnemySide(*row);
  LeadWithHeroesNotOwned(player, enemy);
  const SimSide own = ArmySide(player, player.Data().Name, groups, InspiredBonus(player, *row));
  const bool won = StartBattle(player, {own, enemy}, kFieldBattle) == 0;
  SetChallengeStar(player, kStarBase + (won ? kWonStars : 0));
  if (!won) return true;
  // The first win pays the stage's first reward, every later one its reward, and the result lists what was paid.
  const bool first = Get(ladder.stars, row->Id) == 0;
  SetBattleSpoils(player, player.GrantDrop(first ? row->FirstReward : row->Reward));
  ladder.stars[row->Id] = kWonStars;
  const int32_t difficulty = row->Id / kPerDifficulty;
  if (number == Passed(player, difficulty) + 1) SetPassed(player, difficulty, number);
  return true;
}

// The stage's inspiration: the next buff row, for its price; the details follow.
bool Inspire(Player& player, const CS_ChallengeInspire& request) {
  const auto row = Reachable(player, request.Level);
  const auto& buffs = Rows<ChallengeHeroBuffDefine>();
  if (!row || buffs.empty()) return false;
  if (!player.Charge(Goods(OnlyRow<GlobalConfigDefine>().ChallengeInspire))) return false;
  Ladder& ladder = player.State<Ladder>();
  const int32_t held = Get(ladder.inspired, row->Id);
  const auto at = std::ranges::find_if(buffs, [&](const auto& buff) { return buff->Id == held; });
  const auto next = at == buffs.end() || std::next(at) == buffs.end() ? buffs.begin() : std::next(at);
  ladder.inspired[row->Id] = (*next)->Id;
  SendDetails(player, *row);
  return true;
}

// Sweeps a passed three-star stage once (Time 0) or for every fight left (1), each for the fight's cost and the win's
// rewards. The details go out before the reply.
SC_QuickChallenge Sweep(Player& player, const CS_QuickChallenge& request) {
  const auto row = FindRow(&ChallengeHeroDefine::Id, request.Id);
  Ladder& ladder = player.State<Ladder>();
  if (!row || !IsPassed(player, row->Id) || Get(ladder.stars, row->Id) < kSweepStars) return {};
  const int32_t times = request.Time == 0 ? 1 : FightsLeft(player, *row);
  if (times < 1 || FightsLeft(player, *row) < times) return {};
  if (!row->Consume.empty() && !player.Charge(Goods(row->Consume) * times)) return {};
  player.Daily<LadderDay>().fought[row->Id] += times;
  SC_QuickChallenge reply{.Result = 1};
  const Goods spoils = DropGoods(row->Reward);
  for (int32_t i = 0; i < times; ++i) {
    auto one = New<QuickChallengeData>(QuickChallengeData{.Time = i + 1});
    for (const Amount& amount : spoils) {
      one->Reward.push_back(New<ChallengeRewardData>(
          ChallengeRewardData{.ItemId = amount.item, .ItemNum = static_cast<int32_t>(amount.count)}));
    }
    player.Grant(spoils);
    reply.Info.push_back(one);
  }
  SendDetails(player, *row);
  return reply;
}

// A box of a page whose stages hold its stars, once.
bool OpenBox(Player& player, const CS_OpenChallengeBox& request) {
  Ladder& ladder = player.State<Ladder>();
  const auto box = FindRow(&ChallengeHeroBoxDefine::Id, request.BoxId);
  if (!box || ladder.openedBoxes.Contains(box->Id)) return false;
  const auto page = FindRow<ChallengeHeroGroupDefine>([&](const ChallengeHeroGroupDefine& group) {
    for (const std::string& part : game::Split(group.Box, ',')) {
      if (game::TryParseInt(part) == box->Id) return true;
    }
    return false;
  });
  if (!page) return false;
  // The group's id is difficulty × 1000 + page + 1, and a page holds ten stages.
  const int32_t difficulty = page->Id / kPerDifficulty;
  const int32_t first = (page->Id % kPerDifficulty - 1) * 10 + 1;
  int32_t stars = 0;
  for (int32_t number = first; number < first + 10; ++number) {
    stars += Get(ladder.stars, difficulty * kPerDifficulty + number);
  }
  if (stars < box->Star) return false;
  ladder.openedBoxes.push_back(box->Id);
  if (box->Reward != 0) player.GrantDrop(box->Reward);
  return true;
}

// One more fight on a passed stage, while purchases are left, for the price of one.
bool BuyFight(Player& player, const CS_BuyChallengeTime& request) {
  const auto row = FindRow(&ChallengeHeroDefine::Id, request.Level);
  LadderDay& today = player.Daily<LadderDay>();
  if (!row || !IsPassed(player, row->Id) || Get(today.bought, row->Id) >= Purchases(player)) return false;
  if (!player.Charge(Goods(OnlyRow<GlobalConfigDefine>().ChallengeBuyTimeCost))) return false;
  ++today.bought[row->Id];
  SendDetails(player, *row);
  return true;
}

// A reachable stage's tip, for the first price of its row.
bool BuyTip(Player& player, const CS_BuyJinNang& request) {
  const auto row = Reachable(player, request.Id);
  Ladder& ladder = player.State<Ladder>();
  if (!row || row->JinnangBuy.empty() || ladder.tips.Contains(row->Id)) return false;
  const Goods prices(row->JinnangBuy);
  if (prices.empty() || !player.Charge(Goods{prices.front()})) return false;
  ladder.tips.push_back(row->Id);
  SendDetails(player, *row);
  return true;
}

// ---- What the stage window offers

// A difficulty of the ladder's dial: one with stages, the first always, a later one once the lord's rank opens it.
bool DifficultyOpen(Player& player, int64_t difficulty) {
  if (difficulty < 0 || difficulty > kInt32Top || StagesOf(static_cast<int32_t>(difficulty)).empty()) return false;
  if (difficulty == 0) return true;
  const auto rank = FindRow(&GuanZhiDefine::Id, player.Data().TrueGuanzhi);
  return rank && rank->ChallengeDifficult >= difficulty;
}

// A stage that its page shows: passed or next, of a difficulty open to the lord.
bool StageShown(Player& player, int64_t id) {
  return Reachable(player, static_cast<int32_t>(id)) && DifficultyOpen(player, id / kPerDifficulty);
}

// A shown stage with an inspiration left above the one it holds: the inspirations are taken in turn, up to the last.
Verdict Inspirable(Player& player, int64_t id) {
  if (!StageShown(player, id)) return Refuse("a stage locked");
  const auto& buffs = Rows<ChallengeHeroBuffDefine>();
  const int32_t held = Get(player.State<Ladder>().inspired, static_cast<int32_t>(id));
  return Unless(!buffs.empty() && (held == 0 || buffs.back()->Id != held), "the stage's last inspiration");
}

// A passed stage, on which fights are bought; with three stars, one that is swept.
bool PassedStage(Player& player, int64_t id) {
  return StageShown(player, id) && IsPassed(player, static_cast<int32_t>(id));
}
bool SweptStage(Player& player, int64_t id) {
  return PassedStage(player, id) && Get(player.State<Ladder>().stars, static_cast<int32_t>(id)) >= kSweepStars;
}

// A shown stage that sells a tip: every fifth.
bool SellsTip(Player& player, int64_t id) {
  return StageShown(player, id) && !RowById<ChallengeHeroDefine>(static_cast<int32_t>(id)).JinnangBuy.empty();
}

// A star box of a page of an open difficulty.
bool BoxOfAPage(Player& player, int64_t id) {
  return FindRow<ChallengeHeroGroupDefine>([&](const ChallengeHeroGroupDefine& group) {
           return DifficultyOpen(player, group.Id / kPerDifficulty) &&
                  std::ranges::any_of(game::Split(group.Box, ','),
                                      [&](const std::string& part) { return game::TryParseInt(part) == id; });
         }) != nullptr;
}

}  // namespace

SANDBOX_RULES(Stages) {
  rules.Reads<CS_GetAllChallengeInfo, CS_GetChallengeInfo>();
  rules.OnCreate(GivePurchases);
  rules.OnLogin(LogIn);
  rules.OnCommand("stage", Pass);
  rules.OnCommand("stagestars", SetStars);
  rules.On(AllInfo, Fields<CS_GetAllChallengeInfo>{{"Difficult", kind::Choice(DifficultyOpen).Named("difficulty")}});
  rules.On(StageInfo, Fields<CS_GetChallengeInfo>{{"Id", kind::Choice(StageShown).Named("stage")}});
  // The one-fight picker musters any hero held, each at the head of soldiers, from all the lord holds fit.
  rules.On(Challenge, Fields<CS_Challenge>{
                          {"Id", kind::Choice(StageShown).Named("stage")},
                          {"Army", kind::MirrorGroups<ChallengeArmy>(
                                       [](const CS_Challenge& request) -> const auto& { return request.Army; },
                                       GroupsRule{.soldiersNeeded = true})
                                       .NotEmpty()},
                      });
  rules.On(Inspire, Fields<CS_ChallengeInspire>{{"Level", kind::Choice(Inspirable).Named("stage")}});
  rules.On(Sweep,
           Fields<CS_QuickChallenge>{{"Id", kind::Choice(SweptStage).Named("stage")}, {"Time", kind::OneOf({0, 1})}});
  rules.On(OpenBox, Fields<CS_OpenChallengeBox>{{"BoxId", kind::Choice(BoxOfAPage).Named("box")}});
  rules.On(BuyFight, Fields<CS_BuyChallengeTime>{{"Level", kind::Choice(PassedStage).Named("stage")}});
  rules.On(BuyTip, Fields<CS_BuyJinNang>{{"Id", kind::Choice(SellsTip).Named("stage")}});
  // The stage window keeps the details of every stage that it was sent.
  rules.OnEvent([](Player& player, const NewDay&) {
    for (const auto& row : Rows<ChallengeHeroDefine>()) {
      if (Reachable(player, row->Id)) SendDetails(player, *row);
    }
  });
}

}  // namespace sandbox
