/*
 * Shows the guild fund shop: a fixed set of goods and the log of what the guild has bought. Open
 * fetches the log first and hands it to the new window, which fills the log and then the goods. A
 * good's buy button asks for confirmation, sends the purchase, and on success calls back into the
 * window, which fetches the log again and leaves the goods as they are. Goods and log entries draw
 * the items given through the same GangShopRewards, from the shop row that a log entry looks up by
 * its goods id.
 */
#include "guild/treasury/GangShopWindow.h"

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/guild/Guild.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Activities.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/TextEffects.h"

namespace game {

RECORD(GangShopRewards, FIELDS(icon_1, icon_2, num_1, num_2));
COMPONENT(GangShopGoodItem, Component, FIELDS(icon, typeTxt, rewards, costIcon, costTxt, buyBtn));
COMPONENT(GangShopRecordItem, BaseListViewItem, FIELDS(duty, name, goodType, rewards));
COMPONENT(GangShopRecordListView, Component, FIELDS(list));
COMPONENT(GangShopWindow, WindowBase, FIELDS(goods, listView, noRecordObj), ACTIONS(Close));

namespace {

constexpr TextId kAskBuy{11469};

// An id without an item row gives a null sprite, which the callers below set as it is to clear the
// picture.
Ref<Sprite> ItemIcon(int itemId) {
  const Maybe<const ItemDefine> item = ToItemDefine(itemId);
  return item ? UIUtils::GetIconByString(item->IconName) : Ref<Sprite>();
}

std::string GoodName(const GangFundShopDefine& define) { return ToLanguage(define.TypeId); }

}  // namespace

// Give holds "item:count" entries joined by ",": "101:5,102:3" shows "+5" beside the first icon
// and "+3" beside the second. A place without an entry is cleared, so a redraw for another good
// keeps nothing of the former one. Entries past the second are not drawn.
void GangShopRewards::Show(const GangFundShopDefine* define) const {
  const Ptr<List<IntPair>> gives = define ? ParseExcelStringTool::GetIntVec2(define->Give, ',', ':') : nullptr;
  const auto fill = [&](int at, const Ref<Image>& image, const Ref<Text>& label) {
    const bool has = gives && gives->Count() > at;
    if (image) image->SetSprite(has ? ItemIcon((*gives)[at].x) : Ref<Sprite>());
    if (label) label->SetText(has ? Format("+{0}", (*gives)[at].y) : std::string());
  };
  fill(0, icon_1, num_1);
  fill(1, icon_2, num_2);
}

// ---- A good

void GangShopGoodItem::OnEnable() { buyBtn->onClick.Add(this, &GangShopGoodItem::OnBuyGood); }
// Pairs with the Add in OnEnable, so that enabling the good again does not leave the handler
// registered from before.
void GangShopGoodItem::OnDisable() { buyBtn->onClick.Remove(this, &GangShopGoodItem::OnBuyGood); }

// A null row draws an empty slot without a buy button. The row has to be stored first, since
// SetRewards reads it from the field.
void GangShopGoodItem::ShowData(Maybe<const GangFundShopDefine> row, Action onBuySuccess) {
  define = row;
  OnBuySuccess = std::move(onBuySuccess);
  icon->SetSprite(define ? UIUtils::GetIconByString(define->Icon) : Ref<Sprite>());
  typeTxt->SetText(define ? GoodName(*define) : std::string());
  if (define) {
    if (const Ref<UITextGradientEffect> gradient = typeTxt->node->Get<UITextGradientEffect>()) {
      gradient->bottomColor = ColorUtils::GetColorByQuality(static_cast<proto::colourType>(define->Grade));
    }
  }
  SetRewards();
  // A Cost of "7:250" shows the icon of item 7 and the text "250". OnBuyGood uses the parsed pair
  // again for its question.
  costVec = define ? ParseExcelStringTool::ToVec2(define->Cost, ':') : nullptr;
  costIcon->SetSprite(ItemIcon(costVec ? costVec->x : 0));
  costTxt->SetText(Format("{0}", costVec ? costVec->y : 0));
  buyBtn->node->SetActive(static_cast<bool>(define));
}

void GangShopGoodItem::SetRewards() { rewards.Show(define.Get()); }

void GangShopGoodItem::OnBuyGood() {
  if (!define) return;
  const Maybe<const ItemDefine> item = ToItemDefine(costVec ? costVec->x : 0);
  // The question takes the cost item's name as {0}, the count as {1} and the good's name in its
  // grade's colour as {2}.
  const std::string text = Format(ToLanguage(kAskBuy), item ? ToLanguage(item->NameId) : std::string(),
                                  costVec ? costVec->y : 0, ColorUtils::withColor(GoodName(*define), define->Grade));
  UIUtils::MsgWindowAsk(text, {this, [this] { Buy(); }}, {});
}

// Runs once the question is answered with yes. The callback follows only a purchase reported as
// successful, so a refused one does not reload the log.
Task<> GangShopGoodItem::Buy() {
  if (!define) co_return;
  if (!co_await Guild().BuyGangFund(define->GoodsId)) co_return;
  if (OnBuySuccess) OnBuySuccess();
}

// ---- The log

void GangShopRecordItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto* entry = DataAs<Ptr<GangBuyFundRecord>>(data);
  recordData = entry ? *entry : nullptr;
  // Everything below reads recordData, so a value of another type or a null entry hides the row
  // and ends here.
  if (!recordData) return node->SetActive(false);
  duty->SetSprite(UIUtils::GetSpByGangDuty(recordData->Duty));
  UIUtils::SetPlayerText(name, recordData->Name);
  // The record is matched to its good by id alone. An id that the shop table lacks leaves the name
  // empty and the rewards cleared.
  const Maybe<const GangFundShopDefine> define = ToGangFundShopDefine(recordData->GoodsId);
  goodType->SetText(define ? ColorUtils::withColor(GoodName(*define), define->Grade) : std::string());
  SetRewards();
}

