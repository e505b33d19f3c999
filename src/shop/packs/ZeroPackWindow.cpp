/*
 * Shows the pack of the selected toggle with one immediate reward, two later ones and the
 * purchase. A panel reaches OnDataReceive, which settles the toggle and stores that pack in
 * currentData; ShowData then spreads it over the cards. Purchases and claims only send requests,
 * and the cards change when a following panel is drawn. ShowUI and OnDataReceive work side by
 * side: the first decides what is offered and writes the prices, the second fills in the selected
 * pack.
 */
#include "shop/packs/ZeroPackWindow.h"

#include <cmath>

#include "common/text/Format.h"
#include "common/time/Timer.h"
#include "config/shop/PaidShop.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/PressContext.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/shop/Funds.h"
#include "shop/packs/ZeroPackManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ZeroPackItemNow, Component, FIELDS(itemParent, item, text_State, btn_Award), ACTIONS(OnAward));
COMPONENT(ZeroPackItemAfter, Component, FIELDS(text_Title, text_Shouyi, text_State, btn_Award), ACTIONS(OnAward));
RECORD(ZeroPackWindow::TransformData, FIELDS(toggles, text_Toggles, item0, item1, item2, btn_Buy),
       OPTIONAL(game_Buy, text_BuyTime, img_Progress));
COMPONENT(ZeroPackWindow, WindowBase, FIELDS(tData), ACTIONS(OnToggleValueChange, OnButtonBuy));

namespace {

constexpr TextId kGold{1}, kWorth{15617}, kClaimed{10902}, kNotYet{10819}, kAskBuy{15752}, kPaidBack{10779},
    kFailed{10940};
// The values of a reward's State. Both card types offer their button for kClaimable alone.
constexpr int kLocked = 0, kClaimable = 1, kDone = 2;

ZeroPackManager& Packs() { return *GameDocument::Instance()->ZeroPackManager; }

std::string Claimed() { return Format("<color=#00FF00>-{0}-</color>", ToLanguage(kClaimed)); }
std::string NotYet() { return Format("<color=#B0B0B0>-{0}-</color>", ToLanguage(kNotYet)); }

void FailedTip() { UIUtils::SimpleTips(ToLanguage(kFailed), 0.6f, 1.2f); }

}  // namespace

// ---- The reward at once

void ZeroPackItemNow::SetData(int32_t id, const IntPair& reward, const Ptr<ZeroPackRewardData>& data) {
  currentData = data;
  currentId = id;
  rewardlist = GameDocument::Instance()->DropManager->GetFixedtems(reward.x);
  // The pool is made on the first call, with item as its template, and reused for later packs.
  if (!_pool) _pool = std::make_unique<GoPool<ItemShowView>>(item);
  // Views of the pack drawn before go back first; otherwise they would stay among the new ones.
  _pool->RecycleAll();
  for (const IntPair& pair : rewardlist) {
    const Ref<ItemShowView> view = _pool->Get(true);
    view->node->SetParent(itemParent);
    view->SetConfigId(pair.x, pair.y, true);
  }
  switch (data->State) {
    case kDone: text_State->SetText(Claimed()); break;
    case kClaimable: text_State->SetText(""); break;
    case kLocked: text_State->SetText(NotYet()); break;
    default: break;
  }
  btn_Award->SetActive(data->State == kClaimable);
}

Task<> ZeroPackItemNow::OnAward() {
  if (!currentData) co_return;
  if (co_await Packs().Send_CS_ZeroPackReward(currentId, currentData->Pos)) {
    UIUtils::SimpleItemTipsResList(rewardlist);
  } else {
    FailedTip();
  }
}

// ---- A reward paid back later

