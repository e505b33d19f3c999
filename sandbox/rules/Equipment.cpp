// Equipment: a new piece starts at level 1 with the attributes of its level row; putting pieces on and taking them
// off, one or many at once, moves their attributes to and from the wearer, whose record goes out before the reply.
// The smithy makes one piece at a time: its queue goes out at log-in and after every change, with the seconds each
// job still runs; a job is finished early for gold and collected once done, and the smithy shows that it works
// meanwhile. Forging at once for gold charges the whole time's worth. Fragments compose into their piece for a
// resource; one piece is taken apart for the worth of its attributes or recycled for its price in copper. Gems fuse
// into the next kind, and a piece levels up and is strengthened along its rows; an enchant slot rolls its next
// enchantment. Sockets open for their cost; an open one takes, swaps and gives back a gem, and fuses it into the next
// kind.

#include <cmath>

#include "sandbox/rules/Equipment.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/WorldMap.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"

namespace sandbox {
namespace {

constexpr int kEquipmentKind = 3, kFragmentKind = 18;
constexpr int kSmithyType = 1014, kCopper = 12;

// Job id to its recipe and the moment it is done.
struct Forge {
  std::map<int64_t, std::pair<int32_t, int64_t>> jobs;
  SAVED(jobs);
};

// The smithy building shows that it works while a job is queued.
void MarkForging(Player& player, bool forging) {
  const auto building = player.State<SC_TerritoryInfo>().BuildingData.Find(
      [](const Ptr<BuildingData>& b) { return b->BuildingType == kSmithyType; });
  if (!building) return;
  const int at = building->State.IndexOf(BuildingState::BdstMake);
  if (forging == (at >= 0)) return;
  if (forging) {
    building->State.push_back(BuildingState::BdstMake);
  } else {
    building->State.RemoveAt(at);
  }
  player.Send(SC_RefreshOneBuild{.Build = building});
}

void PushQueue(Player& player) {
  MarkForging(player, !player.State<Forge>().jobs.empty());
  SC_ItemMakeInfo queue;
  for (const auto& [id, job] : player.State<Forge>().jobs) {
    const auto left = static_cast<int32_t>(
        std::ceil(static_cast<double>(std::max<int64_t>(0, job.second - Now())) / static_cast<double>(kSecond)));
    queue.Data.push_back(New<ItemMakeData>(ItemMakeData{.GenerateId = id, .Index = job.first, .EndTime = left}));
  }
  player.Send(queue);
}

// The worth of waiting, in gold, as the client prices it.
int64_t GoldForSeconds(int64_t seconds) {
  const float worth = OnlyRow<GlobalConfigDefine>().TimeToWorth * static_cast<float>(seconds);
  return static_cast<int64_t>(std::ceil(worth / static_cast<float>(RowById<ItemDefine>(kGold).Cost)));
}

bool SpeedUp(Player& player, const CS_ItemMakeSpeed& request) {
  auto& jobs = player.State<Forge>().jobs;
  const auto job = jobs.find(request.GenerateId);
  if (job == jobs.end()) return false;
  // Whole seconds, as the client counts them when it shows the price.
  const int64_t leftMs = job->second.second - Now();
  if (leftMs <= 0 || !player.Charge(kGold, GoldForSeconds(leftMs / kSecond))) return false;
  job->second.second = Now();
  PushQueue(player);
  return true;
}

bool Collect(Player& player, const CS_GetMakeItem& request) {
  auto& jobs = player.State<Forge>().jobs;
  const auto job = jobs.find(request.GenerateId);
  if (job == jobs.end() || job->second.second > Now()) return false;
  const int item = RowById<ItemMakeDefine>(job->second.first).ItemId;
  jobs.erase(job);
  player.Grant(item, 1);
  PushQueue(player);
  return true;
}

Ptr<SC_ItemAddUpdate> UnwornPiece(Player& player, int64_t id) {
  const auto stack = player.FindStack(id);
  if (!stack || stack->HeroId != 0 || RowById<ItemDefine>(stack->ModelId).Kind != kEquipmentKind) return nullptr;
  return stack;
}

Goods RecycleYield(const SC_ItemAddUpdate& stack) {
  const ItemDefine& row = RowById<ItemDefine>(stack.ModelId);
  if (!Recyclable(stack, row) || row.Cost <= 0) return {};
  return Goods{{.item = kCopper, .count = static_cast<int64_t>(row.Cost) * 10}};
}

SC_GetCutResult CutResult(Player& player, const CS_GetCutResult& request) {
  SC_GetCutResult result{.Type = request.Type};
  if (const auto piece = UnwornPiece(player, request.ItemId)) {
    for (const auto& amount : RecycleYield(*piece)) {
      result.Data.push_back(
          New<CutResultData>(CutResultData{.ItemModelId = amount.item, .ItemNum = static_cast<int32_t>(amount.count)}));
    }
  }
  return result;
}

int EquipTypeOf(const ItemDefine& row) {
  const auto pieces = game::Split(row.Data, ',');
  return pieces.empty() ? 0 : game::TryParseInt(pieces[0]).value_or(0);
}

// The piece that levelling into a higher grade makes of this one: the second number of its data cell, 0 for none.
int HigherPieceOf(const ItemDefine& row) {
  const auto pieces = game::Split(row.Data, ',');
  return pieces.Count() < 2 ? 0 : game::TryParseInt(pieces[1]).value_or(0);
}

// The gems set in a piece go back to the bag before the piece goes.
void GiveBackGems(Player& player, const SC_ItemAddUpdate& piece) {
  if (!piece.Equip) return;
  for (const auto& socket : piece.Equip->Gems) {
    if (socket && socket->ValId > 0) player.Grant(socket->ValId, 1);
  }
}

// The hero's figures follow what the pieces worn now add, at once: the attributes, the power at the worth that the
// attribute table gives each, and the combat figures that the base attributes give.
void Refigure(Player& player, HeroInfoOne& hero) { SetLevelAttributes(player, hero); }

// A piece's power is what its attributes are worth by the attribute table, rounded down, as a hero's is.
void UpdatePower(EquipInfo& equip) {
  float power = 0;
  for (const auto& prop : equip.Props) {
    if (const auto property = FindRow(&PropertyDefine::Id, prop->Key)) power += prop->Value * property->CombatRatio;
  }
  equip.Power = static_cast<int32_t>(std::floor(power));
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
  UpdatePower(*stack.Equip);
}

}  // namespace

bool MayChangeWhatHeWears(Player& player, int heroId) { return MayEdit(player, Edit::Dress, heroId, 0).passes; }

int64_t WearerOf(Player& player, int64_t stackId) {
  const auto stack = player.FindStack(stackId);
  return stack ? stack->HeroId : 0;
}

namespace {

void Unwear(Player& player, SC_ItemAddUpdate& piece) {
  const auto wearer = piece.HeroId != 0 ? OwnedHero(player, piece.HeroId) : nullptr;
  piece.HeroId = 0;
  if (!wearer) return;
  Refigure(player, *wearer);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = wearer});
}

