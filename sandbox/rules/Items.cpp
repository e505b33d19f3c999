// Using items from the bag: a pack gives its resource, an item of kind 19 takes its costs first. The pushes of the
// changed stacks and resources go out before the reply.

#include "config/items/Items.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/city/Science.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Recruiting.h"
#include "config/items/QuickPurchases.h"
#include "config/player/Bonuses.h"
#include "protocol/events/Season.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/CommonBuffs.h"
#include "sandbox/rules/Equipment.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Player.h"
#include "sandbox/rules/Troops.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int kBoost = 9, kEquipment = 3, kHeroFragment = 4, kPack = 11, kCostly = 19, kChoiceBox = 20;
constexpr int kVipPoints = 17;  // Data is the points one item gives

// The souls that a hero fragment yields when taken apart: its quality's HeroSoulNumber.
int64_t SoulsOf(const ItemDefine& fragment) {
  const auto quality = FindRow(&ItemQuatityDefine::Level, fragment.Grade);
  return quality ? quality->HeroSoulNumber : 0;
}

// Hero fragments taken from the stack for their souls, in the item that the settings name.
bool TakeApartFragments(Player& player, int64_t id, int count) {
  const auto stack = player.FindStack(id);
  if (!stack) return false;
  const ItemDefine& row = RowById<ItemDefine>(stack->ModelId);
  if (row.Kind != kHeroFragment || !player.TakeFromStack(id, count)) return false;
  player.Grant(OnlyRow<GlobalConfigDefine>().CutHeroFragItemId, SoulsOf(row) * count);
  return true;
}

// The gate holds the stack to one used from the bag and the count to the dialog's slider.
bool UseItem(Player& player, const CS_UseItem& request) {
  const auto stack = player.FindStack(request.Id);
  const auto& row = RowById<ItemDefine>(stack->ModelId);
  if (row.Kind == kPack) {
    if (!player.TakeFromStack(request.Id, request.Num)) return false;
    player.Grant(Goods(row.Data) * request.Num);
    return true;
  }
  if (row.Kind == kBoost) {
    // Data names the common buff, which lasts its row's Time for each item used.
    const auto buff = FindRow(&CommonBuffDefine::Id, game::ParseInt(row.Data));
    if (!buff || !player.TakeFromStack(request.Id, request.Num)) return false;
    GiveCommonBuff(player, buff->Id, static_cast<int64_t>(buff->Time) * request.Num);
    return true;
  }
  if (row.Kind == kCostly) {
    // "cost#drop team": what one use takes, then the team that each use drops, its random part rolled anew.
    const auto hash = row.Data.find('#');
    const Goods cost(row.Data.substr(0, hash));
    if (!player.CanAfford(cost * request.Num) || !player.TakeFromStack(request.Id, request.Num)) return false;
    if (!player.Charge(cost * request.Num)) return false;
    if (hash == std::string::npos) return true;
    const int team = std::stoi(row.Data.substr(hash + 1));
    for (int i = 0; i < request.Num; ++i) player.GrantDrop(team);
    return true;
  }
  if (row.Kind == kVipPoints) {
    if (!player.TakeFromStack(request.Id, request.Num)) return false;
    AddVipPoints(player, game::ParseInt(row.Data) * request.Num);
    return true;
  }
  return false;
}

// Unworn stacks of the kind whose grade is among those asked for, and that the test lets go.
template <class Test>
List<int64_t> StacksOfGrades(Player& player, int kind, const List<int32_t>& grades, Test test) {
  List<int64_t> ids;
  for (const auto& stack : player.Stacks()) {
    const auto row = FindRow(&ItemDefine::Id, stack->ModelId);
    if (stack->HeroId != 0 || !row || row->Kind != kind || std::ranges::find(grades, row->Grade) == grades.end())
      continue;
    if (test(*stack, *row)) ids.push_back(stack->Id);
  }
  return ids;
}

