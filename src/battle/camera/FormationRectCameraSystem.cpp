/*
 * On each run of the playing stage, collects the positions of the entities that have both
 * formation children and a position, and hands the camera rig one box around them.
 */
#include "battle/camera/FormationRectCameraSystem.h"

#include "battle/camera/GameplayCameraTrans.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameEntity.h"
#include "battle/model/GameMatcher.h"

namespace game {

FormationRectCameraSystem::FormationRectCameraSystem(GameContext& context, Ref<GameplayCameraTrans> rig)
    : group_(context.GetGroup(GameMatcher::AllOf({&GameMatcher::FormationChildren(), &GameMatcher::Position()}))),
      rig_(std::move(rig)) {}

void FormationRectCameraSystem::Execute() {
  if (!rig_ || GameplayContext::Stage() != BattleStage::Playing) return;
  // The box starts at the field's centre, so the rig still gets bounds when no formation is left.
  CameraBounds bounds = CameraBounds::At(rig_->CameraCenterPos);
  const auto entities = group_.GetEntities();
  for (const auto& entity : *entities)
    bounds.Encapsulate(GameplayContext::GetCorrectedPosition(static_cast<const GameEntity&>(*entity)));
  rig_->SetBounds(bounds);
}

}  // namespace game