// Many pieces at once: all are checked first, so a bad id, a piece named twice or a hero away changes nothing.
bool DressAll(Player& player, const CS_ItemDressAll& request) {
  List<Ptr<SC_ItemAddUpdate>> pieces;
  for (const int64_t id : request.Ids) {
    const auto stack = player.FindStack(id);
    if (!stack || RowById<ItemDefine>(stack->ModelId).Kind != kEquipmentKind || pieces.Contains(stack)) return false;
    if (!MayChangeWhatHeWears(player, stack->HeroId)) return false;
    pieces.push_back(stack);
  }
  if (pieces.empty() || (request.HeroId != 0 && !OwnedHero(player, request.HeroId))) return false;
  if (!MayChangeWhatHeWears(player, request.HeroId)) return false;
  bool changed = false;
  for (const auto& piece : pieces) changed = WearEquipment(player, *piece, request.HeroId) || changed;
  return changed;
}

}  // namespace

// A blue piece is kept until it was levelled, strengthened or socketed.
bool Recyclable(const SC_ItemAddUpdate& stack, const ItemDefine& row) {
  if (row.Grade != 3) return true;
  if (!stack.Equip) return false;
  if (stack.Equip->Level > 1 || stack.Equip->QhLevel > 1) return true;
  return std::ranges::any_of(stack.Equip->Gems, [](const auto& gem) { return gem->ValId > 0; });
}

