#pragma once

#include <string>
#include <utility>

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "protocol/MessageDispatcher.h"

namespace proto {
struct CS_ArmyJoinMoive;
struct CS_ArmyRecall;
struct CS_Seach_City;
struct CS_Search;
struct CS_ViewMove;
struct SC_ArmyJoinMoive;
struct SC_CheckGatherInfo;
struct SC_GotoWorldArmy;
struct SC_PushArmy;
struct SC_PushArmyDel;
struct SC_PushArmyOne;
struct SC_Search;
struct SC_SmallMapAtt;
struct SC_SmallMapInfo;
struct SC_ViewMove;
struct SC_ViewMoveDel;
struct SC_ViewMoveOne;
enum class GotoType : int32_t;
}  // namespace proto

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

namespace game {

enum class ServerState;
class ArmyItinerary;
class MapItemData;
class MapRenderTexture;
class WorldEffectManager;
class WorldMapArmyItinerary;
class WorldMapItem;
class WorldMapManager;
class WorldMapMenu;
class WorldMapMenuUI;

/// The world map as the rest of the client reaches it. It lives for the whole run; what it holds of the loaded map
/// belongs to the map's scene.
class WorldMapControl : public Object {
 public:
  static WorldMapControl& Instance();

  Ptr<WorldMapManager> MapManager() const { return mapManager; }
  /// A map that its scene fills by itself, such as the introduction's, without the world map's data or listeners.
  void UseMapManager(Ptr<WorldMapManager> manager) { mapManager = std::move(manager); }
  /// The pool of the map's effects; the map's scene sets it.
  Ref<WorldEffectManager> EffectManager;

  /// The selection marker and the march lines of the loaded map, and the menu panel of its heads-up window; none
  /// while the map is not shown.
  Ref<WorldMapMenu> MapMenu() const;
  Ref<WorldMapArmyItinerary> ArmyItineraryPool() const;
  Ref<WorldMapMenuUI> MapMenuUI() const;

  /// The view that shows the tile the player tapped last; none while that tile is out of view. Setting it while a
  /// menu is open, or setting none, closes the menu and clears the selection: a second tap closes what the first
  /// opened.
  Ref<WorldMapItem> OldSelectItem() const;
  void SetOldSelectItem(Ref<WorldMapItem> item);
  /// The tile the player tapped last, kept when tapped: the views are pooled, and the one tapped may show another
  /// tile once the camera has moved or zoomed.
  Ptr<MapItemData> OldSelectData() const { return selectData_; }
  /// The march line the player tapped last.
  Ref<ArmyItinerary> SelectArmy;

  /// The shown view of an object by its id (0: the tile at the middle of the view), of a server coordinate, and of
  /// the player's own city; none while the map is not shown or no view matches.
  Ref<WorldMapItem> GetMapItem(int64_t id) const;
  Ref<WorldMapItem> GetMapItem(int x, int y) const;
  Ref<WorldMapItem> GetMyCityItem() const;

  /// Kept for a map editing mode; nothing in the client reads them.
  bool OpenGmMode() const { return GmMode; }
  void OpenGmMode(bool on) { GmMode = on; }
  const std::string& SelectEditorItem() const { return GmEditorItem; }
  void SelectEditorItem(std::string item) { GmEditorItem = std::move(item); }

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

  /// Loads the world into the scene's map, listens to the server's reports and opens the view around the player's
  /// city. False, with the reason logged, when the scene has no map or the map files cannot be read.
  bool LoadWorldMap(const Ptr<WorldMapManager>& manager);
  void UnloadWorldMap();

  // ---- A second map, drawn into a texture that windows show behind them.

