#pragma once

#include <array>
#include <functional>

#include <vector>

#include "common/Prelude.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/tiles/MapItemData.h"

namespace proto {
struct SC_ViewMoveDel;
struct SC_ViewMoveOne;
}  // namespace proto

namespace game {

/// One tile's place in the window: whether a view shows it now.
struct MapData {
  WorldMapIndex Index;
  bool IsRealized = false;

  /// Scene position inside the window's root.
  Vec3 LocalPosition() const { return Index.ToVector3(); }
};

/// The window of tiles around the camera that have views. Of the hundreds of thousands of tiles only those within the
/// window distances (in half tiles) of the centre are realised; a one-tile move of the centre releases the slots
/// along the trailing edges and realises those along the leading ones. It also applies what the server reports
/// standing on the tiles to their models, and tells the views to draw it.
class WorldMapGrid : public Object {
 public:
  enum class DisposeType { Left = 0, Bottom = 1, Right = 2, Top = 3 };
  /// Extra half-tile steps a release walk takes past each end of an edge.
  static constexpr int offset = 2;

  int distanceLeft = 12, distanceRight = 12, distanceTop = 15, distanceBottom = 9;
  /// Names each realised view after its grid index, for finding a tile in the scene's hierarchy.
  bool openDebugMode = false;
  WorldMapIndex centrePoint;
  WorldMapIndex endPoint{512, 512, false};
  /// The realised slots, in the order they were realised.
  std::vector<MapData*> showMapDatas;

  /// The views: a slot got a view (draw the tile's ground and whatever its model holds), lost it, or its model's
  /// object changed or went.
  Event<const MapData&, const Ptr<MapItemData>&, int> Realized;
  Event<const MapData&> Released;
  Event<const MapData&, const Ptr<MapItemData>&> ObjectChanged;
  Event<const MapData&, const Ptr<MapItemData>&> ObjectCleared;

  /// The model of a grid index, or none; asked again each time, so that it may make the model then.
  using ModelSource = std::function<Ptr<MapItemData>(int x, int y)>;
  /// Takes the models of a newly loaded map: a slot per tile, none realised.
  void InitMapData(ModelSource models, int dataCount);
  /// The same with every model at hand, row by row (x-major).
  void InitMapData(std::vector<Ptr<MapItemData>> models, int dataCount);
  /// A full rebuild around a grid index.
  void SetPosition(const WorldMapIndex& index);
  void RefreshBaseMapData();
  /// Moves the centre to a grid index one tile at a time, x and y steps taken in turn.
  void RefreshMap(int x, int y) { RefreshPosition(x - centrePoint.x, y - centrePoint.y); }
  void RefreshPosition(int dx, int dy);
  void RefreshX(int& dx);
  void RefreshY(int& dy);
  int DistanceOf(DisposeType edge) const;
  void StepCentre(int& coordinate, int direction, std::array<DisposeType, 4> edges);
  void RealizeMap(DisposeType edge, int distance);
  void VisualizeMap(DisposeType edge, int distance);
  WorldMapIndex GetBorderPoint(DisposeType edge, int distance) const;
  static WorldMapIndex GetItemPoint(const WorldMapIndex& point, int direction, int distance);

  /// Everything in view, as the answer to a view request: what stood near the centre is cleared first.
  void RefreshDynamicMapData(const std::vector<Ptr<SC_ViewMoveOne>>& records);
  /// One object added or changed; dropped when its tile has no view.
  void RefreshDynamicMapData(const Ptr<SC_ViewMoveOne>& record);
  void RefreshDynamicMapData(const SC_ViewMoveDel& removal);

  /// The slot and model at a grid index; none outside the map.
  MapData* Slot(int x, int y);
  Ptr<MapItemData> Model(int x, int y) const;
  int Side() const { return side_; }

 private:
  void RealizeItem(MapData& slot);
  void VisualizeItem(MapData& slot);
  /// Drops a slot's object; a city or fortress gives its land back.
  void ClearObject(MapData& slot);
  void Cover(int x, int y, int size, int state);

  std::vector<MapData> _mapDatas;
  ModelSource _ItemDatas;
  int side_ = 0;
};

}  // namespace game