// Hero fragments yield their quality's souls, pieces of equipment their cut material. With grades, every unworn stack
// of those grades goes, each paying what it pays alone: hero fragments for type 0, equipment for type 1.
bool TakeApart(Player& player, const CS_ItemCut& request) {
  if (!request.Grade.empty()) {
    const int kind = request.Type == 1 ? kEquipment : kHeroFragment;
    const auto ids = StacksOfGrades(player, kind, request.Grade, [](const auto&, const auto&) { return true; });
    if (ids.empty()) return false;
    for (const int64_t id : ids) {
      const auto stack = player.FindStack(id);
      if (!stack) continue;
      if (kind == kEquipment) {
        (void)TakeApartPiece(player, id);
      } else {
        (void)TakeApartFragments(player, id, stack->Count);
      }
    }
    return true;
  }
  if (request.Type == 1) return TakeApartPiece(player, request.ItemId);
  return request.Num >= 1 && TakeApartFragments(player, request.ItemId, request.Num);
}

// Recycles every unworn piece of the grades asked for that may be recycled, each for what it yields alone.
bool RecycleGrades(Player& player, const CS_EquipRecovery& request) {
  if (request.Grade.empty()) return RecyclePiece(player, request.ItemId);
  const auto ids = StacksOfGrades(player, kEquipment, request.Grade, Recyclable);
  if (ids.empty()) return false;
  for (const int64_t id : ids) (void)RecyclePiece(player, id);
  return true;
}

// "hero:count" fragments call a hero that the role does not have yet; a hero is called once, so the call is for one.
bool Compose(Player& player, const CS_ItemFragMake& request) {
  const auto row = FindRow(&ItemDefine::Id, request.Index);
  if (!row || row->Kind != kHeroFragment || request.Num != 1) return false;
  const Goods recipe(row->Data);
  const int hero = recipe.at(0).item;
  const int64_t need = recipe.at(0).count;
  const bool owned = OwnedHero(player, hero) != nullptr;
  if (owned || !player.Charge(request.Index, need)) return false;
  AddHero(player, hero);
  return true;
}

// Buys items at their gold price.
SC_FastBuyItemById FastBuy(Player& player, const CS_FastBuyItemById& request) {
  return {.Result = player.BuyWithGold(request.ItemId, request.ItemNum) ? 1 : 0};
}

int64_t GoldPrice(const ItemDefine& row, int count) {
  return static_cast<int64_t>(std::ceil(row.Gold * static_cast<float>(count)));
}

// Buys packs at their gold price and opens them at once. Not answered: the pushes are the answer.
void BuyAndUse(Player& player, const CS_BuyAndUseItem& request) {
  const ItemDefine& row = RowById<ItemDefine>(request.ItemId);
  if (!player.Charge(kGold, GoldPrice(row, request.ItemNum))) return;
  player.Grant(Goods(row.Data) * request.ItemNum);
}

// Buys an amount of a resource at its worth in gold, rounded up.
// The gate holds the resource to those the top-up window lists and the amount to what a price can lack.
void BuyResource(Player& player, const CS_BuyRes& request) {
  const ItemDefine& row = RowById<ItemDefine>(request.ResId);
  const auto gold = FindRow(&ItemDefine::Id, kGold);
  if (!gold || gold->Cost <= 0) return;
  const auto price = static_cast<int64_t>(std::ceil(static_cast<double>(request.ResNum) * row.Cost / gold->Cost));
  if (!player.Charge(kGold, price)) return;
  player.Grant(request.ResId, request.ResNum);
}

// "id:n,id:n#picks": each box opened gives every chosen item once, at most `picks` of them.
// The gate holds the picks to the chest's choices, each once and no more than it gives.
void OpenChoiceBoxes(Player& player, const CS_UseFreeBox& request) {
  const auto stack = player.FindStack(request.Id);
  const auto& row = RowById<ItemDefine>(stack->ModelId);
  const Goods choices(row.Data.substr(0, row.Data.find('#')));
  Goods chosen;
  for (const int32_t id : request.ItemIds) chosen.push_back(*std::ranges::find(choices, id, &Amount::item));
  if (!player.TakeFromStack(request.Id, request.Num)) return;
  player.Grant(chosen * request.Num);
}

// ---- What the bag's windows offer.

// The take-apart and recycle windows' grades tick each of the grades the settings list.
constexpr size_t kMostGrades = 8;
// A chest of choice lists its choices, of which the window ticks at most its picks.
constexpr size_t kMostPicks = 16;

