/*
 * Joins the world map scene to the server and to the interface. `LoadWorldMap` takes the scene's
 * manager, subscribes to the server's pushes and starts the view requests; `UnloadWorldMap` undoes
 * this. Pushes then flow to the manager, the march lines or the HUD, and a changed or removed tile
 * also drops a selection standing on it. The `Send` coroutines ask the server and act on its
 * reply. A second map, loaded from a prefab for a texture, has its own manager and lives apart
 * from the scene's.
 */
#include "worldmap/WorldMapControl.h"

#include "app/GameController.h"
#include "app/scenes/SceneDirector.h"
#include "assets/AC_Scenes.h"
#include "assets/AC_WorldMap.h"
#include "city/hud/MainCityWindow.h"
#include "engine/render/RenderTexture.h"
#include "engine/tasks/Waits.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/IConnectProcessor.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/GatherDetailManager.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/ui/MarchWindows.h"
#include "worldmap/ui/WorldMapSearchWindow.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/MapRenderTexture.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr TextId kNothingFound = 10406;
constexpr TextId kMigrated = 10561;
constexpr TextId kMigrateRefused = 10562;
constexpr float kMigrateEffectSeconds = 5;
// The world map's border, as the relocation effect counts it.
constexpr int kWorldConfine = 20;

}  // namespace

// Created at the first call and kept until the program ends, so state left from one visit to the
// map would reach the next; `UnloadWorldMap` clears it.
WorldMapControl& WorldMapControl::Instance() {
  static const Ptr<WorldMapControl> instance = New<WorldMapControl>();
  return *instance;
}

// The order matters: march lines and listeners are ready before `BeginRequest`, so that the first
// answers find their handlers. When the map data fail to load, nothing is subscribed or requested.
bool WorldMapControl::LoadWorldMap(const Ptr<WorldMapManager>& manager) {
  if (!manager) {
    Log::Error("the world map scene has no object \"WorldMap\"");
    return false;
  }
  mapManager = manager;
  if (!manager->LoadMapData()) return false;
  if (const Ref<WorldMapArmyItinerary> lines = ArmyItineraryPool()) lines->Init();
  AddListener();
  manager->EnterWorldMap();
  manager->BeginRequest();
  return true;
}

Task<> WorldMapControl::EnterWorldMap(int posX, int posY, bool closeWindow) {
  const Ref<GameController> root = GameController::Instance();
  if (!root || !root->SceneDirector) co_return;
  // Already on the map, closing the windows is enough and the scene isn't loaded again. In all
  // other cases the scene is entered, and the move below waits for it.
  if (closeWindow && root->SceneDirector->IsInWorldMapScene()) {
    UIManager::Instance().BackToWindow<MainCityWindow>();
  } else {
    co_await root->SceneDirector->EnterScene(AC_Scenes::Items::WorldMap, true, nullptr);
  }
  // A negative coordinate means "don't move the camera", while (0, 0) is a real target.
  if (posX >= 0 && posY >= 0) GotoTarget(posX, posY);
}

Task<> WorldMapControl::ExitWorldMap() {
  const Ref<GameController> root = GameController::Instance();
  if (!root || !root->SceneDirector) co_return;
  co_await root->SceneDirector->EnterScene(AC_Scenes::Items::MyCity, true, nullptr);
}

void WorldMapControl::GotoTarget(int posX, int posY) {
  if (mapManager) mapManager->GotoTargetPosition(posX, posY);
}

void WorldMapControl::BackMyCity() {
  if (mapManager) mapManager->GotoMyCity();
}

Task<> WorldMapControl::SendSearch(CS_Search data) {
  const auto reply = co_await SendWithAwaiter<SC_Search>(kNoOwner, data);
  // No reply changes nothing: the search window stays for the player to try again.
  if (!reply.Result) co_return;
  // An X of -1 is the server's answer for no match. Either answer closes the search window below.
  if (reply.Result->X == -1) {
    UIUtils::SimpleTips(ToLanguage(kNothingFound));
  } else {
    GotoTarget(reply.Result->X, reply.Result->Y);
  }
  UIManager::Instance().FinishWindow<WorldMapSearchWindow>();
}

Task<> WorldMapControl::SendSearchCity(CS_Seach_City data) {
  const auto reply = co_await SendWithAwaiter<SC_Seach_City>(kNoOwner, data);
  if (!reply.Result) co_return;
  // The window opens only once there is a reply to fill it with.
  const Ref<WorldMapSearchCityWindow> window =
      UIManager::Instance().OpenWindowReturnWin<WorldMapSearchCityWindow>({.loadMaskLayer = true});
  if (window) window->Init(reply.Result);
}

