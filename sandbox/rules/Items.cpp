// Using items from the bag: a pack gives its resource, an item of kind 19 takes its costs first. The pushes of the
// changed stacks and resources go out before the reply.

#include "config/items/Items.h"
#include "common/text/Parse.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Player.h"

namespace sandbox {
namespace {

constexpr int kHeroFragment = 4, kPack = 11, kCostly = 19;
constexpr int kVipPoints = 17;  // Data is the points one item gives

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
  if (row.Kind == kCostly) {
    // "cost#reward": what one use takes, then what it gives.
    const auto hash = row.Data.find('#');
    const Goods cost(row.Data.substr(0, hash));
    if (!player.CanAfford(cost * request.Num) || !player.TakeFromStack(request.Id, request.Num)) return false;
    if (!player.Charge(cost * request.Num)) return false;
    if (hash != std::string::npos) player.Grant(Goods(row.Data.substr(hash + 1)) * request.Num);
    return true;
  }
  if (row.Kind == kVipPoints) {
    if (!player.TakeFromStack(request.Id, request.Num)) return false;
    AddVipPoints(player, game::ParseInt(row.Data) * request.Num);
    return true;
  }
  return false;
}

// Hero fragments give up the fragments; the souls they yield are not kept here.
bool TakeApart(Player& player, const CS_ItemCut& request) {
  const auto stack = player.FindStack(request.ItemId);
  if (!stack || request.Num < 1 || RowById<ItemDefine>(stack->ModelId).Kind != kHeroFragment) return false;
  return player.TakeFromStack(request.ItemId, request.Num);
}

// "hero:count" fragments call a hero that the role does not have yet.
bool Compose(Player& player, const CS_ItemFragMake& request) {
  const auto row = FindRow(&ItemDefine::Id, request.Index);
  if (!row || row->Kind != kHeroFragment) return false;
  const Goods recipe(row->Data);
  const int hero = recipe.at(0).item;
  const int64_t need = recipe.at(0).count * std::max(request.Num, 1);
  const bool owned =
      player.State<SC_HerosInfo>().Props.Find([&](const auto& h) { return h->HeroId == hero; }) != nullptr;
  if (owned || !player.Charge(request.Index, need)) return false;
  AddHero(player, hero);
  return true;
}

// Buys items at their gold price.
SC_FastBuyItemById FastBuy(Player& player, const CS_FastBuyItemById& request) {
  const auto row = FindRow(&ItemDefine::Id, request.ItemId);
  if (!row || request.ItemNum < 1) return {.Result = 0};
  const auto price = static_cast<int64_t>(std::ceil(row->Gold * static_cast<float>(request.ItemNum)));
  if (!player.Charge(kGold, price)) return {.Result = 0};
  player.Grant(request.ItemId, request.ItemNum);
  return {.Result = 1};
}

}  // namespace

SANDBOX_RULES(Items) {
  rules.On(FastBuy);
  rules.On(UseItem);
  rules.On(TakeApart);
  rules.On(Compose);
}

}  // namespace sandbox
