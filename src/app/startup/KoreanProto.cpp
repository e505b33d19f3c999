/*
 * Collects two consents and reports them once. OnUpdate starts Consent when both boxes are on, and
 * `waiting_` keeps further frames from starting a second wait. A box unticked during the wait
 * cancels it, and a later frame may try again.
 */
#include "app/startup/KoreanProto.h"

#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"

namespace game {

COMPONENT(KoreanProto, Component, FIELDS(personalToggle, protoToggle));

namespace {
constexpr float kSettleSeconds = 0.4f;
}

void KoreanProto::Show(Callback<void(bool)> callBack) {
  personalToggle->SetOnWithoutNotify(false);
  protoToggle->SetOnWithoutNotify(false);
  _callBack = std::move(callBack);
  SetActive(true);
  Log::Info("KoreanProto Show");
}

void KoreanProto::OnUpdate() {
  if (!waiting_ && personalToggle->IsOn() && protoToggle->IsOn()) Consent();
}

Task<> KoreanProto::Consent() {
  waiting_ = true;
  co_await WaitSeconds(kSettleSeconds, this);
  waiting_ = false;
  if (!personalToggle->IsOn() || !protoToggle->IsOn()) co_return;
  SetActive(false);
  // Emptied before the call, so the callback can call Show and set a new one.
  const Callback<void(bool)> callBack = std::exchange(_callBack, {});
  if (callBack) callBack(true);
}

}  // namespace game
