#include "worldmap/views/WorldMapStage.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "protocol/worldmap/View.h"
#include "ui/framework/BackgroundDrag.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/tiles/WorldMapGrid.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapItemUI.h"

namespace game {

COMPONENT(WorldMapStage, Component,
          OPTIONAL(mapCamera, itemRoot, cameraDistance, dragVelocity, startInertial, throwVelocity, openDebugMode,
                   listener, background, menu, armies));

namespace {

// How near a march's figure a tap must land, in scene units.
constexpr float kFigureReach = 0.4f;
// The click areas of map objects cover 1 to 4 tiles a side.
constexpr int kLargestObject = 4;

Ref<WorldMapStage>& Current() {
  static Ref<WorldMapStage> current;
  return current;
}

}  // namespace

Ref<WorldMapStage> WorldMapStage::Instance() { return Current(); }

namespace {

// The tile whose centre lies nearest, among those around the truncated one.
WorldMapIndex NearestTile(Vec3 ground) {
  const WorldMapIndex rough(ground);
  WorldMapIndex best = rough;
  float nearest = std::numeric_limits<float>::max();
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const WorldMapIndex candidate(rough.x + dx, rough.y + dy, false);
      const float distance = glm::distance(Vec2(candidate.ToVector3()), Vec2(ground));
      if (distance < nearest) {
        nearest = distance;
        best = candidate;
      }
    }
  }
  return best;
}

}  // namespace

void WorldMapStage::OnCreate() {
  if (!background) Current() = Ref<WorldMapStage>(this);
  if (!itemRoot) itemRoot = node;
  manager_ = New<WorldMapManager>();
  manager_->asksForView = !background;
  manager_->_listener = listener;
  manager_->_grid->openDebugMode = openDebugMode;
  manager_->_mapDrag->startInertial = startInertial;
  ScaleDrag();
  if (!background) manager_->_mapDrag->AddListener();
  if (mapCamera) manager_->fieldOfView = mapCamera->fieldOfView;
  WorldMapGrid& grid = *manager_->_grid;
  grid.Realized.Add(this, &WorldMapStage::OnRealized);
  grid.Released.Add(this, &WorldMapStage::OnReleased);
  grid.ObjectChanged.Add(this, &WorldMapStage::OnObjectChanged);
  grid.ObjectCleared.Add(this, &WorldMapStage::OnObjectCleared);
}

void WorldMapStage::OnDestroy() {
  manager_->_mapDrag->RemoveListener();
  WorldMapGrid& grid = *manager_->_grid;
  grid.Realized.Remove(this, &WorldMapStage::OnRealized);
  grid.Released.Remove(this, &WorldMapStage::OnReleased);
  grid.ObjectChanged.Remove(this, &WorldMapStage::OnObjectChanged);
  grid.ObjectCleared.Remove(this, &WorldMapStage::OnObjectCleared);
  if (Current().Get() == this) Current() = {};
}

Ref<WorldMapItem> WorldMapStage::ViewAt(int x, int y) const {
  for (const auto& [slot, view] : shown_) {
    if (slot->Index.x == x && slot->Index.y == y) return view;
  }
  return {};
}

// ---- Views

void WorldMapStage::OnRealized(const MapData& slot, const Ptr<MapItemData>& model, int order) {
  Ref<WorldMapItem> view;
  if (!pool_.empty()) {
    view = pool_.back();
    pool_.pop_back();
    view->node->SetActive(true);
  } else {
    view = WorldMapItem::Create(itemRoot);
  }
  view->node->SetLocalPosition(slot.LocalPosition());
  if (manager_->_grid->openDebugMode) view->node->SetName(fmt::format("Index: {},{}", slot.Index.x, slot.Index.y));
  view->SetBaseData(model, order);
  // A tile that scrolls into view shows what already stands on it.
  view->RefreshDynamicSprite();
  if (spare_.empty() || shown_.contains(&slot)) {
    shown_[&slot] = view;
    return;
  }
  Shown::node_type entry = std::move(spare_.back());
  spare_.pop_back();
  entry.key() = &slot;
  entry.mapped() = view;
  shown_.insert(std::move(entry));
}

void WorldMapStage::OnReleased(const MapData& slot) {
  const auto found = shown_.find(&slot);
  if (found == shown_.end()) return;
  const Ref<WorldMapItem> view = found->second;
  spare_.push_back(shown_.extract(found));
  spare_.back().mapped() = {};
  if (!view) return;
  view->ClearData();
  view->node->SetActive(false);
  pool_.push_back(view);
}

void WorldMapStage::OnObjectChanged(const MapData& slot, const Ptr<MapItemData>& /*model*/) {
  const auto found = shown_.find(&slot);
  if (found != shown_.end() && found->second) found->second->RefreshDynamicSprite();
}

void WorldMapStage::OnObjectCleared(const MapData& slot, const Ptr<MapItemData>& /*model*/) {
  const auto found = shown_.find(&slot);
  if (found != shown_.end() && found->second) found->second->ClearDynamicSprite();
}

// ---- Taps

