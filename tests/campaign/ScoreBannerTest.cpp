/*
 * Steps a scale animation by hand on a bare node, advancing the clock between updates, and checks
 * its start, middle and end.
 */
#include <gtest/gtest.h>

#include "campaign/chapters/WarChapterScoreWindow.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace game {
namespace {

class ScoreBannerTest : public test::EngineTest {};

TEST_F(ScoreBannerTest, TheBannerFollowsItsCurveOnceAndKeepsTheEndValue) {
  const Ref<Node> banner = Node::Create("banner");
  WarChapterScoreWindow::ScaleAnimation animation{.AnimationTime = 0.5f, .Curve = Curve::Linear(0, 0, 1, 2)};
  animation.StartAni({});  // nothing to scale: nothing starts
  EXPECT_FALSE(animation._isPlaying);
  animation.StartAni(banner);
  animation.Update();  // the first playing frame starts the clock
  EXPECT_NEAR(banner->LocalScale().x, 0, 1e-4);
  // The curve is read at elapsed over AnimationTime: 0.25 / 0.5 = 0.5, where the line from 0 to 2
  // gives 1.
  Advance(250ms);
  animation.Update();
  EXPECT_NEAR(banner->LocalScale().x, 1, 0.1);
  // Now 0.75 s in, past the 0.5 s length: the scale must stop at 2, not run on to 3.
  Advance(500ms);
  animation.Update();
  EXPECT_FLOAT_EQ(banner->LocalScale().y, 2);
  EXPECT_FALSE(animation._isPlaying);
  banner->DestroyNow();
}

}  // namespace
}  // namespace game