bool WearEquipment(Player& player, SC_ItemAddUpdate& piece, int heroId) {
  const ItemDefine& item = RowById<ItemDefine>(piece.ModelId);
  if (item.Kind != kEquipmentKind || piece.HeroId == heroId) return false;
  if (!MayChangeWhatHeWears(player, piece.HeroId) || !MayChangeWhatHeWears(player, heroId)) return false;
  if (heroId == 0) {
    Unwear(player, piece);
    return true;
  }
  const auto hero = OwnedHero(player, heroId);
  if (!hero) return false;
  for (const auto& worn : player.Stacks()) {
    if (worn.Get() == &piece || worn->HeroId != heroId) continue;
    const ItemDefine& other = RowById<ItemDefine>(worn->ModelId);
    if (other.Kind == kEquipmentKind && other.Position == item.Position) Unwear(player, *worn);
  }
  Unwear(player, piece);
  piece.HeroId = heroId;
  Refigure(player, *hero);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return true;
}

bool StartMaking(Player& player, const ItemMakeDefine& recipe, int mode) {
  auto& jobs = player.State<Forge>().jobs;
  const Goods materials(recipe.Items);
  if (mode == 1) {
    // The whole time's worth, truncated, plus one: the price the smithy shows.
    const float worth = OnlyRow<GlobalConfigDefine>().TimeToWorth * static_cast<float>(recipe.Time);
    const auto gold = static_cast<int64_t>(worth / static_cast<float>(RowById<ItemDefine>(kGold).Cost)) + 1;
    if (!player.CanAfford(materials + Goods{{.item = kGold, .count = gold}})) return false;
    (void)player.Charge(materials + Goods{{.item = kGold, .count = gold}});
    player.Grant(recipe.ItemId, 1);
    return true;
  }
  if (!jobs.empty() || !player.Charge(materials)) return false;
  jobs[player.NewId()] = {recipe.Id, Now() + int64_t{recipe.Time} * kSecond};
  PushQueue(player);
  return true;
}

bool ComposeFragments(Player& player, int fragment, int mode) {
  const auto row = FindRow(&ItemDefine::Id, fragment);
  if (!row || row->Kind != kFragmentKind) return false;
  // "piece:count#resource:amount": the pairs are parted by '#' here.
  Goods recipe;
  for (const std::string& pair : game::Split(row->Data, '#')) {
    const auto parts = game::Split(pair, ':');
    if (parts.Count() != 2) return false;
    recipe.push_back({.item = game::ParseInt(parts[0]), .count = game::ParseInt(parts[1])});
  }
  if (recipe.size() < 2 || recipe[0].count < 1) return false;
  const int64_t pieces = mode == 1 ? 1 : player.Count(fragment) / recipe[0].count;
  if (pieces < 1) return false;
  const Goods price{{.item = fragment, .count = recipe[0].count * pieces},
                    {.item = recipe[1].item, .count = recipe[1].count * pieces}};
  if (!player.Charge(price)) return false;
  player.Grant(recipe[0].item, pieces);
  return true;
}

bool TakeApartPiece(Player& player, int64_t id) {
  const auto piece = UnwornPiece(player, id);
  if (!piece) return false;
  float worth = 0;
  if (piece->Equip) {
    for (const auto& prop : piece->Equip->Props) {
      const auto row = FindRow(&EquipWorthDefine::Id, prop->Key);
      worth += prop->Value * (row ? row->Value : 0.0f);
    }
  }
  if (!player.TakeFromStack(id, piece->Count)) return false;
  GiveBackGems(player, *piece);
  if (const auto amount = static_cast<int64_t>(worth); amount > 0) {
    player.Grant(OnlyRow<GlobalConfigDefine>().EquipCutGet, amount);
  }
  return true;
}

bool RecyclePiece(Player& player, int64_t id) {
  const auto piece = UnwornPiece(player, id);
  if (!piece) return false;
  const Goods yield = RecycleYield(*piece);
  if (yield.empty() || !player.TakeFromStack(id, piece->Count)) return false;
  GiveBackGems(player, *piece);
  player.Grant(yield);
  return true;
}

// The lower gems go and the higher ones come: every composition succeeds here. The gate holds the count to what the
// stack makes, so the gems taken are at most those of the stack.
bool MakeGems(Player& player, const CS_GemMake& request) {
  const auto stack = player.FindStack(request.LowId);
  const GemMakeDefine& rule = *FindRow(&GemMakeDefine::LowId, stack->ModelId);
  const int high = rule.HighId;
  if (!player.TakeFromStack(request.LowId, rule.Num * request.Num)) return false;
  player.Grant(high, request.Num);
  return true;
}

