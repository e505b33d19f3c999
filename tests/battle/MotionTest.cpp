/*
 * Drives the battle's motion systems by hand: a test creates entities, sets the clock or tick,
 * calls Execute and reads the components that the systems wrote. Timed moves (LerpPos) are
 * evaluated against the absolute game time, while tracking and manual moves advance by speed times
 * the frame's delta. Formations pass a layout's slots to their children as tracking positions,
 * which the tracking system then turns and walks the figures toward. All of it shares the one game
 * context, which the fixture resets before and after each test.
 */
#include "battle/data/GameplayConfig.h"
#include "battle/layout/StandPositions.h"
#include "battle/logic/GameplayContext.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/model/GameComponentsLookup.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameEntity.h"
#include "battle/motion/LerpPosProcessors.h"
#include "battle/motion/MotionSystems.h"
#include "common/scene/TransfUtils.h"
#include "config/battle/Battle.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/StandPositions.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

constexpr float kRadius = 2.5f;  // the sample battle table's formation radius

/// The battle's game context with a clock and the motion systems, without a server or a scene.
class MotionTest : public test::ClientTest {
 protected:
  // The member game is bound before this body runs, so ResetContext has to keep the same context
  // object alive for the reference to stay good. The empty actor list must exist before Formation
  // is called, because that registers into it.
  MotionTest() {
    GameplayContext::ResetContext();
    game.SetGameTime(0);
    game.SetDeltaGameTime(0);
    game.SetTick(0);
    game.SetActorArr(New<List<Ref<GameEntity>>>());
    TransfUtils::BakeQuaterY();
  }
  ~MotionTest() override { GameplayContext::ResetContext(); }

  // Time is absolute and delta is the length of the frame. Tests of timed moves need only the
  // first; systems that step by speed stand still while delta is 0.
  void Clock(float time, float delta = 0) {
    game.ReplaceGameTime(time);
    game.ReplaceDeltaGameTime(delta);
  }

  GameEntity& Moving(Vec3 from, float fromTime, Vec3 to, float toTime, LerpKind kind) {
    GameEntity& e = game.CreateEntity();
    // The start position lies far from every move used here, so a position still at -99 proves
    // that the system wrote nothing.
    e.AddPosition(Vec3(-99));
    e.AddLerpPos(from, fromTime, to, toTime, LerpExtension::MakeProcessor(kind));
    return e;
  }