Task<> WorldMapControl::SendMigrate(std::pair<int, int> target) {
  const auto reply =
      co_await SendWithAwaiter<SC_Migrate>(kNoOwner, CS_Migrate{.Posx = target.first, .Posy = target.second});
  if (!reply.Result) co_return;
  // Only a `Res` of 1 counts as moved; any other result shows the refusal and leaves the view
  // alone.
  if (reply.Result->Res != 1) {
    UIUtils::SimpleTips(ToLanguage(kMigrateRefused));
    co_return;
  }
  UIUtils::SimpleTips(ToLanguage(kMigrated));
  // Asks for the view around the new place, using the position from the reply rather than the one
  // requested.
  WorldMapManager::SendView()(
      CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = reply.Result->Posx, .Posy = reply.Result->Posy});
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  if (!stage || !stage->itemRoot) co_return;
  const Ref<Node> effect = AC_WorldMap::GetAsset<Node>(AC_WorldMap::Items::Effect_Migrate, stage->itemRoot);
  if (!effect) co_return;
  // The effect stands where the city now is, in the map's own coordinates.
  const WorldMapIndex at(reply.Result->Posx + kWorldConfine, reply.Result->Posy + kWorldConfine, false);
  // A reply of (30, 40) becomes (50, 60) once the border of 20 is added on both axes.
  effect->SetLocalPosition(at.ToVector3());
  co_await WaitSeconds(kMigrateEffectSeconds);
  // Checked again because the map, and the effect with it, may have gone during the wait.
  if (effect) effect->Destroy();
}

// Requests stop before the map is left, and the listeners go before `mapManager` is cleared. It
// can also be called when no map is loaded: each step then has nothing to do.
void WorldMapControl::UnloadWorldMap() {
  if (mapManager) {
    mapManager->StopRequest();
    mapManager->LeaveWorldMap();
  }
  RemoveListener();
  mapManager = nullptr;
  selectItem = {};
  selectData_ = nullptr;
  SelectArmy = {};
}

// Like the lookups below, this asks for the stage or HUD afresh at each call and returns an empty
// reference while there is none, so callers must check the result.
Ref<WorldMapMenu> WorldMapControl::MapMenu() const {
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  return stage ? stage->menu : Ref<WorldMapMenu>();
}

Ref<WorldMapArmyItinerary> WorldMapControl::ArmyItineraryPool() const {
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  return stage ? stage->armies : Ref<WorldMapArmyItinerary>();
}

Ref<WorldMapMenuUI> WorldMapControl::MapMenuUI() const {
  const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance();
  return hud ? hud->menuUI : Ref<WorldMapMenuUI>();
}

Ref<WorldMapItem> WorldMapControl::GetMapItem(int64_t id) const {
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  return stage ? stage->GetMapItem(id) : Ref<WorldMapItem>();
}

Ref<WorldMapItem> WorldMapControl::GetMapItem(int x, int y) const {
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  return stage ? stage->GetMapItem(x, y) : Ref<WorldMapItem>();
}

// Finds the city by the player's stored coordinates; the result is empty without player data or
// when the stage has no item there.
Ref<WorldMapItem> WorldMapControl::GetMyCityItem() const {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<PlayerData> player =
      document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
  return player ? GetMapItem(player->X, player->Y) : Ref<WorldMapItem>();
}

// The selection is really the data, not the item drawn for it. If `selectItem` is gone or now
// carries other data, the item at the data's tile is returned instead, which may be empty.
Ref<WorldMapItem> WorldMapControl::OldSelectItem() const {
  if (!selectData_) return selectItem;
  if (selectItem && selectItem->data == selectData_) return selectItem;
  const WorldMapIndex& index = selectData_->Index();
  return GetMapItem(index.x, index.y);
}

void WorldMapControl::SetOldSelectItem(Ref<WorldMapItem> item) {
  const Ref<WorldMapMenuUI> panel = MapMenuUI();
  const Ref<WorldMapMenu> menu = MapMenu();
  // While the menu is open for a selection, choosing another item only closes it: with A open, the
  // first call with B cancels A and a second call selects B. An empty item cancels in any case.
  if ((selectItem && panel && panel->GetMenuState()) || !item) {
    if (menu) menu->OnClick_CancelSelect();
    selectItem = {};
    selectData_ = nullptr;
    return;
  }
  selectItem = std::move(item);
  // Kept beside the item so that the tile is still known after the item is gone.
  selectData_ = selectItem->data;
  if (menu) menu->OnClick_SelectItem(selectItem);
}

