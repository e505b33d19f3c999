/*
 * Follows a skill's aim from the marker on the field to the request sent to the server. An
 * executor picks the behaviour from the skill's range type, a controller shows one marker at a
 * time and reports the end of the aim to a handler, and the marker then yields a direction or a
 * point for the request. The tests replace the player's input with a fixed aim and the listener
 * with a recorder, so each stage can be checked alone. Cases that build a request from an aim
 * first configure or place the marker, because the request reads its result from there.
 */
#include <cmath>
#include <optional>

#include "battle/BattleFixture.h"
#include "battle/aim/SkillAiming.h"
#include "config/heroes/Skills.h"
#include "engine/core/Error.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Ticks.h"

namespace game::test {
namespace {

/// Counts how the aims it was given ended, and checks that the controller is idle when it hears.
struct RecordingHandler : ISplatHandler {
  // The idle check needs a controller to ask, so idleWhenCalled stays false in a recorder that was
  // given none.
  void Done(bool isComplete, Splat* result) override {
    calls++;
    lastComplete = isComplete;
    lastResult = result;
    if (controller) idleWhenCalled = !controller->IsHolding();
  }
  int calls = 0;
  bool lastComplete = false;
  Splat* lastResult = nullptr;
  bool idleWhenCalled = false;
  Ref<GameSplatController> controller;
};

// Gives the same direction at every call, and counts as within reach unless told otherwise.
struct FixedAim : IIconOperationProvider {
  explicit FixedAim(Vec3 d, bool out = false) : dir(d), outOfRange(out) {}
  Vec3 GetDir() override { return dir; }
  bool IsOutRange() override { return outOfRange; }
  Vec3 dir;
  bool outOfRange;
};

// Makes a table row by hand, so a test can choose a range type without looking for a real skill
// that has it.
tables::SkillConifgDefine Skill(int range, List<float> params = {}) {
  tables::SkillConifgDefine skill;
  skill.Id = 9001;
  skill.Range = range;
  skill.SkillnameId = 19610;
  for (const float p : params) skill.Rangeparam.push_back(p);
  return skill;
}

class SkillAimingTest : public BattleFixture {
 protected:
  /// The scene's four markers under their controller, all hidden.
  Ref<GameSplatController> Markers() {
    const Ref<Node> root = Node::Create("Markers");
    const auto controller = root->Add<GameSplatController>();
    controller->Ray = Node::Create("Ray", root)->Add<Ray>();
    controller->Sector = Node::Create("Sector", root)->Add<Sector>();
    controller->Circle = Node::Create("Circle", root)->Add<Circle>();
    controller->FixedCircle = Node::Create("FixedCircle", root)->Add<FixedCircle>();
    // With no current marker the controller begins idle, and the first show starts from a hidden
    // set.
    controller->SetCurSplat(nullptr);
    return controller;
  }
};

TEST_F(SkillAimingTest, TheRequestCarriesTheAimTurnedToTheServersFieldForEachRangeType) {
  struct Case {
    int range;
    bool reversed;
    Vec3 aim;  // a direction for bands and fans, a point for circles
    // Empty means that the request is still made but carries no vector.
    std::optional<Vec2> sent;
  };
  // For the reversed side a direction is negated, while a point is measured from the opposite
  // corner. So (0.6, 0.8) is sent as (-0.6, -0.8), but (20, 10) becomes (100 - 20, 60 - 10) = (80,
  // 50). The world's z goes out as the vector's Y.
  const Case cases[] = {
      {1, false, Vec3(0), std::nullopt},       // a single target needs no aim
      {3, true, Vec3(0, 0, 1), std::nullopt},  // a circle round the hero neither
      {6, false, Vec3(0), std::nullopt},       // nor the nearest
      {7, true, Vec3(0), std::nullopt},        // nor the weakest
      {2, false, Vec3(0, 0, 1), Vec2(0, 1)},   // straight ahead: only the second axis is written
      {2, true, Vec3(0.6f, 0, 0.8f), Vec2(-0.6f, -0.8f)},
      {5, true, Vec3(1, 0, 0), Vec2(-1, 0)},
      {5, false, Vec3(0.6f, 0, -0.8f), Vec2(0.6f, -0.8f)},
      {4, false, Vec3(20, 0, 10), Vec2(20, 10)},
      {4, true, Vec3(20, 0, 10), Vec2(80, 50)},  // the field is 100 by 60
  };
  for (const Case& c : cases) {
    Build(BattleMode::Test, c.reversed ? kEnemy : kMe);
    // Building for the enemy side is what turns the field; this confirms it before the results are
    // judged by it.
    ASSERT_EQ(GameplayContext::IsReversePosition(), c.reversed);
    FixedAim aim(c.aim);
    const auto ray = Node::Create("Ray")->Add<Ray>();
    ray->Config(10, 2, nullptr, &aim);
    const auto circle = Node::Create("Circle")->Add<Circle>();
    circle->SetPos(c.aim);
    // Range 4 needs a point and gets the circle. The others get the band, also those that need no
    // aim, so an empty vector there comes from the range type and not from a missing marker. The
    // casts give both branches one type.
    Splat* result = c.range == 4 ? static_cast<Splat*>(circle.Get()) : static_cast<Splat*>(ray.Get());
    const auto skill = Skill(c.range);
    const auto request = HeroSkillExecutor(skill, 12, nullptr, &aim).BuildRequest(result);
    ASSERT_TRUE(request) << c.range;
    EXPECT_EQ(request->ActorId, 12);
    // Presence is asserted before the values are read, so an absent vector ends the test here and
    // is not dereferenced below.
    ASSERT_EQ(static_cast<bool>(request->Vector), c.sent.has_value()) << c.range;
    if (c.sent) {
      EXPECT_NEAR(request->Vector->X, c.sent->x, 1e-4f) << c.range << " " << c.reversed;
      EXPECT_NEAR(request->Vector->Y, c.sent->y, 1e-4f) << c.range << " " << c.reversed;
    }
    // The next case builds a battle for another side, so this one is taken down within the loop:
    // reactive systems first, then the context, then the systems themselves.
    systems->DeactivateReactiveSystems();
    GameplayContext::ResetContext();
    systems->TearDown();
    systems = nullptr;
  }
}

TEST_F(SkillAimingTest, UnknownRangesAreRefusedAndAnAimThatIsNotANumberSendsNothing) {
  Build();
  // 0 and 8 lie just outside the range types 1 to 7 used above, and -1 covers negative values.
  for (const int range : {0, 8, -1}) {
    const auto skill = Skill(range);
    HeroSkillExecutor executor(skill, 1, nullptr, nullptr);
    EXPECT_THROW(executor.Ready(nullptr), ArgumentError) << range;
    EXPECT_THROW((void)executor.BuildRequest(nullptr), ArgumentError) << range;
  }
  AllowError("SkillExecuteInfo IsNaN");
  // One bad component is enough, although z is a proper number.
  FixedAim aim(Vec3(std::nanf(""), 0, 1));
  const auto ray = Node::Create("Ray")->Add<Ray>();
  ray->Config(10, 2, nullptr, &aim);
  const auto skill = Skill(2);
  // The whole request is withheld here, unlike a single-target skill, whose request goes out
  // without a vector.
  EXPECT_FALSE(HeroSkillExecutor(skill, 1, nullptr, &aim).BuildRequest(ray.Get()));
}

TEST_F(SkillAimingTest, SkillsWithoutAMarkerCompleteAtOnceAndTheOthersShowTheirOwn) {
  Build();
  const Ref<GameSplatController> markers = Markers();
  for (const int range : {1, 6, 7}) {
    RecordingHandler handler;
    const auto skill = Skill(range);
    // Ready answers the handler before it returns, and the null result tells it that no marker was
    // involved.
    EXPECT_TRUE(HeroSkillExecutor(skill, 1, nullptr, nullptr).Ready(&handler)) << range;
    EXPECT_EQ(handler.calls, 1);
    EXPECT_TRUE(handler.lastComplete);
    EXPECT_EQ(handler.lastResult, nullptr);
  }
  // The controller shows one marker at a time; a new show drops the old handler unheard.
  FixedAim aim(Vec3(0, 0, 1));
  RecordingHandler first, second;
  // Only the second recorder knows the controller, to see that the controller has let go of its
  // aim before it calls Done.
  second.controller = markers;
  markers->ShowRay(nullptr, &aim, 10, 2, &first);
  EXPECT_TRUE(markers->Ray->node->ActiveSelf());
  markers->ShowSector(nullptr, &aim, 8, 90, &second);
  EXPECT_FALSE(markers->Ray->node->ActiveSelf());
  EXPECT_TRUE(markers->Sector->node->ActiveSelf());
  // 90 / 5 = 18.
  EXPECT_NEAR(markers->Sector->CurrentAngle(), 18, 1e-4f);  // it opens from a fifth of its angle
  markers->Do(true);
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.idleWhenCalled);
  EXPECT_EQ(second.lastResult, markers->Sector.Get());
  EXPECT_FALSE(markers->Sector->node->ActiveSelf());
  markers->Do(true);  // idle: nobody hears
  EXPECT_EQ(second.calls, 1);
  markers->ShowFixedCircle(nullptr, 5, &aim, &first);
  EXPECT_NEAR(markers->FixedCircle->CurrentRadius(), 0, 1e-4f);  // it grows from nothing
  // Reset hides the marker and ends the hold as Do does, but tells no handler: the count stays at
  // 0.
  markers->Reset();
  EXPECT_FALSE(markers->IsHolding());
  EXPECT_FALSE(markers->FixedCircle->node->ActiveSelf());
  EXPECT_EQ(first.calls, 0);
}

TEST_F(SkillAimingTest, ACircleHoldsOnlyStrictlyInsideTheBattleRegionAndMarkersRecolourOnlyOnChange) {
  AllowError("startPoint == null || endPoint == null");
  const Ref<Node> cornerless =
      InstantiateXml(R"(<Node component="XZRegionDefine" EndPoint="e"><Node name="e"/></Node>)");
  EXPECT_TRUE(cornerless->ActiveSelf());  // refused: it stays as it was made
  const auto bounds = InstantiateXml(R"(<Node component="XZRegionDefine" StartPoint="s" EndPoint="e">
                                          <Node name="s"/><Node name="e" pos="100 0 60"/></Node>)")
                          ->Get<XZRegionDefine>();
  EXPECT_FALSE(bounds->node->ActiveSelf());  // it only holds the field's corners
  const auto circle = Node::Create("Circle")->Add<Circle>();
  circle->Config(3, nullptr, false);
  circle->SetPos({50, 0, 30});
  // A missing region counts as outside, not as unlimited, so even a point in mid-field is refused
  // and shown red.
  EXPECT_FALSE(circle->IsValid());  // without a region
  EXPECT_EQ(circle->CurrentColor(), Color(1, 0, 0, 1));
  circle->Config(3, bounds, false);
  // The corners are (0, 0) and (100, 60) in x and z. Points exactly on an edge, such as x = 0 or z
  // = 60, are outside, while (0.01, 59.99) is just inside.
  const struct {
    Vec3 pos;
    bool inside;
  } cases[] = {{{50, 0, 30}, true},  {{0, 0, 30}, false},        {{100, 0, 30}, false},
               {{50, 0, 60}, false}, {{0.01f, 0, 59.99f}, true}, {{-5, 0, 30}, false}};
  for (const auto& c : cases) {
    circle->SetPos(c.pos);
    EXPECT_EQ(circle->IsValid(), c.inside) << c.pos.x << "," << c.pos.z;
  }
  // The four points run around the rectangle: index 1 takes the end's x with the start's z, index
  // 3 the start's x with the end's z.
  EXPECT_EQ(bounds->GetRegionPoints()[1], Vec3(100, 0, 0));
  EXPECT_EQ(bounds->GetRegionPoints()[3], Vec3(0, 0, 60));
  // Out of reach the band turns red.
  FixedAim out(Vec3(0, 0, 1), true);
  const auto ray = Node::Create("Ray")->Add<Ray>();
  ray->Config(10, 2, nullptr, &out);
  EXPECT_FALSE(ray->IsValid());
  EXPECT_EQ(ray->CurrentColor(), Color(1, 0, 0, 1));
  // A band has a direction but no point, and a circle has a point but no direction. Asking for the
  // wrong one throws, so a caller must choose by range type.
  EXPECT_THROW(ray->ResultPos(), NotImplementedError);
  EXPECT_THROW(circle->ResultDir(), NotImplementedError);
}

}  // namespace
}  // namespace game::test