void GangShopRecordItem::SetRewards() {
  rewards.Show(recordData ? ToGangFundShopDefine(recordData->GoodsId).Get() : nullptr);
}

void GangShopRecordListView::ShowData(const List<Ptr<GangBuyFundRecord>>& entries) {
  records = entries;
  // The scroll position is read before the update and put back after it, so that the reload after
  // a purchase leaves the reader at the same place.
  const float at = list->RootPosY();
  list->UpdateList(New<List<Ptr<GangBuyFundRecord>>>(records));
  list->SetRootPosY(at);
}

// ---- The window

Task<> GangShopWindow::Open() {
  const Ptr<SC_GangBuyFundRecord> record = co_await Guild().GetShoppingRecord();
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangShopWindow>(UIUtils::kMaskHideTop)) {
    window->ShowData(record);
  }
}

void GangShopWindow::ShowData(const Ptr<SC_GangBuyFundRecord>& recordData) {
  InitListView(recordData);
  InitGoods();
}

void GangShopWindow::InitListView(const Ptr<SC_GangBuyFundRecord>& recordData) {
  // A missing answer and an answer without entries look the same here: the note is shown above an
  // empty list.
  noRecordObj->SetActive(!recordData || recordData->Info.empty());
  List<Ptr<GangBuyFundRecord>> entries;
  if (recordData) {
    for (const auto& entry : recordData->Info) entries.push_back(entry);
  }
  listView->ShowData(entries);
}

// Slot i shows row i of the table. With six slots and four rows, slots 4 and 5 are emptied; rows
// past the last slot are not shown.
void GangShopWindow::InitGoods() {
  const auto rows = TableLoader::Config().GangFundShop();
  for (int i = 0; i < goods.Count(); ++i) {
    if (!goods[i]) continue;
    // A slot past the table's rows stands empty.
    goods[i]->ShowData(i < rows.Count() ? Maybe<const GangFundShopDefine>(rows[i]) : nullptr,
                       {this, [this] { BuyGoods(); }});
  }
}

Task<> GangShopWindow::BuyGoods() {
  // A null answer keeps the log already on screen, whereas in ShowData it would empty it.
  if (const Ptr<SC_GangBuyFundRecord> record = co_await Guild().GetShoppingRecord()) InitListView(record);
}

void GangShopWindow::Close() { FinishWindow(); }

}  // namespace game
