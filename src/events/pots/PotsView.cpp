/*
 * Runs the pot page: shows the server's panel, counts down its time and sends the put-in or
 * collect request. Panels are parked when they arrive and drawn in the next update, which also
 * drives the clock and the spark. A collect is a chain: the gold counter is blocked, the next
 * panel starts the spark, and the spark's landing unblocks the counter. _mes is the panel on show,
 * and both the button and the clock judge by it.
 */
#include "events/pots/PotsView.h"

#include "city/hud/MyCityResView.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/events/Lottery.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

COMPONENT(PotsView, Component,
          FIELDS(GoldResVirew, Num1Txt, Num2Txt, CanGainNumTxt, TimeTxt, ButtonName, VipText, PotNumText, CanPotObjs,
                 CanGainObjs, ActiveNotOpenObjs, ActiveOpenObjs, XDis, YDis, AnimatioTime, AnimationStartPos,
                 TailEffct),
          ACTIONS(OnBtnClick));

namespace {

constexpr int kGold = 10;
// 10911 is the fund's own text; the pot names its VIP level with its own.
constexpr TextId kNoEndText{10926}, kButton{10587}, kPutIn{10927}, kTakeOut{10928}, kNeedVip{54868}, kUses{10929};
// 10931 is the heroes' own text; the pot says its own.
constexpr TextId kNoGold{10930}, kFlying{54866};

int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

void ShowAll(const List<Ref<Node>>& nodes, bool shown) {
  for (const auto& each : nodes) each->SetActive(shown);
}

}  // namespace

void PotsView::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}
void PotsView::OnAddPage(std::string_view /*pageName*/) {}
bool PotsView::AllowExit() { return true; }

void PotsView::OnEnable() {
  TailEffct->SetActive(false);
  ServerConnector::MsgDispatcher().On<SC_GemBoxPanel>(this, &PotsView::OnPanelMes);
  GoldResVirew->Init(kGold);
}

void PotsView::OnDisable() { ServerConnector::MsgDispatcher().Off<SC_GemBoxPanel>(this, &PotsView::OnPanelMes); }

Task<bool> PotsView::WaitForShow() {
  // Cleared so that the panel asked for here does not set off a flight left from an earlier
  // collect.
  _onPotGainBack = {};
  const auto reply = co_await SendWithAwaiter<SC_GemBoxPanel>(this, CS_GemBoxPanel{});
  if (!reply.IsSuccess() || !reply.Result) {
    Refresh(nullptr);
    co_return false;
  }
  // The reply takes the same way as a pushed panel, so it is drawn by the next OnUpdate and not
  // here.
  OnPanelMes(reply.Result);
  co_return true;
}

void PotsView::OnPanelMes(const Ptr<SC_GemBoxPanel>& message) {
  // A second panel before the next update replaces the first, and the newest is drawn.
  _tempMes = message;
  TailEffct->SetActive(false);
  // A collect waits for the panel after it: every panel meanwhile plays the flight again.
  if (_onPotGainBack) _onPotGainBack();
}

void PotsView::OnUpdate() {
  if (_tempMes) {
    // Emptied as it is taken, so one panel is drawn once. _mes is set before Refresh because
    // OnTimeChanged reads it while Refresh runs.
    _mes = std::exchange(_tempMes, nullptr);
    Refresh(_mes);
  }
  UpdateTime(_mes);
  UpdateSpark();
}

void PotsView::UpdateTime(const Ptr<SC_GemBoxPanel>& panel) {
  if (!panel || !_activeTimeCountDown) return;
  const int64_t left = (panel->EndTime - ServerNow()) / 1000;
  // Whole seconds: 90500 ms left gives 90. Times already past give 0, as does kNoEnd, and the
  // upper bound keeps the cast to int from overflowing.
  _activeTimeCountDown->SetValue(static_cast<int>(std::clamp<int64_t>(left, 0, std::numeric_limits<int>::max())));
}

void PotsView::OnTimeChanged(int before, int now) {
  if (_mes && _mes->EndTime == kNoEnd) {
    TimeTxt->SetText(ToLanguage(kNoEndText));
    TimeTxt->node->Parent()->SetActive(false);
    return;
  }
  TimeTxt->SetText(UIUtils::ToTimespanFormatStr(now, false));
  // Reaching 0 closes the pot without waiting for a panel. The test on before keeps a repeated 0
  // from closing it again.
  if (before != 0 && now == 0) Refresh(nullptr);
}

bool PotsView::IsOpen() const {
  if (!_mes || (_mes->IsGemBox != kCanPot && _mes->IsGemBox != kCanGain)) return false;
  // An endless pot is decided before the countdown is looked at, since its countdown stands at 0.
  return _mes->EndTime == kNoEnd || (_activeTimeCountDown && _activeTimeCountDown->Value() > 0);
}

