/*
 * Places canvases on the screen or before a camera, and converts between screen points and node
 * coordinates. Mode, camera and scale are decided by the root canvas, which nested ones find by
 * walking up the parents; sorting order and pointer input are inherited too, unless a canvas has
 * its own setting. Only a root is fitted to the screen: its own placement is saved first and given
 * back once it has a canvas above it. Drawing, casting and invalidation go through the
 * `CanvasSystem`, with which a canvas is registered while enabled.
 */
#include "engine/canvas/Canvas.h"

#include "engine/canvas/CanvasPainter.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Canvas, CanvasElement, FIELDS(mode_, planeDistance, overrideSorting_, sortingOrder_, sortingLayer),
          OPTIONAL(camera_));
COMPONENT(CanvasScaler, Component, FIELDS(scaleMode, referenceSize, match_));
COMPONENT(CanvasRaycaster, Component);

namespace {

float ScaleToFit(Vec2 screen, Vec2 reference) { return std::min(screen.x / reference.x, screen.y / reference.y); }

Ref<Camera> CameraOf(Ref<Node> node) {
  const Ref<Canvas> canvas = Canvas::Of(node);
  return canvas ? canvas->GetCamera() : nullptr;
}

}  // namespace

Canvas::Canvas() : painter_(std::make_unique<CanvasPainter>()) {}
Canvas::~Canvas() = default;

Ref<Canvas> Canvas::Of(Ref<Node> node) { return node ? node->GetInParent<Canvas>() : nullptr; }
Canvas* Canvas::Above() const { return Of(node->Parent()).Get(); }

Ref<Canvas> Canvas::RootCanvas() {
  Canvas* above = Above();
  return above ? above->RootCanvas() : this;
}

CanvasMode Canvas::Mode() { return RootCanvas()->mode_; }

Ref<Camera> Canvas::GetCamera() {
  const Canvas& root = *RootCanvas();
  if (root.mode_ == CanvasMode::Overlay) return nullptr;
  // In `Camera` mode a missing camera stays missing; only a `World` canvas falls back to the main
  // one.
  return root.camera_ || root.mode_ == CanvasMode::Camera ? root.camera_ : Camera::Main();
}

float Canvas::ScaleFactor() {
  const Canvas& root = *RootCanvas();
  if (root.mode_ == CanvasMode::World) return 1;
  const CanvasScaler* scaler = root.node->RawGet<CanvasScaler>();
  return scaler && scaler->Enabled() ? scaler->ScaleFor(Screen::Size()) : ScaleToFit(Screen::Size(), kDesignSize);
}

void Canvas::SetMode(CanvasMode mode) {
  mode_ = mode;
  // A nested canvas is laid out by its parents and must not be stretched over the screen.
  if (!Above()) FitToScreen();
}

void Canvas::SetCamera(Ref<Camera> camera) {
  camera_ = camera;
  if (!Above()) FitToScreen();
}

void Canvas::SetOverrideSorting(bool overrides) {
  if (std::exchange(overrideSorting_, overrides) != overrides) OnFieldsChanged();
}

// Climbs until a canvas overrides sorting or is the root, and takes that one's number.
int Canvas::SortingOrder() const {
  const Canvas* above = overrideSorting_ ? nullptr : Above();
  return above ? above->SortingOrder() : sortingOrder_;
}

void Canvas::UpdateAll() {
  if (CanvasSystem* system = CanvasSystem::Existing()) system->Update();
  Layout::Flush();
}

void Canvas::CastAll(Vec2 screenPoint, List<PointerHit>& hits) {
  if (CanvasSystem* system = CanvasSystem::Existing()) system->Cast(screenPoint, hits);
}

void Canvas::Invalidate(const Node& node) {
  if (CanvasSystem* system = CanvasSystem::Existing()) system->Invalidate(node);
}

Canvas::Counters& Canvas::Work() {
  static Counters counters;
  return counters;
}

int Canvas::BatchCount() const { return painter_->BatchCount(); }
void Canvas::DeclareRole(CanvasRoles& roles) { roles.canvas = this; }

void Canvas::OnFieldsChanged() {
  painter_->Invalidate();
  if (const Node* parent = node->RawParent()) Invalidate(*parent);
}

void Canvas::OnEnable() {
  CanvasSystem::Instance().Add(*this);
  OnFieldsChanged();
  // One that overrides sorting is probably a window that is about to get its parent.
  if (!overrideSorting_ && !Above()) FitToScreen();
  // An earlier fit as a root may have overwritten the placement that the canvas should have under
  // its parent.
  if (Above()) RestorePlacement();
}

void Canvas::OnNodeChanged(NodeChange change) {
  if (change == NodeChange::Parent && Above()) RestorePlacement();
}

