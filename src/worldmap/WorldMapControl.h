#pragma once

#include "common/Prelude.h"
#include "protocol/MessageDispatcher.h"

namespace proto {
struct SC_ViewMove;
struct SC_ViewMoveDel;
struct SC_ViewMoveOne;
}  // namespace proto

namespace game {

enum class ServerState;
class WorldMapManager;

/// The world map as the rest of the client reaches it. It lives for the whole run; what it holds of the loaded map
/// belongs to the map's scene.
class WorldMapControl : public Object {
 public:
  static WorldMapControl& Instance();

  Ptr<WorldMapManager> MapManager() const { return mapManager; }

  /// Loads the world into the scene's map, listens to the server's reports and opens the view around the player's
  /// city. False, with the reason logged, when the scene has no map or the map files cannot be read.
  bool LoadWorldMap(const Ptr<WorldMapManager>& manager);
  void UnloadWorldMap();

  void AddListener();
  void RemoveListener();
  /// After a reconnect the server is asked again for the view around the camera.
  void ServerState(game::ServerState state);

 private:
  void PushMapData(const Ptr<SC_ViewMove>& view);
  void PushMapDataOne(const Ptr<SC_ViewMoveOne>& record);
  void PushMapDataDel(const Ptr<SC_ViewMoveDel>& removal);

  Ptr<WorldMapManager> mapManager;
  std::unique_ptr<MessageDispatcher> message;
};

}  // namespace game
