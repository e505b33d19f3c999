/*
 * Draws a shop window with one tab per market and carries its buy, lock and refresh actions to the
 * market manager. Choosing a tab stores the market type and rebuilds a list of entries from the
 * manager's data; each entry is then numbered and drawn by a row that keeps only its number.
 * Manager replies and item or player changes come back through listeners and mostly repeat that
 * rebuild, so a pointer to an entry holds only until the next one. Without data both pages stay
 * hidden until a reply redraws them.
 */
#include "items/market/ItemMarketWindow.h"

#include <cmath>

#include "assets/AC_UI.h"
#include "city/hud/BuffManager.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/shop/Market.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/market/ItemMarketChooseNumWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/shop/Market.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ToggleList.h"

namespace game {

COMPONENT(ItemMarketListViewItem, BaseListViewItem, FIELDS(ItemShowView, CoinIcon, CoinNumText, BuyButton),
          OPTIONAL(win, DiscountIcon, OpenConditionText, DiscountNumText, DiscountPrice, GroupGoodNumText, NotLimitText,
                   LockIcon, DisLockIcon, SealOffObj, SealOffMask, NotOpenMask, DiscountObj, LeftUperFlag),
          ACTIONS(OnBuyButtonClicked, OnLockClicked));
COMPONENT(ItemMarcketWindowView, Component,
          FIELDS(ListView1, ListView2, LastRefreshCountTxt, TimeCountDownText, Page1, Page2, RefreshButton),
          OPTIONAL(GoldIcon, GoldNumText, EmptyGo, UperRightIcons, BackButton));
COMPONENT(ItemMarketWindow, WindowBase, FIELDS(View, LeftToggles), ACTIONS(OnClose, OnRefresClicked));

namespace {

constexpr TextId kNoLimit{11223}, kCoinShort{11224}, kAskBuyOne{11225}, kNeverRefreshes{11226}, kAllLocked{11227},
    kAskRefresh{11228}, kNoRefreshLeft{11229}, kRefreshesLeft{11230}, kRefreshDue{11231}, kLockedLog{11232},
    kDataError{11234}, kCannotPay{10845};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;
constexpr int kPagedType = 1, kLockableBg = 1, kCopper = 12;
// Both are special values of a count: a GoodsNum of -2 marks goods not yet open, and a
// GoodsTotalNum of -1 marks a stock without limit. Zero is a real count and means sold out.
constexpr int kNotOpen = -2, kUnlimited = -1;
constexpr std::string_view kNoneHeldFrame = "TY157_JGG_ZiyuanBG01";

void Tip(const std::string& text) { UIUtils::SimpleTips(text, kTipShown, kTipFade); }

std::string ItemName(int id) {
  const auto row = TableLoaderExtension::ToItemDefine(id);
  return row ? ToLanguage(TextId{row->NameId}) : std::string{};
}

// Reads a table cell such as "12:300" into {12, 300}. A cell with one part, three parts or a part
// that is not a number gives nullopt, and the callers log it and leave that goods or refresh out.
std::optional<IntPair> IdAndAmount(std::string_view cell) {
  const auto parts = Split(cell, ':');
  if (parts.size() != 2) return std::nullopt;
  const auto id = TryParseInt(parts[0]), amount = TryParseInt(parts[1]);
  if (!id || !amount) return std::nullopt;
  return IntPair{*id, *amount};
}

// Does nothing for a null node, so parts that a template leaves out can be switched without a
// check at each call.
void ShowNode(const Ref<Node>& node, bool on) {
  if (node) node->SetActive(on);
}

/// A tab of the window: the market's name, and choosing it shows the market.
class MarketToggleListData : public IToggleListData {
 public:
  // The row must exist, because the tab reads its text and id without checking. OpenMarket meets
  // this by making tabs only for ids it finds in the table.
  MarketToggleListData(Ref<ItemMarketWindow> window, Maybe<const MarketDefine> row)
      : MarketWindow(std::move(window)), MarketDefine(row) {}
  std::string Name() override { return ToLanguage(TextId{MarketDefine->DesId}); }
  bool Selected() override {
    if (MarketWindow) MarketWindow->SetSelectedMarketType(static_cast<MarketType>(MarketDefine->Id));
    return true;
  }

