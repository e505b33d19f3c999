/*
 * Decides which map tiles have views around a moving centre, and applies server reports about
 * objects to the tiles' models. The window's rows run along grid diagonals: x − y picks the row, x
 * + y the place in it. A full rebuild realises every row, while a step of the centre touches only
 * four edges; both end in RealizeItem and VisualizeItem, which keep IsRealized and showMapDatas in
 * agreement and raise the events. InitMapData must come first, as it makes the slots, and nothing
 * is realised until the window is next rebuilt or moved. Server positions are shifted by
 * mapConfine before any lookup, and objects are applied to realised slots only.
 */
#include "worldmap/tiles/WorldMapGrid.h"

#include <algorithm>
#include <array>

#include "common/value/Numbers.h"
#include "protocol/worldmap/View.h"
#include "worldmap/coords/WorldMapTool.h"

namespace game {
namespace {

constexpr int kPlayerCity = 10, kMapCity = 11, kFortress = 18;
// Around the centre, a full view list replaces what the tiles from −10 to +9 showed.
constexpr int kListReach = 10;

// These kinds occupy a square of size × size tiles, so setting or clearing one also marks its
// neighbours through Cover.
bool CoversLand(int sceneType) { return sceneType == kPlayerCity || sceneType == kMapCity || sceneType == kFortress; }

}  // namespace

void WorldMapGrid::InitMapData(std::vector<Ptr<MapItemData>> models, int dataCount) {
  // Must match the side the other overload computes, since a model's place in the list is x * side
  // + y: with side 100, tile (2, 5) is entry 205. A list that is too short gives null models for
  // the rest.
  const int side = std::max(0, dataCount + 2 * WorldMapTool::mapConfine);
  InitMapData(
      [models = std::move(models), side](int x, int y) -> Ptr<MapItemData> {
        const size_t k = static_cast<size_t>(x) * static_cast<size_t>(side) + static_cast<size_t>(y);
        return k < models.size() ? models[k] : nullptr;
      },
      dataCount);
}

void WorldMapGrid::InitMapData(ModelSource models, int dataCount) {
  for (MapData* slot : showMapDatas) {
    // Views must be let go before the assign below, which replaces the slots these pointers refer
    // to.
    if (slot->IsRealized) Released.Raise(*slot);
  }
  showMapDatas.clear();
  endPoint = WorldMapIndex(dataCount, dataCount, false);
  const int confine = WorldMapTool::mapConfine;
  // The border of mapConfine tiles is added on both sides. A negative total becomes an empty grid,
  // and then the loop below, which divides by side_, never runs.
  side_ = std::max(0, dataCount + 2 * confine);
  _ItemDatas = std::move(models);
  _mapDatas.assign(static_cast<size_t>(side_) * static_cast<size_t>(side_), {});
  for (size_t i = 0; i < _mapDatas.size(); ++i) {
    _mapDatas[i].Index = WorldMapIndex(static_cast<int>(i) / side_, static_cast<int>(i) % side_, false);
  }
}

// The pointer leads into _mapDatas and holds only until the next InitMapData.
MapData* WorldMapGrid::Slot(int x, int y) {
  if (x < 0 || y < 0 || x >= side_ || y >= side_) return nullptr;
  return &_mapDatas[static_cast<size_t>(x) * static_cast<size_t>(side_) + static_cast<size_t>(y)];
}

Ptr<MapItemData> WorldMapGrid::Model(int x, int y) const {
  if (x < 0 || y < 0 || x >= side_ || y >= side_ || !_ItemDatas) return nullptr;
  return _ItemDatas(x, y);
}

void WorldMapGrid::SetPosition(const WorldMapIndex& index) {
  centrePoint = index;
  RefreshBaseMapData();
}

void WorldMapGrid::RefreshBaseMapData() {
  // Walks a copy, because VisualizeItem erases from showMapDatas while the loop runs.
  for (MapData* slot : std::vector<MapData*>(showMapDatas)) VisualizeItem(*slot);
  showMapDatas.clear();
  // With the default distances, rows −8 to 15 make 24 rows. RealizeMap takes one off for Top, so
  // they lie at x − y offsets of −9 to 14 from the centre.
  for (int row = 1 - distanceBottom; row <= distanceTop; ++row) RealizeMap(DisposeType::Top, row);
}

// Each pass brings both remainders one nearer to zero, so (3, −1) goes x, y, x, x. Single steps
// are needed because StepCentre handles only the edges next to the centre's present place.
void WorldMapGrid::RefreshPosition(int dx, int dy) {
  while (dx != 0 || dy != 0) {
    RefreshX(dx);
    RefreshY(dy);
  }
}

int WorldMapGrid::DistanceOf(DisposeType edge) const {
  switch (edge) {
    case DisposeType::Left: return distanceLeft;
    case DisposeType::Bottom: return distanceBottom;
    case DisposeType::Right: return distanceRight;
    case DisposeType::Top: return distanceTop;
  }
  return 0;
}

// One tile's step: the two edges left behind are released, the centre moves, the two edges ahead are realised.
void WorldMapGrid::StepCentre(int& coordinate, int direction, std::array<DisposeType, 4> edges) {
  // Releasing has to come before the move, as the edges are measured from centrePoint, which the
  // coordinate refers to.
  VisualizeMap(edges[0], DistanceOf(edges[0]));
  VisualizeMap(edges[1], DistanceOf(edges[1]));
  coordinate += direction;
  RealizeMap(edges[2], DistanceOf(edges[2]));
  RealizeMap(edges[3], DistanceOf(edges[3]));
}

void WorldMapGrid::RefreshX(int& dx) {
  using enum DisposeType;
  if (dx > 0) {
    // A step in +x raises both x + y and x − y, so Left and Bottom fall behind while Right and Top
    // lie ahead. A step in +y lowers x − y instead, which swaps Top and Bottom.
    StepCentre(centrePoint.x, 1, {Left, Bottom, Right, Top});
    --dx;
  } else if (dx < 0) {
    StepCentre(centrePoint.x, -1, {Right, Top, Left, Bottom});
    ++dx;
  }
}

void WorldMapGrid::RefreshY(int& dy) {
  using enum DisposeType;
  if (dy > 0) {
    StepCentre(centrePoint.y, 1, {Left, Top, Right, Bottom});
    --dy;
  } else if (dy < 0) {
    StepCentre(centrePoint.y, -1, {Right, Bottom, Left, Top});
    ++dy;
  }
}

WorldMapIndex WorldMapGrid::GetBorderPoint(DisposeType edge, int distance) const {
  // The distance is split so that a + b equals it even when it is odd or negative: 9 gives 4 and
  // 5, −9 gives −4 and −5. Each edge's starting point therefore lies exactly that many half tiles
  // from the centre.
  const int a = distance / 2, b = a + distance % 2;
  const int cx = centrePoint.x, cy = centrePoint.y;
  switch (edge) {
    case DisposeType::Left: return {cx - b, cy - a, false};
    case DisposeType::Bottom: return {cx - b, cy + a, false};
    case DisposeType::Right: return {cx + a, cy + b, false};
    case DisposeType::Top: return {cx + a, cy - b, false};
  }
  return {};
}

// Direction 1 keeps x − y and so follows a row; direction 0 keeps x + y and crosses the rows. The
// distance is halved, which is why callers advance by 2 to reach the next tile.
WorldMapIndex WorldMapGrid::GetItemPoint(const WorldMapIndex& point, int direction, int distance) {
  const int s = distance / 2;
  if (direction == 1) return {point.x + s, point.y + s, false};
  if (direction == 0) return {point.x + s, point.y - s, false};
  return {};
}

void WorldMapGrid::RealizeMap(DisposeType edge, int distance) {
  // Left, Right and Top are realised one half tile inside the line where VisualizeMap releases
  // them, Bottom on the line itself. Top at 15 is realised at 14, so a row just realised there
  // outlasts one step back.
  const int e = edge == DisposeType::Bottom ? 0 : 1;
  const WorldMapIndex point = GetBorderPoint(edge, distance - e);
  const int mode = edge == DisposeType::Bottom || edge == DisposeType::Top ? 1 : 0;
  for (int d = -distanceLeft; d <= distanceRight; d += 2) {
    const WorldMapIndex at = GetItemPoint(point, mode, d);
    if (MapData* slot = Slot(at.x, at.y)) RealizeItem(*slot);
  }
}

void WorldMapGrid::VisualizeMap(DisposeType edge, int distance) {
  const WorldMapIndex point = GetBorderPoint(edge, distance);
  const int mode = edge == DisposeType::Bottom || edge == DisposeType::Top ? 1 : 0;
  // The walk is longer than the realising one: with the defaults −14 to 14, or 15 tiles against
  // 13. VisualizeItem ignores slots without a view, so the overshoot costs nothing.
  for (int d = -distanceLeft - offset; d <= distanceRight + offset; d += 2) {
    const WorldMapIndex at = GetItemPoint(point, mode, d);
    if (MapData* slot = Slot(at.x, at.y)) VisualizeItem(*slot);
  }
}

void WorldMapGrid::RealizeItem(MapData& slot) {
  // Edges cross at the corners and rebuilt rows may be walked again; this check keeps a slot from
  // being listed or announced twice.
  if (slot.IsRealized) return;
  slot.IsRealized = true;
  showMapDatas.push_back(&slot);
  // Tiles further down and to the left draw in front.
  Realized.Raise(slot, Model(slot.Index.x, slot.Index.y), 10 * slot.Index.y - slot.Index.x);
}

void WorldMapGrid::VisualizeItem(MapData& slot) {
  if (!slot.IsRealized) return;
  slot.IsRealized = false;
  std::erase(showMapDatas, &slot);
  Released.Raise(slot);
}

void WorldMapGrid::Cover(int x, int y, int size, int state) {
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      // Squares that reach past the map simply lose those tiles, as Model returns null there. (x,
      // y) is the corner with the lowest indices.
      if (const Ptr<MapItemData> model = Model(x + i, y + j)) model->SetEditState(state);
    }
  }
}

