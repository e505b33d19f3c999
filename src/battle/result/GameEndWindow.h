#pragma once

#include "battle/view/GameplayController.h"
#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class JointedFigure;
class Graphic;
}  // namespace engine

namespace game {

class GameEndItemContainer;
class PlayerLevelBar;

/// The result of a battle: the win or lose banner, the experience on a rolling level bar and the rewards popping in,
/// then a tap anywhere to leave. A player who lost and gained nothing is offered two ways to grow stronger instead.
class GameEndWindow : public WindowBase {
  REFLECTED;

  Curve SymbolAnimationCurve = Curve::Linear(0, 0, 1, 1);
  Ref<JointedFigure> skeletonWin;
  Ref<JointedFigure> skeletonLose;
  Ref<PlayerLevelBar> LevelBar;
  Ref<GameEndItemContainer> ItemContainer;
  Ref<Node> TapScreenTip;
  Ref<Node> ExpModel;
  Ref<Node> ItemModel;
  Ref<Node> SupperLoserNode;
  Ref<Node> NormalNode;

  /// Opens the window over the battle and shows the result; completes once the player has left it.
  static Task<> ShowResult(GameEndData data, bool challenge);
  /// Closes the result of an earlier battle that still shows; its flow ends without leaving the battle.
  static void CloseResults();
  /// The whole sequence; completes at the first tap after the tap hint is shown.
  Task<> ShowGameEnd(GameEndData endData);
  void OnClickMask();
  void OnGoto1Click();
  void OnGoto2Click();
  void HandleSound(bool isWinner);
  Task<> SymbolAnim(Ref<Node> trans, Ref<Graphic> img);
  /// Completes at once here; the stage challenge's result window shows its stars.
  virtual Task<> ShowStars(GameEndData data);

  static constexpr Vec2 NormalMiddle02{0, -231.5f};
  static constexpr Vec2 NoExpMiddle02{0, -165};

 protected:
  bool _isClicked = false;

 private:
  void PlayBanner(const Ref<JointedFigure>& skeleton, std::string_view base);
  /// Closes the result that the player tapped away, which leaves the battle.
  void CloseToLeave();
  void Goto(const std::string& places);
  bool IsOpen() const;

  int openings_ = 0;        // counts the results shown in this window, so a flow knows when it was superseded
  int waitingOpening_ = 0;  // the result whose flow waits for the tap, if any
};

}  // namespace game
