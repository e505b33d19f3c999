/*
 * Runs the paid shop's window and the cards in it. Choosing a tab leads to ShowType, which returns
 * the old cards to the pool, asks RmbShopManager for the offers of that kind and makes one card
 * for each from the prefab its row names. The card gets its row or cache item through SetData, and
 * its buy button leads to RmbShopManager::StartPurchase. The window redraws when the manager
 * raises OnSC_GetRmbShopInfo or when a time-limited card reports that its offer ran out. Month
 * cards and time-limited cards also refresh their own remaining time at an interval.
 */
#include "shop/paid/RmbShopWindow.h"

#include <cmath>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/items/Items.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/shop/PaidShop.h"
#include "shop/paid/RmbShopManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(RmbShopWindow, WindowBase,
          FIELDS(MyToggleGroup, Type1PageToggle, Type2Label, ItemParent, GoldItemParent, ScrollRect),
          OPTIONAL(CurType, CurType1Label));
COMPONENT(RmbShopItemBase, Component, FIELDS(NameText, BuyMoneyText), OPTIONAL(VipText, ItemParent),
          ACTIONS(OnClickBuy));
COMPONENT(NormalRmbShopItem, RmbShopItemBase, FIELDS(OldPriceText, GoodsValueText));
COMPONENT(CountLimitedRmbShopItem, RmbShopItemBase,
          FIELDS(Icon, GoldText, OldPriceText, ItemValueText, CountLimitText));
COMPONENT(GoldRmbShopItem, RmbShopItemBase, FIELDS(Icon, BonusText));
COMPONENT(MonthCardRmbShopItem, RmbShopItemBase,
          FIELDS(PriceText, CurrencyCodeText, DailyGold, DailyCoin, TotalGold, EnjoyingSymbol, EnjoyingTimeParent,
                 EnjoyingTimeText),
          OPTIONAL(TimeUpdateInterval));
COMPONENT(RmbShopIconItem, Component, FIELDS(ItemShowView, NameText, NumText));
COMPONENT(TimeLimitedRmbShopItem, RmbShopItemBase, FIELDS(Icon, TimeText, ItemListView, IconItem),
          OPTIONAL(TimeUpdateInterval));

namespace {

constexpr TextId kVipPoints{13177};
constexpr TextId kLimit{10584};
constexpr int kGoldItem = 10;
constexpr int kSilverItem = 12;
// 30 days of 86400 seconds, the same span as RmbShopManager::MonthCardDays.
constexpr int kMonthCardSeconds = 2'592'000;

// Needs a live GameDocument with its manager. DoDisable can't count on that and checks for itself.
RmbShopManager& Shop() { return *GameDocument::Instance()->RmbShopManager; }

// A whole amount dressed as the store dresses the product's price: "₩5900" makes 23600 "₩23600", "59.00 EUR" makes
// it "236 EUR". A price text with no digits leaves the currency code after the amount.
std::string PriceInCurrencyOf(const ProductInfo& price, int64_t value) {
  const std::string& text = price.LocalizedPriceString;
  const size_t first = text.find_first_of("0123456789");
  if (first == std::string::npos)
    return price.ISOCode.empty() ? std::to_string(value) : Concat(value, " ", price.ISOCode);
  // Everything from the first to the last digit is replaced, separators and decimals included:
  // "$1,299.00" with 5196 becomes "$5196".
  const size_t last = text.find_last_of("0123456789");
  return Concat(text.substr(0, first), value, text.substr(last + 1));
}

int64_t NowInSeconds() { return ServerConnector::GameSvrTime().ClientTimeMillisecond() / 1000; }

List<IntPair> Pairs(std::string_view cell) {
  List<IntPair> pairs;
  for (const auto& para : ParseExcelStringTool::ParseItemStrToListParas(cell)) {
    pairs.push_back({para.key, static_cast<int>(para.val)});
  }
  return pairs;
}

// Adds up all gold entries and skips the other items: (10, 300), (12, 50) and (10, 20) give 320.
int GoldIn(const List<IntPair>& pairs) {
  int gold = 0;
  for (const auto& pair : pairs) {
    if (pair.x == kGoldItem) gold += pair.y;
  }
  return gold;
}

// The cards go to a pool rather than being destroyed, so a SetData may meet a card that showed
// another offer before and has to reset what that one left.
void ReleaseChildren(const Ref<Node>& parent) {
  if (!parent) return;
  for (const Ref<Node>& child : parent->Children()) AC_UI::Container().ReleaseToGameObjectPool(child);
}

void SetSpriteByName(const Ref<Image>& image, std::string_view name) {
  if (name.empty()) return;
  if (const auto sprite = UIUtils::GetIconByString(name)) image->SetSprite(sprite);
}

}  // namespace