void WorldMapGrid::ClearObject(MapData& slot) {
  const Ptr<MapItemData> model = Model(slot.Index.x, slot.Index.y);
  if (!model) return;
  // The land is freed first, because the scene type that tells whether there is any is lost with
  // ClearDynamicData.
  if (model->dynamicData && CoversLand(model->dynamicData->SceneType)) {
    Cover(slot.Index.x, slot.Index.y, model->staticData->size, 0);
  }
  model->ClearDynamicData();
  ObjectCleared.Raise(slot, model);
}

void WorldMapGrid::RefreshDynamicMapData(const Ptr<SC_ViewMoveOne>& record) {
  if (!record) return;
  // A tile that a server names far off the map finds no slot; it must not overflow on the way.
  const int x = SaturatingAdd(record->X, WorldMapTool::mapConfine),
            y = SaturatingAdd(record->Y, WorldMapTool::mapConfine);
  MapData* slot = Slot(x, y);
  const Ptr<MapItemData> model = Model(x, y);
  // Objects on tiles without a view are dropped, not stored for later.
  if (!slot || !slot->IsRealized || !model) return;
  model->SetDynamicData(record);
  ObjectChanged.Raise(*slot, model);
  if (CoversLand(record->SceneType)) Cover(x, y, model->staticData->size, MapItemData::kCoveredState);
}

