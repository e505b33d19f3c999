/*
 * Combines two sources to answer questions about one owned item: the server record in `itemData`,
 * and the configuration row found from its `ModelId`. The row's grade picks the enchantment slots
 * and gem sockets, its `Position` the body part and strengthening bonuses, and its `Data` the hero
 * that fragments build. An equipment record is optional, so the equipment queries have an answer
 * without one. Composing runs as a coroutine: it asks `ItemManager`, waits, and shows the hero
 * only on success. `CanCompseHero` is a separate question, and the composing code here does not
 * repeat its checks.
 */
#include "items/model/ItemBase.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "protocol/items/Items.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

namespace {

// Compared with `>`, so level 99 is the first that counts as the maximum; likewise 9 for the
// strengthening level below.
constexpr int kMaxEquipLevel = 98;
constexpr int kMaxQhLevel = 8;
constexpr int kFirstIntensifyGrade = 5;
constexpr TextId kHeroComposed{10468};

// A linear search in table order in which the first row of the grade wins. A grade without a row
// gives null, which callers read as no slots.
Maybe<const EquipFMExtDefine> FumoSlotsOf(int grade) {
  for (const auto row : TableLoader::Config().EquipFMExt()) {
    if (row->Quality == grade) return row;
  }
  return nullptr;
}

Maybe<const EquipGemDefine> GemSocketsOf(int grade) {
  for (const auto row : TableLoader::Config().EquipGem()) {
    if (row->Quality == grade) return row;
  }
  return nullptr;
}

Task<> ComposeAndPresent(Ptr<ItemBase> item) {
  // Read before the wait, so the presentation does not depend on what the item's record holds once
  // the fragments are spent. Data of "1001:30" gives hero 1001.
  const int heroId = ParseInt(Split(item->GetItemDefine()->Data, ':').at(0));
  if (!co_await GameDocument::Instance()->ItemManager->ComposeHero(item, 1)) co_return;
  // A hero without a row loses only the tip, since the name comes from that row; the gain window
  // still opens by id.
  if (const auto hero = TableLoaderExtension::ToHeroDefine(heroId)) {
    UIUtils::SimpleTips(FormatText(kHeroComposed, ToLanguage(hero->NameId)), 0.6f, 1.2f);
  }
  UIUtils::OpenHeroGainWindow(heroId, {}, false);
}

}  // namespace

ItemBase::ItemBase(int64_t id, Ptr<SC_ItemAddUpdate> itemData) : id(id), itemData(std::move(itemData)) {}

// The destructor is pure virtual, which makes the class abstract, yet it still needs this body
// because every derived destructor calls it.
ItemBase::~ItemBase() = default;

int64_t ItemBase::ModelID() const { return itemData->ModelId; }

int32_t ItemBase::ItemNumer() const { return itemData->Count; }

void ItemBase::SetItemNumer(int32_t count) { itemData->Count = count; }

Maybe<const ItemDefine> ItemBase::GetItemDefine() const {
  return TableLoaderExtension::ToItemDefine(itemData->ModelId);
}

std::string ItemBase::ToString() const { return ToLanguage(GetItemDefine()->DescId); }

std::string ItemBase::ColorName() const {
  const auto row = GetItemDefine();
  return ColorUtils::withColor(ToLanguage(row->NameId), row->Grade);
}

ItemBase::BodyPart ItemBase::GetBodyPart() const {
  // The equipment record decides, not the row: an item without one is `Null` whatever its
  // `Position` says.
  if (!itemData->Equip) return BodyPart::Null;
  return static_cast<BodyPart>(GetItemDefine()->Position);
}

// Asked of equipment only; an item without an equipment record is never at its maximum.
bool ItemBase::IsMaxLevel() const { return itemData->Equip && itemData->Equip->Level > kMaxEquipLevel; }

bool ItemBase::IsMaxQHLevel() const { return itemData->Equip && itemData->Equip->QhLevel > kMaxQhLevel; }

bool ItemBase::CanIntensify() const { return GetItemDefine()->Grade >= kFirstIntensifyGrade; }

bool ItemBase::CanMagic() const {
  const auto slots = FumoSlotsOf(GetItemDefine()->Grade);
  return slots && slots->Count > 0;
}

bool ItemBase::CanGem() const {
  const auto sockets = GemSocketsOf(GetItemDefine()->Grade);
  return sockets && sockets->Max > 0;
}

OrderedMap<int32_t, Ptr<FumoData>> ItemBase::PropsFumo() const {
  OrderedMap<int32_t, Ptr<FumoData>> slots;
  const auto ext = FumoSlotsOf(GetItemDefine()->Grade);
  const int count = ext ? ext->Count : 0;
  // Every slot is entered as empty first, so the map also shows the free ones. With a count of 3
  // and one cell at position 2, the result is 1 empty, 2 filled, 3 empty.
  for (int pos = 1; pos <= count; ++pos) slots.Set(pos, nullptr);
  if (!itemData->Equip) return slots;
  for (const auto& cell : itemData->Equip->Fumos) {
    const auto row = TableLoaderExtension::ToEquipFMDefine(cell->ValId);
    // A cell whose enchantment id has no row is skipped, which leaves its slot as it was.
    if (!row) continue;
    slots.Set(cell->Pos, New<FumoData>(FumoData{.parasList = ParseExcelStringTool::ParseAttrStrToListParas(row->Prop),
                                                .pos = cell->Pos}));
  }
  return slots;
}

OrderedMap<propKey, float> ItemBase::PropsQh() const {
  OrderedMap<propKey, float> bonuses;
  // Without an equipment record the look-up runs for level 0, and a level and position without a
  // row give no bonuses.
  const int level = itemData->Equip ? itemData->Equip->QhLevel : 0;
  const auto row = TableLoaderExtension::ToEquipQhDefineByLevel(level, GetItemDefine()->Position);
  if (!row) return bonuses;
  for (const auto& pair : ParseExcelStringTool::ParseAttrStrToListParas(row->Prop)) {
    bonuses.Set(static_cast<propKey>(pair.key), pair.val);
  }
  return bonuses;
}

int32_t ItemBase::GetHeroFragNumNeed(const ItemDefine& item) {
  const auto parts = Split(item.Data, ':');
  // "1001:30" needs 30 fragments. "1001" has no second part and "1001:x" no number, so both end in
  // the exception naming the item.
  const auto need = parts.size() >= 2 ? TryParseInt(parts[1]) : std::nullopt;
  if (!need) throw FormatError(fmt::format("英雄碎片配置有问题:{0}", item.Id));
  return *need;
}

bool ItemBase::CanCompseHero() const {
  const auto row = GetItemDefine();
  const int heroId = ParseInt(Split(row->Data, ':').at(0));
  // Two conditions must hold: enough fragments, and a hero not yet owned. With 30 needed, 29
  // fragments answer false before the hero is looked up.
  if (ItemNumer() < GetHeroFragNumNeed(*row)) return false;
  return !GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId);
}

// The pointer is passed by value into the coroutine's frame, which keeps the item alive across the
// wait even if the caller lets go of it.
void ItemBase::ComposeHero(Ptr<ItemBase> item) { ComposeAndPresent(std::move(item)); }

void ItemBase::desdroy() {}

void ItemBase::recircle() {}

}  // namespace game