void Canvas::RestorePlacement() {
  if (!ownPlacement_) return;
  // Emptying `ownPlacement_` makes this happen once per fit, so later changes to the node are not
  // undone by another enabling.
  const Placement placed = *std::exchange(ownPlacement_, std::nullopt);
  node->SetAnchors(placed.anchorMin, placed.anchorMax);
  node->SetPivot(placed.pivot);
  node->SetSizeDelta(placed.sizeDelta);
  node->SetLocalScale(placed.scale);
  node->SetLocalRotation(placed.rotation);
  // Given last, as an anchored position is measured from the anchors and pivot set above.
  node->SetAnchoredPosition(placed.position);
}

void Canvas::OnDisable() {
  if (CanvasSystem* system = CanvasSystem::Existing()) system->Remove(*this);
  OnFieldsChanged();
}

// Without a camera, one world unit is one pixel: at 1920x1080 and scale 1.5 the canvas is 1280x720
// units, centred on (960, 540). With a camera it is moved to `planeDistance` in front and scaled
// to fill the view's height: 7.2 units of height over 720 give 0.01.
void Canvas::FitToScreen() {
  if (mode_ == CanvasMode::World) return;
  const Vec2 screen = Screen::Size();
  float scale = ScaleFactor();
  const Vec2 size = screen / scale;
  Vec3 position(screen / 2.f, 0);
  Quat rotation{1, 0, 0, 0};
  if (const Ref<Camera> camera = GetCamera()) {
    scale = camera->ViewHeightAt(planeDistance) / size.y;
    position = camera->node->Position() + camera->node->Forward() * planeDistance;
    rotation = camera->node->Rotation();
  }

  // Saved only at the first fit; a second one would store the fitted values instead of the node's
  // own.
  if (!ownPlacement_) {
    ownPlacement_ = Placement{node->AnchorMin(),        node->AnchorMax(),  node->Pivot(),        node->SizeDelta(),
                              node->AnchoredPosition(), node->LocalScale(), node->LocalRotation()};
  }
  if (node->AnchorMin() != node->AnchorMax()) node->SetAnchors(Vec2(.5f), Vec2(.5f));
  if (node->Pivot() != Vec2(.5f)) node->SetPivot(Vec2(.5f));
  if (node->Size() != size) node->SetSize(size);
  // The local scale is multiplied by the parent's, so that is divided out first.
  if (const Node* parent = node->RawParent()) scale /= parent->WorldScale().y;
  if (node->LocalScale() != Vec3(scale)) node->SetLocalScale(scale);
  if (node->Rotation() != rotation) node->SetRotation(rotation);
  if (node->Position() != position) node->SetPosition(position);
}

bool Canvas::TakesPointer() {
  // The canvas's own raycaster decides even when disabled; a disabled one shuts out pointers
  // instead of passing the question up.
  if (const CanvasRaycaster* raycaster = node->RawGet<CanvasRaycaster>()) return raycaster->Enabled();
  Canvas* above = Above();
  return above ? above->TakesPointer() : mode_ != CanvasMode::World;
}

void CanvasScaler::SetMatch(float match) {
  scaleMode = ScaleMode::Match;
  match_ = Clamp01(match);
}

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
  // A reference side of zero or less would make the divisions below meaningless.
  if (scaleMode == ScaleMode::Pixels || referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
  if (scaleMode == ScaleMode::Fit) return ScaleToFit(screenSize, referenceSize);
  const Vec2 ratio = screenSize / referenceSize;
  // A geometric blend of the two ratios. With 2560x720 against 1280x720 they are 2 and 1: match 0
  // gives 2, match 1 gives 1, and 0.5 gives about 1.41.
  return std::pow(ratio.x, 1 - match_) * std::pow(ratio.y, match_);
}

namespace CanvasSpace {

std::optional<Vec2> ScreenToLocal(Ref<Node> node, Vec2 screenPoint) {
  return IntersectPlane(*node, CanvasRay(CameraOf(node), screenPoint));
}

Vec2 LocalToScreen(Ref<Node> node, Vec2 localPoint) {
  const Vec3 world = node->ToWorld(Vec3(localPoint, 0));
  const Ref<Camera> camera = CameraOf(node);
  // Without a camera, world coordinates already are screen pixels, which is how `FitToScreen`
  // places an overlay.
  return Vec2(camera ? camera->WorldToScreenPoint(world) : world);
}

bool ContainsScreenPoint(Ref<Node> node, Vec2 screenPoint) {
  const std::optional<Vec2> local = ScreenToLocal(node, screenPoint);
  // A ray that misses the node's plane gives no point and counts as outside.
  return local && node->LocalRect().Contains(*local);
}

Rect ScreenRect(Ref<Node> node) {
  const Rect rect = node->LocalRect();
  const Ref<Camera> camera = CameraOf(node);  // once for the four corners: finding it walks up to the canvas
  // Starting from infinities, the first corner sets both bounds. All four corners are needed,
  // since under rotation or perspective any of them can be the outermost.
  Vec2 min(INFINITY), max(-INFINITY);
  for (Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
    const Vec3 world = node->ToWorld(Vec3(rect.Min() + rect.Size() * corner, 0));
    const Vec2 point(camera ? camera->WorldToScreenPoint(world) : world);
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  return Rect::FromMinMax(min, max);
}

}  // namespace CanvasSpace
}  // namespace engine
