#pragma once

#include <optional>
#include "common/Prelude.h"

#include "config/Fwd.h"
#include "guide/conditions/GuideCondition.h"
#include "guide/steps/GuideStep.h"

namespace game {

/// One unit of a tutorial chain: its steps and the four pairs of condition lists that decide when it starts, when it
/// is no longer needed and when its chain stops. Used for one run; Release drops everything but the indexes.
class GuideGroup : public Object {
 public:
  using Conditions = List<GuideCondition>;

  explicit GuideGroup(Maybe<const GuideGroupDefine> define);

  static bool IsAndConTrue(const Conditions& cons);
  static bool IsOrConTrue(const Conditions& cons);

  bool IsPreAndConTrue() const { return IsAndConTrue(preAndCon); }
  bool IsPreOrConTrue() const { return IsOrConTrue(preOrCon); }
  bool IsTriggerAndConTrue() const { return IsAndConTrue(triggerAndCon); }
  bool IsTriggerOrConTrue() const { return IsOrConTrue(triggerOrCon); }
  bool IsInvalidAndConTrue() const { return IsAndConTrue(invalidAndCon); }
  bool IsInvalidOrConTrue() const { return IsOrConTrue(invalidOrCon); }
  bool IsStopAndConTrue() const { return IsAndConTrue(stopAndCon); }
  bool IsStopOrConTrue() const { return IsOrConTrue(stopOrCon); }

  // The or-list is asked only when the and-list holds. Both empty hold.
  bool IsPreConTrue() const;
  bool IsTriggerConTrue() const;
  bool IsInvalidConTrue() const;
  bool IsStopConTrue() const;

  /// Stopped, or a chain other than the main one whose stop conditions hold.
  bool IsStop() const;

  /// Runs the steps in order while the group stays valid, then saves. False when stopped or when it has no steps.
  Task<bool> Excute(Ref<GuideMask> mask, Ref<GuideEvent> guideEvent, Ref<GuideOnPointDown> guidePointDown);
  /// Saves the group's id as the progress: main-chain rows marked to be saved only.
  Task<bool> SaveGuideToServer();
  void SetCurrentStep();
  void Release();
  void Stop();

  Maybe<const GuideGroupDefine> define;
  Conditions preAndCon, preOrCon, triggerAndCon, triggerOrCon, invalidAndCon, invalidOrCon, stopAndCon, stopOrCon;
  /// None after Release.
  std::optional<List<Ptr<GuideStep>>> steps;
  bool stop = false;
  /// The chain run that made it (`GuideController`); its steps act only while that run goes on.
  uint64_t run = 0;
  Ptr<GuideStep> currentStep;
  int32_t currentIndex = 0;

 private:
  bool HasRow() const { return define.Get() != nullptr; }
};

}  // namespace game
