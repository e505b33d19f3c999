/*
 * Draws formations and walking figures as debug lines each time the systems run, and adds two
 * small scene helpers. Each system takes its entity group from the context once, in its
 * constructor, and walks that group's entities in `Execute`, only reading them. `AutoMove` derives
 * its place from the clock alone, and `FormationLayoutPoints` switches its own node off.
 */
#include "battle/layout/DebugSystems.h"

#include <cmath>

#include "battle/data/GameplayConfig.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameEntity.h"
#include "battle/model/GameMatcher.h"
#include "common/scene/TransfUtils.h"
#include "config/battle/Battle.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {

COMPONENT(AutoMove, Component, OPTIONAL(StartPoint, EndPoint, Time));
COMPONENT(FormationLayoutPoints, Component);

namespace {
constexpr Color kEnemy{1, 0, 0, 1}, kOwn{0, 1, 0, 1}, kHeading{0, 1, 1, 1}, kSlots{1, 1, 1, 1},
    kMove{1, 0.92f, 0.016f, 1};
}

DebugFormationSystem::DebugFormationSystem(GameContext& context)
    : group_(context.GetGroup(GameMatcher::AllOf({&GameMatcher::FormationChildren(), &GameMatcher::Position()}))) {}

void DebugFormationSystem::Execute() {
  const auto battle = GameplayConfig::BattleConfigDefine();
  // Without a battle config the radius is 0, which shrinks the circle and both rays to nothing;
  // the move line does not use it.
  const float radius = battle ? battle->FormationRadius : 0;
  const auto entities = group_.GetEntities();
  for (const auto& entity : *entities) {
    const auto& f = static_cast<const GameEntity&>(*entity);
    const Vec3 at = f.position().Pos;
    DebugDraw::Circle(at, radius, GameplayContext::IsEnemy(f) ? kEnemy : kOwn);
    // The group promises only children and a position, so heading, slot heading and move are each
    // tested before they are read.
    if (f.hasDir()) DebugDraw::Ray(at, TransfUtils::AngleToDir(f.dir().Angle) * radius, kHeading);
    if (f.hasFormationLayoutDir())
      DebugDraw::Ray(at, TransfUtils::AngleToDir(f.formationLayoutDir().Angle) * radius, kSlots);
    if (f.hasLerpPos()) DebugDraw::Line(f.lerpPos().FromPos, f.lerpPos().ToPos, kMove);
  }
}

DebugTrackingPosSystem::DebugTrackingPosSystem(GameContext& context)
    : group_(context.GetGroup(GameMatcher::AllOf({&GameMatcher::Position(), &GameMatcher::TrackingPos()}))) {}

void DebugTrackingPosSystem::Execute() {
  const float stand = GameplayConfig::Value()->MoveTrackingStandDistance;
  const auto entities = group_.GetEntities();
  for (const auto& entity : *entities) {
    const auto& e = static_cast<const GameEntity&>(*entity);
    const Vec3 from = e.position().Pos, to = e.trackingPos().Pos;
    // Green at distance 0, turning yellow as the distance reaches `stand`: 3 of 6 gives 0.5. A
    // `stand` of 0 or less skips the division.
    const float red = stand > 0 ? glm::distance(from, to) / stand : 1;
    DebugDraw::Line(from, to, Color(red, 1, 0, 1));
  }
}

void AutoMove::OnEnable() { _enableTime = static_cast<float>(engine::Time::Now()); }

void AutoMove::OnUpdate() {
  if (!StartPoint || !EndPoint || Time <= 0) return;
  // With `Time` 4, ten seconds after enabling leaves a remainder of 2, so t is 0.5, the midpoint.
  // At each full run t falls back to 0 and the node jumps to the start.
  const float t = std::fmod(static_cast<float>(engine::Time::Now()) - _enableTime, Time) / Time;
  node->SetPosition(glm::mix(StartPoint->Position(), EndPoint->Position(), t));
}

void FormationLayoutPoints::OnFirstFrame() { node->SetActive(false); }

}  // namespace game