  Ref<ItemMarketWindow> MarketWindow;
  Maybe<const tables::MarketDefine> MarketDefine;
};

}  // namespace

// ---- goods row ----

ItemMarketPage1ListViewData* ItemMarketListViewItem::Entry() const {
  // Looks the entry up afresh on each call, because the window clears and refills its list on a
  // redraw. A number past the end of a shorter list gives null, so callers must check the result
  // and not keep it across a wait.
  if (!win || _entry < 0 || _entry >= static_cast<int>(win->Entries().size())) return nullptr;
  return &win->Entries()[static_cast<size_t>(_entry)];
}

// A price of 10 at a discount of 7.5 gives 10 / 0.75 = 13.33, shown as 14. The discount must be
// above zero; SetData calls this only then.
int ItemMarketListViewItem::PriceBeforeDiscount(int price, float discount) {
  return static_cast<int>(std::ceil(static_cast<float>(price) / (discount / 10.0f)));
}

// Binds the row to an entry and sets its visible state. Nodes are switched off as well as on,
// since a row may have drawn other goods before. The row also enters itself in inshowItems, which
// RefreshListView empties before each redraw and GetEquipItem searches.
void ItemMarketListViewItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  if (!win) win = UIManager::Instance().FindWindow<ItemMarketWindow>();
  if (win) win->inshowItems.push_back(this);
  node->SetActive(true);
  const auto* given = DataAs<ItemMarketPage1ListViewData>(data);
  // Only the number is taken from the data passed in. The fields drawn below come from the
  // window's own entry, so the lock mark set by a tap lands on the entry that the window later
  // updates.
  _entry = given ? given->index : -1;
  const ItemMarketPage1ListViewData* entry = Entry();
  if (!entry || !entry->GoodsDefine) return;
  const auto& goods = *entry->GoodsData;
  const auto market = TableLoaderExtension::ToMarketDefine(static_cast<int>(entry->MarketType));
  const int left = goods.GoodsNum;
  entry->ItemShowControler->ShowItemToView(*ItemShowView);

  bool soldOut = false;
  // The first page's goods have no stock of their own to show.
  if (GroupGoodNumText) ShowNode(GroupGoodNumText->node->Parent(), !market || market->Type != kPagedType);
  // Outside the first page two counts matter: the total stock here and the GoodsNum shown on the
  // item. With 3 left but a stock of 0 the row still turns grey. An unlimited stock of -1 hides
  // the number and shows the word instead.
  if (market && market->Type != kPagedType) {
    const int stock = goods.GoodsTotalNum;
    if (GroupGoodNumText) {
      GroupGoodNumText->SetText(std::to_string(stock));
      GroupGoodNumText->node->SetActive(stock != kUnlimited);
    }
    if (NotLimitText) {
      NotLimitText->SetText(ToLanguage(kNoLimit));
      NotLimitText->node->SetActive(stock == kUnlimited);
    }
    soldOut = stock == 0;
  }
  // Zero and above are shown as a number. Both negative values, unlimited and not open, are shown
  // as the word for no limit; the not-open mask further down tells the second case apart.
  if (const auto count = ItemShowView->GetItemNumText()) {
    count->SetText(left >= 0 ? std::to_string(left) : ToLanguage(kNoLimit));
    ItemShowView->ShowCountAsWord(left < 0);
  }
  const bool grey = soldOut || left == 0;
  ShowNode(SealOffObj, grey);
  ShowNode(SealOffMask, grey);
  ShowNode(NotOpenMask, left == kNotOpen);
  if (OpenConditionText && left == kNotOpen) {
    OpenConditionText->SetText(ToLanguage(TextId{entry->GoodsDefine->UnlockDesId}));
  }
  const float discount = entry->GoodsDefine->Discount;
  const bool discounted = discount > 0;
  ShowNode(LeftUperFlag, discounted || grey);
  if (DiscountNumText) DiscountNumText->SetText(fmt::format("{}", discount));
  ShowNode(DiscountObj, discounted && left != 0);
  if (DiscountPrice) {
    if (discounted) DiscountPrice->SetText(std::to_string(PriceBeforeDiscount(entry->CoinNum, discount)));
    ShowNode(DiscountPrice->node->Parent(), discounted);
  }
  if (DiscountIcon) DiscountIcon->SetSprite(entry->CoinIcon);
  BuyButton->SetStatus(grey, grey);
  CoinIcon->SetSprite(entry->CoinIcon);
  CoinNumText->SetText(std::to_string(entry->CoinNum));
  // Compares the holding with the price of a single unit and keeps the answer for
  // OnBuyButtonClicked. It stays current because item and player changes redraw the list.
  _isCoinEnouth = UIUtils::GetItemNumByConfigId(entry->CoinItemId) >= entry->CoinNum;
  CoinNumText->SetColor(_isCoinEnouth ? ColorUtils::GREEN : ColorUtils::RED);
  const bool lockable = market && market->BgType == kLockableBg;
  ShowNode(LockIcon, lockable && goods.Lock == 1 && !grey);
  ShowNode(DisLockIcon, lockable && goods.Lock != 1 && !grey);
}

