// The wish pool: wishes for gold (one free a day), luck that raises the tier of what comes out, rewards for the number
// of wishes, and a small shop.

#include <map>

#include "config/events/WishPool.h"
#include "protocol/events/WishPool.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"

namespace sandbox {
namespace {

constexpr int kPool = 1;
constexpr int kHeroOffer = 1;
// Tells the client when the next free wish comes, so that the well's badge lights then.
constexpr std::string_view kFreeWish = "wishFree";

struct Wishes {
  int luck = 0;
  int64_t freeAt = 0;  // the next free wish, server milliseconds
  int made = 0;
  std::map<int, int> claimed;  // times reward id to 1
  std::map<int, int> bought;   // shop offer id to purchases
  SAVED(luck, freeAt, made, claimed, bought);
};

SC_WishPoolInfo Info(Player& player) {
  const Wishes& wishes = player.State<Wishes>();
  SC_WishPoolInfo info{.Result = 1, .Luck = wishes.luck, .FreeTime = wishes.freeAt, .Time = wishes.made};
  for (const auto& row : Rows<WishPoolTotalDefine>()) {
    const int state = wishes.claimed.contains(row->Id) ? 2 : wishes.made >= row->Time ? 1 : 0;
    info.Total.push_back(New<WishPoolTotal>(WishPoolTotal{.Id = row->Id, .State = state}));
  }
  return info;
}

SC_WishPoolShop Shop(Player& player) {
  SC_WishPoolShop shop;
  const Wishes& wishes = player.State<Wishes>();
  for (const auto& row : Rows<WishPoolShopDefine>()) {
    const auto bought = wishes.bought.find(row->Id);
    const int left = row->Time - (bought == wishes.bought.end() ? 0 : bought->second);
    shop.Shop.push_back(New<WishPoolShop>(WishPoolShop{.Id = row->Id, .Time = left}));
  }
  return shop;
}

// The tier of the luck: the highest threshold not above it.
Ptr<WishPoolItemDefine> Tier(int luck) {
  Ptr<WishPoolItemDefine> best;
  for (const auto& row : Rows<WishPoolItemDefine>()) {
    if (row->Luck <= luck && (!best || row->Luck > best->Luck)) best = row;
  }
  return best;
}

SC_WishPoolRoll Roll(Player& player, const CS_WishPoolRoll& request) {
  const auto& pool = RowById<WishPoolDefine>(kPool);
  Wishes& wishes = player.State<Wishes>();
  const int count = request.Ten == 1 ? 10 : 1;
  if (count == 1 && Now() >= wishes.freeAt) {
    wishes.freeAt = Now() + pool.FreeTime * kSecond;
    // A second after the wish is free again, so that the client's clock, a little behind, reads it as free.
    player.StartTimer(kFreeWish, 0, wishes.freeAt + kSecond);
  } else if (!player.Charge(Goods(count == 1 ? pool.One : pool.Ten)) &&
             !player.Charge(kGold, count == 1 ? pool.OneGold : pool.TenGold)) {
    return {.Result = 0};
  }
  SC_WishPoolRoll reply{.Result = 1};
  for (int i = 0; i < count; ++i) {
    const auto tier = Tier(wishes.luck);
    if (!tier) break;
    const Goods choices(tier->Item);
    const Amount& drawn = choices.at(player.Roll(0, choices.Count() - 1));
    player.Grant(drawn.item, drawn.count);
    reply.Item.push_back(New<WishPoolRollItem>(
        WishPoolRollItem{.Item = drawn.item, .Num = static_cast<int>(drawn.count), .Luck = wishes.luck}));
    wishes.luck += pool.LuckPoint;
    ++wishes.made;
  }
  player.Send(Info(player));
  return reply;
}

bool ClaimTotal(Player& player, const CS_WishPoolGetTotal& request) {
  Wishes& wishes = player.State<Wishes>();
  const auto row = FindRow(&WishPoolTotalDefine::Id, request.Id);
  if (!row || wishes.claimed.contains(row->Id) || wishes.made < row->Time) return false;
  wishes.claimed[row->Id] = 1;
  player.Grant(Goods(row->Item));
  player.Send(Info(player));
  return true;
}

bool Buy(Player& player, const CS_WishPoolBuy& request) {
  Wishes& wishes = player.State<Wishes>();
  const auto row = FindRow(&WishPoolShopDefine::Id, request.Id);
  if (!row || request.Num < 1 || wishes.bought[row->Id] + request.Num > row->Time) return false;
  if (!player.Charge(Goods(row->Consume) * request.Num)) return false;
  wishes.bought[row->Id] += request.Num;
  // A hero offer brings the hero itself, or its shards to a role that has it.
  if (row->Type == kHeroOffer) {
    for (int i = 0; i < request.Num; ++i) GiveHeroOrItsShards(player, row->ItemId);
  } else {
    player.Grant(row->ItemId, request.Num);
  }
  player.Send(Shop(player));
  return true;
}

// The rewards for the number of wishes that the window lists, and the shop's offers.
bool IsTotalReward(Player&, int64_t id) { return FindRow(&WishPoolTotalDefine::Id, static_cast<int>(id)) != nullptr; }
bool IsShopOffer(Player&, int64_t id) { return FindRow(&WishPoolShopDefine::Id, static_cast<int>(id)) != nullptr; }

}  // namespace

SANDBOX_RULES(WishPool) {
  rules.Reads<CS_WishPoolInfo>();
  // The pool's state comes at each log-in and when a free wish is ready again, as the well's badge reads it.
  rules.OnLogin([](Player& player) { player.Send(Info(player)); });
  rules.OnTimer(std::string(kFreeWish), [](Player& player, int64_t) { player.Send(Info(player)); });
  rules.On([](Player& player, const CS_WishPoolInfo&) { return Info(player); });
  rules.On([](Player& player, const CS_WishPoolShop&) { return Shop(player); });
  // One wish or ten, as the window's two buttons send them.
  rules.On(Roll, Fields<CS_WishPoolRoll>{{"Ten", kind::OneOf({0, 1})}});
  rules.On(ClaimTotal, Fields<CS_WishPoolGetTotal>{{"Id", kind::Choice(IsTotalReward).Named("reward")}});
  // The shop's buy button buys one at a time.
  rules.On(Buy, Fields<CS_WishPoolBuy>{
                    {"Id", kind::Choice(IsShopOffer).Named("offer")},
                    {"Num", kind::Count(1, 1)},
                });
}

}  // namespace sandbox
