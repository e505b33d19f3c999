// Using items from the bag: a pack gives its resource, an item of kind 19 takes its costs first. The pushes of the
// changed stacks and resources go out before the reply.

#include "config/items/Items.h"
#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/player/Bonuses.h"
#include "protocol/events/Season.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/CommonBuffs.h"
#include "sandbox/rules/Equipment.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Player.h"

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

bool UseItem(Player& player, const CS_UseItem& request) {
  const auto stack = player.FindStack(request.Id);
  if (!stack || request.Num < 1 || stack->Count < request.Num) return false;
  const auto& row = RowById<ItemDefine>(stack->ModelId);
  if (row.UseInBag != 1 || request.Num > std::max(row.IsBatch, 1)) return false;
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
  const auto row = FindRow(&ItemDefine::Id, request.ItemId);
  if (!row || row->Kind != kPack || request.ItemNum < 1) return;
  if (!player.Charge(kGold, GoldPrice(*row, request.ItemNum))) return;
  player.Grant(Goods(row->Data) * request.ItemNum);
}

// Buys an amount of a resource at its worth in gold, rounded up.
void BuyResource(Player& player, const CS_BuyRes& request) {
  const auto row = FindRow(&ItemDefine::Id, request.ResId);
  const auto gold = FindRow(&ItemDefine::Id, kGold);
  if (!row || !gold || row->IsResItem != 1 || request.ResNum < 1 || gold->Cost <= 0) return;
  const auto price = static_cast<int64_t>(std::ceil(static_cast<double>(request.ResNum) * row->Cost / gold->Cost));
  if (!player.Charge(kGold, price)) return;
  player.Grant(request.ResId, request.ResNum);
}

// "id:n,id:n#picks": each box opened gives every chosen item once, at most `picks` of them.
void OpenChoiceBoxes(Player& player, const CS_UseFreeBox& request) {
  const auto stack = player.FindStack(request.Id);
  if (!stack || request.Num < 1 || request.ItemIds.empty()) return;
  const auto& row = RowById<ItemDefine>(stack->ModelId);
  const auto hash = row.Data.find('#');
  if (row.Kind != kChoiceBox || hash == std::string::npos) return;
  const Goods choices(row.Data.substr(0, hash));
  const int picks = std::stoi(row.Data.substr(hash + 1));
  if (std::ssize(request.ItemIds) > picks) return;
  Goods chosen;
  for (const int32_t id : request.ItemIds) {
    const auto choice = std::ranges::find(choices, id, &Amount::item);
    // Each choice is picked once at most, as the box's window ticks it.
    if (choice == choices.end() || std::ranges::find(chosen, id, &Amount::item) != chosen.end()) return;
    chosen.push_back(*choice);
  }
  if (!player.TakeFromStack(request.Id, request.Num)) return;
  player.Grant(chosen * request.Num);
}

}  // namespace

SANDBOX_RULES(Items) {
  rules.On(BuyAndUse);
  rules.On(BuyResource);
  rules.On(OpenChoiceBoxes);
  rules.On(FastBuy);
  rules.On(UseItem);
  rules.On(TakeApart);
  rules.On(RecycleGrades);
  rules.On(Compose);
  // No season runs here: its panel is that of a season that has not opened, its week has no tasks, nothing of it
  // is marked and every claim, purchase or signature is refused.
  rules.On([](Player&, const CS_SeasonTargetPanel&) { return SC_SeasonTargetPanel{}; });
  rules.On([](Player&, const CS_SeasonTargetInfo&) { return SC_SeasonTaskActivityInfo{}; });
  rules.On([](Player&, const CS_SeasontargetRedPoint&) { return SC_SeasontargetRedPoint{}; });
  rules.On([](Player&, const CS_SeasonTargetReward&) { return false; });
  rules.On([](Player&, const CS_GetSeasonTarget&) { return false; });
  rules.On([](Player&, const CS_GetSeasonTargetWeek&) { return false; });
  rules.On([](Player&, const CS_BuySeasonTarget&) { return false; });
  rules.On([](Player&, const CS_SeasonTargetSign&) { return false; });
}

}  // namespace sandbox
