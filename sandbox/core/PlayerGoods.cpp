// What a player owns, and the one way to charge and grant it.

#include <cmath>

#include "common/value/Numbers.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "sandbox/core/Role.h"
#include "sandbox/core/RuleBook.h"
#include "sandbox/core/Tables.h"

namespace sandbox {
namespace {

// Each piece of equipment is a stack of its own, and the whole bag must fit one frame.
constexpr int64_t kMostPiecesAtOnce = 200;

// Caps at INT32_MAX instead of wrapping: 2147483000 plus 1000 gives 2147483647. The count is
// capped first, so the 64-bit sum cannot overflow either.
void AddTo(int32_t& counter, int64_t count) {
  counter = static_cast<int32_t>(std::min<int64_t>(counter + std::min<int64_t>(count, INT32_MAX), INT32_MAX));
}

bool IsInBag(const SC_ItemAddUpdate& stack, int item) { return stack.ModelId == item && stack.HeroId == 0; }

}  // namespace

ResourceInfo& Player::Resources() { return OwnRole().resources; }

ResourceData& Player::Resource(int item) {
  const auto type = static_cast<ItemResType>(item);
  auto& all = Resources().ResData;
  if (const auto found = all.Find([&](const auto& entry) { return entry->ResType == type; })) return *found;
  return *all.emplace_back(New<ResourceData>(ResourceData{.ResType = type}));
}

// Null for an item that lies in the bag.
int32_t* Player::Counter(int item) {
  Role& role = OwnRole();
  switch (static_cast<ItemResType>(item)) {
    case ItemResType::Gold: return &role.currency.Gold;
    case ItemResType::Silver: return &role.currency.Silver;
    case ItemResType::Copper: return &role.currency.Copper;
    case ItemResType::Food:
    case ItemResType::Wood:
    case ItemResType::Stone:
    case ItemResType::Iron: return &Resource(item).Num;
    case ItemResType::Honor: return &role.resources.GangHonor;
    case ItemResType::Feats: return &role.resources.GangFeats;
    case ItemResType::Tili: return &role.data.Action;
    case ItemResType::Jingli: return &role.data.Energy;
    case ItemResType::Prestige: return &role.resources.Prestige;
    case ItemResType::HonorScore: return &role.resources.HonorScore;
    case ItemResType::WdEvil: return &role.resources.WaidiEvil;
    case ItemResType::VisitJifen: return &role.resources.VisitScore;
    case ItemResType::GongXun: return &role.resources.Gongxun;
    case ItemResType::JingjiDian: return &role.resources.Jingjidian;
    case ItemResType::JlzPoint: return &role.resources.JlzPoint;
    default:
      // Points without a field of their own are kept under their id; null sends the caller to the
      // bag's stacks.
      return item >= kGold && item <= std::to_underlying(ItemResType::JlzPoint) ? &role.otherPoints[item] : nullptr;
  }
}

int64_t Player::Count(int item) {
  // Counter has no case that reaches Experience, so Count, Charge and Grant test for kPlayerExp
  // before they ask it.
  if (item == kPlayerExp) return Data().Experience;
  if (const int32_t* counter = Counter(item)) return *counter;
  int64_t count = 0;
  for (const auto& stack : Stacks()) {
    if (IsInBag(*stack, item)) count += stack->Count;
  }
  return count;
}

bool Player::CanAfford(const Goods& price) {
  std::map<int, int64_t> total;
  for (const auto [item, count] : price) {
    // Totals per item catch an item listed twice: with 500 food, a price of 300 and 300 passes at
    // 300 and fails at 600. The upper limit lets Charge narrow each count to int32_t without loss.
    if (count < 0 || count > INT32_MAX || (total[item] += count) > Count(item)) return false;
  }
  return true;
}

bool Player::Charge(const Goods& price) {
  // Everything is checked before anything is taken, so a refusal changes nothing.
  if (!CanAfford(price)) return false;
  for (const auto [item, count] : price) {
    auto owed = static_cast<int32_t>(count);
    if (item == kPlayerExp) {
      Data().Experience -= owed;
    } else if (int32_t* counter = Counter(item)) {
      *counter -= owed;
    } else {
      for (const auto& stack : Stacks()) {
        // Takes from the stacks in turn: 6 owed from stacks of 3 and 5 empties the first and
        // leaves 2 in the second. An emptied stack stays listed until PushStacks.
        const int32_t taken = IsInBag(*stack, item) ? std::min(owed, stack->Count) : 0;
        stack->Count -= taken;
        owed -= taken;
      }
    }
  }
  // Told only after the whole price is paid, so no listener sees a half-paid one.
  for (const auto [item, count] : price) {
    if (count > 0) Did(Deed::Kind::ItemSpent, item, count);
  }
  return true;
}

bool Player::Charge(int item, int64_t count) { return Charge(Goods{Amount{item, count}}); }

void Player::Grant(const Goods& goods) {
  for (const auto [item, count] : goods) Grant(item, count);
}

void Player::Grant(int item, int64_t count) {
  if (count <= 0) return;
  const auto& takers = RuleBook::Instance().grantTakers;
  // The first taker to return true handles the item and ends the search; only if none does is it
  // added below. ItemGained is raised either way.
  if (std::ranges::none_of(takers, [&](const auto& take) { return take(*this, item, count); })) {
    if (item == kPlayerExp) {
      AddExperience(count);
    } else if (int32_t* counter = Counter(item)) {
      AddTo(*counter, count);
    } else {
      AddToBag(item, count);
    }
  }
  Did(Deed::Kind::ItemGained, item, count);
}

// One member of the random group, by the members' weights, in a count from its least to its most; none for a group
// without members.
std::optional<Amount> Player::RollGroup(int groupId) {
  List<Ptr<DropItemDefine>> members;
  int total = 0;
  for (const auto& row : Rows<DropItemDefine>()) {
    if (row->GropId != groupId || row->Weight <= 0) continue;
    members.push_back(row);
    total += row->Weight;
  }
  if (members.empty()) return std::nullopt;
  int pick = Roll(1, total);
  for (const auto& member : members) {
    // Walks the weights: with 30 and 70, a pick of 30 falls to 0 at the first member, while 45
    // leaves 15 and then -55, choosing the second.
    if ((pick -= member->Weight) > 0) continue;
    // A NumMax below NumMin counts as NumMin, as Roll throws on a reversed range.
    return Amount{member->ItemId, Roll(member->NumMin, std::max(member->NumMin, member->NumMax))};
  }
  return std::nullopt;
}

Goods Player::GrantDrop(int dropId) {
  Goods granted;
  for (const auto& row : Rows<DropGroupDefine>()) {
    if (row->TeamId != dropId) continue;
    Goods goods = row->Items.empty() ? Goods{} : Goods(row->Items);
    if (row->GroupId >= 1) {
      if (const std::optional<Amount> rolled = RollGroup(row->GroupId)) goods.push_back(*rolled);
    }
    Grant(goods);
    // Lists the counts asked for, even where a counter stopped at its limit or a taker took the
    // item.
    granted = granted + goods;
  }
  return granted;
}

bool Player::BuyWithGold(int item, int64_t count) {
  const auto row = FindRow(&ItemDefine::Id, item);
  if (!row || count < 1) return false;
  // Rounded on the total rather than per piece: 4 at 0.3 come to 1.2, so 2 gold. A price above
  // INT32_MAX is refused by Charge.
  const auto price = game::SaturateCast<int64_t>(std::ceil(row->Gold * static_cast<float>(count)));
  if (!Charge(kGold, price)) return false;
  Grant(item, count);
  return true;
}

void Player::AddExperience(int64_t count) {
  PlayerData& data = Data();
  data.Experience = game::SaturatingAdd<int64_t>(data.Experience, std::min<int64_t>(count, INT32_MAX));
  const int before = data.PlayerLevel;
  auto rowOf = [](int level) { return FindRow(&PlayerLevelDefine::Level, level); };
  // Climbs as many levels as the experience pays for: with an Exp of 100 at level 1 and 150 at
  // level 2, 270 becomes 170 and then 20. The highest level has no next row, so experience piles
  // up there.
  for (Ptr<PlayerLevelDefine> row;
       (row = rowOf(data.PlayerLevel)) && rowOf(data.PlayerLevel + 1) && data.Experience >= row->Exp;) {
    data.Experience -= row->Exp;
    Did(Deed::Kind::PlayerLevel, 0, ++data.PlayerLevel);
  }
  if (data.PlayerLevel != before) Send(SC_PlayerLevelChange{.Level = data.PlayerLevel});
}

void Player::AddToBag(int item, int64_t count) {
  const ItemDefine& row = RowById<ItemDefine>(item);
  const auto type = static_cast<ItemType>(row.Kind);
  auto startStack = [&](int64_t size) {
    const auto stack = New<SC_ItemAddUpdate>(
        SC_ItemAddUpdate{.Id = NewId(), .PlayerId = Data().Id, .ModelId = item, .Kind = row.Kind});
    AddTo(stack->Count, size);
    if (type == ItemType::ItemOutfit) stack->Equip = New<EquipInfo>();
    if (type == ItemType::ItemOutfitonly) stack->EquipOnly = New<EquipOnlyInfo>();
    Stacks().push_back(stack);
    // Raised once the stack is listed, so a listener can find it by id.
    Raise(StackCreated{stack});
  };

  if (type == ItemType::ItemOutfit || type == ItemType::ItemOutfitonly) {
    // Tested before the first piece is made, so a refused grant adds none.
    if (count > kMostPiecesAtOnce) throw ArgumentError(fmt::format("{} pieces of item {} are too many.", count, item));
    for (int64_t i = 0; i < count; ++i) startStack(1);
  } else if (const auto stack = Stacks().Find([&](const auto& held) { return IsInBag(*held, item); })) {
    // Also refills a stack that was emptied but not yet removed by PushStacks, which then keeps
    // its id.
    AddTo(stack->Count, count);
  } else {
    startStack(count);
  }
}

List<Ptr<SC_ItemAddUpdate>>& Player::Stacks() { return OwnRole().stacks; }

Ptr<SC_ItemAddUpdate> Player::FindStack(int64_t id) {
  // A count above 0 is required because emptied stacks remain listed until PushStacks.
  return Stacks().Find([&](const auto& stack) { return stack->Id == id && stack->Count > 0; });
}

bool Player::TakeFromStack(int64_t id, int count) {
  const auto stack = FindStack(id);
  // Only this stack pays, worn or not, whereas Charge draws on all the item's stacks in the bag.
  if (!stack || count <= 0 || count > stack->Count) return false;
  stack->Count -= count;
  Did(Deed::Kind::ItemSpent, stack->ModelId, count);
  return true;
}

}  // namespace sandbox
