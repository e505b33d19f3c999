/*
 * Fills one row for each listed resource with its stock, storage, hourly production, upkeep and
 * time to fill. While enabled, OverviewRes listens for resource and buff changes; either one leads
 * to Refresh, which recycles the pooled rows and calls SetType on one for each type in the list.
 * SetType reads the player's resource data and bonuses through the shared document, and the static
 * helpers do the arithmetic, so they can be called without a row. A missing document or manager
 * counts as no bonus and no resource data, not as an error.
 */
#include "city/overview/OverviewRes.h"

#include <cmath>

#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/overview/ResAddBuffWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kPerHour{10992}, kHours{10996};

Ref<GameDocument> Document() { return GameDocument::Instance(); }

// Without a buff manager this gives a BuffData with only its type set, so the sums below need no
// null check.
BuffData Buff(int32_t type) {
  const auto document = Document();
  return document && document->BuffManager ? document->BuffManager->GetBuffPairByType(type) : BuffData{.Type = type};
}

/// The resource's own production bonus, or 0 for one that has none.
int32_t OwnBuff(ItemResType res) {
  switch (res) {
    case ItemResType::Copper: return AdditiveTypeDefine::ProduceCopper;
    case ItemResType::Food: return AdditiveTypeDefine::ProduceFood;
    case ItemResType::Wood: return AdditiveTypeDefine::ProduceWood;
    case ItemResType::Stone: return AdditiveTypeDefine::ProduceStone;
    case ItemResType::Iron: return AdditiveTypeDefine::ProduceIron;
    // 0 means "no bonus of its own"; GetAddRate and GetAddValue test for it and skip the lookup.
    default: return 0;
  }
}

// Null when the document, the player manager or the resource's entry is missing; callers then use
// 0 for capacity, upkeep and base production.
Ptr<ResourceData> DataOf(ItemResType res) {
  const auto document = Document();
  if (!document || !document->PlayerManager) return nullptr;
  const auto entry = document->PlayerManager->ResourceDataDic.Get(res);
  return entry ? entry->data : nullptr;
}

}  // namespace

COMPONENT(OverviewResItem, Component,
          FIELDS(Name, MaxNum, CurrentNum, Protectednum, AddRate, LastTime, SoldierUse, Produce, FillTime, Icon,
                 AddRateBtnEffect),
          ACTIONS(OnAddResBuff, OnAddRes));

// The two rates are added, not multiplied: an own bonus of 0.2 and a general one of 0.1 give 0.3.
float OverviewResItem::GetAddRate(ItemResType res) {
  const int32_t own = OwnBuff(res);
  return (own ? Buff(own).ValuePer : 0.f) + Buff(AdditiveTypeDefine::Produce).ValuePer;
}

// The flat counterpart of GetAddRate: an amount that GetResProduce adds after the rate has been
// applied.
int32_t OverviewResItem::GetAddValue(ItemResType res) {
  const int32_t own = OwnBuff(res);
  return (own ? Buff(own).Value : 0) + Buff(AdditiveTypeDefine::Produce).Value;
}

float OverviewResItem::GetResProduce(ItemResType res, int baseProduce) {
  const Ptr<ResourceData> data = DataOf(res);
  const float consume = data ? static_cast<float>(data->Consume) : 0.f;
  // Held at -1 so that a heavy penalty brings the base down to 0 but never turns it negative.
  const float rate = std::max(GetAddRate(res), -1.f);
  // Upkeep comes off last, so no bonus scales it, and the result may be negative. With base 100,
  // rate 0.25, flat 10 and upkeep 30 this is 125 + 10 - 30 = 105.
  return ((rate + 1.f) * static_cast<float>(baseProduce) + static_cast<float>(GetAddValue(res))) - consume;
}

std::string OverviewResItem::FillTimeText(int32_t capacity, int32_t produce) {
  // The 0.001 keeps a production of 0 from dividing by zero. Negative production or an empty
  // capacity gives hours of 0 or less, which the next line shows as "--".
  const float hours = static_cast<float>(capacity) / (static_cast<float>(produce) + 0.001f);
  if (!(hours > 0)) return "--";
  // A large store that barely fills runs past any int32 count of hours; it saturates instead.
  const int32_t whole = SaturateCast<int32_t>(hours);
  if (whole >= 2) return Concat(UIUtils::ResourceFormatByInt(whole), ToLanguage(kHours));
  // Only 0 or 1 whole hours get here. A capacity of 122 at 100 an hour is about 1.22 hours, which
  // reads "1h13m".
  return Format("{0}h{1}m", whole, SaturateCast<int32_t>((hours - static_cast<float>(whole)) * 60.f));
}

