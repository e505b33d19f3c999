#include "ui/widgets/PayingButton.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "network/ServerConnector.h"

namespace game {

COMPONENT(PayingButton, Component);

namespace {

// Looked up at each use: a new session makes a new one.
uint64_t RequestsMade() { return ServerConnector::Instance() ? ServerConnector::GameSvrMsgSender().RequestsMade() : 0; }

bool AwaitsSince(uint64_t made) {
  return ServerConnector::Instance() && ServerConnector::GameSvrMsgSender().AwaitsSince(made);
}

}  // namespace

// The press comes before the click's handlers, whatever their order: what they ask for is counted from here.
void PayingButton::OnPointerDown(PointerEvent&) { madeAtPress_ = RequestsMade(); }

void PayingButton::OnEnable() {
  if (!button_) button_ = node->Get<Button>();
  if (button_) button_->onClick.Add(this, &PayingButton::OnClicked);
}

// A window that redraws its price may hide and show the button meanwhile: the hold still ends with its reply.
void PayingButton::OnDisable() {
  if (button_) button_->onClick.Remove(this, &PayingButton::OnClicked);
}

void PayingButton::OnClicked() {
  const uint64_t made = madeAtPress_.value_or(RequestsMade());
  madeAtPress_.reset();
  button_->SetHeld(true);
  Hold(made, ++generation_);
}

Task<> PayingButton::Hold(uint64_t made, int generation) {
  // Once every handler of the click has run.
  co_await EndOfFrame(this);
  if (generation != generation_) co_return;
  if (RequestsMade() == made) co_return Release();
  co_await WaitUntil({this, [made] { return !AwaitsSince(made); }});
  co_await WaitRealSeconds(kSettleSeconds, this);
  if (generation == generation_) Release();
}

void PayingButton::Release() {
  if (button_) button_->SetHeld(false);
}

}  // namespace game
