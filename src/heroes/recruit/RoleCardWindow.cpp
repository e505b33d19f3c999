/*
 * Runs the tavern's card draws, from opening the window to paying for a draw and showing what it
 * brought. The window asks the server for the state of every card kind and hands each RoleCardItem
 * its entry; the card keeps that entry with its time of arrival, and its two buttons derive price,
 * free state and question from both. A confirmed press goes back to the card, which sends the
 * draw, stores the new state and raises OnDataChange so that the buttons following it redraw. Item
 * and resource changes redraw the same state without restarting the count-down.
 */
#include "heroes/recruit/RoleCardWindow.h"

#include <algorithm>
#include <cmath>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Muster.h"
#include "config/heroes/Recruiting.h"
#include "config/items/Items.h"
#include "config/store/ConfigFacade.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroVisitReward.h"
#include "heroes/recruit/RollTigerWindow.h"
#include "heroes/window/HeroSelectWindow.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "platform/analytics/AdjustManager.h"
#include "player/PlayerManager.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "protocol/shop/Market.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/items/SmallDialogs.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(RoleCardButton, Component, FIELDS(ItemIcon, ItemNum, FreeText, TimeText, NameText),
          OPTIONAL(TimeType, LevelType, RateText), ACTIONS(OnButtonClicked));
COMPONENT(RoleCardItem, Component, FIELDS(RoleCardType, Button1, Button2), ACTIONS(OnHeroListButtonClicked));
COMPONENT(RoleCardWindow, WindowBase, FIELDS(RoleCards, topItemGrid), ACTIONS(OnScoreMarketClicked, FinishWindow));

namespace {

constexpr TextId kNextFreeIn{10749}, kFreeDraw{10751}, kFreeLeft{10752}, kAskItem{10753}, kAskCost{10754},
    kCannotDraw{10757}, kBadHeroList{10758}, kDrawFailed{10759}, kCannotPay{10760}, kNoAnswer{10762},
    kOpenFailed0{10764}, kOpenFailed1{10765}, kTooFewCards{10767}, kAskGold{15142};
constexpr int kGoldCard = 2;
// Both the draw's reply and the window's opening reply are tested against these two codes; any
// other value counts as success.
constexpr int kResultCannotPay = 0, kResultFailed = 1;
// An owned count of 999,999 still goes through the item's own number format, while 1,000,000 takes
// the short one.
constexpr int kShortFormatFrom = 1'000'000;
// The picker knows this title and shows its own text for it.
constexpr std::string_view kHeroListTitle = "武将列表";

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), 0.6f, 1.2f); }

Maybe<const RollCardDefine> CardRow(int type) {
  return TableLoader::Config().RollCard().Find([type](const auto& row) { return row->Type == type; });
}

std::string ItemName(int itemId) {
  const auto item = TableLoaderExtension::ToItemDefine(itemId);
  return item ? ToLanguage(item->NameId) : std::string{};
}

int Owned(int itemId) { return UIUtils::GetItemNumByConfigId(itemId); }

}  // namespace

// ---- A draw button