Ptr<EquipUpDefine> LevelRow(const ItemDefine& item, int level) {
  return FindRow<EquipUpDefine>(
      [&](const auto& row) { return row.Pos == item.Position && row.Type == EquipTypeOf(item) && row.Lv == level; });
}

// One level up for the cost of the present level's row: the piece takes the next row's attributes, and its wearer
// the difference. A level of a higher grade than the present one makes the piece the item that its data cell names,
// as the level-up page shows it; the stack keeps its id, level, sockets and wearer.
bool LevelUp(Player& player, const CS_EquipUpLv& request) {
  const auto piece = player.FindStack(request.ItemId);
  if (!piece || !piece->Equip) return false;
  const ItemDefine& item = RowById<ItemDefine>(piece->ModelId);
  const auto now = LevelRow(item, piece->Equip->Level);
  const auto next = LevelRow(item, piece->Equip->Level + 1);
  if (!now || !next) return false;
  const int becomes = next->Quality > now->Quality ? HigherPieceOf(item) : 0;
  if (becomes != 0 && !FindRow(&ItemDefine::Id, becomes)) return false;
  if (!player.Charge(Goods(now->Consume))) return false;
  const auto wearer = piece->HeroId != 0 ? OwnedHero(player, piece->HeroId) : nullptr;
  piece->Equip->Level = next->Lv;
  if (becomes != 0) piece->ModelId = becomes;
  piece->Equip->Props.clear();
  for (const auto& amount : game::Split(next->Prop, ',', game::EmptyPieces::Drop)) {
    const auto parts = game::Split(amount, ':');
    if (parts.Count() != 2) continue;
    piece->Equip->Props.push_back(New<Propertys>(
        Propertys{.Key = game::ParseInt(parts[0]), .Value = static_cast<float>(game::ParseInt(parts[1]))}));
  }
  UpdatePower(*piece->Equip);
  if (wearer) {
    Refigure(player, *wearer);
    player.Send(SC_HeroInfoOne{.HeroInfoOne = wearer});
  }
  return true;
}

// One strengthening level for the cost of the row of the level reached, which adds its gains to the piece and to
// its wearer.
bool Strengthen(Player& player, const CS_EquipQHLv& request) {
  const auto piece = player.FindStack(request.ItemId);
  if (!piece || !piece->Equip) return false;
  const ItemDefine& item = RowById<ItemDefine>(piece->ModelId);
  const int next = piece->Equip->QhLevel + 1;
  const auto row = FindRow<EquipQHDefine>(
      [&](const auto& level) { return level.Pos == item.Position && level.Qual == item.Grade && level.Lvevl == next; });
  if (!row || !player.Charge(Goods(row->Consume))) return false;
  const auto wearer = piece->HeroId != 0 ? OwnedHero(player, piece->HeroId) : nullptr;
  piece->Equip->QhLevel = next;
  for (const auto& gain : Goods(row->Prop1)) {
    const auto key = static_cast<int32_t>(gain.item);
    if (const auto held = piece->Equip->Props.Find([&](const auto& prop) { return prop->Key == key; })) {
      held->Value += static_cast<float>(gain.count);
    } else {
      piece->Equip->Props.push_back(New<Propertys>(Propertys{.Key = key, .Value = static_cast<float>(gain.count)}));
    }
  }
  UpdatePower(*piece->Equip);
  if (wearer) {
    Refigure(player, *wearer);
    player.Send(SC_HeroInfoOne{.HeroInfoOne = wearer});
  }
  return true;
}