// ---- The window

void RmbShopWindow::OnAwake() {
  WindowBase::OnAwake();
  MyToggleGroup->OnSelect = {this, [this](std::string value) { OnSelectType(value); }};
  Type1PageToggle->OnSelect = {this, [this](std::string value) { OnSelectLabel(value); }};
  // Comes after the handlers are set but selects its default without calling them; the first
  // drawing is left to DoEnable.
  BuildLabelTabs();
}

void RmbShopWindow::OnDestroy() {
  // The handlers capture this window, so they are cleared before it goes. The groups are checked
  // because they may be gone already.
  if (MyToggleGroup) MyToggleGroup->OnSelect = {};
  if (Type1PageToggle) Type1PageToggle->OnSelect = {};
  WindowBase::OnDestroy();
}

void RmbShopWindow::DoEnable() {
  WindowBase::DoEnable();
  Type2Label->SetActive(Shop().HasTypeTypeCountLimitedItem());
  // The label is chosen before the kind, so CurType1Label is already set when the kind's tab draws
  // its offers.
  Type1PageToggle->Select(Type1PageToggle->defaultIndex);
  MyToggleGroup->Select(MyToggleGroup->defaultIndex);
  // A failed subscription is logged and the window stays usable, only without the redraws these
  // events trigger.
  try {
    Shop().OnSC_GetRmbShopInfo.Add(this, &RmbShopWindow::Refresh);
    TimeLimitedRmbShopItem::OnOneItemExpired().Add(this, &RmbShopWindow::RefreshWhenTypeTimeLimited);
  } catch (...) {
    LogCaught("RmbShopWindow.DoEnable");
  }
}

void RmbShopWindow::DoDisable() {
  WindowBase::DoDisable();
  // The document or its manager may no longer exist when the window closes, for which reason
  // Shop() is not used here.
  if (const auto document = GameDocument::Instance(); document && document->RmbShopManager)
    document->RmbShopManager->OnSC_GetRmbShopInfo.Remove(this, &RmbShopWindow::Refresh);
  // This event is static and outlives the window, so the subscription has to be taken back.
  TimeLimitedRmbShopItem::OnOneItemExpired().Remove(this, &RmbShopWindow::RefreshWhenTypeTimeLimited);
}

void RmbShopWindow::BuildLabelTabs() {
  for (const auto row : TableLoader::Config().RmbShopType1Label()) {
    const Ref<Node> tab = AC_UI::GetAssetFromUI<Node>("RmbType1PageItem", Type1PageToggle->node);
    if (!tab) continue;
    const Ref<UIToggleItem> item = tab->Get<UIToggleItem>();
    if (!item) continue;
    // The label's id travels as text in the toggle's value and is parsed back in OnSelectLabel.
    item->value = std::to_string(row->Id);
    if (item->txt) item->txt->SetText(ToLanguage(row->LabelName));
    Type1PageToggle->Add(item);
  }
  Type1PageToggle->ResetItems();
  Type1PageToggle->SelectWithoutCallback(Type1PageToggle->defaultIndex);
}

// Text that is no number becomes 0, which is none of the kinds the manager declares.
void RmbShopWindow::OnSelectType(const std::string& value) { ShowType(TryParseInt(value).value_or(0)); }

void RmbShopWindow::OnSelectLabel(const std::string& value) {
  CurType1Label = TryParseInt(value).value_or(0);
  ShowType(CurType);
}

// The single place where cards are made; tab changes and refreshes all end here. Both containers
// are emptied because the previous kind may have used either one. An offer whose prefab can't be
// loaded or carries no shop card is skipped, and the rest still appear.
void RmbShopWindow::ShowType(int type) {
  CurType = type;
  ReleaseChildren(ItemParent);
  ReleaseChildren(GoldItemParent);
  const bool gold = type == RmbShopManager::TypeGold;
  ItemParent->SetActive(!gold);
  GoldItemParent->SetActive(gold);
  Type1PageToggle->node->SetActive(type == RmbShopManager::TypeTimeLimited);
  const Ref<Node> container = gold ? GoldItemParent : ItemParent;
  for (const auto& shown : Shop().GetDisplayDataByType(type, CurType1Label)) {
    const Ref<Node> card = AC_UI::GetAssetFromUI<Node>(shown.prefab, container);
    if (!card) continue;
    auto* view = dynamic_cast<IRmbShopItem*>(card->RawGet<RmbShopItemBase>());
    if (!view) continue;
    // SetData takes a std::any, so the exact type passed matters: a cache item for time-limited
    // offers, a row for the others. A card that casts to another type gets a null pointer and
    // leaves itself unfilled.
    if (shown.item) {
      view->SetData(shown.item);
    } else {
      view->SetData(shown.define);
    }
    view->SetScrollRect(ScrollRect->node);
  }
  ScrollRect->SetHorizontalPosition(0);
}