void RoleCardButton::Show(Ref<RoleCardItem> item, Action onClick) {
  _item = item;
  // Following the card comes before the check for its state, so a button whose card has no Info
  // yet still hears a later OnDataChange.
  Subscribe(item);
  if (!item || !item->Info) return;
  OnClickAction = std::move(onClick);
  _isInited = true;
  TimeText->SetText("");
  ShowName();
  if (TimeType == kSingle) {
    // Show runs again on every refresh, so the old listener is cleared before it is added;
    // otherwise one count-down change would be handled several times.
    _timeCountDown.OnValueChanged.Clear();
    _timeCountDown.OnValueChanged.Add(this, &RoleCardButton::OnCountDown);
  }
  // From here the button starts as neither free nor priced and cannot be clicked. The branches
  // below turn on a price, and OnCountDown turns on the free state.
  FreeText->node->SetActive(false);
  ItemNum->node->Parent()->SetActive(false);
  CanClicke = false;
  LevelType = item->RoleCardType;
  const auto [costId, count, recruitItem] = item->Get_CoinId_Num_Item(TimeType);
  const int recruitOwned = Owned(recruitItem);
  useGold = false;
  const RoleCardCost cost{.CoinCost = count,
                          .CoinItemId = costId,
                          .FreeTime = item->Info->FreeTime,
                          .ItemId = recruitItem,
                          .ItemNum = recruitOwned,
                          .ViewType = TimeType};
  ShowView(cost);

  if (TimeType == kSingle) {
    // A free draw gets nothing in this branch: the price stays hidden and CanClicke stays false
    // until the count-down value is handed out at the end of Show.
    const bool free = item->GetTimeCountDown() <= 0 && item->Info->FreeTime > 0;
    if (!free) {
      ItemNum->node->Parent()->SetActive(true);
      // The recruit item goes before the coin: with one owned, the single draw shows a price of 1
      // of it, and the coin's count is not looked at.
      if (recruitOwned >= 1) {
        ItemNum->SetText("1");
        ItemIcon->SetSprite(UIUtils::GetItemIconByConfigID(recruitItem));
        ItemNum->SetColor(ColorUtils::GREEN);
        CanClicke = true;
        _askMes = FormatText(kAskItem, ItemName(recruitItem));
      } else {
        ItemIcon->SetSprite(UIUtils::GetItemIconByConfigID(costId));
        ItemNum->SetText(UIUtils::GetItemNumStringByConfigId(costId, count));
        if (Owned(costId) < count) {
          ItemNum->SetColor(ColorUtils::RED);
          CanClicke = false;
          // A draw that cannot be paid is marked for gold here for every card; the check after the
          // branches keeps the mark only for the gold card.
          useGold = true;
        } else {
          ItemNum->SetColor(ColorUtils::GREEN);
          CanClicke = true;
          _askMes = FormatText(kAskCost, UIUtils::ResourceFormatByInt(count), ItemName(costId));
        }
      }
    }
  } else {
    ItemNum->node->Parent()->SetActive(true);
    ItemNum->SetText(std::to_string(count));
    ItemIcon->SetSprite(UIUtils::GetItemIconByConfigID(costId));
    const bool short_ = recruitOwned < count;
    ItemNum->SetColor(short_ ? ColorUtils::RED : ColorUtils::GREEN);
    CanClicke = !short_;
    useGold = short_;
    _askMes = FormatText(kAskCost, count, ItemName(costId));
  }
  if (LevelType != kGoldCard) useGold = false;

  // The cast drops fractions, so 12.7 seconds left is handled as 12.
  _timeCountDown.SetValue(static_cast<int>(item->GetTimeCountDown()));
  // The value is handed out even if it equals the last one. The price was just reset above, and a
  // draw that is already free would otherwise stay hidden and unclickable.
  _timeCountDown.invokeThisValue();
}

void RoleCardButton::Subscribe(const Ref<RoleCardItem>& item) {
  // Every show follows the card it shows, once: a reopened tavern may hand the button a card of a new window.
  if (subscribed_) subscribed_->OnDataChange.Remove(this, &RoleCardButton::OnDataRefresh);
  subscribed_ = item;
  if (item) item->OnDataChange.Add(this, &RoleCardButton::OnDataRefresh);
}

// The row's text holds both captions with a comma between them, and TimeType is the index:
// "Recruit Once,Recruit Ten" gives the second part for a ten draw. With no part for the type the
// caption stays as it was.
void RoleCardButton::ShowName() {
  if (!_item || !_item->Info) return;
  const auto row = CardRow(_item->Info->Type);
  if (!row) return;
  const List<std::string> names = Split(ToLanguage(row->ButtonNameId), ',');
  if (names.HasIndex(TimeType)) NameText->SetText(names[TimeType]);
}

// Runs after Show has set the price and may replace it with the free state. While seconds remain
// it writes just the time text, and when no free draws are left it clears that text, so the price
// from Show stands in both cases.
void RoleCardButton::OnCountDown(int, int seconds) {
  if (!_item || !_item->Info) return;
  const int freeLeft = _item->Info->FreeTime;
  if (seconds > 0) {
    TimeText->SetText(freeLeft > 0 ? ToLanguage(kNextFreeIn) + UIUtils::ToTimespanFormatStrInShort(seconds, false)
                                   : std::string{});
    return;
  }
  if (freeLeft < 1) {
    TimeText->SetText("");
    return;
  }
  FreeText->node->SetActive(true);
  ItemNum->node->Parent()->SetActive(false);
  CanClicke = true;
  // A free draw is never paid in gold, whatever the price said before the count-down ran out.
  useGold = false;
  // This text is also a marker: Click compares against the same text id and skips the question
  // when they match. Changing it here alone would make free draws ask first.
  _askMes = ToLanguage(kFreeDraw);
  TimeText->SetText(FormatText(kFreeLeft, freeLeft));
}