// One enchant slot rolls its next enchantment, in table order among those that fit its position and the piece's grade,
// for the cost of its grade.
bool Enchant(Player& player, const CS_EquipFumo& request) {
  const auto piece = player.FindStack(request.ItemId);
  if (!piece || !piece->Equip) return false;
  const ItemDefine& item = RowById<ItemDefine>(piece->ModelId);
  const auto slots = FindRow<EquipFMExtDefine>([&](const auto& row) { return row.Quality == item.Grade; });
  if (!slots || request.Pos < 1 || request.Pos > slots->Count) return false;
  List<int32_t> fitting;
  for (const auto& row : Rows<EquipFMDefine>()) {
    if (std::ranges::find(row->Pos, request.Pos) != row->Pos.end() &&
        std::ranges::find(row->Quality, item.Grade) != row->Quality.end()) {
      fitting.push_back(row->Id);
    }
  }
  if (fitting.empty() || !player.Charge(Goods(slots->Consume))) return false;
  auto cell = piece->Equip->Fumos.Find([&](const auto& held) { return held->Pos == request.Pos; });
  if (!cell) {
    cell = New<EquipCellBean>(EquipCellBean{.Pos = request.Pos});
    piece->Equip->Fumos.push_back(cell);
  }
  const auto now = std::ranges::find(fitting, cell->ValId);
  cell->ValId = now == fitting.end() || now + 1 == fitting.end() ? fitting.front() : *(now + 1);
  return true;
}

// A gem is whatever fuses into, or comes of, another.
bool IsGem(int modelId) { return FindRow(&GemMakeDefine::LowId, modelId) || FindRow(&GemMakeDefine::HighId, modelId); }

Ptr<EquipCellBean> Socket(SC_ItemAddUpdate& piece, int pos) {
  return piece.Equip->Gems.Find([&](const auto& cell) { return cell->Pos == pos; });
}

// A socket of the piece's grade opens for its cost, always: the sample's chances are shown, not rolled.
bool OpenSocket(Player& player, const CS_EquipGemHole& request) {
  const auto piece = player.FindStack(request.ItemId);
  if (!piece || !piece->Equip || Socket(*piece, request.Pos)) return false;
  const auto sockets = FindRow(&EquipGemDefine::Quality, RowById<ItemDefine>(piece->ModelId).Grade);
  const auto cost = FindRow(&EquipGemXHDefine::Pos, request.Pos);
  if (!sockets || request.Pos < 1 || request.Pos > sockets->Max || !cost) return false;
  if (!player.Charge(Goods(cost->Consume))) return false;
  piece->Equip->Gems.push_back(New<EquipCellBean>(EquipCellBean{.Pos = request.Pos}));
  return true;
}

// Inlays a gem of the bag into an open socket, handing back the one it held; gem 0 only takes the held one out.
bool SetGem(Player& player, const CS_EquipGem& request) {
  const auto piece = player.FindStack(request.ItemId);
  if (!piece || !piece->Equip) return false;
  const auto socket = Socket(*piece, request.Pos);
  if (!socket) return false;
  int incoming = 0;
  if (request.ItemIdGem != 0) {
    const auto gem = player.FindStack(request.ItemIdGem);
    if (!gem || !IsGem(gem->ModelId)) return false;
    incoming = gem->ModelId;
    if (!player.TakeFromStack(request.ItemIdGem, 1)) return false;
  } else if (socket->ValId == 0) {
    return false;
  }
  if (socket->ValId != 0) player.Grant(socket->ValId, 1);
  socket->ValId = incoming;
  return true;
}

// The inlaid gem becomes the next kind, paid with the others of its kind that the fusion needs.
bool UpgradeGem(Player& player, const CS_EquipGemUp& request) {
  const auto piece = player.FindStack(request.ItemId);
  if (!piece || !piece->Equip) return false;
  const auto socket = Socket(*piece, request.Pos);
  if (!socket || socket->ValId == 0) return false;
  const auto rule = FindRow(&GemMakeDefine::LowId, socket->ValId);
  if (!rule || rule->Num < 1 || !player.Charge(socket->ValId, rule->Num - 1)) return false;
  socket->ValId = rule->HighId;
  return true;
}

