// A hero's growth from the overview: experience items raise its level, loyalty items and gold its loyalty. Each
// change is pushed as the hero's record before the reply.

#include <algorithm>
#include <cmath>

#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Purchases.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"

namespace sandbox {
namespace {

// The hero window's tips for a hero that may not grow now: his level, his loyalty and his stars.
constexpr int kCannotGrowTip = 11498, kNoLoyaltyNowTip = 11495, kHeroBusyTip = 11453;

constexpr int kExpItemKind = 13, kLoyaltyItemKind = 16, kGoldLoyaltyItem = 3004001;
constexpr int kTopLevel = 100;
constexpr int kGold = 10;

float& Prop(HeroInfoOne& hero, propKey key) {
  if (const auto found = hero.Props.Find([&](const auto& prop) { return prop->Key == static_cast<int>(key); }))
    return found->Value;
  hero.Props.push_back(New<Propertys>(Propertys{.Key = static_cast<int>(key)}));
  return hero.Props.back()->Value;
}

// A hero stands at most a few levels above the lord, as the client's level-up window allows; experience beyond that
// level is lost.
int LevelCap(Player& player) {
  return std::min(kTopLevel, player.Data().PlayerLevel + OnlyRow<GlobalConfigDefine>().HeroOverPlayerLevel);
}

void AddExp(HeroInfoOne& hero, float exp, int cap) {
  float& held = Prop(hero, propKey::CurrExp);
  held += exp;
  for (float need = LevelNeed(hero); need > 0 && held >= need && hero.Level < cap; need = LevelNeed(hero)) {
    held -= need;
    ++hero.Level;
  }
  if (hero.Level >= cap) held = 0;
}

// How many items of that worth take the hero to the cap: the top of the level-up window's slider.
int ItemsToCap(const HeroInfoOne& hero, float each, int cap) {
  if (each <= 0) return 0;
  const auto trial = hero.Clone();
  int count = 0;
  while (trial->Level < cap) {
    AddExp(*trial, each, cap);
    ++count;
  }
  return count;
}

float Worth(const Ptr<SC_ItemAddUpdate>& stack) {
  return game::TryParseFloat(RowById<ItemDefine>(stack->ModelId).Data).value_or(0.f);
}

List<Ptr<SC_ItemAddUpdate>> StacksOfKind(Player& player, int kind) {
  List<Ptr<SC_ItemAddUpdate>> stacks;
  for (const auto& stack : player.Stacks()) {
    if (stack->Count > 0 && RowById<ItemDefine>(stack->ModelId).Kind == kind) stacks.push_back(stack);
  }
  return stacks;
}

int MaxLoyalty() {
  const auto row = FindRow(&PropertyDefine::Id, static_cast<int>(propKey::Loyalty));
  return row ? row->HeroMax : 0;
}

// An item and a count, or item 0 for as many experience items as the top level takes.
bool LevelUp(Player& player, const CS_HeroUpLv& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  const int cap = LevelCap(player);
  if (!hero || hero->Level >= cap) return false;
  if (request.ItemId != 0) {
    const auto stack = player.FindStack(request.ItemId);
    if (!stack || RowById<ItemDefine>(stack->ModelId).Kind != kExpItemKind || request.ItemNum < 1) return false;
    const float each = Worth(stack);
    if (request.ItemNum > ItemsToCap(*hero, each, cap) || !player.TakeFromStack(request.ItemId, request.ItemNum)) {
      return false;
    }
    AddExp(*hero, each * static_cast<float>(request.ItemNum), cap);
  } else {
    const auto stacks = StacksOfKind(player, kExpItemKind);
    if (stacks.empty()) return false;
    for (const auto& stack : stacks) {
      while (stack->Count > 0 && hero->Level < cap) {
        const float each = Worth(stack);
        if (!player.TakeFromStack(stack->Id, 1)) break;
        AddExp(*hero, each, cap);
      }
    }
  }
  SetLevelAttributes(player, *hero);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return true;
}

// An item and a count, or item 0 for as many loyalty items as the cap takes.
bool RaiseLoyalty(Player& player, const CS_UseLoyalItem& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  if (!hero) return false;
  float& loyalty = Prop(*hero, propKey::Loyalty);
  if (loyalty >= static_cast<float>(MaxLoyalty())) return false;
  const auto use = [&](const Ptr<SC_ItemAddUpdate>& stack, int count) {
    const float each = Worth(stack);
    if (!player.TakeFromStack(stack->Id, count)) return false;
    loyalty = std::min(loyalty + each * static_cast<float>(count), static_cast<float>(MaxLoyalty()));
    return true;
  };
  if (request.ItemId != 0) {
    const auto stack = player.Stacks().Find([&](const auto& owned) { return owned->ModelId == request.ItemId; });
    if (!stack || RowById<ItemDefine>(stack->ModelId).Kind != kLoyaltyItemKind || request.Num < 1) return false;
    if (!use(stack, request.Num)) return false;
  } else {
    const auto stacks = StacksOfKind(player, kLoyaltyItemKind);
    if (stacks.empty()) return false;
    for (const auto& stack : stacks) {
      while (stack->Count > 0 && loyalty < static_cast<float>(MaxLoyalty()) && use(stack, 1)) {
      }
    }
  }
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return true;
}

// Gold for as many of item 3004001's worth of loyalty as fit below the cap, at its gold price.
bool BuyLoyalty(Player& player, const CS_UseLoyalBuyQuick& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  const auto row = FindRow(&ItemDefine::Id, kGoldLoyaltyItem);
  if (!hero || !row) return false;
  float& loyalty = Prop(*hero, propKey::Loyalty);
  const int per = game::TryParseInt(row->Data).value_or(0);
  const int count =
      per > 0 ? static_cast<int>((static_cast<float>(MaxLoyalty()) - loyalty) / static_cast<float>(per)) : 0;
  if (count < 1) return false;
  if (!player.Charge(kGold, static_cast<int64_t>(std::ceil(row->Gold * static_cast<float>(count))))) return false;
  loyalty += static_cast<float>(per * count);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return true;
}

// The price of the hero's present star, then one star more; the bag and the hero are pushed before the reply.
bool RaiseStar(Player& player, const CS_HeroUpStar& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  if (!hero || hero->Star >= RowById<HeroDefine>(hero->HeroId).MaxStar) return false;
  const auto row =
      Rows<HeroUpDefine>().Find([&](const auto& up) { return up->Id == hero->HeroId && up->Star == hero->Star; });
  if (!row || !player.Charge(Goods(row->Consume))) return false;
  ++hero->Star;
  SetLevelAttributes(player, *hero);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return true;
}

// Each hero's loyalty grows by the day's amount that the hero window names, for every day begun since the last
// counted, up to its top.
struct LoyaltyDays {
  int64_t day = 0;
  SAVED(day);
};

void GrowLoyalty(Player& player) {
  int64_t& counted = player.State<LoyaltyDays>().day;
  if (counted == 0 || counted > Today()) counted = Today();
  const int64_t days = Today() - counted;
  if (days <= 0) return;
  counted = Today();
  const auto top = static_cast<float>(MaxLoyalty());
  const float grown = static_cast<float>(days) * static_cast<float>(OnlyRow<GlobalConfigDefine>().HeroOn24HourLoyal);
  for (const auto& hero : player.State<SC_HerosInfo>().Props) {
    float& loyalty = Prop(*hero, propKey::Loyalty);
    const float now = std::max(loyalty, std::min(loyalty + grown, top));
    if (now == loyalty) continue;
    loyalty = now;
    player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  }
}

}  // namespace

int GrantHeroExperience(Player& player, int heroId, int exp) {
  const auto hero = OwnedHero(player, heroId);
  const int cap = LevelCap(player);
  if (!hero || exp <= 0 || hero->Level >= cap) return 0;
  AddExp(*hero, static_cast<float>(exp), cap);
  SetLevelAttributes(player, *hero);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return exp;
}

namespace {

// The level-up window's slider: at most the stack and the items that take the hero to his cap; item 0 with no count
// uses the bag's experience items for the cap.
Verdict ExpItemCount(Player& player, const CS_HeroUpLv& request, int64_t count) {
  if (request.ItemId == 0) return Unless(count == 0, "a count with no item");
  const auto hero = OwnedHero(player, request.HeroId);
  const auto stack = player.FindStack(request.ItemId);
  const int64_t top = std::min<int64_t>(stack->Count, ItemsToCap(*hero, Worth(stack), LevelCap(player)));
  return Unless(count >= 1 && count <= top, "more items than the slider offers");
}

Verdict ExpItemOffered(Player& player, int64_t id) {
  if (id == 0) return Pass();
  const auto stack = player.FindStack(id);
  if (!stack) return Refuse("a stack not held");
  return Unless(RowById<ItemDefine>(stack->ModelId).Kind == kExpItemKind, "not an experience item");
}

// The loyalty panel lists the loyalty items of the bag, by item id; 0 is its auto button, with no count.
Verdict LoyaltyItemOffered(Player& player, int64_t id) {
  if (id == 0) return Pass();
  const auto row = FindRow(&ItemDefine::Id, static_cast<int>(id));
  if (!row || row->Kind != kLoyaltyItemKind) return Refuse("not a loyalty item");
  return Unless(player.Stacks().Find([&](const auto& owned) { return owned->ModelId == id; }) != nullptr,
                "an item not held");
}

// Its slider stops at the stack that it uses.
Verdict LoyaltyItemCount(Player& player, const CS_UseLoyalItem& request, int64_t count) {
  if (request.ItemId == 0) return Unless(count == 0, "a count with no item");
  const auto stack = player.Stacks().Find([&](const auto& owned) { return owned->ModelId == request.ItemId; });
  return Unless(count >= 1 && count <= stack->Count, "more items than the slider offers");
}

}  // namespace

SANDBOX_RULES(HeroGrowth) {
  rules.OnCreate([](Player& player) { player.State<LoyaltyDays>().day = Today(); });
  rules.OnLogin(GrowLoyalty);
  rules.OnEvent([](Player& player, const NewDay&) { GrowLoyalty(player); });
  rules.On(LevelUp, Fields<CS_HeroUpLv>{
                        {"HeroId", kind::HeroToGrow(kCannotGrowTip)},
                        {"ItemId", kind::Choice(ExpItemOffered, 0, std::numeric_limits<int64_t>::max()).Named("item")},
                        {"ItemNum", kind::Choice(ExpItemCount, 0, kInt32Top).Named("count")},
                    });
  rules.On(RaiseLoyalty, Fields<CS_UseLoyalItem>{
                             {"HeroId", kind::HeroToGrow(kNoLoyaltyNowTip)},
                             {"ItemId", kind::Choice(LoyaltyItemOffered, 0, kInt32Top).Named("item")},
                             {"Num", kind::Choice(LoyaltyItemCount, 0, kInt32Top).Named("count")},
                         });
  rules.On(BuyLoyalty, Fields<CS_UseLoyalBuyQuick>{{"HeroId", kind::HeroToGrow(kNoLoyaltyNowTip)}});
  rules.On(RaiseStar, Fields<CS_HeroUpStar>{{"HeroId", kind::HeroToGrow(kHeroBusyTip)}});
}

}  // namespace sandbox