void RoleCardButton::OnDataRefresh() { Show(_item, OnClickAction); }

void RoleCardButton::OnButtonClicked() { Click(); }

Task<> RoleCardButton::Click() {
  // Gold is tested first because a draw that is short of its cost has CanClicke false and would
  // otherwise end at the refusal tip.
  if (useGold) {
    const auto goldRow = CardRow(kGoldCard);
    if (!goldRow) co_return;
    // The second number of VisitTen is the number of draws named in the question, so "501:10"
    // gives 10; a text that cannot be parsed gives 0.
    const Ptr<IntPair> ten = ParseExcelStringTool::ToVec2(goldRow->VisitTen, ':');
    const bool single = TimeType == kSingle;
    const int price = single ? goldRow->OneGold : goldRow->TenGold;
    const int draws = single ? 1 : ten ? ten->y : 0;
    // The action is copied before the wait, since a refresh during the question runs Show, which
    // replaces the member.
    const Action action = OnClickAction;
    if (co_await UIUtils::MsgWindowAskAwait(FormatText(kAskGold, price, draws)) && action) action();
    co_return;
  }
  if (CanClicke) {
    if (_askMes == ToLanguage(kFreeDraw)) {
      if (OnClickAction) OnClickAction();
    } else {
      co_await UIUtils::MsgWindowAsk(_askMes, OnClickAction, {});
    }
    co_return;
  }
  Tip(kCannotDraw);
}

void RoleCardButton::ShowView(const RoleCardCost&) {}

void RoleCardButton::OnUpdate() {
  if (_isInited && _item) _timeCountDown.SetValue(static_cast<int>(_item->GetTimeCountDown()));
}

// Only the next Show follows a card again, so a button that is merely re-enabled does not react to
// OnDataChange until then.
void RoleCardButton::OnDisable() {
  if (subscribed_) subscribed_->OnDataChange.Remove(this, &RoleCardButton::OnDataRefresh);
  subscribed_ = nullptr;
}

// ---- A card

void RoleCardItem::Show(Ptr<RollTypeInfo> info, bool isNewMes) {
  // Only a fresh server message restarts the clock. NextFreeTime counts from the moment it
  // arrived, so a redraw of the same Info that moved TimeRefreshTime would push the next free draw
  // back. Each button's type has to be set before its Show, which reads it.
  Info = std::move(info);
  if (isNewMes) TimeRefreshTime = engine::Time::Now();
  Button1->TimeType = RoleCardButton::kSingle;
  Button1->Show(this, {this, &RoleCardItem::Button1Click});
  Button2->TimeType = RoleCardButton::kTen;
  Button2->Show(this, {this, &RoleCardItem::Button2Click});
}

void RoleCardItem::Refresh(bool isNew) {
  if (Info) Show(Info, isNew);
}

float RoleCardItem::GetTimeCountDown() const {
  if (!Info) return 0;
  // With NextFreeTime 600 received at time 100, the result at time 250 is 600 - 150 = 450, and
  // from time 700 on it is 0.
  const double left = Info->NextFreeTime - (engine::Time::Now() - TimeRefreshTime);
  return left > 0 ? static_cast<float>(left) : 0.f;
}

// The cost text is "item:count", so "501:10" gives item 501 and count 10, followed by the row's
// own recruit item. A missing row or a cost without both numbers throws instead of returning
// zeros, which would read as a draw that costs nothing.
std::tuple<int, int, int> RoleCardItem::Get_CoinId_Num_Item(int mod) const {
  const auto row = CardRow(RoleCardType);
  if (!row) throw std::runtime_error(Format("no RollCard row of type {0}", RoleCardType));
  const List<std::string> cost = Split(mod == 1 ? row->VisitTen : row->VisitConsume, ':');
  if (cost.Count() < 2) throw std::runtime_error(Format("the RollCard row of type {0} has no cost", RoleCardType));
  return {ParseInt(cost[0]), ParseInt(cost[1]), row->Item};
}