Vec3 WorldMapStage::GroundPoint(Vec2 screen) const {
  if (!mapCamera) return Vec3(0);
  const Ray ray = mapCamera->ScreenPointToRay(screen);
  if (std::abs(ray.direction.z) < 1e-6f) return ray.origin;
  const float along = -ray.origin.z / ray.direction.z;
  return ray.origin + ray.direction * along;
}

Ref<WorldMapItem> WorldMapStage::GetMapItem(int64_t id) const {
  if (id == 0) {
    const WorldMapIndex centre = manager_->GetCurrentIndex(true);
    return ViewAt(centre.x, centre.y);
  }
  for (const auto& [slot, view] : shown_) {
    if (view && view->data && view->data->dynamicData && view->data->dynamicData->Id == id) return view;
  }
  return {};
}

Ref<WorldMapItem> WorldMapStage::GetMapItem(int x, int y) const {
  return ViewAt(x + manager_->confine, y + manager_->confine);
}

Ref<WorldMapItem> WorldMapStage::TileViewAt(Vec3 ground) const {
  const WorldMapIndex tile = NearestTile(ground);
  return ViewAt(tile.x, tile.y);
}

Ref<WorldMapItem> WorldMapStage::ObjectViewAt(int x, int y) const {
  // An object larger than a tile stands on its anchor and covers the tiles below and to the left of it, as far as the
  // largest click area reaches (a world boss covers 3 × 3).
  for (int dx = 0; dx < kLargestObject; ++dx) {
    for (int dy = 0; dy < kLargestObject; ++dy) {
      const Ref<WorldMapItem> view = ViewAt(x - dx, y - dy);
      if (!view || !view->data || !view->data->dynamicData) continue;
      const int size = view->data->staticData ? view->data->staticData->size : 1;
      if (dx < size && dy < size) return view;
    }
  }
  return ViewAt(x, y);
}

void WorldMapStage::TapAt(Vec2 screen) {
  const Vec3 ground = GroundPoint(screen);
  WorldMapControl& control = WorldMapControl::Instance();
  if (armies) {
    if (const Ref<ArmyItinerary> line = armies->LineAt(ground, kFigureReach)) {
      line->OnClick_Army();
      return;
    }
  }
  // A label is drawn over the map and names its object, whatever tile lies under it.
  if (const Ref<WorldMapDynamicUI> labels = WorldMapDynamicUI::Instance()) {
    if (const Ref<WorldMapItem> named = labels->ItemAt(screen)) {
      control.SetOldSelectItem(named);
      return;
    }
  }
  const WorldMapIndex best = NearestTile(ground);
  const Ref<WorldMapItem> view = ObjectViewAt(best.x, best.y);
  if (!view) return;
  // The ground beyond the playable square is scenery and takes no tap.
  if (view->data && view->data->staticData && view->data->staticData->logicState < 0) return;
  control.SetOldSelectItem(view);
}

void WorldMapStage::OnPointerClick(PointerEvent& event) {
  if (!background) TapAt(event.position);
}

// ---- Camera

void WorldMapStage::OnLateUpdate() {
  // The background receiver's drag has moved the target in this frame's input; the manager's gate then parks the
  // camera only in frames without one.
  if (!background) ReadPinch();
  manager_->LateUpdate(static_cast<float>(Time::Now()));
  PlaceCamera();
  if (background) return;
  ScaleDrag();
  if (const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance())
    hud->ShowPosition(manager_->GetCurrentIndex(true));
}

float WorldMapStage::GroundPerPixel() const {
  if (!mapCamera || Screen::Height() <= 0) return 0;
  const float half = glm::radians(mapCamera->fieldOfView) / 2;
  return 2 * cameraDistance * std::tan(half) / static_cast<float>(Screen::Height());
}

void WorldMapStage::ScaleDrag() {
  // The receiver's deltas come in hundreds of pixels.
  const float ground = 100 * GroundPerPixel();
  WorldMapDrag& drag = *manager_->_mapDrag;
  drag.velocity = dragVelocity * ground;
  drag.inertialValue = throwVelocity * ground;
}

void WorldMapStage::ReadPinch() {
  if (Input::TouchCount() >= 2) {
    const Touch first = Input::GetTouch(0), second = Input::GetTouch(1);
    const bool moved = first.phase == TouchPhase::Moved || second.phase == TouchPhase::Moved;
    manager_->CheckZoom(moved ? std::optional(glm::distance(first.position, second.position)) : std::nullopt);
    return;
  }
  // Under two fingers the pinch is left as it stands: a new one starts from its first frame in which neither moves.
  // A desktop's wheel zooms as a pinch would: a notch closes the view by a degree.
  if (const float wheel = Input::Wheel().y; wheel != 0 && BackgroundDrag::MouseOverScene()) {
    manager_->CameraZoom(wheel, static_cast<int>(WorldMapManager::kMaxFieldOfView));
  }
}

void WorldMapStage::PlaceCamera() {
  if (!mapCamera) return;
  const Vec3 at = manager_->CameraPosition();
  mapCamera->node->SetLocalPosition(Vec3(at.x, at.y, -cameraDistance));
  mapCamera->fieldOfView = manager_->fieldOfView;
}

}  // namespace game
