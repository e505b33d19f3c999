/*
 * Drives one number toward a target frame by frame and tells the listeners of each step. Every
 * start or reset goes through `Run`, and every change of the value through `SetProgress`, which
 * announces it and then checks for completion.
 */
#include "common/animate/ProgressiveUpdater.h"

#include "common/value/CommonUtils.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {

COMPONENT(ProgressiveUpdater, Component, FIELDS(InitProgressValue, Duration, TriggerOnEnable, ResetOnDisable),
          ACTIONS(Trigger, ReverseTrigger, Toggle, InitProgress));

void ProgressiveUpdater::Trigger() { Run(0, 1); }

void ProgressiveUpdater::ReverseTrigger() { Run(1, 0); }

void ProgressiveUpdater::Toggle() { progress_ == 0 ? Trigger() : ReverseTrigger(); }

void ProgressiveUpdater::InitProgress(float progress) { Run(progress, progress); }

void ProgressiveUpdater::UpdateProgress() {
  // A listener's error passes to the caller, and `OnComplete` is then not reached.
  OnProgressUpdate.RaiseUnguarded(progress_);
  if (IsComplete()) CommonUtils::SafeInvokeOneshot(OnComplete);
}

void ProgressiveUpdater::SetProgress(float progress) {
  progress_ = progress;
  UpdateProgress();
}

bool ProgressiveUpdater::IsComplete() const { return CommonUtils::IsNear(progress_, TargetProgress); }

void ProgressiveUpdater::OnCreate() {
  if (InitProgressValue > 0) InitProgress(InitProgressValue);
}

void ProgressiveUpdater::OnEnable() {
  if (TriggerOnEnable) Trigger();
}

// Repeats the value for listeners that subscribed after `OnCreate` announced it.
void ProgressiveUpdater::OnFirstFrame() { UpdateProgress(); }

void ProgressiveUpdater::OnUpdate() {
  if (IsPause()) return;
  // With a `Duration` of 2, a frame of 0.5 seconds moves 0.25. A `Duration` of 0 gives an infinite
  // step, which the clamp below cuts to the target.
  const float step = Duration > 0 ? Time::Delta() / Duration : INFINITY;
  if (TargetProgress > progress_) {
    SetProgress(std::min(progress_ + step, TargetProgress));
  } else if (TargetProgress < progress_) {
    SetProgress(std::max(progress_ - step, TargetProgress));
  }
}

void ProgressiveUpdater::OnDisable() {
  if (ResetOnDisable) InitProgress(InitProgressValue);
}

void ProgressiveUpdater::OnDestroy() {
  OnComplete = nullptr;
  IsPause = nullptr;
  OnProgressUpdate.Clear();
}

void ProgressiveUpdater::Run(float from, float to) {
  // The target goes first, since `SetProgress` checks completion against it: with 0 left over from
  // a reverse run, `Trigger` would complete at its very start.
  TargetProgress = to;
  SetProgress(from);
}

}  // namespace game