// The numbers of a settings cell such as "102,103,104".
List<int32_t> NumbersOf(const std::string& cell) {
  List<int32_t> numbers;
  for (const auto& piece : game::Split(cell, ',', game::EmptyPieces::Drop)) {
    if (const auto number = game::TryParseInt(game::Trim(piece))) numbers.push_back(*number);
  }
  return numbers;
}

// The supply packs that the resource windows sell: packs of one resource among the settings' quick purchases.
bool IsSupplyPack(const ItemDefine& row) {
  const auto parts = game::Split(row.Data, ':');
  return row.Kind == kPack && parts.Count() == 2 &&
         NumbersOf(OnlyRow<GlobalConfigDefine>().FastBuyItemIds).Contains(row.Id);
}

// The items whose details the hero party opens with their gold buttons: the party's token, and each gift that the
// gift list shows for a hero of the party's lists.
bool DetailsOfferGold(int32_t id) {
  if (id == OnlyRow<GlobalConfigDefine>().PartyTokenId) return true;
  for (const int32_t list : game::quick_purchase::kPartyLists) {
    const auto row = FindRow(&VisitRewardDefine::Id, list);
    if (!row) continue;
    for (const std::string& reward : row->Rewards) {
      const auto hero = FindRow(&HeroDefine::Id, game::quick_purchase::PartyHeroOf(reward));
      if (!hero) continue;
      const auto gifts = game::quick_purchase::GiftsOf(hero->AddGoodFeelItem);
      if (std::ranges::any_of(gifts, [&](const auto& gift) { return gift.key == id; })) return true;
    }
  }
  return false;
}

// The buy-and-use rows that sell an item for gold: the energy shop's, the challenge's items and the resources' supply
// packs.
bool RowOffersGold(const ItemDefine& row) {
  return IsSupplyPack(row) || row.Id == game::quick_purchase::kEnergyItem ||
         game::quick_purchase::ChallengeItems(OnlyRow<GlobalConfigDefine>().GetChallengeConsumeItems).Contains(row.Id);
}

// The quick purchase's lists, as their windows read them, each at a gold price; an item without one is offered for
// gold nowhere.
Verdict OfferedForGold(Player&, int64_t id) {
  const auto row = FindRow(&ItemDefine::Id, static_cast<int>(id));
  if (!row) return Refuse("no such item");
  if (!DetailsOfferGold(row->Id) && !RowOffersGold(*row)) return Refuse("an item that no quick purchase lists");
  return Unless(row->Gold > 0, "an item without a gold price");
}

// The details' buttons buy one or ten, a buy-and-use row one.
Verdict QuickPurchaseCount(Player&, const CS_FastBuyItemById& request, int64_t count) {
  if (DetailsOfferGold(request.ItemId) &&
      std::ranges::find(game::quick_purchase::kDetailsCounts, count) != game::quick_purchase::kDetailsCounts.end())
    return Pass();
  return Unless(count == game::quick_purchase::kRowCount, "a count that no button of the item's windows buys");
}

bool SupplyPackForGold(Player&, int64_t id) {
  const auto row = FindRow(&ItemDefine::Id, static_cast<int>(id));
  return row && IsSupplyPack(*row) && row->Gold > 0;
}

// The top-up window buys a resource that has a worth, never a coin.
bool ToppedUp(Player&, int64_t id) {
  const auto row = FindRow(&ItemDefine::Id, static_cast<int>(id));
  return row && row->IsResItem == 1 && row->IsCoin == 0 && row->Cost > 0;
}

// The most of a resource that a price can lack, which the top-up window then buys: it opens for a building's level
// (the upgrade window), a research's level (the college), a full batch of soldiers (the training panel) and a scout,
// each before the lord's cost bonuses.
int64_t MostAsked(int resource) {
  int64_t most = 0;
  const auto take = [&](const Goods& price, int64_t times) {
    for (const Amount& amount : price) {
      if (amount.item == resource) most = std::max(most, amount.count * times);
    }
  };
  const auto cell = [](const std::string& text) { return text.empty() ? Goods() : Goods(text); };
  for (const auto& row : Rows<BuildingTimeDefine>())
    take({{kFood, row->Food}, {kWood, row->Wood}, {kStone, row->Stone}, {kIron, row->Iron}}, 1);
  for (const auto& row : Rows<ScienceLevelDefine>()) take(cell(row->Consume), 1);
  for (const auto& row : Rows<SoldierDefine>()) take(cell(row->MakeConsume), kMostInABatch);
  take(ScoutPrice(), 1);
  return most;
}

