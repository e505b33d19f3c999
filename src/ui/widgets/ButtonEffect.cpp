/*
 * Gives a button its pressed look, sound and zoom, and runs a caption that counts down and then
 * raises a callback. A press sets zoomFlag, which steers the zoom in the updates and tells UIReset
 * that there is something to undo; release and disabling both end in UIReset. The countdown starts
 * afresh at each enabling and lives on one repeating timer, which the callback itself stops.
 */
#include "ui/widgets/ButtonEffect.h"

#include "common/audio/AudioManager.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/time/Timer.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr float kHighlight = 1.6f;

}  // namespace

COMPONENT(ButtonEffect, Component,
          OPTIONAL(graphic, button, pressTheMode, isZoom, zoomVelocity, enableAudio, audioItem));
COMPONENT(ButtonCountDown, Component, FIELDS(callback), OPTIONAL(countDown, time, timeFont, btnTextId));

// ---- ButtonEffect

void ButtonEffect::OnCreate() {
  if (!graphic) graphic = node->Get<Graphic>();
  if (!button) button = node->Get<Button>();
  // The button's own transition is switched off, so that the effects here alone decide how a press
  // looks.
  if (button) button->SetTransition(Transition::None);
}

void ButtonEffect::OnDisable() { UIReset(); }

void ButtonEffect::OnDestroy() { materialPool.Clear(); }

void ButtonEffect::SetStatus(bool isGrayscale, bool ignoreClick) {
  if (!graphic) return;
  for (const Ref<Graphic>& each : node->GetAllInChildren<Graphic>(true)) {
    if (isGrayscale) {
      UISpecialEffectExtension::SetSaturation(each, 0, &materialPool);
    } else {
      UISpecialEffectExtension::ResetSpecialEffect(each, &materialPool);
    }
    each->SetRaycastTarget(!ignoreClick);
  }
}

void ButtonEffect::UIReset() {
  // Without a press there is nothing to undo, so disabling an unpressed button leaves the look
  // that SetStatus gave it.
  if (!zoomFlag) return;
  if (graphic) UISpecialEffectExtension::ResetSpecialEffect(graphic, &materialPool);
  zoomFlag = false;
  zoomEnd = false;
  node->SetLocalScale(1);
}

void ButtonEffect::OnPointerDown(PointerEvent&) {
  if (graphic && pressTheMode == PressTheMode::Grayscale) {
    UISpecialEffectExtension::SetSaturation(graphic, 0, &materialPool);
  } else if (graphic && pressTheMode == PressTheMode::Highlight) {
    UISpecialEffectExtension::SetLight(graphic, kHighlight, &materialPool);
  }
  // Set before the sound is dealt with, since the returns below would otherwise skip it and
  // UIReset would then leave the pressed look on.
  zoomFlag = true;
  zoomEnd = false;
  if (!enableAudio || audioItem.empty()) return;
  if (TryParseInt(audioItem)) {
    Log::Warning("button effect audio not found ({} {})", audioItem, node->Name());
    return;
  }
  AudioManager::PlaySound(audioItem);
}

void ButtonEffect::OnPointerUp(PointerEvent&) { UIReset(); }

void ButtonEffect::OnUpdate() {
  if (isZoom && !zoomEnd) Zoom();
}

void ButtonEffect::Zoom() {
  const Vec3 target = zoomFlag ? scaleValue : Vec3(1);
  // Each frame covers a share of the distance still left: at a velocity of 10, a frame of 0.02 s
  // covers a fifth. The cap at 1 keeps a long frame from overshooting the target.
  const float share = std::min(1.f, Time::Delta() * zoomVelocity);
  node->SetLocalScale(glm::mix(node->LocalScale(), target, share));
  const float x = node->LocalScale().x;
  // Such steps only draw nearer to the target, so a threshold ends the zoom instead of equality.
  // After a release UIReset has already restored the scale, and the next step merely ends here.
  if ((zoomFlag && x < 0.85f) || (!zoomFlag && x > 0.999f)) zoomEnd = true;
}

// ---- ButtonCountDown

void ButtonCountDown::OnCreate() {
  if (!countDown) countDown = node->Get<Text>();
  // Once: a listener added at each showing would stop the timer once more for every time it was shown.
  callback.Add(this, &ButtonCountDown::StopTimer);
}

void ButtonCountDown::OnEnable() {
  curTime = time;
  ShowCountDown();
  StopTimer();
  timer = Timer::EndlessRepeat(1, {this, &ButtonCountDown::Tick})->BindHost(this);
}

void ButtonCountDown::OnDisable() { StopTimer(); }

// With a time of 3 the caption shows 3 at once, then 2, 1 and 0 at the next three ticks; the
// fourth raises the callback.
void ButtonCountDown::Tick() {
  --curTime;
  if (curTime < 0) {
    // The caption stays at 0 rather than showing -1 while the action runs.
    curTime = 0;
    callback.Raise();
  }
  ShowCountDown();
}

// Disabling, enabling and the callback all come through here; clearing the handle keeps a later
// call from killing the same timer again.
void ButtonCountDown::StopTimer() {
  TryKill(timer);
  timer = nullptr;
}

void ButtonCountDown::ShowCountDown() {
  countDown->SetText(Concat(ToLanguage(btnTextId), " <size=", timeFont, ">(", curTime, ")</size>"));
}

}  // namespace game
