/*
 * Covers scene and maths helpers: stepping towards targets, cached rotations, curves, node
 * utilities, a screen tracker, dragging and debug shapes. Pure functions are compared with worked
 * values, while components are built from XML and driven by frames or posted input. Baking the
 * rotation table changes what later cached calls return, so exactness is checked first. Positions
 * are compared with a tolerance, because camera and rotation results are not exact.
 */
#include "common/debug/DebugUtils.h"
#include "common/debug/GizmosUtils.h"
#include "common/scene/DragWithConstantY.h"
#include "common/scene/OrloUtils.h"
#include "common/scene/TransfUtils.h"
#include "common/scene/WorldPosTracker.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using namespace TransfUtils;
using SceneHelpers = test::EngineTest;

MATCHER_P(IsNear, expected, "") {
  *result_listener << "is " << arg.x << " " << arg.y << " " << arg.z;
  return glm::distance(arg, expected) < 0.01f;
}

// The camera is pitched down by 30 degrees, so a screen position mixes height and depth; the
// tracker and drag tests would prove less with a level view.
Ref<Camera> AddMainCamera() {
  return InstantiateXml(R"(<Camera tag="MainCamera" orthographic="true" pos="0 20 -20" rotation="30 0 0"/>)")
      ->Get<Camera>();
}

TEST_F(SceneHelpers, SteppersTakeTheShorterWayAndNeverOvershoot) {
  // Offsets lie above -180 and up to 180, so -180 comes back as 180. Results are not wrapped:
  // going from 10 to 350 ends at -10, the same direction reached the short way. Steps larger than
  // the gap stop at the target.
  const std::pair<float, float> cases[] = {
      {AngleOffset(0, 180), 180},       {AngleOffset(0, 181), -179},
      {AngleOffset(0, -180), 180},      {DegreesStep(350, 10, 5), 355},
      {DegreesStep(10, 350, 100), -10}, {DegreesStepSmoothly(10, 350, 2, 10), 6},
      {LinearStep(0, -2, 3), -2},       {SmoothStep(0, 1, 10, 1000), 0.1f},
      {DirToAngle({-1, 5, 0}), -90},    {StepSmoothly(Vec3(0), {1, 0, 0}, 1, 1000).x, 0.1f},
  };
  for (const auto& [actual, expected] : cases) EXPECT_NEAR(actual, expected, 1e-4);
  // The distance is 5, so a step of 6 lands exactly on the target, while a step of 1 moves a fifth
  // of the way.
  EXPECT_EQ(TransfUtils::Step(Vec3(0), {3, 4, 0}, 6), Vec3(3, 4, 0));
  EXPECT_THAT(TransfUtils::Step(Vec3(0), {3, 4, 0}, 1), IsNear(Vec3(0.6, 0.8, 0)));
}

TEST_F(SceneHelpers, CachedRotationsAreExactUntilBakedAndWholeDegreesAfter) {
  EXPECT_EQ(ToQuaterZ(45.3f, true), ToQuaterZ(45.3f, false));
  BakeAllQuaterion();
  // After baking, angles wrap and round to a whole degree, with halves going to the even one:
  // 720.5 becomes 0.5 and then 0, 1.5 becomes 2. -0.4 becomes 359.6 and picks entry 360, whose
  // quaternion has the opposite sign to entry 0 though it is the same rotation. NAN and infinity
  // have no degree to round to and must fall back to 0.
  const std::pair<float, float> cases[] = {{90.4f, 90}, {-0.4f, 360}, {720.5f, 0}, {1.5f, 2}, {NAN, 0}, {INFINITY, 0}};
  for (const auto& [angle, entry] : cases) EXPECT_EQ(ToQuaterY(angle, true), ToQuaterY(entry, false)) << angle;
  EXPECT_THAT(AngleToDir(90), IsNear(Vec3(1, 0, 0)));
  EXPECT_THAT(ToQuaterX(90, true) * Vec3(0, 0, 1), IsNear(Vec3(0, -1, 0)));
}

TEST_F(SceneHelpers, ArcsAndProjections) {
  const QuadraticBezierCurve arc(Vec3(0), {10, 0, 0}, 0.5f);
  // The control point lies above the middle by half the distance, at (5, 5, 0), and the curve
  // reaches half that height.
  EXPECT_THAT(arc.EvaluatePos(0.5f), IsNear(Vec3(5, 2.5, 0)));
  // The parameter is clamped, so -1 gives the slope at the start, which runs towards (5, 5) and is
  // reported as a negative angle.
  EXPECT_FLOAT_EQ(arc.EvaluateAngle(-1), -45);
  // Equal ends leave no direction, and the angle must then be 0.
  EXPECT_EQ(QuadraticBezierCurve(Vec3(1), Vec3(1), 1).EvaluateAngle(0), 0);
  // The vector is the normal of the plane to flatten onto; its length of 3 must not affect the
  // result.
  EXPECT_EQ(CreateOthoProjectionMatrix({0, 3, 0}) * Vec4(1, 2, 3, 1), Vec4(1, 0, 3, 1));
}