namespace {

// ---- What the smith's and the equipment window's pages offer.

constexpr int kMostSockets = 8, kMostEnchantSlots = 8;
// Strengthening starts at the purple grade and stops past its eighth level, as the strengthening page shows.
constexpr int kFirstStrengthenedGrade = 5, kMostStrengthened = 8;
// The one-key dress puts on a piece for each body position at most.
constexpr size_t kMostPiecesAtOnce = 16;
// The recycling preview's type, the only one the smith's page asks about.
constexpr int kRecyclePreview = 2;

bool IsPiece(const ItemDefine& row) { return row.Kind == kEquipmentKind; }

// A piece of the bag or worn, as the equipment window lists it, once the gate found it held.
Ptr<SC_ItemAddUpdate> PieceNamed(Player& player, int64_t id) {
  const auto piece = player.FindStack(id);
  return piece && piece->Equip ? piece : nullptr;
}

// The level-up page raises a piece no higher than the lord's heroes may go.
bool MayLevelUp(Player& player, const CS_EquipUpLv& request) {
  const auto piece = PieceNamed(player, request.ItemId);
  const int64_t top =
      std::min<int64_t>(int64_t{player.Data().PlayerLevel} + OnlyRow<GlobalConfigDefine>().HeroOverPlayerLevel, 100);
  return piece && piece->Equip->Level < top;
}

bool MayStrengthen(Player& player, const CS_EquipQHLv& request) {
  const auto piece = PieceNamed(player, request.ItemId);
  return piece && RowById<ItemDefine>(piece->ModelId).Grade >= kFirstStrengthenedGrade &&
         piece->Equip->QhLevel <= kMostStrengthened;
}

// A slot that the enchanting page shows for the piece's grade.
bool EnchantSlotShown(Player& player, const CS_EquipFumo& request, int64_t pos) {
  const auto piece = PieceNamed(player, request.ItemId);
  if (!piece) return false;
  const int grade = RowById<ItemDefine>(piece->ModelId).Grade;
  const auto slots = FindRow<EquipFMExtDefine>([&](const auto& row) { return row.Quality == grade; });
  return slots && pos <= slots->Count;
}

// A socket that the socket page shows for the piece's grade, with a price to open it.
bool SocketShown(Player& player, const CS_EquipGemHole& request, int64_t pos) {
  const auto piece = PieceNamed(player, request.ItemId);
  if (!piece) return false;
  const auto sockets = FindRow(&EquipGemDefine::Quality, RowById<ItemDefine>(piece->ModelId).Grade);
  return sockets && pos <= sockets->Max && FindRow(&EquipGemXHDefine::Pos, static_cast<int>(pos));
}

// An open socket of the piece: the gem page opens on one.
template <class Request>
bool OpenSocketOf(Player& player, const Request& request, int64_t pos) {
  const auto piece = PieceNamed(player, request.ItemId);
  return piece && Socket(*piece, static_cast<int>(pos));
}

// The socket's fuse button shows for a gem that fuses into another.
bool FusibleGemIn(Player& player, const CS_EquipGemUp& request, int64_t pos) {
  const auto piece = PieceNamed(player, request.ItemId);
  const auto socket = piece ? Socket(*piece, static_cast<int>(pos)) : nullptr;
  return socket && socket->ValId != 0 && FindRow(&GemMakeDefine::LowId, socket->ValId);
}

constexpr int kGemKind = 14;

// Whether the gem fits the piece: its data's first part lists the body positions it fits, none for any.
bool GemFits(const ItemDefine& gem, const ItemDefine& piece) {
  const auto parts = game::Split(gem.Data, '#');
  if (gem.Kind != kGemKind || parts.Count() < 2) return false;
  const auto positions = game::Split(parts[0], ',', game::EmptyPieces::Drop);
  return positions.empty() ||
         std::ranges::any_of(positions, [&](const auto& at) { return game::TryParseInt(at) == piece.Position; });
}

// The gem list offers the bag's gems that fit the piece; 0 takes the socket's gem out, where it holds one.
bool GemOffered(Player& player, const CS_EquipGem& request, int64_t id) {
  const auto piece = PieceNamed(player, request.ItemId);
  if (!piece) return false;
  if (id == 0) {
    const auto socket = Socket(*piece, request.Pos);
    return socket && socket->ValId != 0;
  }
  const auto gem = player.FindStack(id);
  return gem && gem->HeroId == 0 && gem->Count >= 1 &&
         GemFits(RowById<ItemDefine>(gem->ModelId), RowById<ItemDefine>(piece->ModelId));
}

// The fusion's slider stops at the higher gems that the stack makes.
int64_t GemsTheStackMakes(Player& player, const CS_GemMake& request) {
  const auto stack = player.FindStack(request.LowId);
  const auto rule = stack ? FindRow(&GemMakeDefine::LowId, stack->ModelId) : nullptr;
  return rule && rule->Num >= 1 ? stack->Count / rule->Num : 0;
}

bool FusesIntoAnother(const ItemDefine& row) {
  const auto rule = FindRow(&GemMakeDefine::LowId, row.Id);
  return rule && rule->Num >= 1;
}

bool IsJobOfTheSmithy(Player& player, int64_t id) { return player.State<Forge>().jobs.contains(id); }

// "This hero is busy and cannot change equipment now.": the one-key dress's tip for a hero whom a job holds.
constexpr int kBusyHeroTip = 11400;

// A hero of the lord's, or 0 for the bag.
bool HeroOrBag(Player& player, int64_t heroId) { return heroId == 0 || HoldsHero(player, heroId); }

// Each piece of the one-key dress: one of the lord's. Whether its wearer may change what he wears is the ledger's.
bool PieceToDress(Player& player, int64_t id) {
  const auto stack = player.FindStack(id);
  return stack && IsPiece(RowById<ItemDefine>(stack->ModelId));
}

}  // namespace