// The first row for the resource decides. One part that is not a number discards the whole list,
// not just that part; a resource without a row gives an empty list and logs nothing.
List<int32_t> OverviewResItem::BoostItems(int32_t resId) {
  for (const auto row : TableLoader::Config().ResBuffItem()) {
    if (row->ResId != resId) continue;
    List<int32_t> ids;
    for (const std::string& part : Split(row->AddBuffItems, ',')) {
      const auto id = TryParseInt(part);
      if (!id) {
        Log::Error("ResBuffItem.xls中resId为{0}的数据配置有问题", resId);
        return {};
      }
      ids.push_back(*id);
    }
    return ids;
  }
  return {};
}

Ref<OverviewResItem> OverviewResItem::SetType(ItemResType resType) {
  ResType = resType;
  const int id = static_cast<int>(resType);
  // The name and the icon change only when their lookups find something.
  if (const auto item = TableLoaderExtension::ToItemDefine(id)) Name->SetText(ToLanguage(item->NameId));
  if (const auto sprite = UIUtils::GetItemIconByConfigID(id)) Icon->SetSprite(sprite);
  CurrentNum->SetText(UIUtils::ResourceFormatByInt(UIUtils::GetItemNumByConfigId(id)));

  const float percent = GetAddRate(resType) * 100.f;
  // Shown against a base of 100: a rate of 0.25 reads "125%". Rounding comes first, so a float
  // product just under a whole percent does not lose one.
  AddRate->SetText(Concat(SaturateCast<int32_t>(std::nearbyint(percent)) + 100, "%"));
  LastTime->SetText("");

  const Ptr<ResourceData> data = DataOf(resType);
  const int32_t capacity = data ? data->Capacity : 0, consume = data ? data->Consume : 0;
  Protectednum->SetText(UIUtils::ResourceFormatByInt(capacity));
  MaxNum->SetText(UIUtils::ResourceFormatByInt(capacity));

  // The float result can pass the int32 range, so it saturates. This whole number is used for the
  // text, the colour and the fill time alike.
  const int32_t produce = SaturateCast<int32_t>(GetResProduce(resType, data ? data->BaseProduce : 0));
  Produce->SetText(Concat(UIUtils::ResourceFormatByInt(produce), ToLanguage(kPerHour)));
  Produce->SetColor(produce <= 0 ? ColorUtils::RED : ColorUtils::WHITE);
  if (consume != 0) {
    SoldierUse->SetText(Concat("-", UIUtils::ResourceFormatByInt(consume), ToLanguage(kPerHour)));
    SoldierUse->SetColor(Color(1, 0, 0, 1));
  } else {
    SoldierUse->SetText("- -");
    // Rows are pooled, so the colour has to be set back in case the row last showed an upkeep in
    // red.
    SoldierUse->SetColor(Color(1, 1, 1, 1));
  }
  FillTime->SetText(FillTimeText(capacity, produce));

  const bool none = BoostItems(id).empty();
  AddRateBtnEffect->SetStatus(none, none);
  return this;
}

void OverviewResItem::OnAddResBuff() {
  // The callback captures a copy of the type and not this row, which the pool may have given to
  // another resource by the time it runs.
  const ItemResType type = ResType;
  UIManager::Instance().OpenWindow<ResAddBuffWindow>(
      [type](const Ref<ResAddBuffWindow>& window) { window->Show(static_cast<int>(type)); }, kPopUp);
}

void OverviewResItem::OnAddRes() {}

COMPONENT(OverviewRes, Component, FIELDS(ResItemMod), OPTIONAL(ResTypeList));

void OverviewRes::OnEnable() {
  // The lambda drops the event's argument. It cannot be named again later, which is why OnDisable
  // removes it with RemoveAll.
  const auto document = Document();
  if (document && document->PlayerManager)
    document->PlayerManager->resourceEvent.Add(this, [this](const auto&) { OnResChange(); });
  if (document && document->BuffManager) document->BuffManager->OnBuffChange.Add(this, &OverviewRes::Refresh);
  // Changes made while the tab was disabled were not heard, so the rows are rebuilt at once.
  Refresh();
}

void OverviewRes::OnDisable() {
  const auto document = Document();
  if (document && document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
  if (document && document->BuffManager) document->BuffManager->OnBuffChange.Remove(this, &OverviewRes::Refresh);
}

void OverviewRes::OnResChange() { Refresh(); }

void OverviewRes::Refresh() {
  if (!_pool) _pool = std::make_unique<GoPool<OverviewResItem>>(ResItemMod);
  // Recycling comes before the loop so that the same rows are used again instead of new ones
  // piling up.
  _pool->RecycleAll();
  for (const ItemResType type : ResTypeList) _pool->Get(true)->SetType(type);
}

}  // namespace game