Task<Ptr<SC_RollCard>> RoleCardItem::RequestRoleCard(int mod) {
  const auto reply = co_await SendWithAwaiter<SC_RollCard>(this, CS_RollCard{.Type = RoleCardType, .Ten = mod}, true);
  Log::Info("role card: {}", reply.ToString());
  // The order of the test matters: the result is read only once the request itself is known to
  // have succeeded.
  if (!reply.IsSuccess() || reply.Result->Result == kResultFailed) {
    Tip(kDrawFailed);
    co_return nullptr;
  }
  if (reply.Result->Result == kResultCannotPay) {
    Tip(kCannotPay);
    co_return nullptr;
  }
  // The new state and its time are both stored before the event, because the buttons that listen
  // read them while it is raised. That includes the button of an open result window, which follows
  // this same card.
  Info = reply.Result->Info;
  TimeRefreshTime = engine::Time::Now();
  OnDataChange.Raise();
  if (mod == 1 && RoleCardType == kGoldCard) UIUtils::GameEvent(GameEventId::recruit_10th);
  co_return reply.Result;
}

void RoleCardItem::Button1Click() { Draw(0); }

void RoleCardItem::Button2Click() { Draw(1); }

// The numbers 0 and 1 match the buttons' kSingle and kTen, and they travel on to the result window
// so that its button repeats the same kind of draw.
Task<> RoleCardItem::Draw(int mod) {
  const Ptr<SC_RollCard> reply = co_await RequestRoleCard(mod);
  OpenWindowRewardWindow(reply, mod);
}

void RoleCardItem::OpenWindowRewardWindow(Ptr<SC_RollCard> res, int timeType) {
  // RequestRoleCard returns null after a failure and has shown its tip by then, so nothing opens.
  if (!res) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<HeroVisitReward>(kPopUp)) {
    window->Show(res, RoleCardType, this, timeType);
  }
}

// Gathers the heroes the card can bring by following two tables. An entry "1#3001:50" names reward
// list 3001, and a reward "10001#1" in that list names hero 10001. Entries of another kind,
// unknown lists and ids without a hero row are passed over; a hero found in two lists is added
// twice.
void RoleCardItem::OnHeroListButtonClicked() {
  RowList<HeroDefine> heroes;
  try {
    const auto row = CardRow(RoleCardType);
    if (!row) return;
    for (const std::string& entry : row->RecruitReward) {
      const List<std::string> parts = Split(entry, '#');
      if (parts.empty() || parts[0] != "1" || parts.Count() < 2) continue;
      const int listId = ParseInt(Split(parts[1], ':')[0]);
      const auto list = TableLoaderExtension::ToVisitRewardDefine(listId);
      if (!list) continue;
      for (const std::string& reward : list->Rewards) {
        if (const auto hero = TableLoaderExtension::ToHeroDefine(ParseInt(Split(reward, '#')[0]))) {
          heroes.push_back(hero);
        }
      }
    }
  } catch (const std::exception& error) {
    Log::Error("the card's hero list cannot be read: {}", error.what());
    Tip(kBadHeroList);
    return;
  }
  // Higher grades come first, and the stable sort keeps heroes of equal grade in the order of the
  // tables.
  std::ranges::stable_sort(heroes, [](const auto& a, const auto& b) { return a->Grade > b->Grade; });
  if (const auto picker = UIManager::Instance().OpenWindowReturnWin<HeroSelectWindow>(kPopUp)) {
    picker->ShowHeros(heroes, std::string(kHeroListTitle));
  }
}

// ---- The window

void RoleCardWindow::DoEnable() {
  WindowBase::DoEnable();
  const auto document = GameDocument::Instance();
  document->ItemManager->OnItemChangeAction.Add(this, &RoleCardWindow::OnItemChange);
  // The event passes an argument that the refresh does not need, hence the lambda; DoDisable takes
  // it off by owner with RemoveAll, as there is no method to name.
  document->PlayerManager->resourceEvent.Add(this, [this](const auto&) { OnResChange(); });
}