SANDBOX_RULES(Equipment) {
  rules.On(OpenSocket, Fields<CS_EquipGemHole>{
                           {"ItemId", kind::HeldStack(IsPiece)},
                           {"Pos", kind::Choice(SocketShown, 1, kMostSockets).Named("socket")},
                       });
  rules.On(SetGem, Fields<CS_EquipGem>{
                       {"ItemId", kind::HeldStack(IsPiece)},
                       {"Pos", kind::Choice(OpenSocketOf<CS_EquipGem>, 1, kMostSockets).Named("socket")},
                       {"ItemIdGem", kind::Choice(GemOffered, 0, std::numeric_limits<int64_t>::max()).Named("gem")},
                   });
  rules.On(UpgradeGem, Fields<CS_EquipGemUp>{
                           {"ItemId", kind::HeldStack(IsPiece)},
                           {"Pos", kind::Choice(FusibleGemIn, 1, kMostSockets).Named("socket")},
                       });
  rules.On(Enchant, Fields<CS_EquipFumo>{
                        {"ItemId", kind::HeldStack(IsPiece)},
                        {"Pos", kind::Choice(EnchantSlotShown, 1, kMostEnchantSlots).Named("slot")},
                    });
  rules.On(CutResult, Fields<CS_GetCutResult>{
                          {"ItemId", kind::HeldStack(IsPiece)},
                          {"Type", kind::OneOf({kRecyclePreview})},
                          {"Grade", kind::Count(0, 0).AtMostEntries(0)},
                      });
  rules.On(Strengthen, Fields<CS_EquipQHLv>{
                           {"ItemId", kind::HeldStack(IsPiece)},
                           {"", kind::Needs("a piece that the strengthening page does not raise", MayStrengthen)},
                           {"IsQuick", kind::OneOf({1})},
                       });
  rules.On(LevelUp, Fields<CS_EquipUpLv>{
                        {"ItemId", kind::HeldStack(IsPiece)},
                        {"", kind::Needs("a piece past the level that the lord's heroes may reach", MayLevelUp)},
                        {"IsQuick", kind::OneOf({1})},
                    });
  rules.On(MakeGems, Fields<CS_GemMake>{
                         {"LowId", kind::HeldStack(FusesIntoAnother)},
                         {"Num", kind::Count(1, kInt32Top, GemsTheStackMakes)},
                     });
  rules.OnEvent(OnNewPiece);
  rules.OnLogin(PushQueue);
  rules.On(DressAll, Fields<CS_ItemDressAll>{
                         {"Ids", kind::Edits(Edit::Dress, kBusyHeroTip,
                                             kind::Choice(PieceToDress, 1, std::numeric_limits<int64_t>::max())
                                                 .Named("item")
                                                 .AtMostEntries(kMostPiecesAtOnce)
                                                 .Once()
                                                 .NotEmpty(),
                                             WearerOf)},
                         {"HeroId", kind::Edits(Edit::Dress, kBusyHeroTip, kind::Choice(HeroOrBag).Named("hero"))},
                     });
  rules.On(SpeedUp,
           Fields<CS_ItemMakeSpeed>{
               {"GenerateId", kind::Choice(IsJobOfTheSmithy, 1, std::numeric_limits<int64_t>::max()).Named("job")},
           });
  rules.On(Collect,
           Fields<CS_GetMakeItem>{
               {"GenerateId", kind::Choice(IsJobOfTheSmithy, 1, std::numeric_limits<int64_t>::max()).Named("job")},
           });
}

}  // namespace sandbox
