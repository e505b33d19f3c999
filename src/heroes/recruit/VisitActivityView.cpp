/*
 * Shows progress towards a visit reward, the time left and the claim button. Enabling the page
 * sends a request, and its reply goes through Show, which fills the texts and starts a fresh
 * count-down. Each update then works out the seconds left and hands them to the bound property,
 * whose change handler writes the text. A successful claim asks for the panel again instead of
 * altering the state locally.
 */
#include "heroes/recruit/VisitActivityView.h"

#include <cmath>

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/recruit/RoleCardWindow.h"
#include "network/SendMessageExtension.h"
#include "protocol/heroes/Recruiting.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

COMPONENT(VisitActivityView, Component,
          FIELDS(Btn, CountMaxText, CountCurText, TimeCountDownTxt, BtnTxt, itemMod, redpoint),
          ACTIONS(OnBtnClick, OnGotoVisitBtn));

namespace {

constexpr TextId kClaim{10901}, kClaimed{10902};
// Any other state shows the claim text on a button that cannot be claimed yet.
constexpr int kClaimable = 1, kDone = -1;

}  // namespace

VisitActivityView::VisitActivityView() = default;
VisitActivityView::~VisitActivityView() = default;

void VisitActivityView::OnAddPage(int, const std::any&) {}

// Nothing to wait for: OnEnable loads the data, and the page may appear before the reply.
Task<bool> VisitActivityView::WaitForShow() { co_return true; }

bool VisitActivityView::AllowExit() { return true; }

void VisitActivityView::OnEnable() { InitShow(); }

Task<bool> VisitActivityView::InitShow() {
  const auto reply = co_await SendWithAwaiter<SC_GetVisitRewardPanel>(this, CS_GetVisitRewardPanel{}, true);
  if (!reply.IsSuccess()) {
    Show(nullptr);
    co_return false;
  }
  // The panel's Time is a duration, so the moment of the reply is kept as its starting point.
  _mesGetTime = DateTimeUtils::NowDateTimestampInSec();
  Show(reply.Result);
  co_return true;
}

void VisitActivityView::Show(Ptr<SC_GetVisitRewardPanel> mes) {
  if (!_pool) _pool = std::make_unique<GoPool<ItemShowView>>(itemMod);
  // Show runs again after each claim, so the old views go back first or the rewards would pile up.
  _pool->RecycleAll();
  const auto rows = TableLoaderExtension::ToDropGroupDefine(TableLoader::GlobalConfig().VisitReward);
  if (rows && !rows->empty()) {
    if (const auto items = ParseExcelStringTool::GetIntVec2((*rows)[0]->Items, ',', ':')) {
      for (const IntPair& item : *items) {
        ItemShowControler::GetNewItemShowControler(item.x, true)
            ->SetConfigID(item.x, item.y)
            ->ShowItemToView(*_pool->Get(true));
      }
    }
  }
  _mes = std::move(mes);
  // Without a panel only the rewards are drawn. The other texts stay as they were, and the empty
  // _mes stops UpdateTime.
  if (!_mes) return;
  CountMaxText->SetText(std::to_string(_mes->Total));
  CountCurText->SetText(Format("{0}/{1}", _mes->Now, _mes->Total));
  const int state = _mes->State;
  Btn->SetStatus(state != kClaimable, state != kClaimable);
  redpoint->SetActive(state == kClaimable);
  BtnTxt->SetText(ToLanguage(state == kDone ? kClaimed : kClaim));
  // A new property for each reply, so that the end of an earlier count-down is not mistaken for a
  // change in this one.
  _timeCountDown = std::make_unique<BindableProperty<int>>();
  _timeCountDown->OnValueChanged.Add(this, &VisitActivityView::OnCountDown);
  OnCountDown(0, 0);
}

void VisitActivityView::OnUpdate() { UpdateTime(); }

void VisitActivityView::UpdateTime() {
  if (!_mes || !_timeCountDown) return;
  const double left = _mesGetTime + _mes->Time - DateTimeUtils::NowDateTimestampInSec();
  // Cut to whole seconds and never negative: a Time of 90 received at 1000 gives 59 at 1030.5, and
  // a late update gives 0.
  _timeCountDown->SetValue(std::max(0, static_cast<int>(std::trunc(left))));
}

void VisitActivityView::OnCountDown(int oldValue, int newValue) {
  // Only a fall from above zero is the end; the first call with 0 and 0 just writes the text.
  // Passing null matters here: Show then returns before it replaces the property whose
  // notification is still running.
  if (oldValue != 0 && newValue == 0) Show(nullptr);
  TimeCountDownTxt->SetText(UIUtils::ToTimespanFormatStr(newValue, false));
}

void VisitActivityView::OnBtnClick() { Get(); }

Task<> VisitActivityView::Get() {
  const auto reply = co_await SendWithAwaiter<SC_GetVisitReward>(this, CS_GetVisitReward{}, true);
  // Both the transport and the server's own Result must succeed.
  if (reply.IsSuccess() && reply.Result->Result) {
    co_await InitShow();
  } else {
    UIUtils::SimpleTips("领取失败", 0.6f, 1.2f);
  }
}

void VisitActivityView::OnGotoVisitBtn() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RoleCardWindow>(kFullScreen)) window->Show();
}

int VisitActivityView::Rewards() const { return _pool ? static_cast<int>(_pool->InUsingSet().size()) : 0; }

}  // namespace game