void RoleCardWindow::DoDisable() {
  const auto document = GameDocument::Instance();
  if (document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Remove(this, &RoleCardWindow::OnItemChange);
  }
  if (document && document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
  WindowBase::DoDisable();
}

void RoleCardWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  Show();
}

void RoleCardWindow::Show() { Open(); }

// Each way out closes the window before any card is filled: the slot roll not yet taken, no
// answer, a refusing result code, or too few entries. The first of them opens the slot roll
// instead and sends no request.
Task<> RoleCardWindow::Open() {
  const Ptr<PlayerData> record = GameDocument::Instance()->PlayerManager->mPlayerData;
  if (!record || record->TiggerVisitState != muster::kTaken) {
    FinishWindow();
    if (const auto roll = UIManager::Instance().OpenWindowReturnWin<RollTigerWindow>(kPopUp)) roll->Show(false);
    co_return;
  }
  const auto reply = co_await SendWithAwaiter<SC_RollCardInfo>(this, CS_RollCardInfo{}, true);
  if (!reply.IsSuccess()) {
    Tip(kNoAnswer);
    FinishWindow();
    co_return;
  }
  const Ptr<SC_RollCardInfo>& info = reply.Result;
  if (info->Result == kResultCannotPay || info->Result == kResultFailed) {
    Tip(info->Result == kResultCannotPay ? kOpenFailed0 : kOpenFailed1);
    FinishWindow();
    co_return;
  }
  // This compares counts alone; the entries are matched to the cards by type below, so their order
  // in the reply does not matter.
  if (info->Info.Count() < RoleCards.Count()) {
    Tip(kTooFewCards);
    FinishWindow();
    co_return;
  }
  ShowTop();
  for (const auto& card : RoleCards) {
    card->Show(info->Info.Find([&](const auto& entry) { return entry->Type == card->RoleCardType; }), true);
  }
}

// Rebuilds the row of currencies from the configured list: "501, 502,0" gives two slots, since
// spaces are trimmed and ids below 1 are dropped. TopItems is refilled from the slots in use, and
// a slot without an IconAndText is hidden.
void RoleCardWindow::SetTopItemGrid() {
  List<int> ids;
  for (const std::string& part : Split(TableLoader::GlobalConfig().HeroVisitItemsId, ',')) {
    if (const int id = ParseInt(Trim(part)); id > 0) ids.push_back(id);
  }
  topItemGrid->SetCount(ids.Count());
  TopItems.clear();
  for (int i = 0; i < topItemGrid->ItemUsed.Count() && i < ids.Count(); ++i) {
    const Ref<Node> item = topItemGrid->ItemUsed[i];
    if (const auto entry = item->Get<IconAndText>()) {
      entry->Id = ids[i];
      TopItems.push_back(entry);
    } else {
      item->SetActive(false);
    }
  }
}

void RoleCardWindow::ShowTop() {
  SetTopItemGrid();
  for (const auto& entry : TopItems) {
    entry->Icon->SetSprite(UIUtils::GetItemIconByConfigID(entry->Id));
    const int owned = UIUtils::GetItemNumByConfigId(entry->Id);
    entry->Num->SetText(owned >= kShortFormatFrom ? UIUtils::ResourceFormatByInt(owned)
                                                  : UIUtils::GetItemNumStringByConfigId(entry->Id, owned));
  }
}

void RoleCardWindow::ShowCard(const List<Ptr<RollTypeInfo>>& infos) {
  for (const auto& card : RoleCards) {
    card->Show(infos.Find([&](const auto& entry) { return entry->Type == card->RoleCardType; }), false);
  }
}

void RoleCardWindow::OnItemChange() { OnItemAddResRefresh(); }

void RoleCardWindow::OnResChange() { OnItemAddResRefresh(); }

// An item or resource change can alter what is affordable but brings no new server state, so the
// cards refresh with false and their count-downs run on.
void RoleCardWindow::OnItemAddResRefresh() {
  ShowTop();
  for (const auto& card : RoleCards) card->Refresh(false);
}

void RoleCardWindow::OnScoreMarketClicked(int marketType) {
  UIUtils::OpenMarket(static_cast<MarketType>(marketType), List<int>{marketType});
}

}  // namespace game