// Reads the tile from the data, so it works even when the selected item is no longer on the stage.
void WorldMapControl::DropSelectionAt(int x, int y) {
  if (!selectData_) return;
  const WorldMapIndex& index = selectData_->Index();
  if (index.x == x && index.y == y) SetOldSelectItem({});
}

// ---- The 2D map

Task<> WorldMapControl::Load2DMapByName(std::string mapName, Ref<Node> root, bool openTerrainOnly) {
  co_await Load2DMap(std::move(mapName), std::move(root), openTerrainOnly);
}

Task<> WorldMapControl::Load2DMap(std::string mapName, Ref<Node> root, bool openTerrainOnly) {
  const Ref<Node> loaded = co_await AC_WorldMap::GetAssetAsyncFromWorldMap<Node>(
      std::string(AC_WorldMap::ToStringQuick(AC_WorldMap::Items::MapPrefab)));
  if (!loaded) {
    Log::Error("the template MapPrefab is missing");
    co_return;
  }
  MapObj = loaded;
  if (root) MapObj->SetParent(root);
  // `mapConfine` is shared with the scene's map. It is saved here and put back at the end, so
  // loading this second map doesn't shift the other's coordinates. There is no `co_await` in
  // between, so no other coroutine resumes on this thread with the temporary value.
  const int worldConfine = WorldMapTool::mapConfine;
  const Ref<Node> map = MapObj->Find("WorldMap");
  const Ref<WorldMapStage> stage = map ? map->Get<WorldMapStage>() : Ref<WorldMapStage>();
  if (!stage) {
    Log::Error("MapPrefab has no map \"WorldMap\"");
    co_return;
  }
  map2dManager = stage->Manager();
  map2dTexture_ = map->Get<MapRenderTexture>();
  // Set before `LoadMapData`, so that the load can already take it into account.
  map2dManager->openTerrainOnly = openTerrainOnly;
  map2dManager->LoadMapData(mapName);
  map2dManager->GotoTargetPosition(25, 25);
  WorldMapTool::mapConfine = worldConfine;
}

Task<> WorldMapControl::Unload2DMap() { co_await Unload2dMap(); }

Task<> WorldMapControl::Unload2dMap() {
  // The texture is cleared while the map that holds it still exists. With the references dropped,
  // `GetMapTex` returns null and `Set2dMapActivity` does nothing until the next load.
  if (map2dTexture_) map2dTexture_->Clear();
  if (MapObj) MapObj->Destroy();
  MapObj = {};
  map2dManager = nullptr;
  map2dTexture_ = {};
  // The caller resumes a frame after the destruction was asked for.
  co_await NextFrame();
}

Ptr<RenderTexture> WorldMapControl::GetMapTex(int width, int height) {
  return map2dTexture_ ? map2dTexture_->GetTexture(width, height) : nullptr;
}

void WorldMapControl::Set2dMapActivity(bool sign) {
  if (MapObj) MapObj->SetActive(sign);
}

void WorldMapControl::AddListener() {
  // Drops an earlier subscription first, so loading twice doesn't handle each push twice.
  RemoveListener();
  message = std::make_unique<MessageDispatcher>();
  message->On<SC_ViewMove>(this, &WorldMapControl::PushMapData);
  message->On<SC_ViewMoveOne>(this, &WorldMapControl::PushMapDataOne);
  message->On<SC_ViewMoveDel>(this, &WorldMapControl::PushMapDataDel);
  message->On<SC_SmallMapInfo>(this, &WorldMapControl::PushSmallMapInfo);
  message->On<SC_SmallMapAtt>(this, &WorldMapControl::PushSmallMapAtt);
  message->On<SC_ArmyJoinMoive>(this, &WorldMapControl::PushArmyJoinMoive);
  message->On<SC_PushArmy>(this, &WorldMapControl::PushArmy);
  message->On<SC_PushArmyOne>(this, &WorldMapControl::PushArmyOne);
  message->On<SC_PushArmyDel>(this, &WorldMapControl::PushArmyDel);
  message->On<SC_CheckGatherInfo>(this, &WorldMapControl::PushGatherInfo);
  // Attached only after all handlers are registered.
  ServerConnector::MsgDispatcher() += *message;
  ServerConnector::GameSvrConnector().OnServerStateChanged.Add(this, &WorldMapControl::ServerState);
}