  /// A layout of these slots in [-1, 1].
  static Ptr<StandPositionDAO> Layout(std::initializer_list<Vec2> slots) {
    // Slots are stored in the range 0 to 1, so -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
    // Serialising the map and parsing it again sends test layouts through the byte loader instead
    // of filling the object directly.
    proto::BattleStandingMap map;
    for (const Vec2& slot : slots) {
      auto entry = New<proto::BattleStandingPosition>();
      entry->X = (slot.x + 1) / 2;
      entry->Y = (slot.y + 1) / 2;
      map.BattleStandingPositionList.push_back(entry);
    }
    const auto bytes = map.ToByteArray();
    return StandPositionDAO::GetDaoByByte({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, 0, "test");
  }

  /// A formation of actor `id` at `pos` with `children` figures and these two layouts; soldiers of row 1001 or none.
  GameEntity& Formation(int id, Vec3 pos, int children, Ptr<StandPositionDAO> stand, Ptr<StandPositionDAO> skill,
                        bool soldiers = true) {
    auto actor = New<proto::ActorData>();
    actor->FormationActorId = id;
    actor->HeroConfigId = 10027;
    // A soldier row of 0 is what makes a formation count as having no soldiers, which blocks its
    // layout switch.
    actor->SoldierConfigId = soldiers ? 1001 : 0;
    GameEntity& f = game.CreateEntity();
    auto list = New<List<Ref<GameEntity>>>();
    // Children all start on the formation's own point with heading 0; they reach their slots only
    // once FormationTransformSystem has run Initialize.
    for (int i = 0; i < children; ++i) {
      GameEntity& child = game.CreateEntity();
      child.AddPosition(pos);
      child.AddDir(0);
      list->push_back(&child);
    }
    f.AddActor(id, actor);
    f.AddFormationChildren(list->empty() ? Ref<GameEntity>() : (*list)[0], list);
    f.AddPosition(pos);
    f.AddDir(0);
    f.AddFormationLayoutDir(0);
    f.AddTickMovingSpeed(Vec3(0));
    f.AddCurrentTarget(0, Vec3(0));
    f.AddFormationStatusLayout(0);
    // The order matters: index 0 is the standing layout and index 1 the skill layout, and
    // CurLayoutDataIndex is checked against these numbers.
    f.AddFormationStatusLayoutData({stand.Shared(), skill.Shared()});
    // Actors are found by using their id as the index, so the list is padded with null references
    // up to it. Id 1 on an empty list pushes two entries and leaves entry 0 null.
    auto& actors = *game.actorArr().ActorArr;
    while (actors.Count() <= id) actors.push_back({});
    actors[id] = &f;
    return f;
  }

  static GameEntity& Child(GameEntity& formation, int i) { return *(*formation.formationChildren().Children)[i]; }

  GameContext& game = GameplayContext::Game();
};

TEST_F(MotionTest, MovesFollowTheGameClockAndEndAsTheirKindWants) {
  struct Case {
    const char* name;
    LerpKind kind;
    float fromTime, toTime, now;
    Vec3 position;  // -99 where nothing is written
    bool destroyed, hidden;
  };
  // Positions follow the share of time elapsed: time 1.5 in a move from 1 to 2 gives half of (10,
  // 0, 20), and time 1 in a move from 0 to 4 gives a quarter, (2.5, 0, 5). The end time itself
  // still writes a position; only a later time triggers the ending of the kind.
  const Vec3 from(0, 0, 0), to(10, 0, 20), untouched(-99);
  const Case cases[] = {
      {"before the first tick", LerpKind::Linear, 0, 0, 0, from, false, false},
      {"a move of no length stays at its start", LerpKind::Linear, 3, 3, 2, from, false, false},
      {"half way", LerpKind::Linear, 1, 2, 1.5f, {5, 0, 10}, false, false},
      {"exactly at the end is on the end", LerpKind::Linear, 1, 2, 2, to, false, false},
      {"past its end a formation keeps its place", LerpKind::Linear, 1, 2, 2.01f, untouched, false, false},
      {"a bullet flies", LerpKind::OneShotLinear, 0, 4, 1, {2.5f, 0, 5}, false, false},
      {"a bullet at its end is still shown", LerpKind::OneShotLinear, 0, 4, 4, to, false, false},
      {"a bullet past its end is destroyed", LerpKind::OneShotLinear, 0, 4, 4.01f, untouched, true, false},
      {"a fallen figure sinks", LerpKind::Deactivate, 0, 8, 2, {2.5f, 0, 5}, false, false},
      {"and is hidden at the end", LerpKind::Deactivate, 0, 8, 8.5f, untouched, false, true},
  };
  for (const auto& c : cases) {
    GameEntity& e = Moving(from, c.fromTime, to, c.toTime, c.kind);
    Clock(c.now);
    LerpSystem(game).Execute();
    EXPECT_EQ(e.position().Pos, c.position) << c.name;
    EXPECT_EQ(e.isPendingDestroy(), c.destroyed) << c.name;
    EXPECT_EQ(e.hasSetActiveGameObject() && !e.setActiveGameObject().Active, c.hidden) << c.name;
    // Only the Deactivate kind asks for its move to be removed. A formation past its end keeps the
    // component, which the next tick extends, and a bullet goes as a whole entity.
    EXPECT_EQ(e.hasPendingRemoveIndex(), c.hidden) << c.name;
    if (c.hidden) EXPECT_EQ(e.pendingRemoveIndex().Index, GameComponentsLookup::LerpPos);
    // Removes the entity so that the next case's pass finds just its own move.
    e.Destroy();
  }
}

TEST_F(MotionTest, AnArcingBulletFollowsItsCurveAndOneWithoutItLosesItsMove) {
  GameEntity& arrow = Moving({0, 0, 0}, 0, {10, 0, 0}, 2, LerpKind::OneShotCurve);
  const auto curve = New<TransfUtils::QuadraticBezierCurve>(Vec3(0), Vec3(10, 0, 0), 0.5f);
  arrow.AddCastCurve(curve);
  arrow.AddCastAngle(0);
  // Time 1 of a move lasting 2 is curve parameter 0.5; the later clock of 0.2 is parameter 0.1,
  // early on the rising side.
  Clock(1);
  LerpSystem(game).Execute();
  EXPECT_EQ(arrow.position().Pos, curve->EvaluatePos(0.5f));
  EXPECT_GT(arrow.position().Pos.y, 2.f) << "the arc's top";
  EXPECT_EQ(arrow.castAngle().Angle, curve->EvaluateAngle(0.5f));
  Clock(0.2f);
  LerpSystem(game).Execute();
  EXPECT_LT(arrow.castAngle().Angle, 0.f) << "nose up as it leaves";

  // This one gets no CastCurve. Its move is marked for removal and its position is left unwritten,
  // rather than falling back to a straight line.
  GameEntity& lost = Moving({0, 0, 0}, 0, {10, 0, 0}, 2, LerpKind::OneShotCurve);
  LerpSystem(game).Execute();
  EXPECT_EQ(lost.pendingRemoveIndex().Index, GameComponentsLookup::LerpPos);
  EXPECT_EQ(lost.position().Pos, Vec3(-99));
}

TEST_F(MotionTest, EachPlayedTickExtendsEveryFormationFromWhereItsLastSegmentEnded) {
  const float tick = GameplayConfig::BattleConfigDefine()->TickTime;
  GameEntity& marching = Moving({0, 0, 0}, 0, {0, 0, 0}, 0, LerpKind::Linear);
  marching.AddTickMovingSpeed({1, 0, 2});
  GameEntity& standing = Moving({5, 0, 5}, 0, {5, 0, 5}, 0, LerpKind::Linear);
  standing.AddTickMovingSpeed(Vec3(0));
  TickSpeedToLerpPosSystem system(game);
  for (int order = 1; order <= 2; ++order) {
    game.ReplaceTick(order);
    system.Execute();
  }
  // The speed is the distance covered per tick, not per second. The first tick ends at (1, 0, 2),
  // and the second starts there and adds the speed once more to reach (2, 0, 4), covering the time
  // from tick * 2 to tick * 3.
  const auto& move = marching.lerpPos();
  EXPECT_EQ(move.FromPos, Vec3(1, 0, 2));
  EXPECT_EQ(move.ToPos, Vec3(2, 0, 4));
  EXPECT_FLOAT_EQ(move.FromTime, tick * 2);
  EXPECT_FLOAT_EQ(move.ToTime, tick * 3);
  // A formation without speed still gets its segment extended in time, with both ends on the same
  // point.
  EXPECT_EQ(standing.lerpPos().FromPos, standing.lerpPos().ToPos);
  EXPECT_FLOAT_EQ(standing.lerpPos().ToTime, tick * 3);
  // No tick, no extension.
  system.Execute();
  EXPECT_FLOAT_EQ(move.ToTime, tick * 3);
}

TEST_F(MotionTest, SlotsTurnWithTheFormationInWholeDegrees) {
  // Slot 0 is the centre, slot 1 lies straight ahead and slot 2 to the right. A slot at distance 1
  // lands one formation radius away, so at turn 0 slot 1 of the formation at (10, 0, 10) stands at
  // (10, 0, 12.5).
  const auto layout = Layout({{0, 0}, {0, 1}, {1, 0}});
  GameEntity& f = Formation(1, {10, 0, 10}, 3, layout, layout);
  struct Case {
    float turn;
    Vec3 ahead;  // where slot 1, straight ahead in the layout, lands
  };
  const float r = kRadius;
  const Case cases[] = {
      {0, {10, 0, 10 + r}},    {90, {10 + r, 0, 10}}, {180, {10, 0, 10 - r}}, {359.6f, {10, 0, 10 + r}},  // 360 is 0
      {0.5f, {10, 0, 10 + r}},  // halves go to the even degree
      {-90, {10 - r, 0, 10}},
  };
  for (const auto& c : cases) {
    f.ReplaceFormationLayoutDir(c.turn);
    const Vec3 at = FormationTransformSystem::CalculateFinalPos(1, *layout, f);
    EXPECT_NEAR(at.x, c.ahead.x, 1e-4f) << c.turn;
    EXPECT_NEAR(at.z, c.ahead.z, 1e-4f) << c.turn;
  }
  // 1.5 is a half that rounds up to the even 2, where 0.5 above went down to 0; together they rule
  // out plain rounding up or down.
  f.ReplaceFormationLayoutDir(1.5f);
  const Vec3 two = FormationTransformSystem::CalculateFinalPos(1, *layout, f) - f.position().Pos;
  EXPECT_NEAR(TransfUtils::DirToAngle(two), 2, 1e-3f);
  // The layout's x axis lies to the heading's right.
  f.ReplaceFormationLayoutDir(0);
  EXPECT_NEAR(FormationTransformSystem::CalculateFinalPos(2, *layout, f).x, 10 + r, 1e-4f);

  // Placing: every figure on its slot, its slot index its place in the list; a figure past the last slot stands on
  // the last one, and a layout without slots puts everyone on the formation's point.
  GameEntity& crowded = Formation(2, {0, 0, 0}, 5, layout, layout);
  GameEntity& bare = Formation(3, {4, 0, 4}, 2, Layout({}), Layout({}));
  FormationTransformSystem(game).Initialize();
  // Initialize sets the position along with the tracking position, so figures begin on their slots
  // instead of walking there.
  EXPECT_EQ(Child(f, 1).position().Pos, Child(f, 1).trackingPos().Pos);
  EXPECT_EQ(Child(crowded, 4).standPosIndex().Index, 4);
  // Five figures share three slots: figure 4 keeps index 4 but stands where figure 2 does, on the
  // last slot.
  EXPECT_EQ(Child(crowded, 4).position().Pos, Child(crowded, 2).position().Pos);
  EXPECT_EQ(Child(bare, 1).position().Pos, Vec3(4, 0, 4));
  for (float v : {Child(crowded, 3).position().Pos.x, Child(bare, 0).position().Pos.z}) EXPECT_FALSE(std::isnan(v));
}

TEST_F(MotionTest, AFormationTurnsItsSlotsOnlyPastTheMaximumAngle) {
  const float maxAngle = GameplayConfig::Value()->FormationMaxAngle;
  const auto layout = Layout({{0, 0}, {0, 1}});
  GameEntity& f = Formation(1, {0, 0, 0}, 2, layout, layout);
  FormationTransformSystem system(game);
  system.Initialize();
  const auto heading = [](float degrees) { return TransfUtils::AngleToDir(degrees); };

  f.ReplaceCurrentTarget(0, heading(maxAngle));
  system.Execute();
  EXPECT_NEAR(f.dir().Angle, maxAngle, 1e-3f);
  EXPECT_EQ(f.formationLayoutDir().Angle, 0) << "exactly the maximum keeps the slots";
  // The turn is measured from the direction the slots were last laid out in, still 0, and not from
  // the current heading. The heading moves by just one degree here, yet the slots turn because
  // they are now maxAngle + 1 behind.
  f.ReplaceCurrentTarget(0, heading(maxAngle + 1));
  system.Execute();
  EXPECT_NEAR(f.formationLayoutDir().Angle, maxAngle + 1, 1e-3f);
  // The figure off its new slot is sent there, and the one standing on it is left alone.
  EXPECT_NE(Child(f, 1).trackingPos().Pos, Child(f, 1).position().Pos);
  // Slot 0 is the centre of the layout, so turning the formation does not move it.
  EXPECT_EQ(Child(f, 0).trackingPos().Pos, Child(f, 0).position().Pos);

  // With neither a target direction nor a speed nothing turns; a speed alone turns it; a push freezes it.
  f.ReplaceCurrentTarget(0, Vec3(0));
  system.Execute();
  EXPECT_NEAR(f.dir().Angle, maxAngle + 1, 1e-3f);
  f.ReplaceTickMovingSpeed({0, 0, -1});
  system.Execute();
  // Straight back can come out as 180 or -180, hence the absolute value.
  EXPECT_NEAR(std::abs(f.dir().Angle), 180, 1e-3f);
  f.AddPosPushEffect(Vec3(1), 0, 1);
  f.ReplaceTickMovingSpeed({1, 0, 0});
  system.Execute();
  EXPECT_NEAR(std::abs(f.dir().Angle), 180, 1e-3f);

  // A fallen figure is no longer given its slot.
  f.RemovePosPushEffect();
  // With the push gone, the speed (1, 0, 0) set above can turn the formation again; the flagged
  // figure must keep its old tracking position all the same.
  Child(f, 1).isFormationChildRemoveFlag(true);
  const Vec3 before = Child(f, 1).trackingPos().Pos;
  system.Execute();
  EXPECT_EQ(Child(f, 1).trackingPos().Pos, before);
}

TEST_F(MotionTest, ATargetSwitchesToTheSkillLayoutExceptWithoutSoldiers) {
  // The layouts differ only in slot 1, behind in one and ahead in the other, so the sign of the
  // figure's z tells which layout is in use.
  const auto stand = Layout({{0, 0}, {0, -1}});
  const auto skill = Layout({{0, 0}, {0, 1}});
  GameEntity& f = Formation(1, {0, 0, 0}, 2, stand, skill);
  GameEntity& heroOnly = Formation(2, {20, 0, 0}, 1, stand, skill, false);
  AllowError("GetActorEntity -1 not found");
  FormationTargetLayout request(game);
  FormationTransformSystem transform(game);
  transform.Initialize();
  // The request system has to run before the transform system: the first leaves a pending layout
  // index and the second applies and clears it. Target 2 selects the skill layout, and both -1 and
  // 0 lead back to the standing one.
  for (const int target : {2, -1, 0}) {
    f.ReplaceCurrentTarget(target, Vec3(0, 0, 1));
    heroOnly.ReplaceCurrentTarget(target, Vec3(0, 0, 1));
    request.Execute();
    transform.Execute();
    const int wanted = target > 0 ? 1 : 0;
    EXPECT_EQ(f.formationStatusLayout().CurLayoutDataIndex, wanted) << target;
    EXPECT_FALSE(f.hasFormationLayoutChanging());
    EXPECT_EQ(heroOnly.formationStatusLayout().CurLayoutDataIndex, 0);
  }
  // The request of the formation without soldiers stays pending.
  heroOnly.ReplaceCurrentTarget(1, Vec3(0, 0, 1));
  request.Execute();
  transform.Execute();
  EXPECT_EQ(heroOnly.formationLayoutChanging().PendingIndex, 1);
  // After the switch the figure walks to its slot of the skill layout.
  f.ReplaceCurrentTarget(2, Vec3(0, 0, 1));
  request.Execute();
  transform.Execute();
  EXPECT_NEAR(Child(f, 1).trackingPos().Pos.z, kRadius, 1e-4f);
}

TEST_F(MotionTest, FiguresTurnOnTheSpotThenWalkAndPushesShowOnlyOnTheWay) {
  auto& config = *GameplayConfig::Value();
  // The config object is shared beyond this test, so the four values are put back at the end. Keep
  // the checks in between non-fatal: an ASSERT that fails returns at once and would skip the
  // restore.
  const auto saved = std::tuple(config.EnableAngleTween, config.EnableMoveTween, config.AngleTrackingStandSecSpeed,
                                config.MoveTrackingStandSecSpeed);
  config.EnableAngleTween = false;
  config.EnableMoveTween = false;
  config.AngleTrackingStandSecSpeed = 90;
  config.MoveTrackingStandSecSpeed = 10;
  GameEntity& e = game.CreateEntity();
  e.AddPosition({0, 0, 0});
  e.AddDir(90);
  e.AddTrackingPos({0, 0, 10});
  TrackingSystem tracking(game);
  // With the tweens off, a frame of 0.5 s turns by at most 90 * 0.5 = 45 degrees and walks at most
  // 10 * 0.5 = 5 units. The target 10 units ahead thus takes two turning passes and two walking
  // ones.
  Clock(0, 0.5f);
  // 90 degrees off: turns 45 on the spot; exactly 45 off it still turns without a step; then it walks.
  tracking.Execute();
  EXPECT_FLOAT_EQ(e.dir().Angle, 45);
  EXPECT_EQ(e.position().Pos, Vec3(0));
  tracking.Execute();
  EXPECT_FLOAT_EQ(e.dir().Angle, 0);
  EXPECT_EQ(e.position().Pos, Vec3(0));
  tracking.Execute();
  EXPECT_NEAR(e.position().Pos.z, 5, 1e-5f);
  tracking.Execute();
  EXPECT_EQ(e.position().Pos, Vec3(0, 0, 10)) << "lands on the target";

  // Turning goes the short way round, and the heading is not wrapped.
  e.ReplaceDir(350);
  // The tracked point and the target direction both lie at 10 degrees. From 350 the short way is
  // 20 degrees forward, within one step of 45, and the sum is stored as 370.
  e.ReplaceTrackingPos(TransfUtils::AngleToDir(10) * 0.001f + e.position().Pos);
  e.ReplaceCurrentTarget(0, TransfUtils::AngleToDir(10));
  tracking.Execute();
  EXPECT_FLOAT_EQ(e.dir().Angle, 370);

  // A push moves the walking target without a turn, only while the figure walks; at its end the offset is zero.
  PushPosEffectSystem pushes(game);
  e.ReplacePosition({0, 0, 0});
  // So close a tracking position counts as having arrived, so the figure is standing although the
  // two points differ.
  e.ReplaceTrackingPos({0, 0, 0.0005f});
  e.AddPosPushEffect({4, 0, 0}, 0, 1);
  Clock(0.5f, 0.1f);
  pushes.Execute();
  EXPECT_NEAR(e.motionPosOffset().Offset.x, 4 * config.PushLerpCurve.Evaluate(0.5f), 1e-5f);
  tracking.Execute();
  EXPECT_EQ(e.position().Pos, Vec3(0)) << "standing figures show no push";
  e.ReplaceTrackingPos({0, 0, 5});
  // Read after the standing pass, so that the comparison covers only the walking pass, in which
  // the push shifts the figure sideways.
  const float heading = e.dir().Angle;
  tracking.Execute();
  EXPECT_GT(e.position().Pos.x, 0.f);
  EXPECT_EQ(e.dir().Angle, heading);
  Clock(1, 0.1f);
  pushes.Execute();
  EXPECT_EQ(e.motionPosOffset().Offset, Vec3(0));
  EXPECT_FALSE(e.hasPosPushEffect());

  // A figure with a timed move neither turns nor walks.
  e.AddLerpPos(Vec3(0), 0, Vec3(0), 0, LerpExtension::MakeProcessor(LerpKind::Deactivate));
  const Vec3 at = e.position().Pos;
  tracking.Execute();
  EXPECT_EQ(e.position().Pos, at);
  std::tie(config.EnableAngleTween, config.EnableMoveTween, config.AngleTrackingStandSecSpeed,
           config.MoveTrackingStandSecSpeed) = saved;
}

TEST_F(MotionTest, ManualMovesWalkTheTargetAndAttachedEffectsEndWithTheirFigure) {
  GameEntity& runner = game.CreateEntity();
  runner.AddPosition({0, 0, 0});
  runner.AddTrackingPos({0, 0, 0});
  // Speed 4 over a frame of 0.5 s moves the tracking position by 2. The second pass would reach 4
  // but stops at the goal of 3, and the component stays on the entity after arrival.
  runner.AddManualMovePos({0, 0, 3}, 4);
  Clock(0, 0.5f);
  ManualMoveSystem manual(game);
  manual.Execute();
  EXPECT_EQ(runner.trackingPos().Pos, Vec3(0, 0, 2));
  manual.Execute();
  EXPECT_EQ(runner.trackingPos().Pos, Vec3(0, 0, 3));
  EXPECT_TRUE(runner.hasManualMovePos());

  GameEntity& ring = game.CreateEntity();
  ring.AddPosition(Vec3(0));
  ring.AddDir(0);
  ring.AddAttachTarget(&runner);
  runner.AddDir(77);
  runner.AddStatus(proto::StatusEnum::SRun);
  AttachTargetSystem attach(game);
  attach.Execute();
  EXPECT_EQ(ring.position().Pos, runner.position().Pos);
  EXPECT_EQ(ring.dir().Angle, 77);
  EXPECT_FALSE(ring.isPendingDestroy());
  // The attached entity is only marked for destruction in the pass that sees its figure dead, and
  // until then it copies the figure's position and heading.
  runner.ReplaceStatus(proto::StatusEnum::SDeath);
  attach.Execute();
  EXPECT_TRUE(ring.isPendingDestroy());
}

}  // namespace
}  // namespace game
