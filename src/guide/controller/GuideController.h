#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"

namespace game {

class GuideEvent;
class GuideGroup;
class GuideMask;
class GuideOnPointDown;
class MessagePromise;

/// Runs the tutorial, one chain of guide groups at a time: the main chain above the saved progress at log-in, and the
/// chains of other types on request. Made on first use and kept for the run.
///
///     GuideController::Instance()->StartGuide();            // by the log-in flow, not awaited
///     co_await GuideController::Instance()->StartGuideByType(12);
class GuideController : public Object {
 public:
  static constexpr int32_t kMainChain = 1;
  static constexpr int32_t kAfterMainChain = 601;
  static constexpr int32_t kSpecialAfterMainChain = 3;

  static Ref<GuideController> Instance();
  static void Reset();

  /// Starts the main chain above the progress and returns at once.
  void StartGuide();
  Task<> StartGuideByType(int32_t type);
  Task<> StartGuideByTypeAndStepId(int32_t type, int32_t startGuideGroupId);
  /// For a build without the tutorial: saves the main chain's last group as the progress. Returns at once.
  void JumpToLast();
  /// True when the chain ran to its end, false when it was stopped.
  Task<bool> DoExcuteGroup(List<Maybe<const GuideGroupDefine>> groups);
  /// What follows a chain's last row: Special 3 starts the chain 601. A chain stopped meanwhile starts nothing.
  void DoSpecial(Maybe<const GuideGroupDefine> define);

  bool IsCurrentStop() const;
  /// Whether that chain run goes on: neither stopped nor followed by a newer run. A step raises nothing otherwise.
  static bool Runs(uint64_t run);
  /// Whether no newer chain run has started since that one: what the overlay and the HUD's mask show is still its own
  /// to take down.
  static bool Owns(uint64_t run);
  /// A group has passed its start conditions and runs its steps: the finger may be pointing. The feature-unlock
  /// notices wait for it, and a group does not start while they play, so that no notice covers what it points at.
  bool IsGroupRunning() const { return runningGroupOf_ != 0 && runningGroupOf_ == run_; }
  void Stop();
  /// Entering the login scene: stops and forgets that a progress came.
  void Logout();
  /// Entering a battle scene. A battle that no step of the running group started (one that the server sent, or that
  /// the player began while a group waited on something else) takes away what the guide points at, and a forced step
  /// would hold every press over it: the chain stops, as at log-out. The main chain begins again above its saved
  /// progress once the city is entered again.
  void EnterBattle();
  /// Entering the city scene.
  void EnterCity();
  void SetMainCityWindowMask(bool enable);
  /// A reply timed out: when the waiting step needs it, the player is sent back to log in.
  Task<> MsgTimeoutCallback(int16_t expectedMsgId);

  /// The overlay of the root canvas, handed to every group.
  Ref<GuideMask> mask;
  Ref<GuideEvent> guideEvent;
  Ref<GuideOnPointDown> guidePointDown;
  Ptr<GuideGroup> group;
  bool stop = false;

 private:
  Task<> RunMainChain();
  Task<> RunChain(int32_t type, int32_t startGuideGroupId);
  Task<> RunToLast();
  Task<> WaitForProgress(bool orUntilNotStopped);
  /// A new chain run: the runs before it stop acting.
  uint64_t BeginRun();
  Task<bool> RunGroups(uint64_t run, List<Maybe<const GuideGroupDefine>> groups);
  /// Takes the overlay's parts from the root canvas where they are not set yet.
  void FindOverlay();
  void EndOverlay();
  /// Tells a run whether it is still the runner's current one.
  bool IsStillRunning(uint64_t run) const { return run == run_ && !stop; }

  uint64_t run_ = 0;             // One per chain run, so that a run stopped while a newer one took over stays stopped.
  uint64_t runningGroupOf_ = 0;  // The run whose group is running its steps; 0 for none.
  bool mainChainLeft_ = false;   // A battle stopped the main chain; the city takes it up again.
};

}  // namespace game