// Builds a rank where higher is better: a positive Position adds 1000, a price in copper adds 100,
// and the list number is taken off so that earlier goods win. Goods at number 3 with both get 1000
// + 100 - 3 = 1097. A row without an entry gets the lowest int and sorts last.
int ItemMarketListViewItem::GetCompareNum() const {
  const ItemMarketPage1ListViewData* entry = Entry();
  if (!entry || !entry->GoodsDefine) return INT32_MIN;
  const auto item = TableLoaderExtension::ToItemDefine(entry->GoodsDefine->Id);
  return (item && item->Position > 0 ? 1000 : 0) + (entry->CoinItemId == kCopper ? 100 : 0) - entry->index;
}

void ItemMarketListViewItem::OnBuyButtonClicked() {
  const ItemMarketPage1ListViewData* entry = Entry();
  if (!entry || !entry->GoodsDefine) return;
  if (!_isCoinEnouth) return Tip(ToLanguage(kCoinShort));
  // Exactly one left needs no amount, so a yes-or-no question is enough. Other counts, unlimited
  // included, go to the window where the number is chosen.
  if (entry->GoodsData->GoodsNum != 1) {
    // The copy does not depend on the window's list, which a redraw may refill and so leave the
    // pointer dangling.
    const ItemMarketPage1ListViewData copy = *entry;
    if (const auto window = UIManager::Instance().OpenWindowReturnWin<ItemMarketChooseNumWindow>(kPopUp)) {
      window->Show(copy);
    }
    return;
  }
  UIUtils::MsgWindowAsk(
      FormatText(kAskBuyOne, entry->CoinNum, ItemName(entry->CoinItemId), ItemName(entry->GoodsDefine->Id)),
      {this, [this] { Buy(); }}, {});
}

// Runs after the player has agreed, so it looks the entry up again rather than use the pointer
// from the tap. If the number no longer falls within the list, nothing is sent.
Task<> ItemMarketListViewItem::Buy() {
  const ItemMarketPage1ListViewData* entry = Entry();
  if (!entry) co_return;
  co_await GameDocument::Instance()->ItemMarketManager->BuyGoods(entry->MarketType, entry->GoodsData->Index,
                                                                 entry->GoodsData->Position, 1);
}

void ItemMarketListViewItem::OnLockClicked() {
  ItemMarketPage1ListViewData* entry = Entry();
  if (!entry) return;
  const auto market = TableLoaderExtension::ToMarketDefine(static_cast<int>(entry->MarketType));
  // IsWaitingLock lets only one lock request per entry be under way; a second tap is dropped until
  // the mark is cleared.
  if (!market || market->BgType != kLockableBg || entry->IsWaitingLock) return;
  const auto type = entry->GoodsData->Lock != 1 ? GoodsUnlockType::GultLock : GoodsUnlockType::GultUnlock;
  entry->IsWaitingLock = true;
  SendLock(entry->MarketType, entry->GoodsData->Position, type, entry->GoodsData->Index);
}

