#pragma once

#include <deque>
#include <functional>
#include <unordered_map>

#include "campaign/map/WarMapData.h"
#include "common/Prelude.h"

namespace game {

class WarDataManager;

/// One searched cell.
struct PathPreviewNode {
  int32_t x = 0;
  int32_t y = 0;
  /// Steps still allowed from this cell.
  int32_t distance = 0;
  /// The cell it was first reached from; none for the start.
  PathPreviewNode* parent = nullptr;

  /// The orthogonal neighbours: (x-1, y), (x+1, y), (x, y+1), (x, y-1).
  List<Location> NearLocation() const;
  /// From the start of the search to this cell, both included.
  List<Location> GetPath() const;
};

struct PathPreviewNodeAStar : PathPreviewNode {
  int32_t costG = 0;
  int32_t costH = 0;
  int32_t CostF() const { return costG + costH; }
};

using PathWalkable = std::function<bool(int32_t x, int32_t y, bool crossObstacle, bool crossCharacter)>;

/// The cells within a number of steps of a start, searched breadth first when constructed.
class PathPreview_BFS {
 public:
  /// A negative budget gives an empty range.
  PathPreview_BFS(int32_t budget, Location start, PathWalkable walkable, bool crossObstacle, bool crossCharacter);

  List<Location> result;
  int32_t distance = 0;
  Location center;

  PathPreviewNode& GetNode(int32_t x, int32_t y);
  PathPreviewNode& GetNode(Location location) { return GetNode(location.x, location.y); }

 private:
  PathWalkable walkable_;
  // Nodes keyed x + y * 100; the map keeps their addresses stable for the parents.
  std::unordered_map<int32_t, PathPreviewNode> allNode_;
};

/// The shortest path between two cells, searched when constructed.
class PathPreview_AStar {
 public:
  PathPreview_AStar(Location start, Location target, PathWalkable walkable, bool crossObstacle, bool crossCharacter);

  /// The target's node, none when it cannot be reached.
  PathPreviewNodeAStar* resultNode = nullptr;

  PathPreviewNodeAStar& GetNode(int32_t x, int32_t y);
  PathPreviewNodeAStar& GetNode(Location location) { return GetNode(location.x, location.y); }

 private:
  std::unordered_map<int32_t, PathPreviewNodeAStar> allNode_;
};

/// One range of the selected unit, moving or attacking, on the running war's map.
class WarRangeManager {
 public:
  explicit WarRangeManager(WarDataManager& data) : data_(data) {}

  /// The cells of the last range; the same list, refilled by each search.
  List<Ptr<WarTerrain>> rangeTerrains;

  const List<Ptr<WarTerrain>>& GetRange(const WarTerrain& start, int32_t budget);
  /// From the last search's start to the cell; the cell alone when the search did not reach it.
  List<Ptr<WarTerrain>> GetPathToTerrain(const WarTerrain& cell);
  bool IsTerrainInRange(const WarTerrain& cell) const;
  List<Ptr<WarTerrain>> LocationToTerrains(const List<Location>& locations) const;
  bool Walkable(int32_t x, int32_t y, bool crossObstacle, bool crossCharacter) const;

 private:
  WarDataManager& data_;
  Ptr<PathPreview_BFS> rangePath_;
};

}  // namespace game
