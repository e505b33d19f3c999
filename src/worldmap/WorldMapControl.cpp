#include "worldmap/WorldMapControl.h"

#include "network/ServerConnector.h"
#include "network/connection/IConnectProcessor.h"
#include "protocol/worldmap/View.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"

namespace game {

WorldMapControl& WorldMapControl::Instance() {
  static const Ptr<WorldMapControl> instance = New<WorldMapControl>();
  return *instance;
}

bool WorldMapControl::LoadWorldMap(const Ptr<WorldMapManager>& manager) {
  if (!manager) {
    Log::Error("the world map scene has no object \"WorldMap\"");
    return false;
  }
  mapManager = manager;
  if (!manager->LoadMapData()) return false;
  AddListener();
  manager->EnterWorldMap();
  manager->BeginRequest();
  return true;
}

void WorldMapControl::UnloadWorldMap() {
  if (mapManager) {
    mapManager->StopRequest();
    mapManager->LeaveWorldMap();
  }
  RemoveListener();
  mapManager = nullptr;
}

void WorldMapControl::AddListener() {
  RemoveListener();
  message = std::make_unique<MessageDispatcher>();
  message->On<SC_ViewMove>(this, &WorldMapControl::PushMapData);
  message->On<SC_ViewMoveOne>(this, &WorldMapControl::PushMapDataOne);
  message->On<SC_ViewMoveDel>(this, &WorldMapControl::PushMapDataDel);
  ServerConnector::MsgDispatcher() += *message;
  ServerConnector::GameSvrConnector().OnServerStateChanged.Add(this, &WorldMapControl::ServerState);
}

void WorldMapControl::RemoveListener() {
  if (!message) return;
  ServerConnector::MsgDispatcher() -= *message;
  ServerConnector::GameSvrConnector().OnServerStateChanged.Remove(this, &WorldMapControl::ServerState);
  message.reset();
}

void WorldMapControl::ServerState(game::ServerState state) {
  if (state != game::ServerState::Verified || !mapManager) return;
  const WorldMapIndex tile(mapManager->CameraPosition());
  WorldMapManager::SendView()(CS_ViewMove{.Oper = ViewMoveOper::OperMove,
                                          .Posx = tile.x - WorldMapTool::mapConfine,
                                          .Posy = tile.y - WorldMapTool::mapConfine});
}

void WorldMapControl::PushMapData(const Ptr<SC_ViewMove>& view) {
  if (mapManager) mapManager->RefreshView(view);
}

void WorldMapControl::PushMapDataOne(const Ptr<SC_ViewMoveOne>& record) {
  if (mapManager) mapManager->RefreshView(record);
}

void WorldMapControl::PushMapDataDel(const Ptr<SC_ViewMoveDel>& removal) {
  if (mapManager && removal) mapManager->RefreshView(*removal);
}

}  // namespace game