// Takes its arguments by value and holds the window in a local, so after the wait it needs neither
// the row nor its old entry. On success the mark is left for OnOneGoodsDataChange to clear, or for
// a rebuild, whose new entries start unmarked. On failure the entry is found again by position and
// index.
Task<> ItemMarketListViewItem::SendLock(MarketType market, int position, GoodsUnlockType type, int index) {
  const Ref<ItemMarketWindow> window = win;
  const bool done = co_await GameDocument::Instance()->ItemMarketManager->LockGoods(market, position, type, index);
  // A refused or unanswered lock leaves the icon as it was, and tappable again.
  if (done || !window) co_return;
  for (auto& entry : window->Entries()) {
    if (entry.GoodsData->Position == position && entry.GoodsData->Index == index) entry.IsWaitingLock = false;
  }
}

// ---- window ----

void ItemMarketWindow::DoEnable() {
  WindowBase::DoEnable();
  _marketManager = GameDocument::Instance()->ItemMarketManager;
  _marketManager->ListenersFacecade.AddListener(this);
  GameDocument::Instance()->ItemManager->OnItemChangeAction.Add(this, &ItemMarketWindow::OnItemChange);
  GameDocument::Instance()->PlayerManager->OnPlayerOrSourceChange.Add(this, &ItemMarketWindow::OnItemChange);
}

// Mirrors DoEnable: each listener added there must be removed here, or a disabled window would go
// on being called.
void ItemMarketWindow::DoDisable() {
  WindowBase::DoDisable();
  if (_marketManager) _marketManager->ListenersFacecade.RomoveListener(this);
  GameDocument::Instance()->ItemManager->OnItemChangeAction.Remove(this, &ItemMarketWindow::OnItemChange);
  GameDocument::Instance()->PlayerManager->OnPlayerOrSourceChange.Remove(this, &ItemMarketWindow::OnItemChange);
}

// Without a list of types, the tabs are the markets whose ShowInBuilding is 1. The wanted type
// must be in the list, otherwise an error is logged and no tabs are built. The tabs have to be
// shown before one can be selected, and selecting one leads through SetSelectedMarketType to the
// first draw.
void ItemMarketWindow::OpenMarket(MarketType type, std::optional<List<int>> types) {
  if (!types) {
    types.emplace();
    for (const auto& row : TableLoader::Config().Market()) {
      if (row->ShowInBuilding == 1) types->push_back(row->Id);
    }
  }
  if (!types->Contains(static_cast<int>(type))) {
    Log::Error("需要默认打开的商店类型未包含在类型列表之中");
    return;
  }
  List<Ptr<IToggleListData>> tabs;
  for (const int id : *types) {
    if (const auto row = TableLoaderExtension::ToMarketDefine(id)) tabs.push_back(New<MarketToggleListData>(this, row));
  }
  // Read again it asks for the market on the tab the player chose, as choosing it asked.
  AsksOnOpening({this, [this] {
                   if (_marketManager) _marketManager->RequestData(_selectedMarketType);
                 }});
  LeftToggles->Show(tabs);
  LeftToggles->SelectMatch([type](IToggleListData& tab) {
    return static_cast<MarketToggleListData&>(tab).MarketDefine->Id == static_cast<int>(type);
  });
}

void ItemMarketWindow::SetSelectedMarketType(MarketType type) {
  _selectedMarketType = type;
  ShowView(type);
}

Maybe<const MarketDefine> ItemMarketWindow::SelectedRow() const {
  return TableLoaderExtension::ToMarketDefine(static_cast<int>(_selectedMarketType));
}