void ZeroPackItemAfter::SetData(int32_t id, const IntPair& reward, const Ptr<ZeroPackRewardData>& data, bool isbuy) {
  // The card is reused for other packs and states, so a running countdown must end first or it
  // would keep overwriting text_State.
  TryKill(timer);
  timer = {};
  currentData = data;
  currentId = id;
  text_Title->SetText(FormatText(kWorth, reward.y));
  const Maybe<const ZeroPackDefine> row = ZeroPackManager::GetZeroDefine(id);
  // Position 2 pays back three tenths of the price and the other one seven tenths: a price of 100
  // shows 30 and 70. Without a table row the amount is 0.
  const float share = data->Pos == 2 ? 0.3f : 0.7f;
  // Single precision, a half to the even number: 15 pays back 4 and 10.
  const float amount = static_cast<float>(row ? row->BuyGold : 0) * share;
  text_Shouyi->SetText(Format("{0}", static_cast<int64_t>(std::nearbyint(amount))));
  switch (data->State) {
    case kDone: text_State->SetText(Claimed()); break;
    case kClaimable: text_State->SetText(""); break;
    case kLocked:
      // The time matters only after the purchase; before it a locked reward just says that it is
      // not ready.
      if (!isbuy) {
        text_State->SetText(NotYet());
        break;
      }
      // Written once at once, so the text does not wait for the timer's first tick.
      text_State->SetText(Format("<color=#B0B0B0>{0}</color>", GetTimestr()));
      // Repeats without an end of its own: at zero it goes on showing zero until SetData or
      // OnDisable stops it. The button appears only when SetData gets a claimable state.
      timer = Timer::EndlessRepeat(
                  1, {this, [this] { text_State->SetText(Format("<color=#B0B0B0>{0}</color>", GetTimestr())); }})
                  ->BindHost(this);
      break;
    default: break;
  }
  btn_Award->SetActive(data->State == kClaimable);
}

std::string ZeroPackItemAfter::GetTimestr() const {
  if (!currentData) return {};
  // Time is in milliseconds. With 1500 left this gives 2 seconds, with 1499 it gives 1, and a time
  // already past gives 0.
  const double seconds = static_cast<double>(currentData->Time - UIUtils::ClientTimeMillisecond()) / 1000.0;
  return UIUtils::ToTimespanFormatStrInShort(static_cast<int>(std::max(0.0, std::round(seconds))), true);
}

Task<> ZeroPackItemAfter::OnAward() {
  if (!currentData) co_return;
  if (co_await Packs().Send_CS_ZeroPackReward(currentId, currentData->Pos)) {
    UIUtils::SimpleTips(ToLanguage(kPaidBack), 0.6f, 1.2f);
  } else {
    FailedTip();
  }
}

// Stops the countdown with the card; the next SetData starts a new one if it is needed.
void ZeroPackItemAfter::OnDisable() {
  TryKill(timer);
  timer = {};
}

// ---- The window

void ZeroPackWindow::DoEnable() {
  WindowBase::DoEnable();
  Packs().OnDataReceive.Add(this, &ZeroPackWindow::OnDataReceive);
}

void ZeroPackWindow::DoDisable() {
  WindowBase::DoDisable();
  // The document or its manager may already be gone when the window is disabled.
  if (const auto document = GameDocument::Instance(); document && document->ZeroPackManager)
    document->ZeroPackManager->OnDataReceive.Remove(this, &ZeroPackWindow::OnDataReceive);
}

// What the window read may be missing (its panel lost with the line or answered after its wait) or old (a purchase's
// panel lost), so read again it asks for the panel as its opening does; the pack the player chose stays chosen.
void ZeroPackWindow::ReadWhatItShows() {
  WindowBase::ReadWhatItShows();
  AskAgainKeepingThePack();
}

// Remembers the selected toggle, since the panel that ShowUI asks for selects the first one, and
// then selects it again. With toggle 2 chosen and three packs, the window goes to 0 and back to 2;
// if only two packs came, 0 stays.
Task<> ZeroPackWindow::AskAgainKeepingThePack() {
  int chosen = -1;
  for (int i = 0; i < tData.toggles.Count() && chosen < 0; ++i) {
    if (tData.toggles[i]->node->ActiveSelf() && tData.toggles[i]->IsOn()) chosen = i;
  }
  co_await ShowUI();
  // The window may have closed during the wait. A choice of 0 or none (-1) needs no restoring.
  if (winStatus == WindowStatus::End || winStatus == WindowStatus::Destroyed || chosen <= 0 ||
      chosen >= Packs().zeroPackDatas().Count())
    co_return;
  if (!tData.toggles[chosen]->IsOn()) tData.toggles[chosen]->SetOn(true);
}

// At the panel's time-out the window shows what it has, while the panel may still come late and show its packs as
// one in time would.
Task<> ZeroPackWindow::ShowUI() {
  // Set by the time-out so that the failure is logged once. It is declared before asking, which
  // refers to it and is therefore destroyed first.
  bool gaveUp = false;
  const engine::HeldWhileWaiting asking([this, &gaveUp] {
    gaveUp = true;
    if (IsDestroyed()) return;
    ShowThePacksItHas();
    Log::Error("获取0元礼包面板数据失败");
  });
  const bool answered = co_await Packs().Send_CS_ZeroPackPanel();
  // Runs for a failed request too, so packs from an earlier panel remain usable.
  ShowThePacksItHas();
  if (!answered) {
    if (!gaveUp) Log::Error("获取0元礼包面板数据失败");
    co_return;
  }
  // Labels follow the order of the panel, as the toggles do. One without a table row keeps its
  // text.
  for (int i = 0; i < tData.text_Toggles.Count(); ++i) {
    if (const auto row = Packs().GetZeroDefineByIn(i))
      tData.text_Toggles[i]->SetText(Format("{0}{1}", row->BuyGold, ToLanguage(kGold)));
  }
}

