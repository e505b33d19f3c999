/*
 * Lists the items that boost one resource and lets the player use them. ResAddBuffWindow::Show
 * makes a pooled row for each offered item, and the row finds the item's boost, any running time
 * and the count to use. Using an item goes through ItemManager; when the stock or the running
 * boosts change, their events call Show again for the same resource.
 */
#include "city/overview/ResAddBuffWindow.h"

#include "city/overview/OverviewRes.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/time/DateTimeUtils.h"
#include "common/value/Numbers.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Privileges.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kNoneOwned{10999}, kNotANumber{11001}, kTooMany{11003};
// Adds up: several may be used at once.
constexpr int32_t kAccumulates = 0;

Ref<GameDocument> Document() { return GameDocument::Instance(); }

}  // namespace

COMPONENT(ResAddBuffItem, Component, FIELDS(item, slider, numInput, timeTxt, itemNumTxt), OPTIONAL(InBuffItems),
          ACTIONS(OnUseBtnClick));

// With 5 owned, "9" gives 5 and an empty text gives 1. With none owned the result is still 1, so
// OnUseBtnClick checks the stock itself. The min and max are written out because std::clamp is
// undefined when its upper bound is below the lower.
int ResAddBuffItem::ClampCount(std::string_view text, int owned) {
  const int typed = TryParseInt(text).value_or(0);
  return std::max(std::min(typed, owned), 1);
}

void ResAddBuffItem::Show(int addItemId) {
  // Rows are pooled: without this reset, UpdateTime would go on counting a former item's boost.
  _bufdata = nullptr;
  _itemId = addItemId;
  _itemNum = UIUtils::GetItemNumByConfigId(addItemId);
  itemNumTxt->SetText(UIUtils::ResourceFormatByInt(_itemNum));
  ItemShowControler::GetNewItemShowControler(addItemId, true)->SetConfigID(addItemId, _itemNum)->ShowItemToView(*item);

  const auto itemRow = TableLoaderExtension::ToItemDefine(addItemId);
  // The item's Data holds the id of its boost. If either lookup fails, _commonBuff stays empty,
  // the rest of the row is not filled and the use button does nothing.
  const auto buffId = itemRow ? TryParseInt(itemRow->Data) : std::nullopt;
  _commonBuff = {};
  if (buffId) _commonBuff = TableLoaderExtension::ToCommonBuffDefines(*buffId);
  if (!_commonBuff) {
    Log::Error("在resBuffItem中resid为{0}的数据解析的过程中出现问题,配置的道具的data找不到对应的commonBuff", addItemId);
    return;
  }
  // Only boosts that add up can be used several at once, so only they get a count field.
  numInput->SetActive(_commonBuff->Addrule == kAccumulates);

  const auto document = Document();
  const Ptr<SC_CommonBuffList> running = document->PlayerManager->CommonBuffListMes;
  Ptr<CommonBuffData> found;
  if (running) {
    for (const auto& data : running->BuffData) {
      if (data && data->BuffId == _commonBuff->Id) {
        found = data;
        break;
      }
    }
  }
  for (const auto& obj : InBuffItems) obj->SetActive(found != nullptr);
  if (found) {
    _bufdata = found;
    // A fresh property drops the listener of an earlier Show, so the text is not written twice for
    // one change.
    _time = std::make_unique<BindableProperty<int32_t>>();
    _time->OnValueChanged.Add(this, [this](int32_t, int32_t remaining) {
      timeTxt->SetText(UIUtils::ToTimespanFormatStr(std::max(remaining, 0), false));
      // As it always was: the bar stands full and does not follow the time.
      slider->SetValue(2);
    });
    UpdateTime();
    _time->invokeThisValue();
  }

  // The old handler goes before the text is set and the new one is added after it, so filling the
  // field does not count as typing and a reused row never has two handlers.
  numInput->onValueChanged.RemoveAll(this);
  // The typed count outlives a refresh of the row; "1" is only the first default.
  if (!numInputS) numInputS = "1";
  numInput->SetText(*numInputS);
  numInput->onValueChanged.Add(this, &ResAddBuffItem::OnNumChanged);
}

