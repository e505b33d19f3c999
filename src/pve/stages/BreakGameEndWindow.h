#pragma once

#include "battle/result/GameEndWindow.h"
#include "engine/anim/Curve.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// One star condition of a stage's result: its description, its star when met, and the word that says which.
class GameEndStarCondition : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> conditonTxt;
  Ref<Node> starImg;
  Ref<engine::Text> isOkTxt;
};

/// A stage challenge's result: the ordinary result with the stage's stars filling one after another and the star
/// conditions marked met or not.
class BreakGameEndWindow : public GameEndWindow {
  REFLECTED;

 public:
  List<Ref<Node>> stars;
  float oneStarAnimationTime = 0.4f;
  Curve starScaleCurve = Curve::Linear(0, 0, 1, 1);
  List<Ref<GameEndStarCondition>> conditions;
  float conditionShowDelay = 0.2f;
  float conditionScaleTime = 0.3f;
  List<int> conditionDesList;

  /// Grows the stars won, one after another, then the condition rows; completes as the last row starts to grow.
  Task<> ShowStars(GameEndData data) override;
};

}  // namespace game