void ZeroPackWindow::ShowThePacksItHas() {
  // A toggle without a pack is not offered, nor are the cards and the purchase without any pack.
  const int packs = Packs().zeroPackDatas().Count();
  for (int i = 0; i < tData.toggles.Count(); ++i) tData.toggles[i]->SetActive(i < packs);
  // The cards are only hidden here; ShowData brings them back when it draws a pack.
  if (packs == 0) {
    for (const Ref<Node>& card : {tData.item0->node, tData.item1->node, tData.item2->node, tData.btn_Buy->node})
      card->SetActive(false);
  }
}

void ZeroPackWindow::OnDataReceive(bool setToggle) {
  if (tData.toggles.empty()) return;
  if (setToggle) {
    // If the first toggle is already on, its handler is called directly, as there is no switch to
    // bring the redraw.
    if (tData.toggles[0]->IsOn()) {
      OnToggleValueChange(0);
    } else {
      tData.toggles[0]->SetOn(true);
    }
    return;
  }
  for (int i = 0; i < tData.toggles.Count(); ++i) {
    if (!tData.toggles[i]->IsOn()) continue;
    if (i < Packs().zeroPackDatas().Count()) {
      // The panel brought new objects, so the stored pack must be replaced before drawing, or the
      // cards would show the state from before the purchase or claim.
      currentData = Packs().zeroPackDatas()[i];
      ShowData();
    }
    return;
  }
}

void ZeroPackWindow::OnToggleValueChange(int index) {
  // A toggle that is not on is ignored, so the one being left cannot draw its pack over the new
  // one.
  if (index < 0 || index >= tData.toggles.Count() || !tData.toggles[index]->IsOn()) return;
  if (index >= Packs().zeroPackDatas().Count()) return;
  currentData = Packs().zeroPackDatas()[index];
  ShowData();
}

void ZeroPackWindow::ShowData() {
  if (!currentData) return;
  const Maybe<const ZeroPackDefine> row = ZeroPackManager::GetZeroDefine(currentData->Id);
  const Ptr<List<IntPair>> parsed = row ? ParseExcelStringTool::GetIntVec2(row->Reward, ',', ':') : nullptr;
  const List<IntPair> pairs = parsed ? *parsed : List<IntPair>{};
  // A card whose position has no pair in the row is not shown; one missing from the panel keeps what it showed.
  tData.item0->node->SetActive(pairs.Count() > 0);
  tData.item1->node->SetActive(pairs.Count() > 1);
  tData.item2->node->SetActive(pairs.Count() > 2);
  for (const auto& entry : currentData->Rd) {
    // Positions count from 1 and pairs from 0, so position 2 takes pairs[1]. With two pairs an
    // entry at position 3 is skipped, which keeps the indexes below in range.
    if (!entry || entry->Pos < 1 || entry->Pos > pairs.Count()) continue;
    switch (entry->Pos) {
      case 1: tData.item0->SetData(currentData->Id, pairs[0], entry); break;
      // The later rewards also need to know whether the pack is bought, as that decides between a
      // countdown and plain text.
      case 2: tData.item1->SetData(currentData->Id, pairs[1], entry, currentData->Buy == 1); break;
      case 3: tData.item2->SetData(currentData->Id, pairs[2], entry, currentData->Buy == 1); break;
      default: break;
    }
  }
  tData.btn_Buy->SetActive(currentData->Buy == 0);
  // This field is optional in the layout, hence the test.
  if (tData.game_Buy) tData.game_Buy->SetActive(false);
}

Task<> ZeroPackWindow::OnButtonBuy() {
  if (!currentData) co_return;
  const Maybe<const ZeroPackDefine> row = ZeroPackManager::GetZeroDefine(currentData->Id);
  if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kAskBuy, row ? row->BuyGold : 0))) co_return;
  // The result is not awaited; the window changes through OnDataReceive, where the cleared
  // setToggle keeps this pack selected.
  Packs().Send_CS_ZeroPackBuy(currentData->Id);
}

}  // namespace game
