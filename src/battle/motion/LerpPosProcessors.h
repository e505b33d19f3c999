#pragma once

#include "battle/model/Types.h"
#include "common/Prelude.h"

namespace game {

namespace Gameplay::Data {
struct LerpPosComponent;
}  // namespace Gameplay::Data

enum class LerpKind;

/// A formation moving by its server speeds: once the move is over it stays where the last frame put it.
class LinearLerpPosProcessor final : public ILerpPosProcessor {
 public:
  void Update(float t, GameEntity& entity) override;
};

/// A straight bullet, destroyed once its flight is over.
class OneShotLinearProcessor final : public ILerpPosProcessor {
 public:
  void Update(float t, GameEntity& entity) override;
};

/// An arcing bullet along its curve, pitched along it, destroyed once its flight is over. One without its curve
/// loses its move.
class OneShotCurveProcessor final : public ILerpPosProcessor {
 public:
  void Update(float t, GameEntity& entity) override;
};

/// A fallen or withdrawing figure sliding away; at the end its scene object is hidden and the move dropped.
class DeactiveLerpPosProcessor final : public ILerpPosProcessor {
 public:
  void Update(float t, GameEntity& entity) override;
};

namespace LerpExtension {
/// Strictly past its end time.
bool IsLerpComplete(const Gameplay::Data::LerpPosComponent& lerpPos);
/// A fresh processor of that kind for every move started.
Ptr<ILerpPosProcessor> MakeProcessor(LerpKind kind);
}  // namespace LerpExtension

}  // namespace game
