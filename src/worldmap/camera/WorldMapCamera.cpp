// The camera half of the map manager: where the player looks and which view the server is asked for.
#include <algorithm>
#include <cmath>

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"

namespace game {
namespace {

Ptr<PlayerData> OwnPlayer() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
}

void Send(ViewMoveOper oper, int x, int y) {
  WorldMapManager::SendView()(CS_ViewMove{.Oper = oper, .Posx = x, .Posy = y});
}

}  // namespace

WorldMapManager::ViewSender& WorldMapManager::SendView() {
  static ViewSender sender = [](const CS_ViewMove& message) { ServerConnector::SendToGameSvr(message); };
  return sender;
}

void WorldMapManager::EnterWorldMap() {
  const Ptr<PlayerData> player = OwnPlayer();
  // The server's numbering: entering is "leave" and leaving is "enter".
  Send(ViewMoveOper::OperLeave, player ? player->X : 0, player ? player->Y : 0);
  GotoMyCity();
  Inited = true;
}

void WorldMapManager::LeaveWorldMap() { Send(ViewMoveOper::OperEnter, 0, 0); }

void WorldMapManager::GotoMyCity() {
  const Ptr<PlayerData> player = OwnPlayer();
  gotoPosition = player ? Vec2(static_cast<float>(player->X), static_cast<float>(player->Y)) : Vec2(0);
  GotoTargetPosition(gotoPosition);
}

void WorldMapManager::GotoTargetPosition(Vec2 position) {
  GotoTargetPosition(static_cast<int>(position.x), static_cast<int>(position.y));
}

void WorldMapManager::GotoTargetPosition(int x, int y) {
  // A link or a corner of the minimap may name any tile: the camera goes to the nearest one on the map.
  const int last = std::max(0, dataCount - 1);
  x = std::clamp(x, 0, last);
  y = std::clamp(y, 0, last);
  const WorldMapIndex current = GetCurrentIndex(true);
  const WorldMapIndex target(x + confine, y + confine, false);
  if (current == target) return;
  const Vec3 at = target.ToCameraVector3(1);
  _grid->SetPosition(target);
  _mapDrag->SetTarget(at, true);
  curIndex = target;
  CameraTileChanged.Raise(target);
  // A map behind a window asks for nothing: the answer would wipe the world map's objects.
  if (asksForView) MoveWorldMap(target.x, target.y);
}

void WorldMapManager::MoveWorldMap(int x, int y) { Send(ViewMoveOper::OperMove, x - confine, y - confine); }

void WorldMapManager::InitCameraRange() {
  curIndex = WorldMapIndex(CameraPosition());
  confine = WorldMapTool::mapConfine;
  startPoint = {confine, confine};
  endPoint = {dataCount + confine, dataCount + confine};
}

WorldMapIndex WorldMapManager::GetCurrentIndex(bool reality) const {
  WorldMapIndex index(CameraPosition());
  if (!reality) {
    index.x -= confine;
    index.y -= confine;
  }
  return index;
}

void WorldMapManager::LateUpdate(float now) {
  // The drag eases first; the gate then parks the camera only when it truly rests.
  _mapDrag->position = _mapDrag->Step(_mapDrag->position);
  if (!Inited) return;
  _mapDrag->position = WorldMapTool::ConfineOfMap(_mapDrag->position, startPoint, endPoint);
  const WorldMapIndex tile(CameraPosition());
  if (tile != curIndex) {
    curIndex = tile;
    CameraTileChanged.Raise(tile);
  }
  _grid->RefreshMap(curIndex.x, curIndex.y);
  LastRequest(now);
}

void WorldMapManager::LastRequest(float now) {
  if (!beginRequest) return;
  const Vec3 position = CameraPosition();
  if (glm::distance(position, lastPos) < kStillDistance) {
    if (!updateEnd && now - lastTime > kRequestInterval) {
      const WorldMapIndex tile(position);
      lastTime = now;
      updateEnd = true;
      MoveWorldMap(tile.x, tile.y);
    }
    _mapDrag->SetTarget(lastPos, true);
  } else {
    updateEnd = false;
    lastPos = position;
  }
}

void WorldMapManager::CheckZoom(std::optional<float> fingerDistance) {
  if (!fingerDistance) {
    oldZoom = 0;
    return;
  }
  const float distance = *fingerDistance;
  if (oldZoom != 0 && distance != oldZoom) CameraZoom((distance - oldZoom) / 10, static_cast<int>(kMaxFieldOfView));
  oldZoom = distance;
}

void WorldMapManager::CameraZoom(float zoomSpeed, int maxFieldOfView) {
  const auto widest = static_cast<float>(maxFieldOfView);
  if (fieldOfView < kMinFieldOfView || fieldOfView > widest) return;
  fieldOfView = std::clamp(fieldOfView - zoomSpeed, kMinFieldOfView, widest);
  // Zoomed in the window reaches as far on every side; with the widest view of 70 that is always 15.
  const int steps = static_cast<int>(fieldOfView - kMaxFieldOfView);
  const int reach = steps > -4 ? 15 + 2 * (steps / 4) : 15;
  WorldMapGrid& grid = *_grid;
  const bool changed = grid.distanceLeft != reach;
  grid.distanceLeft = grid.distanceRight = grid.distanceTop = grid.distanceBottom = reach;
  if (changed) grid.SetPosition(GetCurrentIndex(true));
}

void WorldMapManager::RefreshView(const Ptr<SC_ViewMove>& view) {
  if (view) _grid->RefreshDynamicMapData(std::vector<Ptr<SC_ViewMoveOne>>(view->Infos.begin(), view->Infos.end()));
}

void WorldMapManager::RefreshView(const Ptr<SC_ViewMoveOne>& record) { _grid->RefreshDynamicMapData(record); }

void WorldMapManager::RefreshView(const SC_ViewMoveDel& removal) { _grid->RefreshDynamicMapData(removal); }

}  // namespace game
