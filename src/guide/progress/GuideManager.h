#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_FunctionUnlock;
struct SC_SaveMustNewPlayer;
struct SC_SaveEventNewPlayer;
}  // namespace proto

namespace game {

/// The tutorial's progress as the server keeps it: the last main-chain group saved, the event mask and the list of
/// unlocked functions. Entering the game waits for InitCompleted, which is the first progress.
class GuideManager : public BaseManager {
 public:
  // Limits of the main chain's progress that the client is built around.
  static constexpr int32_t kBattleSceneBelow = 10901;
  static constexpr int32_t kGuideSceneBelow = 10903;
  static constexpr int32_t kMonsterHideAbove = 20106;
  static constexpr int32_t kBuildUnlockAbove = 20107;
  static constexpr int32_t kGuideEndAbove = 20110;

  int32_t mustId = 0;
  int64_t eventId = 0;
  bool isMustStart = false;
  bool isEventStart = false;
  Event<int32_t> OnMustGuideChange;
  /// Raised before the mask is stored: eventId still holds the old one.
  Event<int64_t> OnEventGuideChange;
  Event<> OnGuideChange;
  Ptr<SC_FunctionUnlock> funcData;

  bool InitCompleted() override;

  /// Saves a progress; true once the server answered, with the answered value in mustId.
  Task<bool> MustGuide(int32_t id);
  /// Reports one unlocked function; true only when the server answered with its list.
  Task<bool> EventGuide(int32_t id);
  Task<bool> GetGuideReward();

  bool CompleteEvent(int32_t id) const;
  bool IsInUnlockData(int32_t id) const;

  /// Entering the game starts the tutorial's first battle and loads no scene.
  bool ToBattleScence() const { return mustId < kBattleSceneBelow; }
  /// Entering the game loads the introduction map.
  bool ToGuideScence() const { return mustId < kGuideSceneBelow; }
  bool IsGuideMonsterHide() const { return mustId > kMonsterHideAbove; }
  bool IsGuideBuildUnlock() const { return mustId > kBuildUnlockAbove; }
  bool IsGuideEnd() const { return mustId > kGuideEndAbove; }
  bool IsFirstSearch() const { return !IsGuideEnd(); }

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnMustGuide(const Ptr<SC_SaveMustNewPlayer>& message);
  void OnEventGuide(const Ptr<SC_SaveEventNewPlayer>& message);
  void OnUnlockData(const Ptr<SC_FunctionUnlock>& message);
};

}  // namespace game
