// Equipment: a new piece starts at level 1 with the attributes of its level row; putting pieces on and taking them
// off, one or many at once, moves their attributes to and from the wearer, whose record goes out before the reply.

#include "sandbox/rules/Equipment.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"

namespace sandbox {
namespace {

constexpr int kEquipmentKind = 3;

Ptr<HeroInfoOne> Owned(Player& player, int heroId) {
  return player.State<SC_HerosInfo>().Props.Find([&](const auto& hero) { return hero->HeroId == heroId; });
}

int EquipTypeOf(const ItemDefine& row) {
  const auto pieces = game::Split(row.Data, ',');
  return pieces.empty() ? 0 : game::TryParseInt(pieces[0]).value_or(0);
}

void AddAttributes(HeroInfoOne& hero, const EquipInfo& equip, float sign) {
  for (const auto& prop : equip.Props) {
    if (const auto found = hero.Props.Find([&](const auto& held) { return held->Key == prop->Key; })) {
      found->Value += sign * prop->Value;
    } else {
      hero.Props.push_back(New<Propertys>(Propertys{.Key = prop->Key, .Value = sign * prop->Value}));
    }
  }
}

void OnNewPiece(Player&, const StackCreated& created) {
  auto& stack = *created.stack;
  const ItemDefine& item = RowById<ItemDefine>(stack.ModelId);
  if (item.Kind != kEquipmentKind || !stack.Equip) return;
  stack.Equip->Level = 1;
  const auto row = FindRow<EquipUpDefine>([&](const auto& level) {
    return level.Pos == item.Position && level.Type == EquipTypeOf(item) && level.Lv == 1;
  });
  if (!row) return;
  for (const auto& piece : game::Split(row->Prop, ',', game::EmptyPieces::Drop)) {
    const auto parts = game::Split(piece, ':');
    if (parts.Count() != 2) continue;
    stack.Equip->Props.push_back(New<Propertys>(
        Propertys{.Key = game::ParseInt(parts[0]), .Value = static_cast<float>(game::ParseInt(parts[1]))}));
  }
}

void Unwear(Player& player, SC_ItemAddUpdate& piece) {
  if (const auto wearer = piece.HeroId != 0 ? Owned(player, piece.HeroId) : nullptr) {
    if (piece.Equip) AddAttributes(*wearer, *piece.Equip, -1);
    player.Send(SC_HeroInfoOne{.HeroInfoOne = wearer});
  }
  piece.HeroId = 0;
}

// Many pieces at once: all are checked first, so a bad id changes nothing.
bool DressAll(Player& player, const CS_ItemDressAll& request) {
  List<Ptr<SC_ItemAddUpdate>> pieces;
  for (const int64_t id : request.Ids) {
    const auto stack = player.FindStack(id);
    if (!stack || RowById<ItemDefine>(stack->ModelId).Kind != kEquipmentKind) return false;
    pieces.push_back(stack);
  }
  if (pieces.empty() || (request.HeroId != 0 && !Owned(player, request.HeroId))) return false;
  bool changed = false;
  for (const auto& piece : pieces) changed = WearEquipment(player, *piece, request.HeroId) || changed;
  return changed;
}

}  // namespace

bool WearEquipment(Player& player, SC_ItemAddUpdate& piece, int heroId) {
  const ItemDefine& item = RowById<ItemDefine>(piece.ModelId);
  if (item.Kind != kEquipmentKind || piece.HeroId == heroId) return false;
  if (heroId == 0) {
    Unwear(player, piece);
    return true;
  }
  const auto hero = Owned(player, heroId);
  if (!hero) return false;
  for (const auto& worn : player.Stacks()) {
    if (worn.Get() == &piece || worn->HeroId != heroId) continue;
    const ItemDefine& other = RowById<ItemDefine>(worn->ModelId);
    if (other.Kind == kEquipmentKind && other.Position == item.Position) Unwear(player, *worn);
  }
  Unwear(player, piece);
  piece.HeroId = heroId;
  if (piece.Equip) AddAttributes(*hero, *piece.Equip, 1);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return true;
}

SANDBOX_RULES(Equipment) {
  rules.OnEvent(OnNewPiece);
  rules.On(DressAll);
}

}  // namespace sandbox
