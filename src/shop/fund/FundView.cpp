/*
 * Shows the growth fund and lets the player claim or buy. WaitForShow fetches a panel and ShowData
 * draws it, sorting the milestones into the grid. A claim made in a list item goes to the manager,
 * which updates the stored panel and raises an event, and that event brings the page back to
 * ShowData. A purchase and a change of VIP fetch the panel again instead. The page and its items
 * hold no copy of the panel but read the one in the manager.
 */
#include "shop/fund/FundView.h"

#include "common/text/Format.h"
#include "config/app/Global.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "player/vip/PlayerVipWindow.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/shop/Funds.h"
#include "shop/fund/FundManager.h"
#include "shop/paid/RmbShopWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

RECORD(FundListItem::TransformData, FIELDS(item, content, num, btnText, select, GotBtn));
COMPONENT(FundListItem, UIGridItemBase, FIELDS(data));
COMPONENT(FundView, Component, FIELDS(gridCount, time, timeTitle, cost, got, condition, btnSelect, rightObj),
          ACTIONS(BuyFund, OpenRechargeWindow, OpenVipWindow));

namespace {

constexpr TextId kBought{10819}, kEnded{10905}, kLevel{10909}, kBuyFirst{10910}, kVipCondition{10911}, kNeedVip{10912},
    kNoGold{10913}, kAskBuy{10914}, kNotBought{10915};
constexpr int kGoldItem = 10, kPayoutTimes = 10;
// The values serve as sort keys too: a higher state comes earlier in the list. The claimed value
// has to equal the one that FundManager writes after a granted claim.
constexpr int kClaimable = 1, kOpen = 0, kClaimed = -1;

FundManager& Fund() { return *GameDocument::Instance()->FundManager; }
PlayerManager& Player() { return *GameDocument::Instance()->PlayerManager; }
int FundPrice() { return TableLoader::GlobalConfig().FundPrice; }

int VipLevel() { return Player().VipLevel(); }

void Tip(const std::string& text) { UIUtils::SimpleTips(text, 0.6f, 1.2f); }

// A milestone the panel doesn't mention counts as open, and so do all of them before the first
// panel.
int StateOf(int32_t id, const Ptr<SC_GetFundPanel>& panel) {
  const Ptr<FundRewardInfo> entry = FundView::GetReward(id, panel);
  return entry ? entry->State : kOpen;
}

}  // namespace

// ---- A milestone

void FundListItem::OnEnable() { data.GotBtn->onClick.Add(this, &FundListItem::FundBtn); }
// Mirrors OnEnable, so an item that is switched off and on again doesn't claim twice for one
// click.
void FundListItem::OnDisable() { data.GotBtn->onClick.Remove(this, &FundListItem::FundBtn); }

void FundListItem::ShowData(const std::any& value) {
  UIGridItemBase::ShowData(value);
  // The cast gives null unless the value holds exactly the element type that Sorted returns. In
  // that case, or for a null row, the item keeps its earlier milestone.
  const auto* row = std::any_cast<Maybe<const FundDefine>>(&value);
  if (!row || !*row) return;
  define = *row;
  const Ptr<SC_GetFundPanel>& panel = Fund().fundData;
  data.item->SetConfigId(kGoldItem, define->Gold, true);
  data.content->SetText(FormatText(kLevel, define->Level));
  const int level = Player().mPlayerData ? Player().mPlayerData->PlayerLevel : 0;
  // Progress towards the milestone: level 12 of a required 20 reads "12/20". Without player data
  // the level shows as 0.
  data.num->SetText(Format("{0}/{1}", level, define->Level));
  SetState(StateOf(define->Id, panel));
  data.btnText->SetText(ToLanguage(panel && panel->Buy ? kBought : kBuyFirst));
}

// Maps a state to the position of the button group that displays it. A state outside the three
// known ones leaves the group unchanged.
void FundListItem::SetState(int state) {
  switch (state) {
    case kClaimable: data.select->Show(1); break;
    case kOpen: data.select->Show(2); break;
    case kClaimed: data.select->Show(4); break;
    default: break;
  }
}

void FundListItem::FundBtn() { Claim(); }

Task<> FundListItem::Claim() {
  if (!define) co_return;
  // Copied before the wait: a granted claim raises the change event before the call returns, the
  // list is sorted anew, and this item may by then show another milestone with a different amount.
  const int gold = define->Gold;
  const auto reply = co_await Fund().GetFundReward(define->Id);
  if (reply && reply->Result) UIUtils::SimpleItemTips(kGoldItem, gold, 0.2f, 2.0f);
}

// ---- The page

void FundView::OnEnable() {
  // Listening starts before the first draw, and the stored panel, if there is one, is drawn at
  // once without a request.
  Fund().OnRewardChange.Add(this, &FundView::ShowData);
  Player().OnVipInfoRefresh.Add(this, &FundView::OnVipChange);
  UpdateData();
}

