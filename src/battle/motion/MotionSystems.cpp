/*
 * Runs the battle's motion: server speeds become timed moves, formations hand their children slots
 * to walk to, and figures turn and step towards those slots. The systems pass data through
 * components on the entities. Timed moves write Position directly, while formation layout and
 * manual moves write TrackingPos, which TrackingSystem then follows at a limited speed. An entity
 * with a LerpPos is therefore left alone by TrackingSystem.
 */
#include "battle/motion/MotionSystems.h"

#include "battle/data/GameplayConfig.h"
#include "battle/layout/StandPositions.h"
#include "battle/logic/GameplayContext.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameMatcher.h"
#include "battle/motion/LerpPosProcessors.h"
#include "common/scene/TransfUtils.h"
#include "config/army/Armies.h"
#include "config/battle/Battle.h"
#include "config/store/TableLoaderExtension.h"
#include "protocol/battle/Ticks.h"

namespace game {

namespace {

// Squared distance below which two points are one.
constexpr float kSamePointSquared = 9.99999944e-11f;
// A figure stands on its tracking position within this sum of axis distances, and walks only beyond the second.
constexpr float kStandingDistance = 0.01f;
constexpr float kWalkingDistance = 0.001f;
constexpr float kTurnTolerance = 0.001f;
// A figure that may turn walks only once it faces within this of where it goes.
constexpr float kWalkingAngle = 45;

bool SamePoint(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < kSamePointSquared;
}

bool IsZero(Vec3 v) { return SamePoint(v, Vec3(0)); }

// Without a battle config the radius is 0, which puts every slot on the formation's own position.
float FormationRadius() {
  const auto battle = GameplayConfig::BattleConfigDefine();
  return battle ? battle->FormationRadius : 0;
}

// 0 at the start of a span, 1 at its end; a span of no length stays at its start.
float Progress(float now, float from, float to) {
  // At time 3, a span from 2 to 4 gives 0.5; equal ends are caught first because they would divide
  // by zero.
  return from == to ? 0 : std::clamp((now - from) / (to - from), 0.f, 1.f);
}

// Motion only replaces components and sets flags, so it walks the groups as they are: taking a snapshot would cost an
// allocation in every frame after a figure or an effect has come or gone.
template <class System>
void ForEach(entities::Group& group, System&& each) {
  // The callback must not add or remove a component that the walked group matches on, since that
  // would change the group during the walk.
  for (entities::Entity* entity : group.LiveEntities()) each(static_cast<GameEntity&>(*entity));
}

}  // namespace

// The order of adding matters. Moves are extended before LerpSystem runs them, layout requests are
// made before FormationTransformSystem takes them up, and push offsets are set before
// TrackingSystem reads them. Attachments come last, so that they copy positions and directions
// already updated in this frame.
Ptr<entities::Systems> CreateMotionSystems(GameContext& context) {
  auto systems = New<entities::Systems>("Motion");
  systems->Add(New<TickSpeedToLerpPosSystem>(context));
  systems->Add(New<LerpSystem>(context));
  systems->Add(New<FormationTargetLayout>(context));
  systems->Add(New<FormationTransformSystem>(context));
  systems->Add(New<ManualMoveSystem>(context));
  systems->Add(New<PushPosEffectSystem>(context));
  systems->Add(New<TrackingSystem>(context));
  systems->Add(New<AttachTargetSystem>(context));
  return systems;
}

// The two layouts are stored by position: index 0 is the standing one and index 1 the skill one,
// which is what FromSvrFormationCodeToLayoutIndex returns. A formation with soldiers takes both
// names from its soldier's config, so its actor data must be set beforehand; one without soldiers
// uses the names in the gameplay config.
void LoadFormationLayouts(GameEntity& formation) {
  const auto config = GameplayConfig::Value();
  std::string stand = config->NoSoldierStandFormation;
  std::string skill = config->NoSoldierSkillFormation;
  if (GameplayContext::HasSoldierInFormation(formation)) {
    const auto soldier = ToSoldierDefine(formation.actor().ActorData->SoldierConfigId);
    stand = soldier->StandFormation;
    skill = soldier->SkillFormation;
  }
  formation.ReplaceFormationStatusLayoutData(
      {StandPositionDAO::GetStandPositionDao(stand, 0).Shared(),
       StandPositionDAO::GetStandPositionDao(skill, config->SkillStandPosOffset).Shared()});
}

// ---- Timed moves

TickSpeedToLerpPosSystem::TickSpeedToLerpPosSystem(GameContext& context)
    : ReactiveSystem(
          std::make_unique<entities::Collector>(context.GetGroup(GameMatcher::Tick()), entities::GroupEvent::Added)),
      group_(context.GetGroup(GameMatcher::AllOf({&GameMatcher::TickMovingSpeed(), &GameMatcher::LerpPos()}))) {}

// The collected entities only signal that a tick has come; Execute ignores them and walks its own
// group.
bool TickSpeedToLerpPosSystem::Filter(GameEntity&) { return true; }

void TickSpeedToLerpPosSystem::Execute(std::span<GameEntity* const>) {
  const float toTime = GameplayContext::ToTickOrderTime(GameplayContext::CurTickOrder());
  ForEach(group_, [toTime](GameEntity& e) {
    const auto& move = e.lerpPos();
    // The new move starts at the place and time where the previous one was to end, not at the
    // entity's current position, so consecutive moves join without a gap. Speed is added whole, as
    // the distance for the tick. A move ending at x 10 at time 2, with speed 3 and a tick time of
    // 2.5, becomes one from x 10 at 2 to x 13 at 2.5. The processor is carried over.
    e.ReplaceLerpPos(move.ToPos, move.ToTime, move.ToPos + e.tickMovingSpeed().Speed, toTime, move.LerpPosProcessor);
  });
}

LerpSystem::LerpSystem(GameContext& context)
    : group_(context.GetGroup(GameMatcher::AllOf({&GameMatcher::Position(), &GameMatcher::LerpPos()}))) {}

// Turns the game time into a share of each move and leaves the rest to the move's processor; a
// move without a processor changes nothing.
void LerpSystem::Execute() {
  const float now = GameplayContext::GameTime();
  ForEach(group_, [now](GameEntity& e) {
    if (!e.hasLerpPos()) return;
    const auto& move = e.lerpPos();
    const float t = Progress(now, move.FromTime, move.ToTime);
    // Held apart from the component: a processor may replace or drop the move it runs.
    const Ptr<ILerpPosProcessor> processor = move.LerpPosProcessor;
    if (processor) processor->Update(t, e);
  });
}

// ---- Formation layouts

FormationTargetLayout::FormationTargetLayout(GameContext& context)
    : ReactiveSystem(std::make_unique<entities::Collector>(context.GetGroup(GameMatcher::CurrentTarget()),
                                                           entities::GroupEvent::Added)) {}

// Zero and negative values pick layout 0 and positive ones layout 1, so 7 gives 1.
int32_t FormationTargetLayout::FromSvrFormationCodeToLayoutIndex(int32_t code) { return code > 0 ? 1 : 0; }

// The target may have been removed since the entity was collected, and Execute reads it without a
// check.
bool FormationTargetLayout::Filter(GameEntity& e) { return e.hasFormationStatusLayoutData() && e.hasCurrentTarget(); }

void FormationTargetLayout::Execute(std::span<GameEntity* const> entities) {
  for (GameEntity* e : entities) {
    const int32_t wanted = FromSvrFormationCodeToLayoutIndex(e->currentTarget().TargetActorId);
    // This only files a request, and only when the wanted layout differs from the current one;
    // FormationTransformSystem carries it out.
    if (!e->hasFormationStatusLayout() || wanted != e->formationStatusLayout().CurLayoutDataIndex)
      e->ReplaceFormationLayoutChanging(wanted);
  }
}

FormationTransformSystem::FormationTransformSystem(GameContext& context)
    : group_(context.GetGroup(
          GameMatcher::AllOf({&GameMatcher::FormationChildren(), &GameMatcher::Position(),
                              &GameMatcher::FormationLayoutDir(), &GameMatcher::FormationStatusLayout()}))) {}

// Gives null when the layouts are not loaded or the index is out of range. The formation must have
// a FormationStatusLayout, which the group guarantees for the formations walked here.
Ptr<const StandPositionDAO> FormationTransformSystem::GetFormationLayoutData(const GameEntity& formation) {
  if (!formation.hasFormationStatusLayoutData()) return nullptr;
  const int32_t index = formation.formationStatusLayout().CurLayoutDataIndex;
  const auto& layouts = formation.formationStatusLayoutData().LayoutData;
  if (index < 0 || index >= static_cast<int32_t>(layouts.size())) return nullptr;
  // The cast is unchecked and holds because LoadFormationLayouts stores StandPositionDAO objects.
  return std::static_pointer_cast<const StandPositionDAO>(layouts[index]);
}

// Layout points are in units of the formation radius, with the point's y laid along world z. With
// a radius of 4, the point (0.5, 0) lies 2 units from the formation along x before turning. The
// turn uses the layout direction rather than Dir, so slots stay put while the formation makes
// small turns.
Vec3 FormationTransformSystem::CalculateFinalPos(int32_t index, const StandPositionDAO& layout,
                                                 const GameEntity& formation) {
  const Vec2 point = layout.GetPoint(index);
  const Vec3 v = Vec3(point.x, 0, point.y) * FormationRadius();
  return formation.position().Pos + TransfUtils::ToQuaterY(formation.formationLayoutDir().Angle, true) * v;
}

// Places the children straight on their slots. Position and tracking position start out equal, so
// there is no distance to walk at the start. Without a layout they all stand on the formation's
// position.
void FormationTransformSystem::Initialize() {
  ForEach(group_, [](GameEntity& formation) {
    const auto layout = GetFormationLayoutData(formation);
    const auto& children = *formation.formationChildren().Children;
    for (int32_t i = 0; i < children.Count(); ++i) {
      GameEntity* child = children[i].Get();
      // An empty entry still uses up its number, so the children after it keep the slot that
      // matches their place in the list.
      if (!child) continue;
      const Vec3 slot = layout ? CalculateFinalPos(i, *layout, formation) : formation.position().Pos;
      child->ReplacePosition(slot);
      child->ReplaceTrackingPos(slot);
      child->ReplaceStandPosIndex(i);
    }
  });
}

// Direction and layout are brought up to date first, because the slots computed below depend on
// both.
void FormationTransformSystem::Execute() {
  ForEach(group_, [](GameEntity& formation) {
    UpdateFormationDir(formation);
    UpdateFormationLayoutData(formation);
    const auto layout = GetFormationLayoutData(formation);
    // Leaves the callback for this formation only; the walk goes on with the next one.
    if (!layout) return;
    for (const auto& childRef : *formation.formationChildren().Children) {
      GameEntity* child = childRef.Get();
      // A child flagged for removal gets no new slot and keeps its last tracking position.
      if (!child || !child->hasStandPosIndex() || child->isFormationChildRemoveFlag()) continue;
      const Vec3 slot = CalculateFinalPos(child->standPosIndex().Index, *layout, formation);
      if (!child->hasPosition() || !SamePoint(child->position().Pos, slot)) child->ReplaceTrackingPos(slot);
    }
  });
}

// Faces the formation towards its target or, failing that, along its movement. With neither, or
// during a push, the old heading stays.
void FormationTransformSystem::UpdateFormationDir(GameEntity& formation) {
  if (formation.hasPosPushEffect()) return;
  Vec3 d = GameplayContext::GetTargetDir(formation);
  if (IsZero(d)) {
    d = formation.hasTickMovingSpeed() ? formation.tickMovingSpeed().Speed : Vec3(0);
    if (IsZero(d)) return;
  }
  const float heading = TransfUtils::DirToAngle(d);
  if (formation.hasDir()) formation.ReplaceDir(heading);
  // The layout turns only when the heading has drifted from it by more than the limit, so that
  // small turns do not send every child to a new slot. With a limit of 30 and the layout at 0, a
  // heading of 20 changes Dir alone, while 35 turns the layout to 35. Drift is measured from the
  // layout's own angle, so small turns add up.
  if (TransfUtils::AngleDistance(formation.formationLayoutDir().Angle, heading) >
      GameplayConfig::Value()->FormationMaxAngle)
    formation.ReplaceFormationLayoutDir(heading);
}

void FormationTransformSystem::UpdateFormationLayoutData(GameEntity& formation) {
  if (!formation.hasActor() || !formation.hasFormationLayoutChanging()) return;
  if (!GameplayContext::HasSoldierInFormation(formation)) return;
  const int32_t pending = formation.formationLayoutChanging().PendingIndex;
  if (pending != formation.formationStatusLayout().CurLayoutDataIndex) {
    formation.ReplaceFormationStatusLayout(pending);
    if (const auto layout = GetFormationLayoutData(formation)) SetOldDataMap(formation, *layout);
  }
  // Dropped even when the requested layout is already in use, so a request is handled once.
  formation.RemoveFormationLayoutChanging();
}

void FormationTransformSystem::SetOldDataMap(GameEntity& formation, const StandPositionDAO& layout) {
  const auto current = GetFormationLayoutData(formation);
  if (!current) return;
  const auto map = OldAndNewStandPositionMapPair::GetMapListRealTime(*current, layout);
  for (const auto& childRef : *formation.formationChildren().Children) {
    GameEntity* child = childRef.Get();
    if (child && child->hasStandPosIndex())
      child->ReplaceStandPosIndex(map.GetNewIndexByOldIndex(child->standPosIndex().Index));
  }
}

// ---- Walking, pushes and attachments

ManualMoveSystem::ManualMoveSystem(GameContext& context)
    : group_(context.GetGroup(
          GameMatcher::AllOf({&GameMatcher::Position(), &GameMatcher::TrackingPos(), &GameMatcher::ManualMovePos()}))) {
}

// Advances the tracking position rather than the entity itself, which TrackingSystem then walks
// after it. At 3 units per second, a frame of 0.1 seconds moves it by 0.3.
void ManualMoveSystem::Execute() {
  const float dt = GameplayContext::GameDeltaTime();
  ForEach(group_, [dt](GameEntity& e) {
    const auto& manual = e.manualMovePos();
    e.ReplaceTrackingPos(TransfUtils::Step(e.trackingPos().Pos, manual.ToPos, dt * manual.SpeedPerSec));
  });
}

PushPosEffectSystem::PushPosEffectSystem(GameContext& context)
    : group_(context.GetGroup(GameMatcher::PosPushEffect())) {}

// Scales the push's offset by the configured curve and leaves it in MotionPosOffset, which
// TrackingSystem adds to the walking target.
void PushPosEffectSystem::Execute() {
  const float now = GameplayContext::GameTime();
  const auto config = GameplayConfig::Value();
  for (entities::Entity* entity : group_.LiveEntities()) {
    GameEntity& e = static_cast<GameEntity&>(*entity);
    const auto& push = e.posPushEffect();
    const float t = Progress(now, push.FromTime, push.ToTime);
    if (t < 1) {
      e.ReplaceMotionPosOffset(push.TargetOffsetPos * config->PushLerpCurve.Evaluate(t));
    } else {
      // The offset must be cleared here, since removing the push alone would leave the last value
      // in effect.
      e.ReplaceMotionPosOffset(Vec3(0));
      ended_.push_back(entity);
    }
  }
  // The component is removed after the walk because the walked group consists of the entities that
  // have it.
  for (entities::Entity* entity : ended_) {
    GameEntity& e = static_cast<GameEntity&>(*entity);
    if (e.isEnabled() && e.hasPosPushEffect()) e.RemovePosPushEffect();
  }
  // The list holds bare pointers, so none may be left over for a later frame.
  ended_.clear();
}

TrackingSystem::TrackingSystem(GameContext& context) : group_(context.GetGroup(GameMatcher::TrackingPos())) {}

void TrackingSystem::Execute() {
  ForEach(group_, [](GameEntity& e) {
    if (!e.hasTrackingPos() || !e.hasPosition()) return;
    const float a = GetTrackingAngle(e);
    // Measured before this frame's turn. An entity without a direction gets 0 and so never waits
    // to face its way.
    const float e0 = e.hasDir() ? TransfUtils::AngleDistance(e.dir().Angle, a) : 0;
    if (AllowDir(e)) {
      if (e0 >= kTurnTolerance) Rotate(e, a);
      // A figure 90 degrees off only turns; once it starts a frame less than 45 degrees off, it
      // turns and walks together.
      if (e0 < kWalkingAngle && AllowTrackPos(e)) TrackingPos(e);
    } else if (AllowTrackPos(e)) {
      // Reached in effect by pushed figures without a timed move: they shift without turning,
      // whichever way they face.
      TrackingPos(e);
    }
  });
}

// Besides returning the angle, this records it in TrackingPosDir, except when the figure stands
// without a target and keeps its own direction.
float TrackingSystem::GetTrackingAngle(GameEntity& entity) {
  const Vec3 position = entity.position().Pos;
  const Vec3 tracking = entity.trackingPos().Pos;
  float a = 0;
  // The standing limit is wider than the walking one, so a figure 0.005 away already faces its
  // target while still closing the gap.
  if (TransfUtils::SimpleDistance(tracking, position) < kStandingDistance) {
    const Vec3 d = GameplayContext::GetTargetDir(entity);
    if (IsZero(d)) return entity.hasDir() ? entity.dir().Angle : 0;
    a = TransfUtils::DirToAngle(d);
  } else {
    a = TransfUtils::DirToAngle(BattleMath::Normalize(tracking - position));
  }
  entity.ReplaceTrackingPosDir(a);
  return a;
}

// A push must not turn the figure, and an entity on a timed move is not steered by tracking.
bool TrackingSystem::AllowDir(const GameEntity& entity) { return !entity.hasPosPushEffect() && !entity.hasLerpPos(); }

void TrackingSystem::Rotate(GameEntity& entity, float trackingAngle) {
  if (!entity.hasDir()) return;
  const auto config = GameplayConfig::Value();
  float speed = config->AngleTrackingStandSecSpeed;
  if (entity.hasTrackingAngleSpeedOffset()) speed += entity.trackingAngleSpeedOffset().Offset;
  const float step = speed * GameplayContext::GameDeltaTime();
  const float from = entity.dir().Angle;
  entity.ReplaceDir(config->EnableAngleTween ? TransfUtils::DegreesStepSmoothly(from, trackingAngle, step,
                                                                                config->AngleTrackingStandDistance,
                                                                                config->AngleTrackingMinStepRatio)
                                             : TransfUtils::DegreesStep(from, trackingAngle, step));
}

// LerpSystem writes the position during a timed move, and walking would overwrite it.
bool TrackingSystem::AllowTrackPos(const GameEntity& entity) {
  return CheckTrackingDistance(entity) && !entity.hasLerpPos();
}

bool TrackingSystem::CheckTrackingDistance(const GameEntity& entity) {
  return TransfUtils::SimpleDistance(entity.trackingPos().Pos, entity.position().Pos) > kWalkingDistance;
}

// Steps towards the tracking position at rush or normal speed, adjusted by the entity's own offset
// and scaled by the frame time.
void TrackingSystem::TrackingPos(GameEntity& entity) {
  const auto config = GameplayConfig::Value();
  float speed = entity.isRushFlag() ? config->RushTrackingStandSecSpeed : config->MoveTrackingStandSecSpeed;
  if (entity.hasTrackingPosSpeedOffset()) speed += entity.trackingPosSpeedOffset().Offset;
  const float step = speed * GameplayContext::GameDeltaTime();
  // The push offset goes into this local target and not into TrackingPos, so the slot itself is
  // unchanged and the figure heads back to it when the offset returns to zero.
  const Vec3 target =
      entity.trackingPos().Pos + (entity.hasMotionPosOffset() ? entity.motionPosOffset().Offset : Vec3(0));
  const Vec3 from = entity.position().Pos;
  entity.ReplacePosition(config->EnableMoveTween
                             ? TransfUtils::StepSmoothly(from, target, step, config->MoveTrackingStandDistance,
                                                         config->MoveTrackingMinStepRatio)
                             : TransfUtils::Step(from, target, step));
}

AttachTargetSystem::AttachTargetSystem(GameContext& context) : group_(context.GetGroup(GameMatcher::AttachTarget())) {}

// Copies only what both sides have, so an entity without Dir follows the position alone.
void AttachTargetSystem::Execute() {
  ForEach(group_, [](GameEntity& e) {
    const GameEntity* target = e.attachTarget().Target.Get();
    // With its target gone, the entity stays where it was last put.
    if (!target) return;
    if (target->hasPosition() && e.hasPosition()) e.ReplacePosition(target->position().Pos);
    if (target->hasDir() && e.hasDir()) e.ReplaceDir(target->dir().Angle);
    // Only flagged, as the group is still being walked; the copy above has already put the entity
    // at the target's place.
    if (target->hasStatus() && target->status().Status == proto::StatusEnum::SDeath) e.isPendingDestroy(true);
  });
}

}  // namespace game
