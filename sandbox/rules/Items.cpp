// Using items from the bag: a pack gives its resource, an item of kind 19 takes its costs first. The pushes of the
// changed stacks and resources go out before the reply.

#include "config/items/Items.h"
#include "protocol/items/Items.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int kPack = 11, kCostly = 19;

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
  return false;
}

}  // namespace

SANDBOX_RULES(Items) { rules.On(UseItem); }

}  // namespace sandbox
