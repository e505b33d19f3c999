#include "campaign/map/WarFieldPicture.h"

#include <cmath>

#include "campaign/map/GodsWarUtil.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Waits.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/tiles/WorldMapGrid.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

// The render is square. A tile is two map units wide and a cell 160 pixels, so the render's side spans the field's
// width at 80 pixels a unit; the field shows a band of it, lifted by half a unit so that the tiles' centres meet the
// cells'. The map's picture is drawn for this framing (cell (x, y) on tile (y − 41, x − 21)).
constexpr int kTextureSide = 2048;
constexpr float kPixelsPerUnit = GodsWarUtil::TERRAIN_WIDTH / 2;
constexpr float kLift = kPixelsPerUnit / 2;

Ref<WorldMapStage> Stage() {
  const WorldMapControl& control = WorldMapControl::Instance();
  const Ref<Node> map = control.MapObj ? control.MapObj->Find("WorldMap") : Ref<Node>();
  return map ? map->Get<WorldMapStage>() : Ref<WorldMapStage>();
}

void Frame(RawImage& image) {
  const WorldMapControl& control = WorldMapControl::Instance();
  const Ref<WorldMapStage> stage = Stage();
  if (!stage || !control.map2dManager) return;
  const Vec2 field = image.node->Size();
  if (field.x <= 0 || field.y <= 0) return;
  const float side = field.x / kPixelsPerUnit;
  stage->cameraDistance = side / 2 / std::tan(glm::radians(control.map2dManager->fieldOfView) / 2);
  // Stood back at once: the map places its camera only after the frame's updates.
  if (stage->mapCamera) {
    const Vec3 at = control.map2dManager->CameraPosition();
    stage->mapCamera->node->SetLocalPosition(Vec3(at.x, at.y, -stage->cameraDistance));
  }
  // A field's map is small: all of it is drawn, not just the window of tiles around the camera.
  WorldMapGrid& grid = *control.map2dManager->_grid;
  const int all = 2 * grid.Side();
  grid.distanceLeft = grid.distanceRight = grid.distanceTop = grid.distanceBottom = all;
  grid.RefreshBaseMapData();
  const float shown = field.y / field.x;
  image.SetUvRect({0, (1 - shown) / 2 + kLift / field.x, 1, shown});
}

}  // namespace

Task<> WarFieldPicture::Show(Ref<RawImage> image, std::string name) {
  WorldMapControl& control = WorldMapControl::Instance();
  if (image->GetTexture()) {
    image->SetTexture({});
    co_await control.Unload2DMap();
  }
  co_await control.Load2DMapByName(std::move(name), {}, true);
  // A field opened this frame is laid out by the next.
  if (image && image->node->Size().x <= 0) co_await NextFrame(image);
  if (!image) co_return;
  Frame(*image);
  image->SetTexture(control.GetMapTexture(kTextureSide, kTextureSide));
}

void WarFieldPicture::Release(const Ref<RawImage>& image) {
  if (!image || !image->GetTexture()) return;
  image->SetTexture({});
  // The map belongs to the world map control, which outlives the field.
  WorldMapControl::Instance().Unload2DMap();
}

void WarFieldPicture::Freeze(const Ref<RawImage>& image) {
  const Ref<WorldMapStage> stage = Stage();
  if (image && image->GetTexture() && stage && stage->mapCamera) stage->mapCamera->Render();
  WorldMapControl::Instance().Set2dMapState(false);
}

}  // namespace game