void ItemMarketWindow::ShowView(MarketType type) {
  const auto row = TableLoaderExtension::ToMarketDefine(static_cast<int>(type));
  if (!row) return;
  // Hides the icons of the market shown before, then fills them from the comma-separated ids of
  // this one. Ids beyond the available icons are ignored, and an id that is not a number leaves
  // its icon hidden.
  for (const auto& icon : View->UperRightIcons) icon->node->SetActive(false);
  if (!IsWhiteSpace(row->Icons)) {
    const auto ids = Split(row->Icons, ',');
    for (size_t i = 0; i < ids.size() && i < View->UperRightIcons.size(); ++i) {
      const auto id = TryParseInt(ids[i]);
      if (!id) continue;
      const auto& icon = View->UperRightIcons[i];
      icon->node->SetActive(true);
      const int owned = UIUtils::GetItemNumByConfigId(*id);
      icon->SetConfigId(*id, owned, true);
      if (const auto count = icon->GetItemNumText()) count->SetText(UIUtils::ResourceFormatByInt(owned));
      if (owned == 0) {
        if (const auto frame = icon->GetNomalItemImageViewBG())
          frame->SetSprite(AC_UI::GetAssetFromUI<engine::Sprite>(kNoneHeldFrame));
      }
    }
  }
  // These states only raise a message. Drawing goes on below, where the presence of data decides
  // whether a page is shown.
  switch (_marketManager->GetMarketStateByType(type)) {
    case ItemMarketManager::MarketState::DataErr:
      Log::Warning("data 商店数据出错");
      Tip(ToLanguage(kDataError));
      break;
    case ItemMarketManager::MarketState::Lock:
      Log::Info("{}", ToLanguage(kLockedLog));
      Tip(ToLanguage(TextId{row->UnLockDesId}));
      break;
    default: break;
  }
  Log::Info("show itemMaket");
  if (!ReFreshListViewData(type)) {
    Log::Info("Data out of date,now requesting new date.");
    View->Page1->SetActive(false);
    View->Page2->SetActive(false);
    // Nor does it offer the refresh of the market shown before it.
    ShowNode(View->RefreshButton->node->Parent(), false);
    return;
  }
  // Only a market of the first page has paid refreshes and a count-down.
  ShowNode(View->RefreshButton->node->Parent(), row->Type == kPagedType);
  View->Page1->SetActive(row->Type == kPagedType);
  View->Page2->SetActive(row->Type != kPagedType);
  RefreshListView();
}

// Turns the manager's data into entries and returns false when there is none. The old entries are
// cleared before that check, so goods of the previous market cannot remain behind a new tab. Goods
// without a table row or a readable price are logged and skipped, and the rest are still shown.
bool ItemMarketWindow::ReFreshListViewData(MarketType type) {
  const auto data = _marketManager->GetMarketDataOrRefresh(type);
  _listViewData.clear();
  if (!data) return false;
  List<ItemMarketPage1ListViewData> open, closed;
  for (const auto& goods : data->GoodsData) {
    const auto found = _marketManager->MarketGoodsDefines.Find(goods->Index);
    if (!found || !*found) {
      Log::Error("market goods {} has no row", goods->Index);
      continue;
    }
    const auto& row = *found;
    const auto price = IdAndAmount(row->Price);
    if (!price) {
      Log::Error("market goods {} has no price", goods->Index);
      continue;
    }
    ItemMarketPage1ListViewData entry{
        .ItemShowControler = ItemShowControler::GetNewItemShowControler(row->Id, true)
                                 ->SetConfigID(row->Id, UIUtils::GetItemNumByConfigId(row->Id)),
        .GoodsDefine = row,
        .GoodsData = goods,
        .MarketType = type,
        .CoinIcon = UIUtils::GetItemIconByConfigID(price->x),
        .CoinNum = price->y,
        .CoinItemId = price->x};
    (goods->GoodsNum == kNotOpen ? closed : open).push_back(std::move(entry));
  }
  _listViewData = std::move(open);
  for (auto& entry : closed) _listViewData.push_back(std::move(entry));
  ShowRefreshButton(*data, type);
  // A negative RefreshTime means the market has no timed refresh. The fixed text is then written
  // once here, and OnUpdate leaves it alone.
  _isNeedTimeCountDown = data->RefreshTime >= 0;
  if (!_isNeedTimeCountDown) View->TimeCountDownText->SetText(ToLanguage(kNeverRefreshes));
  return true;
}