  /// Loads the named map under `root` (kept where it is when none); the world map keeps its own border.
  Task<> Load2DMapByName(std::string mapName, Ref<Node> root, bool openTerrainOnly);
  Task<> Load2DMap(std::string mapName, Ref<Node> root, bool openTerrainOnly);
  /// Lets the texture go and removes the second map, a frame later.
  Task<> Unload2DMap();
  Task<> Unload2dMap();
  Ptr<RenderTexture> GetMapTexture(int width, int height) { return GetMapTex(width, height); }
  Ptr<RenderTexture> GetMapTex(int width, int height);
  void Set2dMapState(bool sign) { Set2dMapActivity(sign); }
  void Set2dMapActivity(bool sign);
  Ref<Node> MapObj;
  Ptr<WorldMapManager> map2dManager;

  void AddListener();
  void RemoveListener();
  /// After a reconnect the server is asked again for the view around the camera.
  void ServerState(game::ServerState state);
  Task<> ResendView(CS_ViewMove request);

  // ---- Requests. Positions are server coordinates; "the selected tile" is `OldSelectItem`.

  /// An army to a tile; the server answers with march pushes.
  void SendGotoBattle(const Ptr<MapItemData>& target, int selectId, GotoType gotoType);
  /// An army to a target without a tile.
  void SendGotoBattle(int sceneType, int64_t targetId, int armyId, GotoType gotoType);
  void SendArmyRecall(const CS_ArmyRecall& data);
  /// A view request; the view comes as the server's pushes.
  void SendMapData(const CS_ViewMove& data);
  void SendArmyJoinMoive(const CS_ArmyJoinMoive& data);
  /// An army of `myArmyId` robs a lord's escort cart, or a guild's.
  Task<> SendEscortRob(Ptr<SC_PushArmyOne> data, int myArmyId);
  Task<> SendGangEscortRob(Ptr<SC_PushArmyOne> data, int myArmyId);
  /// What a lord's escort cart, or a guild's, carries.
  Task<> SendEscortInfo(Ptr<SC_PushArmyOne> data);
  Task<> SendGangEscortInfo(Ptr<SC_PushArmyOne> data);
  /// What scouting the selected tile costs; the offer opens the scout window.
  Task<> SendSpyon();
  /// Sends the scouts to the selected tile; `callback` runs once the server agrees.
  Task<> SendSpyConfirm(Action callback);
  /// Asks for a player's card; 0 takes the selected tile's id or type. The card comes as its own push.
  Task<> SendCheckPlayerInfo(int64_t id, int type);
  /// Where one of the player's armies marches; none, with the reason shown, when the server does not say.
  Task<Ptr<SC_GotoWorldArmy>> GetGotoArmy(int armyId);
  void ShowArmySpeedUpMenu(const Ptr<SC_GotoWorldArmy>& respondData);
  /// The nearest target of a kind and level; none without an answer.
  Task<Ptr<SC_Search>> SearchTarget(int type, int level, int arg, int typeSub);

 private:
  bool GmMode = false;
  std::string GmEditorItem;

  void PushMapData(const Ptr<SC_ViewMove>& view);
  void PushMapDataOne(const Ptr<SC_ViewMoveOne>& record);
  void PushMapDataDel(const Ptr<SC_ViewMoveDel>& removal);
  void PushSmallMapInfo(const Ptr<SC_SmallMapInfo>& cities);
  void PushSmallMapAtt(const Ptr<SC_SmallMapAtt>& attacker);
  void PushArmyJoinMoive(const Ptr<SC_ArmyJoinMoive>& march);
  void PushArmy(const Ptr<SC_PushArmy>& armies);
  void PushArmyOne(const Ptr<SC_PushArmyOne>& army);
  void PushArmyDel(const Ptr<SC_PushArmyDel>& removal);
  void PushGatherInfo(const Ptr<SC_CheckGatherInfo>& data);
  /// A pushed change of a tile drops the selection when it is the selected tile.
  void DropSelectionAt(int x, int y);

  Ptr<WorldMapManager> mapManager;
  Ref<MapRenderTexture> map2dTexture_;
  Ref<WorldMapItem> selectItem;
  Ptr<MapItemData> selectData_;
  Action send_callback;
  std::unique_ptr<MessageDispatcher> message;
};

}  // namespace game