void RmbShopWindow::Refresh() {
  const bool has = Shop().HasTypeTypeCountLimitedItem();
  Type2Label->SetActive(has);
  // When the last count-limited offer is used up while its tab is open, that tab is hidden and the
  // window moves to gold.
  if (!has && CurType == RmbShopManager::TypeCountLimited) {
    CurType = RmbShopManager::TypeGold;
    // Takes the tab's position, 0, not the kind's number, 5. The callback is left out because
    // ShowType below draws anyway; with it the cards would be made twice.
    MyToggleGroup->SelectWithoutCallback(RmbShopManager::TypeGoldToggleIndex);
  }
  ShowType(CurType);
}

void RmbShopWindow::RefreshWhenTypeTimeLimited() {
  // Time-limited cards share one event, so it is ignored while another kind is on show.
  if (CurType == RmbShopManager::TypeTimeLimited) Refresh();
}

void RmbShopWindow::ShowGiftPackage() { MyToggleGroup->Select(1); }

// ---- What the cards share

void RmbShopItemBase::SetScrollRect(Ref<Node> /*scrollArea*/) {}

void RmbShopItemBase::OnClickBuy() {
  if (_config) RmbShopManager::StartPurchase(_config->Id);
}

bool RmbShopItemBase::FillCommon(Maybe<const RmbShopDefine> row) {
  // Stored even when there is no row, so that the base OnClickBuy then does nothing instead of
  // buying the offer the card showed before.
  _config = row;
  if (!row) return false;
  NameText->SetText(ToLanguage(row->NameId));
  if (VipText)
    VipText->SetText(row->VipExp < 1 ? "" : FormatText(kVipPoints, UIUtils::ResourceFormatByInt(row->VipExp)));
  const std::optional<ProductInfo> price = RmbShopManager::GetProductInfoByConfigId(row->Id);
  BuyMoneyText->SetText(price ? price->LocalizedPriceString : "");
  return true;
}

// Only the icons this card made itself are tracked in _icons and given back, so other children of
// ItemParent stay. A card without an ItemParent shows no icons.
void RmbShopItemBase::ShowGoods(const List<IntPair>& goods) {
  if (!ItemParent) return;
  for (const Ref<ItemShowView>& icon : _icons) {
    if (icon) AC_UI::Container().ReleaseToGameObjectPool(icon->node);
  }
  _icons.clear();
  for (const auto& [item, count] : goods) {
    const Ref<ItemShowView> icon = AC_UI::GetAsset<ItemShowView>(AC_UI::Items::ItemShowView, ItemParent);
    if (!icon) continue;
    icon->node->SetActive(true);
    icon->SetConfigId(item, count, true);
    _icons.push_back(icon);
  }
}

std::optional<std::string> RmbShopItemBase::OldPrice() const {
  const std::optional<ProductInfo> price =
      _config ? RmbShopManager::GetProductInfoByConfigId(_config->Id) : std::nullopt;
  if (!price) return std::nullopt;
  // A price of 5.99 with a ValueSlogan of 4 gives 23.96, rounded up to 24, and "$5.99" is then
  // written as "$24".
  const auto value = static_cast<int64_t>(std::ceil(price->LocalizedPrice * static_cast<double>(_config->ValueSlogan)));
  return PriceInCurrencyOf(*price, value);
}

// ---- The kinds

void NormalRmbShopItem::SetData(const std::any& inputData) {
  const auto* row = std::any_cast<Maybe<const RmbShopDefine>>(&inputData);
  // The pointer form of any_cast yields null for any other type instead of throwing, so unsuitable
  // data leaves the card as it is.
  if (!row || !FillCommon(*row)) return;
  const std::optional<std::string> old = OldPrice();
  // Without a store price there is nothing to compute from, so the line is hidden; it is switched
  // on again when a reused card has a price.
  OldPriceText->node->SetActive(old.has_value());
  if (old) OldPriceText->SetText(*old);
  GoodsValueText->SetText(std::to_string(_config->GoodsValue));
  ShowGoods(Pairs(_config->Goods));
}