void WorldMapGrid::RefreshDynamicMapData(const SC_ViewMoveDel& removal) {
  const int x = SaturatingAdd(removal.X, WorldMapTool::mapConfine);
  const int y = SaturatingAdd(removal.Y, WorldMapTool::mapConfine);
  MapData* slot = Slot(x, y);
  if (!slot) return;
  const Ptr<MapItemData> model = Model(x, y);
  // A removal off the map is ignored silently, while one for a tile without a view or object is
  // logged.
  if (!slot->IsRealized || !model || !model->dynamicData) {
    Log::Error("该对象数据未被实例，或已被删除。{}", WorldMapIndex::ToPosString(removal.X, removal.Y));
    return;
  }
  ClearObject(*slot);
}

void WorldMapGrid::RefreshDynamicMapData(const std::vector<Ptr<SC_ViewMoveOne>>& records) {
  // Clearing must precede the new records, or it would wipe what they just set. Only realised
  // slots inside this 20 × 20 square are cleared.
  for (int x = centrePoint.x - kListReach; x < centrePoint.x + kListReach; ++x) {
    for (int y = centrePoint.y - kListReach; y < centrePoint.y + kListReach; ++y) {
      MapData* slot = Slot(x, y);
      const Ptr<MapItemData> model = slot && slot->IsRealized ? Model(x, y) : nullptr;
      if (model && model->dynamicData) ClearObject(*slot);
    }
  }
  for (const Ptr<SC_ViewMoveOne>& record : records) RefreshDynamicMapData(record);
}

}  // namespace game
