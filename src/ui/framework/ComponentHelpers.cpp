/*
 * Places nodes and switches them on and off through small components that work independently of
 * each other. One puts its node at a screen edge when enabled or asked, one follows a text every
 * update, and one pairs visibility with a progress animation. Two helper functions put a node's
 * placement back to neutral.
 */
#include "ui/framework/ComponentHelpers.h"

#include "common/animate/ProgressiveUpdater.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "ui/framework/UICanvasRoot.h"

namespace game {
namespace {

constexpr float kDesignWidth = 1280, kDesignHeight = 720, kDesignAspect = 16.f / 9;

}  // namespace

COMPONENT(ScreenSide, Component, OPTIONAL(isLeft, distanceToSide), ACTIONS(SetValue));
COMPONENT(UILocationPos, Component, FIELDS(tagerText), OPTIONAL(offset, reversalX));
COMPONENT(UpdateGameObject, Component, FIELDS(updater), ACTIONS(ToggleActive, Open, Close));

// ---- Screen edge

void ScreenSide::OnEnable() { ResetAtEndOfFrame(); }

// Waits for the end of the frame, so that the node's position and the root's scale are read after
// the frame's other work.
Task<> ScreenSide::ResetAtEndOfFrame() {
  co_await EndOfFrame(this);
  ResetValue();
}

void ScreenSide::SetValue() { ResetValue(); }

void ScreenSide::ResetValue() {
  const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  // A screen wider than the design keeps the design height and gains width: 2400x1080 gives 2.222
  // * 720 = 1600, so the edges lie at -800 and 800. A narrower one keeps 1280.
  float width = aspect > kDesignAspect ? aspect * kDesignHeight : kDesignWidth;
  if (const Ref<UICanvasRoot> root = UICanvasRoot::Instance()) width *= root->node->WorldScale().x;
  const Vec3 at = node->Position();
  const Vec3 point{isLeft ? -width / 2 : width / 2, at.y, at.z};
  Vec3 local = glm::inverse(glm::mat3(node->WorldMatrix())) * point;
  local.x += distanceToSide;
  node->SetLocalPosition(local);
}

// ---- Beside a text

void UILocationPos::OnUpdate() {
  const float width = Layout::PreferredWidth(tagerText->node);
  const Vec3 text = tagerText->node->Position();
  // With the text at x 100, a preferred width of 80 and an offset of 10, the node goes to x 190,
  // or to 30 when reversed.
  node->SetLocalPosition(Vec3(text.x + (reversalX ? -width : width), text.y, text.z) + offset);
}

// ---- Show and hide with progress

void UpdateGameObject::ToggleActive() { SetActive(!node->ActiveSelf()); }

// Returns false and leaves the animation alone when the node is already shown; a second Toggle
// would run it the wrong way. Close keeps the same rule.
bool UpdateGameObject::Open() {
  if (node->ActiveSelf()) return false;
  SetActive(true);
  updater->Toggle();
  return true;
}

bool UpdateGameObject::Close() {
  if (!node->ActiveSelf()) return false;
  SetActive(false);
  updater->Toggle();
  return true;
}

// ---- Utilities

void ComponentUtil::NormalizeTransform(Ref<Node> obj) {
  obj->SetLocalPosition(Vec3(0));
  obj->SetLocalScale(1);
  obj->SetLocalRotation(Quat(1, 0, 0, 0));
}

// Accepts a null node, unlike NormalizeTransform, and resets the anchored position instead of the
// local one.
void ComponentUtil::NormalizeRectTransform(Ref<Node> obj) {
  if (!obj) return;
  obj->SetAnchoredPosition({0, 0});
  obj->SetLocalScale(1);
  obj->SetLocalRotation(Quat(1, 0, 0, 0));
}

}  // namespace game
