#pragma once

#include <utility>

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "protocol/MessageDispatcher.h"

namespace proto {
struct CS_Search;
struct CS_Seach_City;
struct SC_ArmyJoinMoive;
struct SC_Search;
struct SC_SmallMapAtt;
struct SC_SmallMapInfo;
struct SC_ViewMove;
struct SC_ViewMoveDel;
struct SC_ViewMoveOne;
}  // namespace proto

namespace game {

enum class ServerState;
class WorldEffectManager;
class WorldMapManager;

/// The world map as the rest of the client reaches it. It lives for the whole run; what it holds of the loaded map
/// belongs to the map's scene.
class WorldMapControl : public Object {
 public:
  static WorldMapControl& Instance();

  Ptr<WorldMapManager> MapManager() const { return mapManager; }
  /// The pool of the map's effects; the map's scene sets it.
  Ref<WorldEffectManager> EffectManager;

  /// Shows the world map and, when both coordinates are 0 or more, moves it to that server coordinate; (-1, -1)
  /// enters without moving. From inside the map, `closeWindow` closes windows down to the HUD instead of reloading.
  Task<> EnterWorldMap(int posX, int posY, bool closeWindow);
  /// Back to the player's city scene.
  Task<> ExitWorldMap();
  void GotoTarget(int posX, int posY);
  void BackMyCity();

  /// The nearest target of a kind: the map moves there, or text 10406 when there is none; the search window closes
  /// either way.
  Task<> SendSearch(CS_Search data);
  /// The cities of a kind, listed in their own window.
  Task<> SendSearchCity(CS_Seach_City data);
  /// Moves the own city to a server coordinate: tip 10561 and the view of the new place with its effect, or 10562.
  Task<> SendMigrate(std::pair<int, int> target);
  /// The reply of a search, or none when none came.
  Task<Ptr<SC_Search>> SearchTarget(int type, int level, int arg, int typeSub);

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
  void PushSmallMapInfo(const Ptr<SC_SmallMapInfo>& cities);
  void PushSmallMapAtt(const Ptr<SC_SmallMapAtt>& attacker);
  void PushArmyJoinMoive(const Ptr<SC_ArmyJoinMoive>& march);

  Ptr<WorldMapManager> mapManager;
  std::unique_ptr<MessageDispatcher> message;
};

}  // namespace game