TEST_F(SceneHelpers, NodeHelpers) {
  const Ref<Node> pages =
      InstantiateXml(R"(<Node><Node name="a"><Node/></Node><Node name="b" active="false"/></Node>)");
  // The empty entry in the middle must be skipped when the others are hidden.
  const List<Ref<Node>> list{pages->Child(0), nullptr, pages->Child(1)};
  EXPECT_TRUE(OrloUtils::ShowIndex(list, 2)->ActiveSelf());
  EXPECT_FALSE(list[0]->ActiveSelf());
  EXPECT_FALSE(OrloUtils::ShowIndex(list, 3));

  OrloUtils::SetLayerRecursively(pages, "UI");
  EXPECT_EQ(list[0]->Child(0)->Layer(), Layers::kUI);
  EXPECT_THROW(OrloUtils::SetLayerRecursively(pages, "Nowhere"), ArgumentError);
  // The flag asks for immediate destruction, so the count is already 0 without a frame in between.
  OrloUtils::DestroyAll(pages, true);
  EXPECT_EQ(pages->ChildCount(), 0);
}

TEST_F(SceneHelpers, AStretchedCopyKeepsItsPlacementOnTheWayThroughTheParkingNode) {
  const Ref<Node> prefab = InstantiateXml(R"(<Node anchor="stretch" margin="10" active="false"/>)");
  bool sawActive = false;
  const Ref<Node> copy =
      OrloUtils::InstantiateEnsureAwake(prefab, InstantiateXml(R"(<Node size="200 100"/>)"),
                                        [&](Ref<Node> made) { sawActive = made->ActiveInHierarchy(); });
  // The copy must be active while the callback runs, even though the template is inactive, and
  // must end up inactive again like its template.
  EXPECT_TRUE(sawActive && !copy->ActiveSelf());
  // The margin of 10 on each side of a 200 by 100 parent leaves 180 by 80. Computing it against a
  // temporary parent and keeping that size would break this.
  EXPECT_EQ(copy->Size(), Vec2(180, 80));
  EXPECT_EQ(copy->Position(), Vec3(0));
}

TEST_F(SceneHelpers, TrackerCoversItsTargetOnScreenUntilThatIsGone) {
  const Ref<Camera> world = AddMainCamera();
  const Ref<Camera> ui =
      InstantiateXml(R"(<Camera tag="UICamera" orthographic="true" orthographicSize="360" pos="500 0 -10"/>)")
          ->Get<Camera>();
  const Ref<Node> hero = InstantiateXml(R"(<Node pos="3 0 12"/>)");
  const Ref<Node> bar = Node::Create();
  bar->Add<WorldPosTracker>()->SetWorldTarget(hero, {0, 2, 0});
  // One frame with the target alive places the bar; the frames after the destruction must leave it
  // there.
  Frame();
  hero->Destroy();
  Frame(2);
  // Both cameras must see their own point at the same pixel. The depth of 10 is the distance from
  // the UI camera at z -10 to the bar at z 0.
  EXPECT_THAT(ui->WorldToScreenPoint(bar->Position()), IsNear(Vec3(Vec2(world->WorldToScreenPoint({3, 2, 12})), 10)));
}

TEST_F(SceneHelpers, ADraggedNodeFollowsThePointerAtItsOwnHeight) {
  const Ref<Camera> camera = AddMainCamera();
  const auto drag = InstantiateXml(R"(<DragWithConstantY pos="0 1 12"/>)")->Get<DragWithConstantY>();
  const auto pointAt = [&](Vec3 place) {
    // The pointer is always 5 pixels off the projected place, so the node lands exactly only if
    // the grip offset from the press is kept while dragging.
    Input::Post({.position = Vec2(camera->WorldToScreenPoint(place)) + Vec2(5)});
    Input::BeginFrame();
  };
  pointAt({0, 1, 12});
  drag->OnColliderPress();
  pointAt({2, 1, 15});
  drag->OnColliderDrag();
  EXPECT_THAT(drag->node->Position(), IsNear(Vec3(2, 1, 15)));
}

TEST_F(SceneHelpers, DebugShapes) {
  GizmosUtils::DrawBox({0, 0}, {2, 4});
  DebugUtils::DrawArrow(Vec3(0), {4, 0, 0}, kRed, 1, 90);
  // Four box edges, the arrow's shaft, then four head strokes of length 1, which stand square to
  // the shaft because of the 90 degree angle.
  const Vec3 ends[] = {{1, 2, 0}, {1, -2, 0}, {-1, -2, 0}, {-1, 2, 0}, {4, 0, 0},
                       {4, 1, 0}, {4, -1, 0}, {4, 0, 1},   {4, 0, -1}};
  // Stops the test on a wrong count, so the loop below cannot index past the recorded segments.
  ASSERT_EQ(DebugDraw::Segments().size(), std::size(ends));
  for (size_t i = 0; i < std::size(ends); ++i) {
    EXPECT_THAT(DebugDraw::Segments()[i].to, IsNear(ends[i])) << i;
    // The colour given to the arrow applies to its head; the shaft at index 4 is white like the
    // box.
    EXPECT_EQ(DebugDraw::Segments()[i].color, i < 5 ? kWhite : kRed) << i;
  }
}

}  // namespace
}  // namespace game