void CountLimitedRmbShopItem::SetData(const std::any& inputData) {
  const auto* row = std::any_cast<Maybe<const RmbShopDefine>>(&inputData);
  if (!row || !FillCommon(*row)) return;
  SetSpriteByName(Icon, _config->Icon);
  List<IntPair> goods = Pairs(_config->Goods);
  GoldText->SetText(std::to_string(GoldIn(goods)));
  // Gold has its own text, so it is summed first and then taken out of the icons. Goods of (10,
  // 300) and (12, 50) show 300 as gold and one icon for item 12.
  std::erase_if(goods, [](const IntPair& pair) { return pair.x == kGoldItem; });
  const std::optional<std::string> old = OldPrice();
  OldPriceText->node->SetActive(old.has_value());
  if (old) OldPriceText->SetText(*old);
  ItemValueText->SetText(ToText(_config->ValueSlogan, "P0"));
  CountLimitText->SetText(FormatText(kLimit, _config->LimitNum));
  ShowGoods(goods);
}

// The limit is tested again on the click, because the count may have changed since the card was
// drawn and StartPurchase doesn't look at limits.
void CountLimitedRmbShopItem::OnClickBuy() {
  if (!_config) return;
  if (!Shop().ValidateLimitBuyNum(_config->Id)) {
    Log::Info("ValidateLimitBuyNum failed!");
    UIUtils::SimpleTips("ValidateLimitBuyNum failed!", 0.6f, 1.2f);
    return;
  }
  RmbShopManager::StartPurchase(_config->Id);
}

void GoldRmbShopItem::SetData(const std::any& inputData) {
  const auto* row = std::any_cast<Maybe<const RmbShopDefine>>(&inputData);
  if (!row || !FillCommon(*row)) return;
  SetSpriteByName(Icon, _config->Icon);
  // The bonus belongs to the first purchase only; one recorded purchase hides it.
  if (Shop().GetItemBuyNum(_config->Id) != 0) {
    BonusText->node->SetActive(false);
    return;
  }
  BonusText->node->SetActive(true);
  // Shows only what the first purchase adds: 600 gold in FirstGoods against 300 in Goods makes a
  // bonus of 300.
  const int bonus = GoldIn(Pairs(_config->FirstGoods)) - GoldIn(Pairs(_config->Goods));
  // The text id and its placeholders come from the table, and formatting can throw. The error then
  // costs only this line, not the card or the rest of the list.
  try {
    BonusText->SetText(FormatText(TextId{_config->FirstSlogan}, bonus));
  } catch (const std::exception& error) {
    Log::Error("{} {}", error.what(),
               Format("商城表黄金道具id {0} FirstSlogan {1} 配置出错!", _config->Id, _config->FirstSlogan));
    BonusText->SetText("");
  }
}

void MonthCardRmbShopItem::SetData(const std::any& inputData) {
  const auto* row = std::any_cast<Maybe<const RmbShopDefine>>(&inputData);
  if (!row || !*row) {
    Log::Error("MonthCardRmbShopItem::_config == null");
    return;
  }
  FillCommon(*row);
  // Any VipCard value other than the low type is treated as the advanced card.
  const bool low = _config->VipCard == RmbShopManager::MonthCardTypeLow;
  _endTime = low ? Shop().LowMonthCardEndTimeInSec : Shop().AdvanceMonthCardEndTimeInSec;
  const std::optional<ProductInfo> price = RmbShopManager::GetProductInfoByConfigId(_config->Id);
  PriceText->SetText(price ? price->LocalizedPriceString : "");
  CurrencyCodeText->SetText(price ? price->ISOCode : "");
  const int dailyGold = low ? LowMonthCardDailyGold() : AdvanceMonthCardDailyGold();
  const int dailyCoin = low ? LowMonthCardDailyCoin() : AdvanceMonthCardDailyCoin();
  DailyGold->SetText(std::to_string(dailyGold));
  DailyCoin->SetText(UIUtils::GetItemNumStringByConfigId(kSilverItem, dailyCoin));
  // Widened before multiplying, so the product can't overflow an int: 100 a day shows 3000.
  TotalGold->SetText(std::to_string(static_cast<int64_t>(dailyGold) * RmbShopManager::MonthCardDays));
  ShowGoods(Pairs(_config->Goods));
  // Replaces the trigger of an earlier fill, so a reused card starts a fresh interval. The Tick
  // that follows sets the remaining time at once instead of one interval later.
  _trigger.emplace(Action(this, [this] { Tick(); }), TimeUpdateInterval);
  Tick();
}

// Makes the card look active for 30 days from now; the change shows with the next Tick, and the
// manager's end time is untouched.
void MonthCardRmbShopItem::TestTime() { _endTime = NowInSeconds() + kMonthCardSeconds; }

void MonthCardRmbShopItem::OnUpdate() {
  if (_trigger) _trigger->Update(Time::Delta());
}

