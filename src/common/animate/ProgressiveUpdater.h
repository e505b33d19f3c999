#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

// Moves a progress toward a target at one unit per `Duration` seconds of scaled time and announces each new value.
// The components of "ProgressListeners.h", on the same node, turn that into motion and fades.
class ProgressiveUpdater : public Component {
  REFLECTED;

  // From 0 to 1.
  void Trigger();
  // From 1 to 0.
  void ReverseTrigger();
  // `Trigger` at exactly 0, else `ReverseTrigger`: it jumps to an end rather than turning round.
  void Toggle();
  // Rests at `progress`.
  void InitProgress(float progress);
  // Tells the listeners, and `OnComplete` if the target is reached.
  void UpdateProgress();

  float Progress() const { return progress_; }
  void SetProgress(float progress);
  bool IsComplete() const;

  // Taken at creation when above 0, and on disabling with `ResetOnDisable`.
  float InitProgressValue = 0;
  float Duration = 0;
  bool TriggerOnEnable = false;
  bool ResetOnDisable = false;
  float TargetProgress = 0;

  Event<float> OnProgressUpdate;
  // Runs once, and is cleared just before it does.
  Action OnComplete;
  Callback<bool()> IsPause;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Run(float from, float to);

  float progress_ = 0;
};

}  // namespace game