int64_t ShortfallTop(Player&, const CS_BuyRes& request) { return MostAsked(request.ResId); }

bool UsedFromTheBag(const ItemDefine& row) { return row.UseInBag == 1; }
bool IsChoiceBox(const ItemDefine& row) { return row.Kind == kChoiceBox && row.Data.find('#') != std::string::npos; }

// The use dialog's slider: at most the stack and the item's batch.
int64_t StackTop(Player& player, int64_t id) {
  const auto stack = player.FindStack(id);
  if (!stack) return 0;
  return std::min<int64_t>(stack->Count, std::max(RowById<ItemDefine>(stack->ModelId).IsBatch, 1));
}
template <class Request>
int64_t UseTop(Player& player, const Request& request) {
  return StackTop(player, request.Id);
}

// The chest's choices, and how many of them it gives.
std::pair<Goods, int> ChoicesOf(const ItemDefine& row) {
  const auto hash = row.Data.find('#');
  return {Goods(row.Data.substr(0, hash)), game::TryParseInt(row.Data.substr(hash + 1)).value_or(0)};
}

Verdict AmongTheChoices(Player& player, const CS_UseFreeBox& request, int64_t id) {
  const auto [choices, picks] = ChoicesOf(RowById<ItemDefine>(player.FindStack(request.Id)->ModelId));
  if (std::ssize(request.ItemIds) > picks) return Refuse("more choices than the chest gives");
  return Unless(std::ranges::find(choices, id, &Amount::item) != choices.end(), "a choice that the chest lacks");
}

// The settings' grades of the one-key take-apart and recycling.
bool GradeTicked(Player&, int64_t grade) {
  return NumbersOf(OnlyRow<GlobalConfigDefine>().OneKeyEquipGrade).Contains(static_cast<int32_t>(grade));
}

// One stack named, or grades ticked: the one-key window sends grades and no stack, the others a stack alone.
template <class Request>
bool StackOrGrades(Player&, const Request& request) {
  return (request.ItemId == 0) != request.Grade.empty();
}

// What the take-apart names: a hero fragment of the bag (type 0), or an unworn piece on the smith's page (type 1).
Verdict CutOffered(Player& player, const CS_ItemCut& request, int64_t id) {
  if (id == 0) return Pass();
  const auto stack = player.FindStack(id);
  if (!stack) return Refuse("a stack not held");
  const int kind = RowById<ItemDefine>(stack->ModelId).Kind;
  if (request.Type == 1) return Unless(kind == kEquipment && stack->HeroId == 0, "not an unworn piece");
  return Unless(kind == kHeroFragment, "not a hero fragment");
}

// The bag's take-apart dialog counts the fragments, at most the stack and its batch; the smith's page and the
// one-key window send none.
Verdict CutCount(Player& player, const CS_ItemCut& request, int64_t count) {
  if (request.Type == 1 || request.ItemId == 0) return Unless(count == 0, "a count where the window sends none");
  return Unless(count >= 1 && count <= StackTop(player, request.ItemId), "more fragments than the dialog offers");
}

Verdict RecycleOffered(Player& player, int64_t id) {
  if (id == 0) return Pass();
  const auto stack = player.FindStack(id);
  if (!stack) return Refuse("a stack not held");
  return Unless(RowById<ItemDefine>(stack->ModelId).Kind == kEquipment && stack->HeroId == 0, "not an unworn piece");
}

// The bag's compose button shows for a fragment held.
bool HeldFragment(Player& player, int64_t id) {
  const auto row = FindRow(&ItemDefine::Id, static_cast<int>(id));
  return row && row->Kind == kHeroFragment && player.Count(row->Id) >= 1;
}

// No season runs here. The client's item manager carries the season's requests, but none of its windows sends them:
// its claims, purchases and signatures are refused.
constexpr auto SeasonRuns = [](Player&, const auto&) { return false; };

}  // namespace