void PotsView::Refresh(const Ptr<SC_GemBoxPanel>& panel) {
  // Null stands for a closed pot: the two groups are switched and the texts stay as they were.
  if (!panel) {
    ShowAll(ActiveNotOpenObjs, true);
    ShowAll(ActiveOpenObjs, false);
    return;
  }
  _activeTimeCountDown = std::make_unique<BindableProperty<int>>();
  // UpdateTime never yields -1, so its first value differs from this one and counts as a change.
  // It is set before the listener is added, which therefore does not hear it.
  _activeTimeCountDown->SetValue(-1);
  _activeTimeCountDown->OnValueChanged.Add(this, [this](int before, int now) { OnTimeChanged(before, now); });
  UpdateTime(panel);
  _activeTimeCountDown->invokeThisValue();

  const bool state = panel->IsGemBox == kCanPot || panel->IsGemBox == kCanGain;
  const bool open = (panel->EndTime == kNoEnd || _activeTimeCountDown->Value() > 0) && state;
  ShowAll(ActiveNotOpenObjs, !open);
  ShowAll(ActiveOpenObjs, open);
  ShowAll(CanPotObjs, panel->IsGemBox == kCanPot);
  ShowAll(CanGainObjs, panel->IsGemBox == kCanGain);
  Num1Txt->SetText(ToText(panel->BaseGold));
  Num2Txt->SetText(ToText(panel->MinGold));
  CanGainNumTxt->SetText(ToText(panel->CurrGold));
  ButtonName->SetText(ToLanguage(kButton));
  // The later lines override the general label. A pot in neither state still reads as put-in when
  // it has a VIP limit.
  if (panel->IsGemBox == kCanPot || (!state && panel->LimtVip != 0)) ButtonName->SetText(ToLanguage(kPutIn));
  if (panel->IsGemBox == kCanGain) ButtonName->SetText(ToLanguage(kTakeOut));
  if (const auto button = ButtonName->node->Parent()->Get<ButtonEffect>()) button->SetStatus(!open, !open);
  VipText->SetText(Format(ToLanguage(kNeedVip), panel->LimtVip));
  VipText->node->Parent()->SetActive(panel->LimtVip != 0);
  PotNumText->SetText(Format(ToLanguage(kUses), panel->CurrNum, panel->MaxNum));
  // Comes after the countdown's listener has run and has the last word on whether the clock is
  // visible.
  TimeTxt->node->Parent()->SetActive(panel->EndTime != kNoEnd && state);
}

void PotsView::OnBtnClick() {
  // Send reads _mes without a check; IsOpen is what guarantees that it is there.
  if (IsOpen()) Send();
}

void PotsView::Send() {
  const bool putIn = _mes->IsGemBox == kCanPot;
  // Taking out costs nothing, so gold is checked for putting in alone.
  if (putIn && UIUtils::GetItemNumByConfigId(kGold) < _mes->BaseGold) {
    UIUtils::SimpleTips(ToLanguage(kNoGold));
    return;
  }
  // Tested before anything is sent, so a tap during the flight leaves the server and the counter
  // untouched.
  if (_tailEffctPlaying) {
    UIUtils::SimpleTips(ToLanguage(kFlying));
    return;
  }
  ServerConnector::SendToGameSvr(CS_GemBoxOne{.Type = putIn ? 0 : 1});
  if (putIn) {
    _onPotGainBack = {};
    return;
  }
  // Holds the counter at its old figure until the spark lands; RemoveBlockAndShow in the inner
  // callback is the other half of this call.
  GoldResVirew->Block();
  _onPotGainBack = {this, [this] {
                      OnAnimationFinished = {this, [this] { GoldResVirew->RemoveBlockAndShow(); }};
                      StartSparkAnimation();
                    }};
}

void PotsView::StartSparkAnimation() {
  _tailEffctPlaying = true;
  TailEffct->SetActive(true);
  _tailStartTime = Time::Now();
}

void PotsView::UpdateSpark() {
  if (!_tailEffctPlaying) return;
  // Progress from 0 to 1: 0.25 s into a flight of 1 s gives 0.25. The floor of 0.001 avoids
  // dividing by zero, and the cap makes the last step exactly 1.
  const auto p = static_cast<float>(std::min((Time::Now() - _tailStartTime) / std::max(AnimatioTime, 0.001f), 1.0));
  const Vec3 start = AnimationStartPos->Position();
  const Vec3 d = GoldResVirew->node->Position() - start;
  // Each axis follows its own curve, which bends the path. Both ends are read again at every step,
  // so the spark keeps aiming at a counter that moves.
  TailEffct->SetPosition(Vec3(start.x + d.x * XDis.Evaluate(p), start.y + d.y * YDis.Evaluate(p), 0));
  if (p < 1) return;
  // Cleared before the callback, so that the callback finds the flight finished and could start
  // another.
  _tailEffctPlaying = false;
  TailEffct->SetActive(false);
  TailEffct->SetPosition(start);
  if (OnAnimationFinished) OnAnimationFinished();
}

}  // namespace game