void ItemMarketWindow::ShowRefreshButton(const MarketData& data, MarketType type) {
  const auto row = TableLoaderExtension::ToMarketDefine(static_cast<int>(type));
  if (!row || row->Type != kPagedType) return;
  int bonus = 0;
  if (const auto buff = TableLoaderExtension::ToAdditiveDefine(row->RefreshBuffId)) {
    bonus = GameDocument::Instance()->BuffManager->GetBuffPairByType(buff->Type).Value;
  }
  // The price depends on which refresh comes next. With 5 from the table, a bonus of 1 and 4 left,
  // the total is 6, two are used, and next is 6 - 4 + 1 = 3, so the row with Time 3 gives the
  // cost.
  const int total = row->Refresh + bonus;
  const int left = data.HandTime;
  const int next = total - left + 1;
  View->LastRefreshCountTxt->SetText(FormatText(kRefreshesLeft, left, total));
  const Ref<Button> button = View->RefreshButton->button;
  // The handler holds values of this draw, so the old one must go first; otherwise each redraw
  // would add another and one tap would run them all.
  button->onClick.Clear();
  if (left <= 0) {
    button->onClick.Add(this, [] { Tip(ToLanguage(kNoRefreshLeft)); });
    return;
  }
  std::optional<IntPair> cost;
  std::string written;
  for (const auto& refresh : TableLoader::Config().MarketRefresh()) {
    if (refresh->MarketType == static_cast<int>(type) && refresh->Time == next) {
      cost = IdAndAmount(refresh->Consume);
      written = Split(refresh->Consume, ':').back();
      break;
    }
  }
  // The button was cleared above, so without a cost row a tap on it runs no handler from here.
  if (!cost) {
    Log::Error("market {} has no cost for refresh {}", static_cast<int>(type), next);
    return;
  }
  const int held = UIUtils::GetItemNumByConfigId(cost->x);
  // The cost and the amount held are fixed at drawing time, while the locks are read at the tap. A
  // change in items redraws the window and replaces this handler with current amounts.
  button->onClick.Add(this, [this, cost, held, written, type] {
    // A locked goods that is sold out does not count as locked here, so it still allows a refresh.
    // An empty list passes all_of and also ends in the all-locked message.
    const bool allLocked = std::ranges::all_of(_listViewData, [](const ItemMarketPage1ListViewData& entry) {
      return entry.GoodsData->Lock == 1 && entry.GoodsData->GoodsNum != 0;
    });
    if (allLocked) return Tip(ToLanguage(kAllLocked));
    if (held < cost->y) return Tip(FormatText(kCannotPay, ItemName(cost->x)));
    UIUtils::MsgWindowAsk(FormatText(kAskRefresh, written, ItemName(cost->x)),
                          {this, [this, type] { _marketManager->GoldRequestData(type); }}, {});
  });
}

void ItemMarketWindow::RefreshListView() {
  const auto row = SelectedRow();
  const Ref<ListView> list = row && row->Type == kPagedType ? View->ListView1 : View->ListView2;
  // Numbers must be set before UpdateList, because the rows find their entries by them. They
  // follow the final order, with goods not yet open at the end.
  for (size_t i = 0; i < _listViewData.size(); ++i) _listViewData[i].index = static_cast<int>(i);
  inshowItems.clear();
  list->UpdateList(_listViewData);
  // A redraw of the same market stops here, so a purchase or a lock does not throw the player back
  // to the top. Only a change of market resets the scroll and slides the page in from -20 to 0
  // over 0.3 seconds.
  if (static_cast<int>(_selectedMarketType) == _oldRefreshType) return;
  _oldRefreshType = static_cast<int>(_selectedMarketType);
  list->SetScrollPercent(0);
  // While one slide is running a second is not started, so two tweens never move the page at once.
  if (_isRightAnimationShowing) return;
  const Ref<Node> parent = list->node->Parent();
  if (!parent) return;
  _isRightAnimationShowing = true;
  Vec3 start = parent->LocalPosition();
  start.y = -20;
  parent->SetLocalPosition(start);
  Tweens::LocalMoveY(parent, 0, 0.3f).OnComplete({this, [this] { _isRightAnimationShowing = false; }});
}

void ItemMarketWindow::OnStart() { ReFresh(); }

