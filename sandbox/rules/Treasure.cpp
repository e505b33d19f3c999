// Divine weapons: forged at once from their recipe's materials, put on a hero whom the weapon names or taken off,
// forged step by step up to the end of their star and raised a star. Each change goes out as the weapon's stack and
// the wearer's record before the reply. Putting equipment on takes off what the hero wore in its place.

#include <algorithm>
#include <cmath>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Equipment.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"

namespace sandbox {
namespace {

constexpr int kTreasureKind = 23, kEquipmentKind = 3;
constexpr int kQuickSteps = 10;

void PushHero(Player& player, int heroId) {
  if (const auto hero = heroId != 0 ? OwnedHero(player, heroId) : nullptr)
    player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
}

// The weapon an item stands for: the first number of its data.
int TreasureOf(const ItemDefine& row) {
  const auto pieces = game::Split(row.Data, ',');
  return pieces.empty() ? 0 : game::TryParseInt(pieces[0]).value_or(0);
}

int NextStarItem(const ItemDefine& row) {
  const auto pieces = game::Split(row.Data, ',');
  return pieces.Count() < 2 ? 0 : game::TryParseInt(pieces[1]).value_or(0);
}

Ptr<EquipOnlyDefine> StarRow(int treasure, int star) {
  return FindRow<EquipOnlyDefine>([&](const auto& row) { return row.Id == treasure && row.Star == star; });
}

List<std::pair<int, int>> Pairs(const std::string& cell) {
  List<std::pair<int, int>> pairs;
  for (const auto& piece : game::Split(cell, ',', game::EmptyPieces::Drop)) {
    const auto parts = game::Split(piece, ':');
    if (parts.Count() == 2) pairs.push_back({game::ParseInt(parts[0]), game::ParseInt(parts[1])});
  }
  return pairs;
}

Ptr<SC_ItemAddUpdate> Treasure(Player& player, int64_t id) {
  const auto stack = player.FindStack(id);
  if (!stack || RowById<ItemDefine>(stack->ModelId).Kind != kTreasureKind || !stack->EquipOnly) return nullptr;
  return stack;
}

float& Value(EquipOnlyInfo& info, int key) {
  if (const auto found = info.Props.Find([&](const auto& prop) { return prop->Key == key; })) return found->Value;
  info.Props.push_back(New<Propertys>(Propertys{.Key = key}));
  return info.Props.back()->Value;
}

// The weapon's worth in a battle: what its attributes add up to.
void SetPower(EquipOnlyInfo& info) {
  float sum = 0;
  for (const auto& prop : info.Props) sum += prop->Value;
  info.Power = static_cast<int>(sum);
}

void StartStar(EquipOnlyInfo& info, const EquipOnlyDefine& row) {
  info.Star = row.Star;
  info.Props.clear();
  for (const auto& [key, value] : Pairs(row.BasePropMin)) Value(info, key) = static_cast<float>(value);
  SetPower(info);
}

bool AllFull(EquipOnlyInfo& info, const EquipOnlyDefine& row) {
  return std::ranges::all_of(Pairs(row.BasePropMax),
                             [&](const auto& max) { return Value(info, max.first) >= static_cast<float>(max.second); });
}

// A new weapon starts at the star of its quality, at that star's lowest values.
void OnNewStack(Player&, const StackCreated& created) {
  const auto& stack = *created.stack;
  const ItemDefine& item = RowById<ItemDefine>(stack.ModelId);
  if (item.Kind != kTreasureKind || !stack.EquipOnly) return;
  const int treasure = TreasureOf(item);
  if (const auto row = FindRow<EquipOnlyDefine>(
          [&](const auto& candidate) { return candidate.Id == treasure && candidate.Qual == item.Grade; })) {
    StartStar(*stack.EquipOnly, *row);
  }
}

// Recipes made at once here; the smithy's timed making queues its job.
bool Make(Player& player, const CS_ItemMake& request) {
  const auto recipe = FindRow(&ItemMakeDefine::Id, request.Index);
  if (!recipe) return ComposeFragments(player, request.Index, request.Mode);
  if (recipe->RightNow != 1) return StartMaking(player, *recipe, request.Mode);
  if (!recipe || request.Mode != 0) return false;
  if (!player.Charge(Goods(recipe->Items))) return false;
  player.Grant(recipe->ItemId, 1);
  return true;
}

// Hero 0 takes the item off. A weapon goes only to a hero it names, and the weapon he held goes back to the bag.
bool Dress(Player& player, const CS_ItemDress& request) {
  const auto stack = player.FindStack(request.Id);
  if (!stack) return false;
  const ItemDefine& item = RowById<ItemDefine>(stack->ModelId);
  if (item.Kind == kEquipmentKind) return WearEquipment(player, *stack, request.HeroId);
  const int before = stack->HeroId;
  if (request.HeroId == 0) {
    if (before == 0) return false;
    stack->HeroId = 0;
    PushHero(player, before);
    return true;
  }
  if (!OwnedHero(player, request.HeroId) || (item.Kind != kTreasureKind && item.Kind != kEquipmentKind)) return false;
  if (item.Kind == kTreasureKind) {
    const auto first = FindRow<EquipOnlyDefine>([&](const auto& row) { return row.Id == TreasureOf(item); });
    const auto heroes = first ? game::Split(first->Heros, ',') : List<std::string>{};
    if (!heroes.Contains(std::to_string(request.HeroId))) return false;
  }
  for (const auto& worn : player.Stacks()) {
    if (worn == stack || worn->HeroId != request.HeroId) continue;
    const ItemDefine& other = RowById<ItemDefine>(worn->ModelId);
    const bool sameSlot = item.Kind == kTreasureKind ? other.Kind == kTreasureKind
                                                     : other.Kind == kEquipmentKind && other.Position == item.Position;
    if (sameSlot) worn->HeroId = 0;
  }
  stack->HeroId = request.HeroId;
  if (before != 0 && before != request.HeroId) PushHero(player, before);
  PushHero(player, request.HeroId);
  return true;
}

// One step, or ten when quick, each raising every attribute by its step up to the end of the star; all the steps
// that are paid for go through.
bool Forge(Player& player, const CS_EquipOnlyUp& request) {
  const auto stack = Treasure(player, request.ItemId);
  if (!stack) return false;
  EquipOnlyInfo& info = *stack->EquipOnly;
  const auto row = StarRow(TreasureOf(RowById<ItemDefine>(stack->ModelId)), info.Star);
  if (!row || game::IsWhiteSpace(row->Consume)) return false;
  const int steps = request.IsQuick != 0 ? kQuickSteps : 1;
  int done = 0;
  for (; done < steps && !AllFull(info, *row); ++done) {
    if (!player.Charge(Goods(row->Consume))) break;
    const auto max = Pairs(row->BasePropMax);
    for (const auto& [key, step] : Pairs(row->BaseUpMin)) {
      const auto cap = max.Find([&](const auto& pair) { return pair.first == key; });
      float& value = Value(info, key);
      value += static_cast<float>(step);
      if (cap.second > 0) value = std::min(value, static_cast<float>(cap.second));
    }
  }
  if (done == 0) return false;
  SetPower(info);
  PushHero(player, stack->HeroId);
  return true;
}

// With every attribute at the end of its star: the star's price, the next star's lowest values and the item of the
// next star's quality.
bool RaiseStar(Player& player, const CS_EquipOnlyStarUp& request) {
  const auto stack = Treasure(player, request.ItemId);
  if (!stack) return false;
  EquipOnlyInfo& info = *stack->EquipOnly;
  const ItemDefine& item = RowById<ItemDefine>(stack->ModelId);
  const int treasure = TreasureOf(item);
  const auto row = StarRow(treasure, info.Star);
  const auto next = StarRow(treasure, info.Star + 1);
  const int nextItem = NextStarItem(item);
  if (!row || !next || nextItem == 0 || !AllFull(info, *row)) return false;
  if (!player.Charge(Goods(row->UpStarConsume))) return false;
  StartStar(info, *next);
  stack->ModelId = nextItem;
  PushHero(player, stack->HeroId);
  return true;
}

// ---- What the windows offer.

constexpr int kFragmentKind = 18;

bool IsWearable(const ItemDefine& row) { return row.Kind == kTreasureKind || row.Kind == kEquipmentKind; }
bool IsTreasure(const ItemDefine& row) { return row.Kind == kTreasureKind; }

// The smithy's recipes and the treasure window's list name a making row; the compose page a fragment of the bag.
bool MakingOffered(Player& player, int64_t index) {
  if (FindRow(&ItemMakeDefine::Id, static_cast<int>(index))) return true;
  const auto row = FindRow(&ItemDefine::Id, static_cast<int>(index));
  return row && row->Kind == kFragmentKind && player.Count(static_cast<int>(index)) >= 1;
}

// The hero who gets the piece, or 0 for the bag. His slots, and those of the piece's wearer, are open only while he is
// at home, which the ledger answers: the equipment window's tips for a wear and a take-off say why not.
bool WearerOffered(Player& player, int64_t heroId) { return heroId == 0 || HoldsHero(player, heroId); }
constexpr int kCannotChangeTip = 11284, kCannotTakeOffTip = 11286;

}  // namespace

SANDBOX_RULES(Treasure) {
  rules.OnEvent(OnNewStack);
  rules.On(Make, Fields<CS_ItemMake>{
                     {"Index", kind::Choice(MakingOffered, 1, kInt32Top).Named("recipe")},
                     {"Mode", kind::OneOf({0, 1})},
                 });
  rules.On(Dress, Fields<CS_ItemDress>{
                      {"Id", kind::Edits(Edit::Dress, kCannotTakeOffTip, kind::HeldStack(IsWearable), WearerOf)},
                      {"HeroId", kind::Edits(Edit::Dress, kCannotChangeTip, kind::Choice(WearerOffered).Named("hero"))},
                  });
  rules.On(Forge, Fields<CS_EquipOnlyUp>{
                      {"ItemId", kind::HeldStack(IsTreasure)},
                      {"IsQuick", kind::OneOf({0, 1})},
                  });
  rules.On(RaiseStar, Fields<CS_EquipOnlyStarUp>{{"ItemId", kind::HeldStack(IsTreasure)}});
}

}  // namespace sandbox
