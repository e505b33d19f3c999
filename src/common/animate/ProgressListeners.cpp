/*
 * Turns the progress announced by an updater on the same node into position, scale, rotation or
 * alpha. The base class subscribes at creation, and each announcement then reaches the subclass
 * through the virtual `OnProgress`. Subclasses pass the progress through their curves and write
 * the result straight to the node or graphic. They keep no running state, so a value depends on
 * the current progress alone and not on the steps before it.
 */
#include "common/animate/ProgressListeners.h"

#include "common/animate/ProgressiveUpdater.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Reflect.h"

namespace game {
namespace {

// Works for Vec2 and Vec3 alike. The factor is not clamped, so a curve value of 1.2 between 0 and
// 10 gives 12.
template <class Vector>
Vector Between(Vector begin, Vector end, float factor) {
  return begin + (end - begin) * factor;
}

}  // namespace

COMPONENT(ProgressListener, Component);
COMPONENT(UpdateTransform, ProgressListener,
          FIELDS(PositionEnd, ScaleEnd, PositionBegin, ScaleBegin, PositionCurve, ScaleCurve));
COMPONENT(UpdateRectTransform, ProgressListener,
          FIELDS(PositionEnd, ScaleEnd, PositionBegin, ScaleBegin, PositionCurve, ScaleCurve));
COMPONENT(UpdateRotation, ProgressListener, FIELDS(rotationEnd, rotationBegin, rotationCurve));
COMPONENT(UpdateGraphicAlpha, ProgressListener, FIELDS(Graphics, Curve));
COMPONENT(UpdateGraphicListAlpha, ProgressListener, FIELDS(Graphics, Curve));

void ProgressListener::OnCreate() {
  const Ref<ProgressiveUpdater> updater = node->Get<ProgressiveUpdater>();
  if (!updater) throw StateError(node->Path() + " needs a ProgressiveUpdater.");
  updater->OnProgressUpdate.Add(this, &ProgressListener::OnProgress);
}

void UpdateTransform::SaveAsBegin() {
  PositionBegin = node->LocalPosition();
  ScaleBegin = node->LocalScale();
}

void UpdateTransform::SaveAsEndPosition() {
  PositionEnd = node->LocalPosition();
  ScaleEnd = node->LocalScale();
}

// Restores the position only; the scale stays as it is.
void UpdateTransform::LoadBeginPosition() { node->SetLocalPosition(PositionBegin); }

void UpdateTransform::LoadEndPosition() { node->SetLocalPosition(PositionEnd); }

// Both values are written at each progress, so an effect that only scales needs its positions
// saved too: left at their defaults, they hold the node at its local origin.
void UpdateTransform::OnProgress(float progress) {
  node->SetLocalPosition(Between(PositionBegin, PositionEnd, PositionCurve(progress)));
  node->SetLocalScale(Between(ScaleBegin, ScaleEnd, ScaleCurve(progress)));
}

void UpdateRectTransform::SaveAsBegin() {
  PositionBegin = node->AnchoredPosition();
  ScaleBegin = node->LocalScale();
}

void UpdateRectTransform::SaveAsEndPosition() {
  PositionEnd = node->AnchoredPosition();
  ScaleEnd = node->LocalScale();
}

void UpdateRectTransform::LoadBeginPosition() { node->SetAnchoredPosition(PositionBegin); }

void UpdateRectTransform::LoadEndPosition() { node->SetAnchoredPosition(PositionEnd); }

void UpdateRectTransform::OnProgress(float progress) {
  node->SetAnchoredPosition(Between(PositionBegin, PositionEnd, PositionCurve(progress)));
  node->SetLocalScale(Between(ScaleBegin, ScaleEnd, ScaleCurve(progress)));
}

void UpdateRotation::SaveAsBeginRotation() { rotationBegin = node->Euler(); }

void UpdateRotation::SaveAsEndRotation() { rotationEnd = node->Euler(); }

// Blends each angle as a plain number: 350 to 370 gives 360 at a factor of 0.5.
void UpdateRotation::OnProgress(float progress) {
  node->SetEuler(Between(rotationBegin, rotationEnd, rotationCurve(progress)));
}

void UpdateGraphicAlpha::OnProgress(float progress) { Graphics->SetAlpha(Curve(progress)); }

void UpdateGraphicListAlpha::OnProgress(float progress) {
  for (const Ref<Graphic>& graphic : Graphics) graphic->SetAlpha(Curve(progress));
}

}  // namespace game
