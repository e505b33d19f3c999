#include "worldmap/ui/WorldMapUIWindow.h"

#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/views/WorldMapItemUI.h"

namespace game {

COMPONENT(WorldMapUIWindow, WindowBase, FIELDS(_position), ACTIONS(OnClick_BackCity, OnClick_BackSelfCity));

namespace {

// From this many tiles away the back button first takes the camera home.
constexpr int kLeaveDistance = 7;

Ptr<PlayerData> OwnPlayer() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
}

}  // namespace

Ref<WorldMapUIWindow> WorldMapUIWindow::Instance() { return UIManager::Instance().FindWindow<WorldMapUIWindow>(); }

void WorldMapUIWindow::CreateUI() {
  updateRange = true;
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (menuUI || !canvas || !canvas->FrontUI) return;
  // The labels lie under the heads-up window's own controls, and under every window above it.
  if (const Ref<Node> labels = AC_UI::GetAssetFromUI<Node>("MapWorldItemUI", node)) {
    labels->SetAsFirstSibling();
    dynamicUI = labels->Get<WorldMapDynamicUI>();
    if (dynamicUI) dynamicUI->Init();
  }
  if (const Ref<Node> panel = AC_UI::GetAssetFromUI<Node>("SelectMenu", canvas->FrontUI)) {
    menuUI = panel->Get<WorldMapMenuUI>();
    panel->SetActive(false);
  }
}

void WorldMapUIWindow::DestroyUI() {
  updateRange = false;
  if (menuUI) menuUI->node->Destroy();
  menuUI = {};
  if (dynamicUI) dynamicUI->node->Destroy();
  dynamicUI = {};
}

void WorldMapUIWindow::ShowPosition(const WorldMapIndex& index) {
  const Ptr<PlayerData> player = OwnPlayer();
  if (!updateRange || !player) return;
  showPosition = WorldMapIndex(index.x - WorldMapTool::mapConfine, index.y - WorldMapTool::mapConfine, false);
  distance = WorldMapTool::MapDistance(player->X, player->Y, showPosition.x, showPosition.y);
  // TODO(worldmap): from 8 tiles the range arrow points home
  if (showPosition.x == oldPosX && showPosition.y == oldPosY) return;
  if (_position) _position->SetText(WorldMapIndex::ToPosString(showPosition.x, showPosition.y));
  oldPosX = showPosition.x;
  oldPosY = showPosition.y;
}

void WorldMapUIWindow::OnClick_BackCity() {
  if (distance < kLeaveDistance) {
    WorldMapControl::Instance().ExitWorldMap();
  } else {
    WorldMapControl::Instance().BackMyCity();
  }
}

void WorldMapUIWindow::OnClick_BackSelfCity() { WorldMapControl::Instance().BackMyCity(); }

}  // namespace game