void WorldMapControl::RemoveListener() {
  // `message` doubles as the sign of being subscribed, which makes a repeated call harmless. It
  // has to be detached before `reset` frees it.
  if (!message) return;
  ServerConnector::MsgDispatcher() -= *message;
  ServerConnector::GameSvrConnector().OnServerStateChanged.Remove(this, &WorldMapControl::ServerState);
  message.reset();
}

void WorldMapControl::ServerState(game::ServerState state) {
  // Once a connection is verified, the view at the camera is asked for again, since pushes may
  // have been missed meanwhile.
  if (state != game::ServerState::Verified || !mapManager) return;
  const WorldMapIndex tile(mapManager->CameraPosition());
  // The server counts without the border, so it is taken off: with a border of 20, tile 45 is sent
  // as 25.
  ResendView(CS_ViewMove{.Oper = ViewMoveOper::OperMove,
                         .Posx = tile.x - WorldMapTool::mapConfine,
                         .Posy = tile.y - WorldMapTool::mapConfine});
}

// Takes the request by value because `ServerState` passes a temporary and doesn't wait; a
// reference would dangle after the first suspension.
Task<> WorldMapControl::ResendView(CS_ViewMove request) {
  // The answer comes to the map through its push; a view lost again is asked for by the camera's next stop.
  co_await SendWithAwaiter<SC_ViewMove>(kNoOwner, request);
}

void WorldMapControl::PushMapData(const Ptr<SC_ViewMove>& view) {
  if (mapManager) mapManager->RefreshView(view);
}

void WorldMapControl::PushSmallMapInfo(const Ptr<SC_SmallMapInfo>& cities) {
  // HUD pushes are dropped while the window isn't open.
  if (const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance()) hud->InitNavigationMap(cities);
}

void WorldMapControl::PushSmallMapAtt(const Ptr<SC_SmallMapAtt>& attacker) {
  if (const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance()) hud->InitNavigationEnemy(attacker);
}

void WorldMapControl::PushArmyJoinMoive(const Ptr<SC_ArmyJoinMoive>& march) {
  if (const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance()) hud->JoinMoiveHint(march);
}

void WorldMapControl::PushMapDataOne(const Ptr<SC_ViewMoveOne>& record) {
  if (!mapManager || !record) return;
  mapManager->RefreshView(record);
  // The map is refreshed first; then a selection on this tile is dropped, because its menu was
  // opened for the old record.
  DropSelectionAt(record->X, record->Y);
}

void WorldMapControl::PushMapDataDel(const Ptr<SC_ViewMoveDel>& removal) {
  if (!mapManager || !removal) return;
  mapManager->RefreshView(*removal);
  DropSelectionAt(removal->X, removal->Y);
}

void WorldMapControl::PushArmy(const Ptr<SC_PushArmy>& armies) {
  const Ref<WorldMapArmyItinerary> lines = ArmyItineraryPool();
  if (!armies || !lines) return;
  // Hands over the whole list of armies, where the two handlers below change a single one.
  lines->UpdateList({armies->Armys.begin(), armies->Armys.end()});
}

void WorldMapControl::PushArmyOne(const Ptr<SC_PushArmyOne>& army) {
  const Ref<WorldMapArmyItinerary> lines = ArmyItineraryPool();
  if (!army || !lines) return;
  lines->AddOneArmy(army);
  const Ptr<SC_PushArmyOne> selected = SelectArmy ? SelectArmy->armyData : nullptr;
  // Both ids have to match: with role 7, army 1 selected, news of role 8, army 1 leaves the menu
  // open.
  if (selected && selected->RoleId == army->RoleId && selected->ArmyId == army->ArmyId) {
    if (const Ref<WorldMapMenu> menu = MapMenu()) menu->OnClick_CancelSelect();
  }
}

void WorldMapControl::PushArmyDel(const Ptr<SC_PushArmyDel>& removal) {
  const Ref<WorldMapArmyItinerary> lines = ArmyItineraryPool();
  if (removal && lines) lines->DelOneArmy(*removal);
}

void WorldMapControl::PushGatherInfo(const Ptr<SC_CheckGatherInfo>& data) {
  if (!data) return;
  if (const auto document = GameDocument::Instance(); document && document->GatherDetailManager)
    document->GatherDetailManager->OpenGatherDetail(data);
  // Sent on each reply that has data, whether or not the detail could be opened.
  UIUtils::UnlockAchievement(LeaderboardEventEnum::FirstGather);
}

}  // namespace game
