/*
 * Searches the campaign grid for the cells a unit can reach and for the shortest way between two
 * cells. Both searches run in their constructors, over nodes created on demand and linked to the
 * node they were reached from, so a path is read by walking those links back. WarRangeManager runs
 * the breadth-first search on the current war map and keeps it, because later path requests read
 * its nodes. GetRange therefore has to come before GetPathToTerrain.
 */
#include "campaign/map/PathPreview.h"

#include <algorithm>
#include <cstdlib>

#include "campaign/map/GodsWarUtil.h"

namespace game {
namespace {

constexpr int32_t MAX_WIDTH_COUNT = 100;

// Unique only while x lies within 0 to 99: (7, 52) gives 5207. These keys differ from the cell ids
// of GodsWarUtil and must not be mixed with them.
int32_t NodeKey(int32_t x, int32_t y) { return x + y * MAX_WIDTH_COUNT; }

template <typename N>
bool Holds(const List<N*>& nodes, const N* node) {
  // Comparing addresses is enough, since GetNode hands out one node per cell within a search.
  return std::ranges::find(nodes, node) != nodes.end();
}

}  // namespace

List<Location> PathPreviewNode::NearLocation() const { return {{x - 1, y}, {x + 1, y}, {x, y + 1}, {x, y - 1}}; }

List<Location> PathPreviewNode::GetPath() const {
  List<Location> path;
  for (const PathPreviewNode* node = this; node; node = node->parent) path.push_back({node->x, node->y});
  std::ranges::reverse(path);
  return path;
}

PathPreview_BFS::PathPreview_BFS(int32_t budget, Location start, PathWalkable walkable, bool crossObstacle,
                                 bool crossCharacter)
    : distance(budget), center(start), walkable_(std::move(walkable)) {
  // A negative budget would never reach 0 and spread over the whole map.
  if (budget < 0) return;
  PathPreviewNode* const first = &GetNode(center);
  first->distance = budget;
  std::deque<PathPreviewNode*> open{first};
  List<PathPreviewNode*> close;
  while (!open.empty()) {
    PathPreviewNode* const node = open.front();
    open.pop_front();
    // The start is left out of the result. Cells that can be passed only thanks to the cross flags
    // are left out too, yet the search still spreads through them.
    if (node != first && walkable_(node->x, node->y, false, false)) result.push_back({node->x, node->y});
    close.push_back(node);
    // The budget is used up here. Budget 2 on open ground yields 12 cells.
    if (node->distance == 0) continue;
    for (const Location near : node->NearLocation()) {
      if (!walkable_(near.x, near.y, crossObstacle, crossCharacter)) continue;
      PathPreviewNode* const next = &GetNode(near);
      // Each step costs the same and the queue is first in, first out, so the first visit is
      // already the shortest and a later one can be skipped.
      if (Holds(close, next) || std::ranges::find(open, next) != open.end()) continue;
      next->distance = node->distance - 1;
      next->parent = node;
      open.push_back(next);
    }
  }
}

PathPreviewNode& PathPreview_BFS::GetNode(int32_t x, int32_t y) {
  const auto [entry, added] = allNode_.try_emplace(NodeKey(x, y));
  if (added) {
    entry->second.x = x;
    entry->second.y = y;
  }
  return entry->second;
}

PathPreview_AStar::PathPreview_AStar(Location start, Location target, PathWalkable walkable, bool crossObstacle,
                                     bool crossCharacter) {
  PathPreviewNodeAStar* const first = &GetNode(start);
  // Created up front so that the goal can be recognised by address. A goal that is not walkable is
  // never opened, which leaves resultNode null unless it is also the start.
  const PathPreviewNodeAStar* const goal = &GetNode(target);
  List<PathPreviewNodeAStar*> open{first};
  List<PathPreviewNodeAStar*> close;
  while (!open.empty()) {
    const auto cheapest =
        std::ranges::min_element(open, [](const auto* a, const auto* b) { return a->CostF() < b->CostF(); });
    PathPreviewNodeAStar* const current = *cheapest;
    for (const Location near : current->NearLocation()) {
      if (!walkable(near.x, near.y, crossObstacle, crossCharacter)) continue;
      PathPreviewNodeAStar* const next = &GetNode(near);
      if (Holds(close, next)) continue;
      const int32_t h = std::abs(target.x - near.x) + std::abs(target.y - near.y);
      if (Holds(open, next)) {
        // h is the same for both routes, so this compares steps from the start only.
        if (current->costG + h + 1 < next->CostF()) {
          next->parent = current;
          next->costG = current->costG + 1;
        }
        continue;
      }
      next->parent = current;
      next->costG = current->costG + 1;
      next->costH = h;
      open.push_back(next);
    }
    // The pushes above may have invalidated the iterator from the minimum search, so the node is
    // looked up again.
    open.erase(std::ranges::find(open, current));
    close.push_back(current);
    // The search ends when the goal is the cheapest open node, not when it is first seen, so its
    // route is final.
    if (current == goal) {
      resultNode = current;
      return;
    }
  }
}

PathPreviewNodeAStar& PathPreview_AStar::GetNode(int32_t x, int32_t y) {
  const auto [entry, added] = allNode_.try_emplace(NodeKey(x, y));
  if (added) {
    entry->second.x = x;
    entry->second.y = y;
  }
  return entry->second;
}

// ---- Ranges

const List<Ptr<WarTerrain>>& WarRangeManager::GetRange(const WarTerrain& start, int32_t budget) {
  rangePath_ = New<PathPreview_BFS>(
      budget, GodsWarUtil::ToLocation(start),
      [this](int32_t x, int32_t y, bool obstacle, bool character) { return Walkable(x, y, obstacle, character); },
      false, false);
  rangeTerrains.clear();
  for (const auto& cell : LocationToTerrains(rangePath_->result)) rangeTerrains.push_back(cell);
  return rangeTerrains;
}

List<Ptr<WarTerrain>> WarRangeManager::GetPathToTerrain(const WarTerrain& cell) {
  // Without any search there are no links to follow, so the path is the cell itself.
  if (!rangePath_) return LocationToTerrains({GodsWarUtil::ToLocation(cell)});
  return LocationToTerrains(rangePath_->GetNode(cell.x, cell.y).GetPath());
}

bool WarRangeManager::IsTerrainInRange(const WarTerrain& cell) const {
  // Compares coordinates, not pointers, so a cell object from another copy of the map also
  // matches.
  return std::ranges::any_of(rangeTerrains,
                             [&](const auto& entry) { return entry && entry->x == cell.x && entry->y == cell.y; });
}

List<Ptr<WarTerrain>> WarRangeManager::LocationToTerrains(const List<Location>& locations) const {
  return data_.GetTerrainList(locations);
}

bool WarRangeManager::Walkable(int32_t x, int32_t y, bool /*crossObstacle*/, bool /*crossCharacter*/) const {
  // Terrain alone decides: a cell missing from the map is blocked, while one holding a unit stays
  // passable.
  return GodsWarUtil::CanCross(data_.GetTerrain(Location{x, y}));
}

}  // namespace game