SANDBOX_RULES(Items) {
  rules.Reads<CS_SeasonTargetPanel>();
  rules.On(BuyAndUse, Fields<CS_BuyAndUseItem>{
                          {"ItemId", kind::Choice(SupplyPackForGold).Named("item")},
                          {"ItemNum", kind::Count(1, 1)},
                      });
  rules.On(BuyResource, Fields<CS_BuyRes>{
                            {"ResId", kind::Choice(ToppedUp).Named("resource")},
                            {"ResNum", kind::Count(1, kInt32Top, ShortfallTop)},
                        });
  rules.On(OpenChoiceBoxes,
           Fields<CS_UseFreeBox>{
               {"Id", kind::HeldStack(IsChoiceBox)},
               {"Num", kind::Count(1, kInt32Top, UseTop<CS_UseFreeBox>)},
               {"ItemIds", kind::Choice(AmongTheChoices).Named("choice").AtMostEntries(kMostPicks).Once().NotEmpty()},
           });
  rules.On(
      FastBuy,
      Fields<CS_FastBuyItemById>{
          {"ItemId", kind::Choice(OfferedForGold).Named("item")},
          {"ItemNum", kind::Choice(QuickPurchaseCount, 1, game::quick_purchase::kDetailsCounts.back()).Named("count")},
      });
  rules.On(UseItem, Fields<CS_UseItem>{
                        {"Id", kind::HeldStack(UsedFromTheBag)},
                        {"Num", kind::Count(1, kInt32Top, UseTop<CS_UseItem>)},
                    });
  rules.On(TakeApart, Fields<CS_ItemCut>{
                          {"Type", kind::OneOf({0, 1})},
                          {"", kind::Needs("a stack and grades at once, or neither", StackOrGrades<CS_ItemCut>)},
                          {"ItemId", kind::Choice(CutOffered, 0, std::numeric_limits<int64_t>::max()).Named("item")},
                          {"Num", kind::Choice(CutCount, 0, kInt32Top).Named("count")},
                          {"Grade", kind::Choice(GradeTicked).Named("grade").AtMostEntries(kMostGrades).Once()},
                      });
  rules.On(RecycleGrades,
           Fields<CS_EquipRecovery>{
               {"", kind::Needs("a stack and grades at once, or neither", StackOrGrades<CS_EquipRecovery>)},
               {"ItemId", kind::Choice(RecycleOffered, 0, std::numeric_limits<int64_t>::max()).Named("item")},
               {"Grade", kind::Choice(GradeTicked).Named("grade").AtMostEntries(kMostGrades).Once()},
           });
  rules.On(Compose, Fields<CS_ItemFragMake>{
                        {"Index", kind::Choice(HeldFragment).Named("item")},
                        {"Num", kind::Count(1, 1)},
                    });
  // No season runs here: its panel is that of a season that has not opened, its week has no tasks, nothing of it
  // is marked and every claim, purchase or signature is refused.
  rules.On([](Player&, const CS_SeasonTargetPanel&) { return SC_SeasonTargetPanel{}; });
  rules.On([](Player&, const CS_SeasonTargetInfo&) { return SC_SeasonTaskActivityInfo{}; },
           Fields<CS_SeasonTargetInfo>{{"Week", kind::Count(0, 0)}});
  rules.On([](Player&, const CS_SeasontargetRedPoint&) { return SC_SeasontargetRedPoint{}; });
  rules.On([](Player&, const CS_SeasonTargetReward&) { return false; },
           Fields<CS_SeasonTargetReward>{
               {"", kind::Needs("a season that runs", SeasonRuns)},
               {"Id", kind::Index(1, std::numeric_limits<int64_t>::max())},
               {"Week", kind::Index(1, kInt32Top)},
               {"TaskId", kind::Index(1, kInt32Top)},
           });
  rules.On([](Player&, const CS_GetSeasonTarget&) { return false; },
           Fields<CS_GetSeasonTarget>{
               {"", kind::Needs("a season that runs", SeasonRuns)},
               {"Level", kind::Index(1, kInt32Top)},
           });
  rules.On([](Player&, const CS_GetSeasonTargetWeek&) { return false; },
           Fields<CS_GetSeasonTargetWeek>{
               {"", kind::Needs("a season that runs", SeasonRuns)},
               {"Week", kind::Index(1, kInt32Top)},
           });
  rules.On([](Player&, const CS_BuySeasonTarget&) { return false; });
  rules.On([](Player&, const CS_SeasonTargetSign&) { return false; });
}

}  // namespace sandbox
