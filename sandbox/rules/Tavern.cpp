// The tavern's card draws: each card kind has its FreeTime free single draws a day, one every FreeCd seconds (the
// gold card's one waits out its day-long cool-down across the midnight); a draw is paid with
// the recruit item, else with the card's currency, and the gold card also takes gold. What comes out is picked from one
// of the card's visit reward lists, chosen by the lists' weights; a hero the role has already comes as its shards.
// Before the card draws open, the slot roll deals five heroes from the event's pool, as often as the role likes; taking
// them grants the five and opens the draws for good.

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <utility>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Muster.h"
#include "config/heroes/Party.h"
#include "config/heroes/Recruiting.h"
#include "config/items/Items.h"
#include "config/items/QuickPurchases.h"
#include "protocol/city/Party.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/heroes/Recruiting.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Calendar.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"

namespace sandbox {
namespace {

constexpr int kGoldCard = 2;
constexpr int kSucceeded = 2, kCannotPay = 0;
constexpr int kItemReward = 0, kHeroReward = 1, kHeroAsShards = 2;

struct Card {
  int freeLeft = -1;   // free single draws still to come; -1 until the card is first seen
  int64_t freeAt = 0;  // when the next one falls due, server milliseconds
  SAVED(freeLeft, freeAt);
};

struct Tavern {
  std::map<int, Card> cards;  // by card kind
  int visits = 0;             // draws made, for the regulars' reward
  bool visitsClaimed = false;
  int recruited = 0;  // heroes new to the role that the draws brought, for the hero event
  SAVED(cards, visits, visitsClaimed, recruited);
};

// The regulars' reward: so many draws within the role's first thirty days.
constexpr int kVisitsAsked = 10;
constexpr int64_t kVisitsFor = 30 * kDay;
constexpr int kVisitsClaimable = 1, kVisitsOpen = 0, kVisitsClaimed = -1;

constexpr int kSlotPool = 1, kSlotCards = 5;
using game::muster::kDealt;
using game::muster::kNotDealt;
using game::muster::kTaken;

struct SlotRoll {
  int state = kNotDealt;
  List<int> heroes;  // the five dealt, in card order
  SAVED(state, heroes);
};

// A kind's card is made with the row's free draws at its first showing; its free draws come back as the day turns.
Card& CardOf(Player& player, const RollCardDefine& row) {
  auto& cards = player.State<Tavern>().cards;
  Card& card = cards[row.Type];
  if (card.freeLeft < 0) card.freeLeft = row.FreeTime;
  return card;
}

void GiveBackFreeDraws(Player& player) {
  if (!player.Has<Tavern>()) return;
  for (auto& [type, card] : player.State<Tavern>().cards) {
    const auto row = FindRow(&RollCardDefine::Type, type);
    card.freeLeft = row ? row->FreeTime : -1;
  }
}

// The card as its first showing would make it, for a read: a card not yet made shows the row's free draws.
Card CardAsShown(Player& player, const RollCardDefine& row) {
  if (!player.Has<Tavern>()) return {.freeLeft = row.FreeTime};
  const auto& cards = player.State<Tavern>().cards;
  const auto found = cards.find(row.Type);
  Card card = found == cards.end() ? Card{} : found->second;
  if (card.freeLeft < 0) card.freeLeft = row.FreeTime;
  return card;
}

Ptr<RollTypeInfo> InfoOf(Player& player, const RollCardDefine& row) {
  const Card card = CardAsShown(player, row);
  const int64_t wait = std::max<int64_t>(0, card.freeAt - Now());
  return New<RollTypeInfo>(RollTypeInfo{
      .Type = row.Type, .FreeTime = card.freeLeft, .NextFreeTime = static_cast<int>((wait + kSecond - 1) / kSecond)});
}

// The item and count of a "item:count" cell.
Amount CostOf(const std::string& cell) {
  const Goods goods(cell);
  return goods.empty() ? Amount{} : goods[0];
}

bool Pay(Player& player, const RollCardDefine& row, bool ten) {
  if (!ten) {
    Card& card = CardOf(player, row);
    if (card.freeLeft > 0 && Now() >= card.freeAt) {
      --card.freeLeft;
      card.freeAt = Now() + row.FreeCd * kSecond;
      return true;
    }
    if (player.Charge(row.Item, 1)) return true;
    const Amount cost = CostOf(row.VisitConsume);
    if (cost.item != 0 && player.Charge(cost.item, cost.count)) return true;
    return row.Type == kGoldCard && player.Charge(kGold, row.OneGold);
  }
  const Amount cost = CostOf(row.VisitTen);
  if (player.Charge(row.Item, cost.count)) return true;
  return row.Type == kGoldCard && player.Charge(kGold, row.TenGold);
}

// A visit reward list of a card and its weight: one of the card's "1#<list id>:<weight>" entries.
struct WeightedList {
  int id = 0;
  int weight = 0;
};

List<WeightedList> ListsOf(const RollCardDefine& row) {
  List<WeightedList> lists;
  for (const std::string& entry : row.RecruitReward) {
    const auto parts = game::Split(entry, '#');
    if (parts.size() < 2 || parts[0] != "1") continue;
    const auto pair = game::Split(parts[1], ':');
    const int weight = pair.size() > 1 ? game::TryParseInt(pair[1]).value_or(0) : 1;
    if (weight > 0) lists.push_back({game::ParseInt(pair[0]), weight});
  }
  return lists;
}

// One list per draw, by the lists' weights.
int PickList(Player& player, const List<WeightedList>& lists) {
  int total = 0;
  for (const WeightedList& list : lists) total += list.weight;
  int pick = player.Roll(1, total);
  for (const WeightedList& list : lists) {
    if ((pick -= list.weight) <= 0) return list.id;
  }
  return lists.back().id;
}

// One pick from a visit reward list: entries of a hero list are hero ids, those of an item list "item#count".
Ptr<RollReward> Draw(Player& player, const VisitRewardDefine& list) {
  if (list.Rewards.empty()) return nullptr;
  const auto parts = game::Split(list.Rewards[player.Roll(0, static_cast<int>(list.Rewards.size()) - 1)], '#');
  const int id = game::ParseInt(parts[0]);
  if (list.RwType == kItemReward) {
    const int count = parts.size() > 1 ? game::ParseInt(parts[1]) : 1;
    player.Grant(id, count);
    return New<RollReward>(RollReward{.RwId = id, .RwNum = count, .Type = kItemReward});
  }
  const bool joined = GiveHeroOrItsShards(player, id);
  if (joined) ++player.State<Tavern>().recruited;
  return New<RollReward>(RollReward{.RwId = id, .Type = joined ? kHeroReward : kHeroAsShards});
}

SC_RollCard RollCard(Player& player, const CS_RollCard& request) {
  const auto row = FindRow(&RollCardDefine::Type, request.Type);
  const bool ten = request.Ten == 1;
  if (!Pay(player, *row, ten)) return {.Result = kCannotPay};
  SC_RollCard reply{.Result = kSucceeded};
  const List<WeightedList> lists = ListsOf(*row);
  const int64_t draws = ten ? std::max<int64_t>(1, CostOf(row->VisitTen).count) : 1;
  for (int64_t i = 0; i < draws && !lists.empty(); ++i) {
    const auto list = FindRow(&VisitRewardDefine::Id, PickList(player, lists));
    if (!list) continue;
    if (const auto reward = Draw(player, *list)) reply.Reward.push_back(reward);
  }
  reply.Info = InfoOf(player, *row);
  player.State<Tavern>().visits += static_cast<int>(draws);
  return reply;
}

SC_GetVisitRewardPanel VisitPanel(Player& player, const CS_GetVisitRewardPanel&) {
  const Tavern& tavern = player.State<Tavern>();
  const int64_t left = std::max<int64_t>(0, FirstDay(player) + kVisitsFor - Now());
  const int state = tavern.visitsClaimed            ? kVisitsClaimed
                    : tavern.visits >= kVisitsAsked ? kVisitsClaimable
                                                    : kVisitsOpen;
  return {.Total = kVisitsAsked,
          .Now = std::min(tavern.visits, kVisitsAsked),
          .Time = static_cast<int>(left / kSecond),
          .State = state};
}

SC_GetVisitReward ClaimVisits(Player& player, const CS_GetVisitReward&) {
  Tavern& tavern = player.State<Tavern>();
  if (tavern.visitsClaimed || tavern.visits < kVisitsAsked) return {.Result = false};
  const auto reward = FindRow(&DropGroupDefine::TeamId, OnlyRow<GlobalConfigDefine>().VisitReward);
  if (!reward) return {.Result = false};
  tavern.visitsClaimed = true;
  player.Grant(Goods(reward->Items));
  return {.Result = true};
}

SC_RollCardInfo RollCardInfo(Player& player, const CS_RollCardInfo&) {
  SC_RollCardInfo info{.Result = kSucceeded};
  for (const auto& row : Rows<RollCardDefine>()) info.Info.push_back(InfoOf(player, *row));
  return info;
}

List<Ptr<TiggerHeroShow>> Shown(const SlotRoll& slot) {
  List<Ptr<TiggerHeroShow>> shown;
  for (int i = 0; i < static_cast<int>(slot.heroes.size()); ++i) {
    shown.push_back(New<TiggerHeroShow>(TiggerHeroShow{.Pos = i, .HeroId = slot.heroes[i]}));
  }
  return shown;
}

SC_GetTiggerHeroVisitPanle SlotPanel(Player& player, const CS_GetTiggerHeroVisitPanle&) {
  const SlotRoll& slot = player.State<SlotRoll>();
  return {.State = slot.state, .Hero = slot.state == kDealt ? Shown(slot) : List<Ptr<TiggerHeroShow>>{}};
}

int CurrentStage(Player& player);

// The heroes that a stage of the hero event lists.
List<int> StageHeroes(const TiggerHeroDefine& row) {
  List<int> heroes;
  for (const std::string& id : game::Split(row.Hero, ',')) heroes.push_back(game::TryParseInt(id).value_or(0));
  return heroes;
}

// Five different heroes of the pool: the heroes of the role's current stage among them, the others of no other stage,
// so that the window names the stage the role can play (the best hero of the five is the stage's own).
SC_TiggerHeroRoll DealSlot(Player& player, const CS_TiggerHeroRoll&) {
  SlotRoll& slot = player.State<SlotRoll>();
  const auto pool = FindRow(&TiggerHeroVisitDefine::Id, kSlotPool);
  if (slot.state == kTaken || !pool) return {.Result = 0};
  List<int> own, elsewhere;
  for (const auto& row : Rows<TiggerHeroDefine>()) {
    for (const int hero : StageHeroes(*row)) (row->Id == CurrentStage(player) ? own : elsewhere).push_back(hero);
  }
  List<int> heroes;
  for (const std::string& pair : game::Split(pool->HeroPool, ',')) {
    const auto parts = game::Split(pair, ':');
    const int id = game::ParseInt(parts[0]);
    if (id != 0 && !heroes.Contains(id) && !own.Contains(id) && !elsewhere.Contains(id)) heroes.push_back(id);
  }
  slot.heroes.clear();
  for (const int hero : own) {
    if (hero != 0 && static_cast<int>(slot.heroes.size()) < kSlotCards && !slot.heroes.Contains(hero)) {
      slot.heroes.Insert(player.Roll(0, static_cast<int>(slot.heroes.size())), hero);
    }
  }
  if (static_cast<int>(heroes.size() + slot.heroes.size()) < kSlotCards) return {.Result = 0};
  while (static_cast<int>(slot.heroes.size()) < kSlotCards) {
    const int pick = player.Roll(0, static_cast<int>(heroes.size()) - 1);
    slot.heroes.Insert(player.Roll(0, static_cast<int>(slot.heroes.size())), heroes[pick]);
    heroes.RemoveAt(pick);
  }
  slot.state = kDealt;
  return {.Result = 1, .Show = Shown(slot), .Type = kSlotPool};
}

bool TakeSlot(Player& player, const CS_GetAllTiggerHero&) {
  SlotRoll& slot = player.State<SlotRoll>();
  if (slot.state != kDealt) return false;
  // A hero of the five whom the role has already comes as its shards, as a draw's does.
  for (const int hero : slot.heroes) GiveHeroOrItsShards(player, hero);
  slot.state = kTaken;
  player.Data().TiggerVisitState = kTaken;
  return true;
}

// ---- The hero event's stages: each runs a week from the role's creation on, one after another. A target's progress is
// what the role has done: heroes recruited at the tavern, those its draws brought and the five of the muster that it
// gives way to first (type 1), the lord's level (type 2), heroes in the roster (type 3). A stage's reward is claimed
// once.

constexpr int64_t kStageLength = 7 * kDay;
constexpr int kRecruitTarget = 1, kLevelTarget = 2, kRosterTarget = 3;
constexpr int kTargetOpen = 0, kTargetMet = 1, kTargetClaimed = 2;
constexpr int kStageButtonOpen = 0, kStageButtonReady = 1;
// The stand-ins who finished a stage before the role did.
constexpr std::array<std::string_view, 5> kFinishers{"Edric", "Matilda", "Oswin", "Godiva", "Leofric"};

struct HeroEvent {
  int stage = 0;                    // the current stage; 0 until first seen
  std::map<int, int> got;           // target id to 1, once its reward is claimed
  std::map<int, int64_t> finished;  // stage id to when the role finished it
  std::map<int, int> rankClaimed;   // stage id to 1
  List<int> claimed;                // the stages whose reward was claimed
  SAVED(stage, got, finished, rankClaimed, claimed);
};

HeroEvent& EventOf(Player& player) {
  HeroEvent& event = player.State<HeroEvent>();
  if (event.stage == 0 && !Rows<TiggerHeroDefine>().empty()) event.stage = Rows<TiggerHeroDefine>()[0]->Id;
  return event;
}

int CurrentStage(Player& player) { return EventOf(player).stage; }

int64_t StageStart(Player& player, int stage) {
  const auto& rows = Rows<TiggerHeroDefine>();
  const int index = std::max(0, rows.IndexWhere([&](const auto& row) { return row->Id == stage; }));
  return FirstDay(player) + index * kStageLength;
}

Ptr<TiggerHeroTargetInfo> TargetOf(Player& player, const TiggerHeroTargetDefine& row) {
  const int need = row.Type == kRecruitTarget ? 5 : row.Type == kLevelTarget ? 3 : 8;
  const int mustered = player.State<SlotRoll>().state == kTaken ? kSlotCards : 0;
  const int cur = row.Type == kRecruitTarget  ? player.State<Tavern>().recruited + mustered
                  : row.Type == kLevelTarget  ? player.Data().PlayerLevel
                  : row.Type == kRosterTarget ? player.State<SC_HerosInfo>().Props.Count()
                                              : 0;
  const int state = EventOf(player).got.contains(row.Id) ? kTargetClaimed : cur >= need ? kTargetMet : kTargetOpen;
  return New<TiggerHeroTargetInfo>(TiggerHeroTargetInfo{.Id = row.Id, .State = state, .Cur = cur, .NeedValue = need});
}

SC_TiggerHeroPanel StagePanel(Player& player) {
  const int stage = EventOf(player).stage;
  SC_TiggerHeroPanel panel{
      .Id = stage, .StartTime = StageStart(player, stage), .EndTime = StageStart(player, stage) + kStageLength};
  if (const auto row = FindRow(&TiggerHeroDefine::Id, stage)) {
    for (const std::string& id : game::Split(row->Targets, ',')) {
      if (const auto target = FindRow(&TiggerHeroTargetDefine::Id, game::ParseInt(id))) {
        panel.TargetInfo.push_back(TargetOf(player, *target));
      }
    }
  }
  return panel;
}

SC_TiggerHeroBtn StageButton(Player& player) {
  const SC_TiggerHeroPanel panel = StagePanel(player);
  const bool ready = !EventOf(player).claimed.Contains(panel.Id) && !panel.TargetInfo.empty() &&
                     std::ranges::all_of(panel.TargetInfo, [](const auto& t) { return t->State != kTargetOpen; });
  return {.Id = panel.Id, .State = ready ? kStageButtonReady : kStageButtonOpen, .EndTime = panel.EndTime};
}

Goods DropOf(int group) {
  const auto row = FindRow(&DropGroupDefine::TeamId, group);
  return row ? Goods(row->Items) : Goods{};
}

bool ClaimTarget(Player& player, const CS_TiggerHeroConReward& request) {
  const auto row = FindRow(&TiggerHeroTargetDefine::Id, request.ConId);
  if (!row || TargetOf(player, *row)->State != kTargetMet) return false;
  EventOf(player).got[row->Id] = 1;
  player.Grant(DropOf(row->Reward));
  player.Send(StageButton(player));
  return true;
}

// Everything still claimable at once, and on to the next stage; the last stage stays, claimed.
bool ClaimStage(Player& player, const CS_TiggerHeroReward& request) {
  HeroEvent& event = EventOf(player);
  const SC_TiggerHeroPanel panel = StagePanel(player);
  const auto row = FindRow(&TiggerHeroDefine::Id, request.Id);
  if (!row || request.Id != event.stage || event.claimed.Contains(row->Id) || panel.TargetInfo.empty() ||
      !std::ranges::all_of(panel.TargetInfo, [](const auto& t) { return t->State != kTargetOpen; })) {
    return false;
  }
  event.claimed.push_back(row->Id);
  player.Grant(DropOf(row->Reward));
  for (const auto& target : panel.TargetInfo) {
    if (target->State != kTargetMet) continue;
    event.got[target->Id] = 1;
    player.Grant(DropOf(RowById<TiggerHeroTargetDefine>(target->Id).Reward));
  }
  event.finished[event.stage] = Now();
  const auto& rows = Rows<TiggerHeroDefine>();
  const int next = rows.IndexWhere([&](const auto& each) { return each->Id == event.stage; }) + 1;
  if (rows.HasIndex(next)) event.stage = rows[next]->Id;
  player.Send(StageButton(player));
  return true;
}

int LevelOf(const TiggerHeroDefine& row) { return row.Id - 10 * row.Type + 10; }

SC_TiggerHeroFinishRank FinishRank(Player& player, const CS_TiggerHeroFinishRank& request) {
  SC_TiggerHeroFinishRank reply;
  const auto row = FindRow(&TiggerHeroDefine::Id, request.Level);
  if (!row) return reply;
  const HeroEvent& event = EventOf(player);
  auto finish = New<TiggerHeroFinish>(TiggerHeroFinish{.Level = LevelOf(*row), .Myrank = -1});
  const int64_t start = StageStart(player, row->Id);
  for (size_t i = 0; i < kFinishers.size(); ++i) {
    finish->PlayerData.push_back(New<PlayerTiggerRankData>(PlayerTiggerRankData{
        .Name = std::string(kFinishers[i]), .Time = start + static_cast<int64_t>(i + 1) * kSecond}));
  }
  if (const auto done = event.finished.find(row->Id); done != event.finished.end()) {
    finish->Myrank = finish->PlayerData.Count();
    finish->PlayerData.push_back(
        New<PlayerTiggerRankData>(PlayerTiggerRankData{.Name = player.Data().Name, .Time = done->second}));
    finish->Reward = event.rankClaimed.contains(row->Id) ? 2 : 1;
  }
  reply.Rank.push_back(finish);
  return reply;
}

bool ClaimRank(Player& player, const CS_TiggerHeroRankReward& request) {
  HeroEvent& event = EventOf(player);
  const auto row = FindRow(&TiggerHeroDefine::Id, request.Level);
  if (!row || !event.finished.contains(row->Id) || event.rankClaimed.contains(row->Id)) return false;
  const int place = static_cast<int>(kFinishers.size()) + 1;
  const auto reward = FindRow<TiggerHeroRankRewardDefine>(
      [&](const auto& each) { return each.Level == LevelOf(*row) && each.Rank == place; });
  if (reward) player.Grant(Goods(reward->RankReward));
  event.rankClaimed[row->Id] = 1;
  return true;
}

// ---- The hero party: four heroes of the party's lists, each taking three offers a day (back at midnight, but for a
// hero who joined); a gift adds the favour that
// the hero's row gives the item, a recruit succeeds with the chance its favour gives, and a token calls a new party.

using game::quick_purchase::kPartyLists;
constexpr int kPartySize = 4, kPartyOffers = 3, kPartyInvited = -1;

struct Party {
  List<int> heroes;
  std::map<int, int> feel;
  std::map<int, int> offers;  // offers left; -1 once the hero joined
  SAVED(heroes, feel, offers);
};

Party& PartyOf(Player& player) { return player.State<Party>(); }

// Each hero's offers come back as the day turns, but for a hero who joined.
void GiveBackOffers(Player& player) {
  if (!player.Has<Party>()) return;
  for (auto& [hero, left] : PartyOf(player).offers) {
    if (left != kPartyInvited) left = kPartyOffers;
  }
}

Ptr<PartyHeroInfo> PartyEntry(const Party& party, int hero) {
  const auto feel = party.feel.find(hero);
  const auto offers = party.offers.find(hero);
  return New<PartyHeroInfo>(PartyHeroInfo{.HeroId = hero,
                                          .Feel = feel == party.feel.end() ? 0 : feel->second,
                                          .CostTime = offers == party.offers.end() ? 0 : offers->second});
}

// Four heroes of the party's lists, each drawn by `roll(lowest, highest)`.
void CallParty(Player& player, const std::function<int(int, int)>& roll) {
  Party& party = player.State<Party>();
  List<int> pool;
  for (const int list : kPartyLists) {
    const auto row = FindRow(&VisitRewardDefine::Id, list);
    if (!row || row->RwType == kItemReward) continue;
    for (const std::string& reward : row->Rewards) {
      const int hero = game::ParseInt(game::Split(reward, '#')[0]);
      if (!pool.Contains(hero)) pool.push_back(hero);
    }
  }
  party = {};
  for (int i = 0; i < kPartySize && !pool.empty(); ++i) {
    const int pick = roll(0, pool.Count() - 1);
    party.heroes.push_back(pool[pick]);
    party.offers[pool[pick]] = kPartyOffers;
    pool.RemoveAt(pick);
  }
}

void CallParty(Player& player) {
  CallParty(player, [&](int lowest, int highest) { return player.Roll(lowest, highest); });
}

// The lord's first party is there before his first request: drawn as he enters the world, by a die of its own, so
// that the role's own draws fall as they would without it.
void CallFirstParty(Player& player) {
  if (player.Has<Party>() && !PartyOf(player).heroes.empty()) return;
  auto dice = static_cast<uint32_t>(player.Data().Id % 2147483646 + 1);
  CallParty(player, [&](int lowest, int highest) {
    dice = static_cast<uint32_t>(uint64_t{dice} * 48271 % 2147483647);
    return static_cast<int>(lowest + dice % (int64_t{highest} - lowest + 1));
  });
}

SC_PartyInfo PartyInfoOf(Player& player) {
  static const Party kNone;
  const Party& party = player.Has<Party>() ? PartyOf(player) : kNone;
  SC_PartyInfo info;
  for (const int hero : party.heroes) info.Info.push_back(PartyEntry(party, hero));
  return info;
}

void AskParty(Player& player, const CS_Party&) { player.Send(PartyInfoOf(player)); }

bool GiveToParty(Player& player, const CS_PartyHeroGift& request) {
  Party& party = PartyOf(player);
  const auto hero = FindRow(&HeroDefine::Id, request.HeroId);
  if (!hero || !party.heroes.Contains(request.HeroId) || party.offers[request.HeroId] <= 0) return false;
  int gain = 0;
  for (const std::string& gift : game::Split(hero->AddGoodFeelItem, ',')) {
    const auto parts = game::Split(gift, ':');
    if (parts.size() == 2 && game::ParseInt(parts[0]) == request.ItemId) gain = game::ParseInt(parts[1]);
  }
  if (gain == 0 || party.feel[request.HeroId] >= hero->NeedFeel || !player.Charge(request.ItemId, 1)) return false;
  party.feel[request.HeroId] = std::min(hero->NeedFeel, party.feel[request.HeroId] + gain);
  player.Send(SC_PartyHeroInfo{.Info = PartyEntry(party, request.HeroId)});
  return true;
}

bool RecruitFromParty(Player& player, const CS_GetPartyHero& request) {
  Party& party = PartyOf(player);
  const auto hero = FindRow(&HeroDefine::Id, request.HeroId);
  if (!hero || !party.heroes.Contains(request.HeroId) || party.offers[request.HeroId] <= 0) return false;
  const int feel = party.feel[request.HeroId];
  // The chance that the window's question shows.
  if (feel < game::party::kRecruitFrom) return false;
  const bool joins = player.Roll(1, 100) <= game::party::RecruitChance(feel, hero->NeedFeel);
  party.offers[request.HeroId] = joins ? kPartyInvited : party.offers[request.HeroId] - 1;
  if (joins) GiveHeroOrItsShards(player, request.HeroId);
  player.Send(SC_PartyHeroInfo{.Info = PartyEntry(party, request.HeroId)});
  return joins;
}

// A new party is called for the one token that the party window names, and for nothing else.
void RefreshParty(Player& player, const CS_RefreshPartyList& request) {
  if (request.ItemId != OnlyRow<GlobalConfigDefine>().PartyTokenId || !player.Charge(request.ItemId, 1)) return;
  CallParty(player);
  player.Send(PartyInfoOf(player));
}

// "partyfavour <hero> <favour>": the party's hero holds the role in that favour.
void SetPartyFavour(Player& player, const List<std::string>& arguments) {
  player.State<Party>().feel[game::ParseInt(arguments.at(0))] = game::ParseInt(arguments.at(1));
}

// "tiggerfinish": the role finishes its current stage now, as if it had met every target.
void FinishStage(Player& player, const List<std::string>&) {
  HeroEvent& event = EventOf(player);
  event.finished[event.stage] = Now();
}

// ---- What the tavern's windows offer.

bool IsCard(Player&, int64_t type) { return FindRow(&RollCardDefine::Type, static_cast<int>(type)) != nullptr; }
bool IsStage(Player&, int64_t id) { return FindRow(&TiggerHeroDefine::Id, static_cast<int>(id)) != nullptr; }

// The stage panel shows the present stage alone, with its targets.
bool IsThePresentStage(Player& player, int64_t id) { return id == CurrentStage(player); }
bool TargetOfThePresentStage(Player& player, int64_t id) {
  const auto row = FindRow(&TiggerHeroDefine::Id, CurrentStage(player));
  if (!row) return false;
  const auto targets = game::Split(row->Targets, ',');
  return std::ranges::any_of(targets, [&](const std::string& target) { return game::TryParseInt(target) == id; });
}

// A hero that the party window shows.
bool AtTheParty(Player& player, int64_t id) { return player.State<Party>().heroes.Contains(static_cast<int>(id)); }

// The gifts that the party window lists for its hero: the items his row takes, held.
bool GiftForTheHero(Player& player, const CS_PartyHeroGift& request, int64_t item) {
  const auto hero = FindRow(&HeroDefine::Id, request.HeroId);
  if (!hero || player.Count(static_cast<int>(item)) < 1) return false;
  return std::ranges::any_of(game::Split(hero->AddGoodFeelItem, ','), [&](const std::string& gift) {
    const auto parts = game::Split(gift, ':');
    return parts.size() == 2 && game::TryParseInt(parts[0]) == item;
  });
}

// The party window gives nothing to a hero whose favour is full: it tips so and sends no gift.
constexpr int kFavourFull = 10392;
Verdict FavourNotFull(Player& player, const CS_PartyHeroGift& request) {
  const auto hero = FindRow(&HeroDefine::Id, request.HeroId);
  const auto& feel = player.State<Party>().feel;
  const auto held = feel.find(request.HeroId);
  const int favour = held == feel.end() ? 0 : held->second;
  return Unless(hero && favour < hero->NeedFeel, "a gift to a hero whose favour is full", kFavourFull);
}

// The tavern's cards open once the muster is taken, as the lord's record tells it; until then the tavern shows the
// muster.
bool MusterTaken(Player& player, const CS_RollCard&) { return player.Data().TiggerVisitState == kTaken; }

// The party window's refresh spends the token that the settings name, and nothing else.
bool IsPartyToken(Player&, int64_t item) { return item == OnlyRow<GlobalConfigDefine>().PartyTokenId; }

}  // namespace

SANDBOX_RULES(Tavern) {
  rules.Reads<CS_GetVisitRewardPanel, CS_Party, CS_RollCardInfo, CS_TiggerHeroPanel>();
  rules.OnEvent([](Player& player, const NewDay&) {
    GiveBackFreeDraws(player);
    GiveBackOffers(player);
  });
  rules.OnCommand("tiggerfinish", FinishStage);
  rules.OnCommand("partyfavour", SetPartyFavour);
  rules.On(AskParty);
  rules.On(GiveToParty, Fields<CS_PartyHeroGift>{
                            {"HeroId", kind::Choice(AtTheParty).Named("hero").Reads()},
                            {"", kind::Needs("favour not yet full", FavourNotFull)},
                            {"ItemId", kind::Choice(GiftForTheHero).Named("item")},
                            {"ItemNum", kind::Count(1, 1)},
                        });
  rules.On(RecruitFromParty, Fields<CS_GetPartyHero>{{"HeroId", kind::Choice(AtTheParty).Named("hero").Reads()}});
  rules.On(RefreshParty, Fields<CS_RefreshPartyList>{{"ItemId", kind::Choice(IsPartyToken).Named("item")}});
  rules.OnEvent([](Player& player, const NewDay&) {
    if (player.Has<Party>() && !PartyOf(player).heroes.empty()) player.Send(PartyInfoOf(player));
  });
  rules.OnLogin(CallFirstParty);
  rules.OnLogin([](Player& player) { player.Send(StageButton(player)); });
  rules.On([](Player& player, const CS_TiggerHeroPanel&) { return StagePanel(player); });
  rules.On(ClaimTarget,
           Fields<CS_TiggerHeroConReward>{{"ConId", kind::Choice(TargetOfThePresentStage).Named("target")}});
  rules.On(ClaimStage, Fields<CS_TiggerHeroReward>{{"Id", kind::Choice(IsThePresentStage).Named("stage")}});
  rules.On(FinishRank, Fields<CS_TiggerHeroFinishRank>{{"Level", kind::Choice(IsStage).Named("stage")}});
  rules.On(ClaimRank, Fields<CS_TiggerHeroRankReward>{{"Level", kind::Choice(IsStage).Named("stage")}});
  rules.On(RollCardInfo);
  rules.On(RollCard, Fields<CS_RollCard>{
                         {"", kind::Needs("the muster taken", MusterTaken)},
                         {"Type", kind::Choice(IsCard).Named("card")},
                         {"Ten", kind::OneOf({0, 1})},
                     });
  rules.On(VisitPanel);
  rules.On(ClaimVisits);
  rules.On(SlotPanel);
  rules.On(DealSlot);
  rules.On(TakeSlot);
}

}  // namespace sandbox
