/*
 * Plays the result of a tavern draw and animates an object into place. HeroVisitReward hands the
 * reward to its view and sets its button to the same card and draw type, so a press requests that
 * draw again and each successful reply runs Show once more. HeroVisitAnimation reads a clock held
 * in TestTime, moves its object along x and passes a factor to GameObjectTreeFade. The fade
 * multiplies alphas recorded by Init, so Init has to run before a factor has any effect.
 */
#include "heroes/recruit/HeroVisitReward.h"

#include "common/text/Format.h"
#include "common/text/Utf8.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroAndItemReward.h"
#include "heroes/recruit/RoleCardWindow.h"
#include "protocol/heroes/Recruiting.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Layout.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(HeroVisitReward, WindowBase, FIELDS(rewardView, Button), ACTIONS(OnTenButtonClick, FinishWindow));
COMPONENT(GameObjectTreeFade, Component, OPTIONAL(_thingsToHide, TestFade));
COMPONENT(HeroVisitAnimation, Component, FIELDS(Fade, MoveAimPos),
          OPTIONAL(StartApearTime, MoveNeadTime, FadeCurve, MoveCurve, TestTime, IsAutoPlay));

namespace {

constexpr TextId kStillShowing{10737}, kDrawAgain{10741};

}  // namespace

// ---- The result window

void HeroVisitReward::Show(Ptr<SC_RollCard> mes, int rollCardType, Ref<RoleCardItem> roleItem, int timeType) {
  // The type goes in first because the button's Show reads it to choose price and caption.
  Button->TimeType = timeType;
  Button->Show(roleItem, {this, &HeroVisitReward::OnTenButtonClick});
  // The again caption is made of the draw's own caption, its third and fourth characters ("Recruit Once" reads as
  // "Again: c r"); a caption too short for that keeps what the draw button says.
  const std::string caption = Button->NameText->Value();
  if (Utf8::Length(caption) >= 4) {
    Button->NameText->SetText(FormatText(kDrawAgain, Utf8::Substring(caption, 2, 1), Utf8::Substring(caption, 3, 1)));
  }
  _timeType = timeType;
  _rolecardItem = roleItem;
  _rollCardType = rollCardType;
  try {
    rewardView->Show(mes->Reward);
  } catch (const std::exception& error) {
    Log::Info("the draw's result cannot be shown: {}", error.what());
  }
}

void HeroVisitReward::OnTenButtonClick() {
  if (rewardView->isShowing()) {
    UIUtils::SimpleTips(ToLanguage(kStillShowing), 0.6f, 1.2f);
    return;
  }
  DrawAgain();
}

// A refused draw has already shown its tip inside RequestRoleCard; the null reply leaves the old
// result standing.
Task<> HeroVisitReward::DrawAgain() {
  if (!_rolecardItem) co_return;
  const Ptr<SC_RollCard> reply = co_await _rolecardItem->RequestRoleCard(_timeType);
  if (reply) Show(reply, _rollCardType, _rolecardItem, _timeType);
}

// ---- The tree fade

void GameObjectTreeFade::OnFirstFrame() {
  Init();
  _testFade.OnValueChanged.Add(this, [this](float, float fade) { TurneFade(fade); });
}

// Run this once and before any fade: the alpha found here is the full value that TurneFade scales,
// so 0.8 at factor 0.5 gives 0.4. A second run would list every graphic again with its faded
// alpha.
void GameObjectTreeFade::Init() {
  UIUtils::ForEachTransform(node, [this](Ref<Node> each) {
    for (const auto& graphic : each->GetAll<engine::Graphic>()) {
      _datas.push_back({.Alpha = graphic->GetColor().a, .Graphic = graphic, .RenderType = RenderType::Graphic});
    }
    if (!each->GetAll<engine::ParticleSystem>().empty()) {
      _particls.push_back(each);
      each->SetActive(false);
    }
  });
  for (const auto& thing : _thingsToHide) thing->SetActive(false);
}

void GameObjectTreeFade::OnUpdate() { _testFade.SetValue(TestFade); }

void GameObjectTreeFade::TurneFade(float fade) {
  for (const auto& data : _datas) {
    if (data.RenderType != RenderType::Graphic || !data.Graphic) continue;
    data.Graphic->SetColor(data.Graphic->GetColor().WithAlpha(data.Alpha * fade));
  }
}

void GameObjectTreeFade::ShowParticles(bool apear) {
  for (const auto& particles : _particls) particles->SetActive(apear);
  for (const auto& thing : _thingsToHide) thing->SetActive(apear);
}

void GameObjectTreeFade::ShowP() { ShowAfter(); }

Task<> GameObjectTreeFade::ShowAfter() {
  co_await WaitSeconds(5, this);
  ShowParticles(true);
}

// ---- The slide

void HeroVisitAnimation::OnCreate() { Begin(); }

Task<> HeroVisitAnimation::Begin() {
  co_await NextFrame(this);
  _state = MoveState::NotApeared;
  // The signed distance is measured once, at the start. The object has to begin to the right of
  // the target: with a negative distance the end test in OnUpdate holds on the first moving
  // update.
  _moveDistance = node->Position().x - MoveAimPos->Position().x;
  if (IsAutoPlay) RunClock();
}

Task<> HeroVisitAnimation::RunClock() {
  for (;;) {
    co_await NextFrame(this);
    TestTime += engine::Time::Delta();
  }
}

void HeroVisitAnimation::OnUpdate() {
  _lastTime = _time;
  _time = TestTime;
  if (_state == MoveState::NotApeared) {
    // This update only changes the state; the position is first written on the next one.
    if (TestTime >= StartApearTime) _state = MoveState::Moving;
    return;
  }
  if (_state != MoveState::Moving) return;
  const float progress = MoveNeadTime > 0 ? (TestTime - StartApearTime) / MoveNeadTime : 1.f;
  Fade->TurneFade(FadeCurve(progress));
  const Vec3 aim = MoveAimPos->Position();
  // With the target at 200, a distance of 300 and a linear curve, progress 0.5 gives 200 + 300 -
  // 150 = 350, and progress 1 gives 200, which ends the slide. The move ends by position, not by
  // time, so MoveCurve has to reach 1.
  const float x = aim.x + _moveDistance - MoveCurve(progress) * _moveDistance;
  if (x - aim.x <= 0) {
    OnFinished();
    Fade->TurneFade(1);
    Fade->ShowParticles(true);
    node->SetPosition(aim);
    _state = MoveState::end;
    return;
  }
  node->SetPosition({x, aim.y, aim.z});
}

void HeroVisitAnimation::OnFinished() {}

}  // namespace game