void FundView::OnDisable() {
  // The document and its managers are tested here, because the helpers above dereference them
  // directly and the page may be switched off when they are already gone.
  const auto document = GameDocument::Instance();
  if (!document) return;
  if (document->FundManager) document->FundManager->OnRewardChange.Remove(this, &FundView::ShowData);
  if (document->PlayerManager) document->PlayerManager->OnVipInfoRefresh.Remove(this, &FundView::OnVipChange);
}

void FundView::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

Task<bool> FundView::WaitForShow() {
  // Without a panel the page hides itself and reports that it can't be shown.
  if (!co_await Fund().GetFundPanel()) {
    node->SetActive(false);
    co_return false;
  }
  ShowData(Fund().fundData);
  co_return true;
}

bool FundView::AllowExit() { return true; }

void FundView::UpdateData() {
  if (Fund().fundData) ShowData(Fund().fundData);
}

Ptr<FundRewardInfo> FundView::GetReward(int32_t id, const Ptr<SC_GetFundPanel>& fundData) {
  if (!fundData) return {};
  for (const auto& entry : fundData->Rewards) {
    if (entry && entry->Id == id) return entry;
  }
  return {};
}

// With level 10 claimed, level 20 open and level 30 claimable, the order is 30, 20, 10. The sort
// is stable, so rows equal in both state and level keep their table order.
List<Maybe<const FundDefine>> FundView::Sorted(const Ptr<SC_GetFundPanel>& panel) {
  List<Maybe<const FundDefine>> rows;
  for (const auto row : TableLoader::Config().Fund()) rows.push_back(row);
  std::ranges::stable_sort(rows, [&](const Maybe<const FundDefine>& a, const Maybe<const FundDefine>& b) {
    const int stateA = StateOf(a->Id, panel), stateB = StateOf(b->Id, panel);
    return stateA != stateB ? stateA > stateB : a->Level < b->Level;
  });
  return rows;
}

void FundView::ShowData(const Ptr<SC_GetFundPanel>& panel) {
  if (!panel) return;
  gridCount->SetCount(Sorted(panel));
  rightObj->SetActive(panel->Time > 0);
  // Counts from the time that remains and not from the panel's full Time, so a redraw after a
  // claim doesn't start the countdown over. At the end the callback clears the clock, changes the
  // title and hides the right-hand part.
  UIUtils::SetCountDownTimeWithDurationCh(time, Fund().RemainingMilliseconds(),
                                          {this, [this] {
                                             time->SetText("");
                                             timeTitle->SetText(ToLanguage(kEnded));
                                             rightObj->SetActive(false);
                                           }});
  btnSelect->Show(panel->Buy ? 2 : 1);
  cost->SetText(Format("{0}", FundPrice()));
  // Widened before multiplying: a price of 300000000 would give 3000000000, more than 32 bits
  // hold.
  got->SetText(Format("{0}", static_cast<int64_t>(FundPrice()) * kPayoutTimes));
  condition->SetText(FormatText(kVipCondition, kVipNeeded));
}

// VIP is tested before gold, so a player lacking both is sent to the VIP window first. Missing
// currency data is treated as too little gold.
Task<> FundView::BuyFund() {
  if (VipLevel() < kVipNeeded) {
    OpenVipWindow();
    Tip(FormatText(kNeedVip, kVipNeeded));
    co_return;
  }
  const Ptr<Currency> currency = Player().mCurrency();
  if (currency && currency->Gold >= FundPrice()) {
    // The purchase starts from the confirm callback; declining sends nothing.
    co_await UIUtils::MsgWindowAsk(FormatText(kAskBuy, FundPrice()), {this, [this] { Buy(); }}, {});
    co_return;
  }
  Tip(FormatText(kNoGold, FundPrice()));
}

Task<> FundView::Buy() {
  const Ptr<SC_BuyFund> reply = co_await Fund().BuyFund();
  // No reply and a refusal look the same to the player, and neither fetches the panel.
  if (!reply || !reply->Result) {
    Tip(ToLanguage(kNotBought));
    co_return;
  }
  co_await WaitForShow();
  ShowData(Fund().fundData);
}

void FundView::OpenRechargeWindow() { UIManager::Instance().OpenWindow<RmbShopWindow>(kFullScreen); }

void FundView::OpenVipWindow() {
  // Nothing opens once the needed level is reached.
  if (VipLevel() >= kVipNeeded) return;
  UIManager::Instance().OpenWindow<PlayerVipWindow>([](const Ref<PlayerVipWindow>& window) { window->Show(); }, kPopUp);
}

// The message serves just as a signal: its contents are not read, and the panel is fetched anew.
void FundView::OnVipChange(Ptr<SC_VipInfo> /*info*/) { WaitForShow(); }

}  // namespace game