void ResAddBuffItem::UpdateTime() {
  if (!_bufdata || !_time) return;
  const double arrived = Document()->PlayerManager->LastBuffRefreshTime;
  // Seconds left: the time the list arrived plus the boost's length, less the present time.
  // Arrived at 1000 with 600 to run, at 1200 it has 400 left. A boost past its end gives a
  // negative number, which the listener shows as 0.
  _time->SetValue(SaturateCast<int32_t>(arrived + _bufdata->Time - DateTimeUtils::NowDateTimestampInSec()));
}

void ResAddBuffItem::OnNumChanged(std::string text) {
  const std::string corrected = ToText(ClampCount(text, _itemNum));
  // Written without a notification, so the correction does not call this handler again.
  if (corrected != text) numInput->SetTextWithoutNotify(corrected);
  numInputS = corrected;
}

void ResAddBuffItem::OnUseBtnClick() {
  if (_itemNum == 0) {
    UIUtils::SimpleTips(ToLanguage(kNoneOwned));
    return;
  }
  // The row did not read its boost (logged when filled): it has no rule to use the item by.
  if (!_commonBuff) return;
  const Ref<ItemManager> items = Document()->ItemManager;
  // A boost that does not add up is used one at a time, whatever the hidden field holds.
  if (_commonBuff->Addrule != kAccumulates) {
    items->UseItem(items->GetItemBaseByModelID(_itemId), 1);
    return;
  }
  // Checked again here because Show can restore a count typed when the stock was larger.
  const auto count = TryParseInt(numInput->Text());
  if (!count) {
    UIUtils::SimpleTips(ToLanguage(kNotANumber));
  } else if (*count > _itemNum) {
    UIUtils::SimpleTips(ToLanguage(kTooMany));
  } else if (*count != 0) {
    items->UseItem(items->GetItemBaseByModelID(_itemId), *count);
  }
}

COMPONENT(ResAddBuffWindow, WindowBase, FIELDS(Tittle, ResAddBuffItemMod));

List<int32_t> ResAddBuffWindow::OfferedItems(int resId) {
  List<int32_t> ids;
  for (const int32_t id : OverviewResItem::BoostItems(resId)) {
    // Ids that the item table lacks are skipped, so they get no row.
    if (TableLoaderExtension::ToItemDefine(id)) ids.push_back(id);
  }
  return ids;
}

void ResAddBuffWindow::Show(int resId) {
  // Kept so that OnBuffDataChange can rebuild the list for the same resource.
  _resId = resId;
  if (const auto row = TableLoaderExtension::ToItemDefine(resId)) Tittle->SetText(ToLanguage(row->NameId));
  if (!_pool) _pool = std::make_unique<GoPool<ResAddBuffItem>>(ResAddBuffItemMod);
  _pool->RecycleAll();
  for (const int32_t id : OfferedItems(resId)) _pool->Get(true)->Show(id);
}

void ResAddBuffWindow::OnBuffDataChange() { Show(_resId); }

void ResAddBuffWindow::DoEnable() {
  WindowBase::DoEnable();
  const auto document = Document();
  // Using an item can change both the stock and the running boosts, so either event rebuilds the
  // rows. DoDisable must remove the same two handlers.
  document->PlayerManager->OnCommonBuffDataChange.Add(this, &ResAddBuffWindow::OnBuffDataChange);
  document->ItemManager->OnItemChangeAction.Add(this, &ResAddBuffWindow::OnBuffDataChange);
}

void ResAddBuffWindow::DoDisable() {
  const auto document = Document();
  document->PlayerManager->OnCommonBuffDataChange.Remove(this, &ResAddBuffWindow::OnBuffDataChange);
  document->ItemManager->OnItemChangeAction.Remove(this, &ResAddBuffWindow::OnBuffDataChange);
  WindowBase::DoDisable();
}

}  // namespace game
