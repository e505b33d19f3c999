/*
 * Runs sweeps of one stage and lists what each brought. Show stores the stage and draws cost and
 * stock; a button click goes to Send, which checks the cost, asks the server and hands a
 * successful reply to OnRewardGet, where each sweep becomes a pooled row. The stage data is shared
 * with the caller, and the fights left are read from it afresh each time. The destructors are
 * defined here because the header only declares GoPool, and deleting a pool needs the full type.
 */
#include "pve/stages/ChanlelengeWindow.h"

#include "config/items/Items.h"
#include "config/pve/Challenge.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/BreakThroughWindow.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ChanlelengeElem, Component, FIELDS(indexText, rewardMod));
COMPONENT(ChanlelengeWindow, WindowBase,
          FIELDS(ElemMod, useNeedText, haveText, rightButtonText, EmptyObj, leftBtn, rightBtn, EnouphColor,
                 NotEnouphColor),
          ACTIONS(OnOneTimeClick, OnTenTimeClick));

namespace {

constexpr TextId kNotEnoughCost{10845}, kSweepSpoils{10882}, kNoFightsLeft{10883}, kSweepAll{10884},
    kCostPerSweep{10885}, kCostHeld{10886};

std::string ItemName(int32_t id) {
  const auto item = ToItemDefine(id);
  return item ? ToLanguage(item->NameId) : std::string();
}

}  // namespace

// ---- One sweep's spoils

ChanlelengeElem::~ChanlelengeElem() = default;

void ChanlelengeElem::Show(const Ptr<QuickChallengeData>& data, int /*index*/) {
  indexText->SetText(ToLanguage(kSweepSpoils));
  // The pool is made on first use and kept, because rows are themselves recycled and shown again.
  if (!_pool) _pool = std::make_unique<GoPool<ItemShowView>>(rewardMod);
  // Old rewards are cleared before the null test, so a reused row without data comes up empty and
  // not with the previous sweep's items.
  _pool->RecycleAll();
  if (!data) return;
  for (const auto& reward : data->Reward) {
    if (reward) _pool->Get(true)->SetConfigId(reward->ItemId, reward->ItemNum, true);
  }
}

// ---- The window

ChanlelengeWindow::~ChanlelengeWindow() = default;

// Missing stage data or details count as no fights left, which blocks the sweep of all.
int32_t ChanlelengeWindow::FightsLeft() const { return _data && _data->FullData ? _data->FullData->FightTime : 0; }

void ChanlelengeWindow::Show(Ptr<StageData> data) {
  _data = std::move(data);
  const int32_t allowed = _data && _data->Define ? _data->Define->Time : 0;
  // Fights already used. With 10 allowed and 7 left this is 3, and the first result row then
  // counts as the 4th.
  _index = allowed - FightsLeft();
  if (_pool) _pool->RecycleAll();
  RefreshItemNum();
  EmptyObj->SetActive(true);
  SetRightBtn();
  // Checked last, after the window has been filled; a stage with nothing left gives a tip and
  // closes again.
  if (FightsLeft() < 1) {
    UIUtils::SimpleTips(ToLanguage(kNoFightsLeft));
    FinishWindow();
  }
}

void ChanlelengeWindow::RefreshItemNum() {
  const IntPair cost = BreakThroughWindow::GetConsum(_data ? _data->Id() : 0);
  const std::string name = ItemName(cost.x);
  const int owned = UIUtils::GetItemNumByConfigId(cost.x);
  useNeedText->SetText(FormatText(kCostPerSweep, cost.y, name));
  haveText->SetText(FormatText(kCostHeld, owned, name));
  haveText->SetColor(owned < cost.y ? NotEnouphColor : EnouphColor);
}

// The label never goes below 1, even when no fights are left; the click handler makes its own
// check.
void ChanlelengeWindow::SetRightBtn() { rightButtonText->SetText(FormatText(kSweepAll, std::max(1, FightsLeft()))); }

void ChanlelengeWindow::OnOneTimeClick() { Send(1); }

void ChanlelengeWindow::OnTenTimeClick() {
  if (FightsLeft() < 1) {
    UIUtils::SimpleTips(ToLanguage(kNoFightsLeft));
    return;
  }
  Send(FightsLeft());
}

Task<> ChanlelengeWindow::Send(int num) {
  if (!_data) co_return;
  const int32_t stageId = _data->Id();
  const IntPair cost = BreakThroughWindow::GetConsum(stageId);
  // The product is taken in 64 bits so that a large cost times many sweeps cannot overflow. At a
  // cost of 3 and 7 sweeps, 21 items are needed, and 20 end here with a tip and no request.
  if (static_cast<int64_t>(UIUtils::GetItemNumByConfigId(cost.x)) < static_cast<int64_t>(cost.y) * num) {
    UIUtils::SimpleTips(FormatText(kNotEnoughCost, ItemName(cost.x)));
    co_return;
  }
  // The protocol knows one sweep (0) or all the fights left (1).
  const auto reply =
      co_await SendWithAwaiter<SC_QuickChallenge>(this, CS_QuickChallenge{.Id = stageId, .Time = num == 1 ? 0 : 1});
  // Any other result, or no reply, leaves the window as it was.
  if (reply.Result && reply.Result->Result == 1) OnRewardGet(reply.Result);
}

void ChanlelengeWindow::OnRewardGet(const Ptr<SC_QuickChallenge>& reply) {
  EmptyObj->SetActive(false);
  RefreshItemNum();
  if (!_pool) _pool = std::make_unique<GoPool<ChanlelengeElem>>(ElemMod);
  // A new reply replaces the rows of the one before, while _index keeps counting on across
  // replies.
  _pool->RecycleAll();
  for (const auto& one : reply->Info) {
    ++_index;
    _pool->Get(true)->Show(one, _index);
  }
  SetRightBtn();
}

}  // namespace game
