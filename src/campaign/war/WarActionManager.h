#pragma once

#include "campaign/map/WarMapData.h"
#include "common/Prelude.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace game {

class GodsWarManager;

/// Builds the walk of a unit along a path, one tween per step, at a steady speed.
struct WarMoveSequence {
  /// Unstarted; the first cell is where the unit stands.
  static Sequence MoveTransform(Ref<Node> trans, const List<Ptr<GodsWarPoint>>& path, Action OnComplete);
  static Sequence MoveTransform(Ref<Node> trans, const List<Ptr<WarTerrain>>& path, Action OnComplete);
  static Sequence MoveTransform(Ref<Node> trans, const List<Vec2>& positions, Action OnComplete);
};

/// Plays the server's resolved actions one at a time, brings the war state up to date after each, and drives the
/// change of rounds.
class WarActionManager : public Component {
  REFLECTED;

 public:
  Ptr<GodsWarAction> currentAction;
  bool isAreaWorking = false;
  float lastWorkingStartTime = 0;
  bool isStop = false;
  bool isLoadingAnimation = false;
  bool isSelectNext = false;
  /// A side's round has ended and its confirmation waits for the queue to be played.
  bool roundEndOwed = false;
  List<Ref<Node>> attackTempList;

  void StartAction() { isStop = false; }
  void StopAction() { isStop = true; }
  void SelectNextItem();
  void OnRoundChange(const Ptr<SC_GodsWarInfo>& data);
  void OnRoundEnd(const Ptr<SC_GodsWarAddRound>& data);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Play();
  void PlayMove();
  void PlayAttack();
  void PlayBattle();
  void PlayAddSold();
  void ShowNumber(const Ptr<GodsWarBattleInfo>& info, bool isEnemy, bool heal);
  void ApplyData();
  void Complete(bool apply);
  void CompleteWithData() { Complete(true); }
  void CompleteWithoutData() { Complete(false); }
  Task<> FreeNextFrame();
  void OnRoundBannerDone();
};

}  // namespace game
