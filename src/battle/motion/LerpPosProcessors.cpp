/*
 * Moves entities along timed paths and settles what happens once the time is over. LerpSystem
 * calls Update with the elapsed share of the move, from 0 to 1. A processor that ends the entity
 * or drops its move only flags this, because the caller is still walking the group that LerpPos
 * belongs to.
 */
#include "battle/motion/LerpPosProcessors.h"

#include "battle/logic/GameplayContext.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/model/GameComponentsLookup.h"
#include "battle/model/GameEntity.h"
#include "common/scene/TransfUtils.h"

namespace game {

namespace {

// With t at 0.25, a move from x 0 to x 8 gives x 2; the clamp keeps the result between the two
// ends.
Vec3 Lerp(const Gameplay::Data::LerpPosComponent& move, float t) {
  return move.FromPos + (move.ToPos - move.FromPos) * std::clamp(t, 0.f, 1.f);
}

}  // namespace

// At exactly ToTime the move still runs, with t at 1.
bool LerpExtension::IsLerpComplete(const Gameplay::Data::LerpPosComponent& lerpPos) {
  return GameplayContext::GameTime() > lerpPos.ToTime;
}

Ptr<ILerpPosProcessor> LerpExtension::MakeProcessor(LerpKind kind) {
  switch (kind) {
    case LerpKind::Linear: return New<LinearLerpPosProcessor>();
    case LerpKind::Deactivate: return New<DeactiveLerpPosProcessor>();
    case LerpKind::OneShotLinear: return New<OneShotLinearProcessor>();
    case LerpKind::OneShotCurve: return New<OneShotCurveProcessor>();
  }
  return nullptr;
}

void LinearLerpPosProcessor::Update(float t, GameEntity& entity) {
  const auto& move = entity.lerpPos();
  if (LerpExtension::IsLerpComplete(move)) return;
  entity.ReplacePosition(Lerp(move, t));
}

void OneShotLinearProcessor::Update(float t, GameEntity& entity) {
  const auto& move = entity.lerpPos();
  if (LerpExtension::IsLerpComplete(move)) {
    entity.isPendingDestroy(true);
    return;
  }
  entity.ReplacePosition(Lerp(move, t));
}

void OneShotCurveProcessor::Update(float t, GameEntity& entity) {
  // Checked before the time, so a bullet without a curve drops its move here and is not flagged
  // for destruction.
  if (!entity.hasCastCurve() || !entity.castCurve().BezierCurve) {
    entity.ReplacePendingRemoveIndex(GameComponentsLookup::LerpPos);
    return;
  }
  if (LerpExtension::IsLerpComplete(entity.lerpPos())) {
    entity.isPendingDestroy(true);
    return;
  }
  const auto& curve = *entity.castCurve().BezierCurve;
  if (entity.hasCastAngle()) entity.ReplaceCastAngle(curve.EvaluateAngle(t));
  entity.ReplacePosition(curve.EvaluatePos(t));
}

void DeactiveLerpPosProcessor::Update(float t, GameEntity& entity) {
  const auto& move = entity.lerpPos();
  if (LerpExtension::IsLerpComplete(move)) {
    entity.ReplaceSetActiveGameObject(false);
    entity.ReplacePendingRemoveIndex(GameComponentsLookup::LerpPos);
    return;
  }
  entity.ReplacePosition(Lerp(move, t));
}

}  // namespace game