// Parameters that are not numbers are skipped, so "x", "3", "5" gives tabs 3 and 5 and opens 3. If
// none is left, the window closes.
void ItemMarketWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  List<int> types;
  for (const std::string& text : param) {
    if (const auto type = TryParseInt(text)) types.push_back(*type);
  }
  if (types.empty()) {
    Log::Error("商店打开失败,原因是参数没有设置");
    FinishWindow();
    return;
  }
  OpenMarket(static_cast<MarketType>(types[0]), types);
}

void ItemMarketWindow::ReFresh() {
  ShowUpRightItems();
  SetSelectedMarketType(_selectedMarketType);
}

void ItemMarketWindow::ShowUpRightItems() {}

void ItemMarketWindow::OnRefresClicked() {
  if (_marketManager) _marketManager->GoldRequestData(_selectedMarketType);
}

Task<> ItemMarketWindow::DoNexFrame() {
  co_await NextFrame(this);
  RefreshListView();
}

void ItemMarketWindow::OnMarcktInfoGet(const OrderedMap<int32_t, Ptr<MarketData>>&) { ReFresh(); }

void ItemMarketWindow::OnOneMarketDataGet(const SC_NewMarketInfo& info) {
  ReFresh();
  // A tab chosen while another market's list was out asked for nothing: ask for it once that reply is handled.
  const bool other = info.MarketData && info.MarketData->MarketType != _selectedMarketType;
  if (other && !_marketManager->GetMarketDataByType(_selectedMarketType)) AskForSelected();
}

// Checks again after the frame, because the player may have changed tabs or the data may have
// arrived meanwhile; either could make the request needless.
Task<> ItemMarketWindow::AskForSelected() {
  co_await NextFrame(this);
  if (!_marketManager->GetMarketDataByType(_selectedMarketType)) _marketManager->RequestData(_selectedMarketType);
}

// A change of state swaps in the new goods data, ends the wait for a lock and redraws without
// rebuilding, so the entries keep their places. Other kinds of change rebuild the list. Changes in
// markets not on show are ignored.
void ItemMarketWindow::OnOneGoodsDataChange(const Ptr<GoodsData>& goods, MarketType type, OneGoodsChangeType change) {
  if (type != _selectedMarketType) return;
  if (change != OneGoodsChangeType::ChageState) return ReFresh();
  for (auto& entry : _listViewData) {
    if (!ItemMarketManager::IsSameGoods(*entry.GoodsData, *goods)) continue;
    entry.GoodsData = goods;
    entry.IsWaitingLock = false;
  }
  RefreshListView();
}

void ItemMarketWindow::OnItemChange() { ReFresh(); }

void ItemMarketWindow::OnClose() { FinishWindow(); }

// Runs on every update but writes the text only when the number of seconds differs from the last
// one written. A negative number shows the refresh-due text instead of a time.
void ItemMarketWindow::OnUpdate() {
  const auto row = SelectedRow();
  if (!row || row->Type != kPagedType || !_isNeedTimeCountDown || !_marketManager) return;
  const int seconds = _marketManager->GetCountDownInt(_selectedMarketType);
  if (seconds == _oldTime) return;
  View->TimeCountDownText->SetText(seconds < 0 ? ToLanguage(kRefreshDue)
                                               : UIUtils::ToTimespanFormatStrInShort(seconds, false));
  _oldTime = seconds;
}

bool ItemMarketWindow::WillAskAgain() const {
  const auto row = SelectedRow();
  return row && row->Type == kPagedType && _isNeedTimeCountDown && _marketManager &&
         _marketManager->IsOverdue(_selectedMarketType);
}

// Picks the best-ranked row among those drawn since the last redraw, or null if there are none. It
// sorts a copy, so inshowItems keeps its order.
Ref<ItemMarketListViewItem> ItemMarketWindow::GetEquipItem() const {
  if (inshowItems.empty()) return nullptr;
  auto rows = inshowItems;
  std::ranges::stable_sort(rows, std::greater{},
                           [](const Ref<ItemMarketListViewItem>& row) { return row->GetCompareNum(); });
  return rows.front();
}

namespace UIUtils {

void OpenMarket(MarketType type, std::optional<List<int>> types) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ItemMarketWindow>(kPopUp)) {
    window->OpenMarket(type, std::move(types));
  }
}

}  // namespace UIUtils

}  // namespace game