void MonthCardRmbShopItem::Tick() {
  // An end time of 0, meaning no card, gives a large negative rest and hides the active marks, as
  // does a rest of exactly 0.
  const int64_t left = _endTime - NowInSeconds();
  EnjoyingSymbol->SetActive(left > 0);
  EnjoyingTimeParent->SetActive(left > 0);
  if (left > 0) EnjoyingTimeText->SetText(UIUtils::ToTimespanFormatStr(static_cast<int>(left), ShowSec));
}

void RmbShopIconItem::SetData(const IntPair& pair) {
  const Maybe<const ItemDefine> row = ToItemDefine(pair.x);
  if (!row) {
    Log::Error("金币商城: goods {0} 找不到配置！", pair.x);
    node->SetActive(false);
    return;
  }
  // The template line is switched off before it is copied, so a line with a valid item has to be
  // switched on here.
  node->SetActive(true);
  NameText->SetText(ToLanguage(row->NameId));
  NumText->SetText(Format("x{0}", pair.y));
  ItemShowView->SetConfigId(pair.x, pair.y, true);
  // The line names the item itself.
  if (ItemShowView->vItemName) ItemShowView->vItemName->node->SetActive(false);
}

// One event serves all cards, so the window subscribes once and needs no link to the cards it
// creates.
Event<>& TimeLimitedRmbShopItem::OnOneItemExpired() {
  static Event<> expired;
  return expired;
}

void TimeLimitedRmbShopItem::SetData(const std::any& inputData) {
  const auto* item = std::any_cast<Ptr<RmbShopClientCacheItem>>(&inputData);
  if (!item || !*item) return;
  if (!FillCommon(ToRmbShopDefine((*item)->ShopItemId))) return;
  _item = *item;
  const Maybe<const RmbShopType1LabelDefine> label = ToRmbShopType1Label(_item->LabelId);
  // A draw at 10000 with a RefreshTimeSec of 3600 ends at 13600. Without its label the offer
  // counts as over from the moment it was drawn.
  _endTimestampInSec = _item->TimeStampInSec + (label ? label->RefreshTimeSec : 0);
  SetSpriteByName(Icon, _config->Icon);
  // These lines are copies of IconItem made below, not pool objects, so they are destroyed before
  // new ones are made.
  for (const Ref<Node>& row : _rows) row->Destroy();
  _rows.clear();
  IconItem->node->SetActive(false);
  for (const IntPair& pair : Pairs(_config->Goods)) {
    const Ref<Node> row = IconItem->node->Instantiate(ItemListView);
    row->Get<RmbShopIconItem>()->SetData(pair);
    _rows.push_back(row);
  }
  // The count-down first decides one interval from now: an offer in the second in which it runs out is still drawn
  // by the shop, and a card that ended it at once would redraw the list, and so itself, until the second changed.
  const int64_t left = _endTimestampInSec - NowInSeconds();
  TimeText->SetText(left > 0 ? UIUtils::ToTimespanFormatStr(static_cast<int>(left), ShowSec) : std::string());
  // Has to be set on each fill, since Tick clears it when an offer runs out and a reused card
  // would otherwise stand still.
  _ticking = true;
  _trigger.emplace(Action(this, [this] { Tick(); }), TimeUpdateInterval);
}

void TimeLimitedRmbShopItem::SetScrollRect(Ref<Node> /*scrollArea*/) {
  // The shop's scroll area takes the drags that start on a card: its cards are inside it.
}

void TimeLimitedRmbShopItem::OnClickBuy() {
  if (_item) RmbShopManager::StartPurchase(_item->ShopItemId);
}

void TimeLimitedRmbShopItem::OnUpdate() {
  if (_ticking && _trigger) _trigger->Update(Time::Delta());
}

void TimeLimitedRmbShopItem::Tick() {
  const int64_t left = _endTimestampInSec - NowInSeconds();
  if (left > 0) {
    TimeText->SetText(UIUtils::ToTimespanFormatStr(static_cast<int>(left), ShowSec));
    return;
  }
  TimeText->SetText("");
  // Cleared before the event, because its handler redraws the list and may fill this very card
  // again. Clearing it afterwards would stop the count-down that fill had just started.
  _ticking = false;
  OnOneItemExpired().Raise();
}

// ---- Opening

Task<> UIUtils::OpenShopWindow() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetRmbShopInfo{}, true).WithAwaiter<SC_GetRmbShopInfo>();
  // Without an answer the window stays closed.
  if (!reply.Result) co_return;
  UIManager::Instance().OpenWindow<RmbShopWindow>(kPopUp);
}

}  // namespace game
