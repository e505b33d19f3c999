#include "worldmap/ui/WorldMapUIWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "city/hud/MainCityWindow.h"
#include "common/scene/TransfUtils.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/contest/CityOwnWindow.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/ui/MiniMapWindow.h"
#include "worldmap/ui/WorldMapFavoriteWindow.h"
#include "worldmap/ui/WorldMapSearchWindow.h"
#include "worldmap/views/WorldMapItemUI.h"

namespace game {

COMPONENT(WorldMapRangeUI, Component, FIELDS(_distance, _item1), ACTIONS(OnClick_BackSelfCity));
COMPONENT(NavigationMapPoint, EasyGridItem, FIELDS(points, width, height));
COMPONENT(WorldMapUIWindow, WindowBase, FIELDS(_position, btnTf, navigationGrid), OPTIONAL(animation),
          ACTIONS(OnClick_BackCity, OnClick_BackSelfCity, OnClick_OpenCollection, OnClick_OpenOccupy, OnClick_OpenGoto,
                  OnClick_OpenMiniMap, OnClick_OpenSearch, OnClick_SwitchState, OnAnimationComplete));

namespace {

// From this many tiles away the back button first takes the camera home.
constexpr int kLeaveDistance = 7;
// From this many tiles away the arrow points home.
constexpr int kArrowDistance = 8;
constexpr TextId kTiles = 10493;
// Tiles per side that the navigation map and the minimap draw.
constexpr float kMapSide = 512;
constexpr float kPerTile = 1.f / kMapSide;
// The navigation map leaves the middle half of the view free, across and down, where the map opens on the own city and
// brings what the player looks for.
constexpr float kViewMiddle = 0.5f;
// The navigation map shrinks no further than this to keep out of the middle of the view.
constexpr float kSmallestNavigation = 0.4f;
// From the bottom of the screen: just above the position of the middle tile, which stands as far up, so that the
// object in the middle of the view and its name stay clear.
constexpr Vec2 kRangePosition{0, 176};
// The parts of the window that stand over the map, as the HUD's bars do.
constexpr std::string_view kHudParts[] = {"navigation", "tools", "backCity", "position"};
constexpr std::string_view kRangeParts[] = {"home"};
// Opens over the map without closing it; the window below keeps its place.
constexpr OpenFlags kOverMap{.loadMaskLayer = true, .hideTop = true};

Ptr<PlayerData> OwnPlayer() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
}

}  // namespace

// ---- The range arrow

void WorldMapRangeUI::SetDistance(int32_t distance, float angle) {
  SetActive(true);
  float degrees = std::fmod(angle + 180.f, 360.f);
  if (degrees < 0) degrees += 360.f;
  degrees = std::round(degrees);
  if (degrees >= 360.f) degrees -= 360.f;
  if (_item1) _item1->SetLocalRotation(TransfUtils::ToQuaterZ(degrees, true));
  // The text is written only when the distance changes: the arrow turns every frame of a drag.
  if (_distance && distance != shownDistance_) _distance->SetText(fmt::format("{}{}", distance, ToLanguage(kTiles)));
  shownDistance_ = distance;
}

void WorldMapRangeUI::Hide() { SetActive(false); }

void WorldMapRangeUI::OnClick_BackSelfCity() { WorldMapControl::Instance().BackMyCity(); }

// ---- A navigation point

void NavigationMapPoint::SetData(const std::any& entry) {
  if (const auto* triple = std::any_cast<Triple>(&entry)) data = *triple;
  InitPoints();
}

void NavigationMapPoint::InitPoints() {
  UpdatePos(std::get<0>(data), std::get<1>(data));
  UpdateType(std::get<2>(data));
}

Vec2 NavigationMapPoint::GetPos(int32_t x, int32_t y) const {
  // In floating point: a point that the server puts far off the map must not overflow.
  const float u = static_cast<float>(x), v = static_cast<float>(y);
  const float horizontal = static_cast<float>(width) * kPerTile * (u + v - kMapSide) * 0.5f + 50.f;
  const float vertical = static_cast<float>(height) * kPerTile * (u - v) * 0.5f;
  return {horizontal, vertical};
}

void NavigationMapPoint::UpdatePos(int32_t x, int32_t y) { node->SetLocalPosition(Vec3(GetPos(x, y), 0)); }

void NavigationMapPoint::UpdateType(int32_t type) {
  for (int i = 0; i < points.Count(); ++i) {
    if (points[i]) points[i]->SetActive(i == type);
  }
}

// ---- The window

Ref<WorldMapUIWindow> WorldMapUIWindow::Instance() { return UIManager::Instance().FindWindow<WorldMapUIWindow>(); }

void WorldMapUIWindow::DoEnable() {
  WindowBase::DoEnable();
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->PlayerManager) {
    document->PlayerManager->playerDataEvent.Add(this, &WorldMapUIWindow::NavigationChange);
  }
}

void WorldMapUIWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>()) {
    hud->underRightRail = {};
    hud->overQueues = {};
  }
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->PlayerManager) {
    document->PlayerManager->playerDataEvent.Remove(this, &WorldMapUIWindow::NavigationChange);
  }
}

void WorldMapUIWindow::OnLateUpdate() {
  // The way back to the city stands at the foot of the HUD's right rail, which ends above it.
  if (const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>()) {
    hud->underRightRail = node->Find("backCity");
    hud->overQueues = node->Find("navigation");
  }
  KeepNavigationClearOfHud();
  KeepClearOfMenu();
}

// The HUD's columns and rows grow with the buttons a player has unlocked and with the screen's shape, so the
// navigation map starts from its place in the template and steps right of whatever lies to its left and below
// whatever lies above it.
void WorldMapUIWindow::KeepNavigationClearOfHud() {
  const Ref<Node> panel = node->Find("navigation");
  if (!panel) return;
  SafeArea::Controls(hudControls_);
  // The work queues open below the navigation map, which places itself by them as they stand folded.
  const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>();
  if (hud) hud->FoldQueuesIn(hudControls_);
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (navigationHome_ && hudControls_ == placedFor_ && screen == placedOn_) return;
  // A dialog puts the HUD away for a while: the map keeps its place behind the mask instead of jumping home.
  if (navigationHome_ && hudControls_.empty() && screen == placedOn_) return;
  placedFor_ = hudControls_;
  placedOn_ = screen;
  if (!navigationHome_) navigationHome_ = panel->AnchoredPosition();
  panel->SetLocalScale(1.f);
  panel->SetAnchoredPosition(*navigationHome_);
  const Rect home = CanvasSpace::ScreenRect(panel);
  if (home.width <= 0 || panel->Size().x <= 0) return;
  const float perUnit = home.width / panel->Size().x;
  constexpr float kGap = 8;
  Rect at = home;
  // Each step clears one control for good, so as many steps as controls settle it.
  for (size_t step = 0; step <= placedFor_.size(); ++step) {
    const auto hit = std::ranges::find_if(placedFor_, [&](const Rect& control) { return control.Overlaps(at); });
    if (hit == placedFor_.end()) break;
    if (hit->Center().x < at.Center().x) {
      at.x = std::max(at.x, hit->Max().x + kGap * perUnit);
    } else {
      at.y = std::min(at.y, hit->y - kGap * perUnit - at.height);  // y up: below the control
    }
  }
  panel->SetAnchoredPosition(*navigationHome_ + (at.Min() - home.Min()) / perUnit);
  // A search, a bookmark and the way home all bring what the player looks for to the middle of the view: where the
  // map would reach it, it shrinks toward its top left corner, by as little as takes it out to the left or above.
  const Vec2 clear = screen * kViewMiddle;
  const Rect middle{(screen.x - clear.x) / 2, (screen.y - clear.y) / 2, clear.x, clear.y};
  if (!at.Overlaps(middle)) return;
  const float across = (middle.x - kGap * perUnit - at.x) / at.width;
  const float down = (at.Max().y - middle.Max().y - kGap * perUnit) / at.height;
  panel->SetLocalScale(std::clamp(std::max(across, down), kSmallestNavigation, 1.f));
}

void WorldMapUIWindow::PartRects(List<Rect>& into) const {
  const auto add = [&](const Ref<Node>& piece) {
    const std::optional<Rect> drawn = SafeArea::DrawnRect(piece);
    if (drawn && drawn->width > 0 && drawn->height > 0) into.push_back(*drawn);
  };
  for (const std::string_view name : kHudParts) {
    const Ref<Node> part = node->Find(name);
    if (!part || !part->ActiveSelf()) continue;
    // A part on a backdrop of its own is one block; a group of buttons is one a button, and the gaps between them
    // stay free.
    if (const Ref<Graphic> backdrop = part->Get<Graphic>(); backdrop && backdrop->Enabled()) {
      add(part);
      continue;
    }
    // By index, as every frame asks.
    for (int i = 0; i < part->ChildCount(); ++i) add(part->Child(i));
  }
  // The way home stands over the labels, above the position: its button, as it is drawn.
  if (rangeUI && rangeUI->node->ActiveSelf()) {
    for (const std::string_view name : kRangeParts) add(rangeUI->node->Find(name));
  }
  // So do an open menu's buttons and bubbles; the shade of its arc lies over the map, not over what it names.
  if (menuUI && menuUI->GetMenuState()) {
    const Node& menu = *menuUI->node;
    for (int i = 0; i < menu.ChildCount(); ++i) {
      const Ref<Node> part = menu.Child(i);
      if (part->ActiveSelf() && part != menuUI->_menuBg) add(part);
    }
  }
}

// The map menu lies in the front layer, under every window, and stands over the tile that was tapped: where a part
// of this window would cover any of it, or the tile in its middle, that part steps away until the menu closes or
// moves off. The navigation map folds to scale 0, so folded it covers nothing but its switch.
void WorldMapUIWindow::KeepClearOfMenu() {
  // Children by index, since a snapshot of them would be made every frame.
  menuRects_.clear();
  if (menuUI && menuUI->GetMenuState()) {
    const Node& menu = *menuUI->node;
    for (int i = 0; i < menu.ChildCount(); ++i) {
      if (const Ref<Node> part = menu.Child(i); part->ActiveSelf()) menuRects_.push_back(CanvasSpace::ScreenRect(part));
    }
  }
  for (const std::string_view name : kHudParts) {
    const Ref<Node> part = node->Find(name);
    if (!part) continue;
    bool covers = false;
    for (int i = 0; !covers && !menuRects_.empty() && i < part->ChildCount(); ++i) {
      const Ref<Node> piece = part->Child(i);
      if (!piece->ActiveSelf()) continue;
      const Rect at = CanvasSpace::ScreenRect(piece);
      if (at.width <= 0 || at.height <= 0) continue;
      covers = std::ranges::any_of(menuRects_, [&](const Rect& menu) { return menu.Overlaps(at); });
    }
    if (part->ActiveSelf() == covers) part->SetActive(!covers);
  }
}

void WorldMapUIWindow::CreateUI() {
  updateRange = true;
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (!menuUI && canvas && canvas->FrontUI) {
    // The front layer lies under every window, the heads-up ones included, and a screen that shows a scene of its
    // own puts it away: the labels, and the menu over them, belong to the map's picture, not to any window.
    if (const Ref<Node> labels = AC_UI::GetAssetFromUI<Node>("MapWorldItemUI")) {
      canvas->PutInFrontUI(labels);
      dynamicUI = labels->Get<WorldMapDynamicUI>();
      if (dynamicUI) dynamicUI->Init();
    }
    if (const Ref<Node> panel = AC_UI::GetAssetFromUI<Node>("SelectMenu")) {
      canvas->PutInFrontUI(panel);
      menuUI = panel->Get<WorldMapMenuUI>();
      panel->SetActive(false);
    }
  }
  // The range arrow comes last, above the labels and the menu.
  if (!rangeUI) {
    if (const Ref<Node> layer = AC_UI::GetAssetFromUI<Node>("Range")) {
      rangeUI = layer->Get<WorldMapRangeUI>();
      if (canvas) canvas->PutInFrontUI(layer);
      layer->SetAnchoredPosition(kRangePosition);
      layer->SetActive(false);
    }
  }
  UpdateNavigation();
}

void WorldMapUIWindow::DestroyUI() {
  updateRange = false;
  if (rangeUI) rangeUI->node->Destroy();
  rangeUI = nullptr;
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
  const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager();
  // An open menu stands where the player looks, over the middle of the view: the way home waits until it closes.
  const bool menuOpen = menuUI && menuUI->GetMenuState();
  if (distance >= kArrowDistance && rangeUI && map && !menuOpen) {
    const Vec3 city = WorldMapIndex(player->X, player->Y, true).ToVector3();
    const Vec2 start = Vec2(city) + Vec2(1, 0.5f);
    const Vec2 end(map->CameraPosition());
    rangeUI->SetDistance(distance, WorldMapTool::PointAngle(start, end));
  } else if (rangeUI) {
    rangeUI->Hide();
  }
  if (showPosition.x == oldPosX && showPosition.y == oldPosY) return;
  if (_position) _position->SetText(WorldMapIndex::ToPosString(showPosition.x, showPosition.y));
  oldPosX = showPosition.x;
  oldPosY = showPosition.y;
  // The map moved on: the selection goes, and with it the menu.
  WorldMapControl& control = WorldMapControl::Instance();
  if (control.OldSelectItem()) control.SetOldSelectItem({});
}

void WorldMapUIWindow::InitNavigationMap(const Ptr<SC_SmallMapInfo>& data) {
  smallInfoData = data;
  UpdateNavigation();
}

void WorldMapUIWindow::InitNavigationEnemy(const Ptr<SC_SmallMapAtt>& data) {
  if (!data) return;
  if (data->Oper == 1) {
    listAttData.push_back(data);
  } else {
    for (auto it = listAttData.begin(); it != listAttData.end(); ++it) {
      if (*it && (*it)->PlayerId == data->PlayerId) {
        listAttData.erase(it);
        break;
      }
    }
  }
  UpdateNavigation();
}

void WorldMapUIWindow::JoinMoiveHint(const Ptr<SC_ArmyJoinMoive>& /*data*/) {}

Task<> WorldMapUIWindow::CloseMoiveHint(Ref<MsgWindow> msgWindow, int32_t time) {
  co_await WaitSeconds(static_cast<float>(time));
  if (msgWindow) msgWindow->FinishWindow();
}

void WorldMapUIWindow::NavigationChange(const Ptr<PlayerData>& /*player*/) { UpdateNavigation(); }

void WorldMapUIWindow::UpdateNavigation() {
  navigationList.clear();
  const Ptr<PlayerData> player = OwnPlayer();
  if (smallInfoData) {
    const int64_t gangId = player ? player->GangId : 0;
    for (const Ptr<SmallMapCity>& city : smallInfoData->Citys) {
      if (!city) continue;
      const bool ours = city->GangId != 0 && city->GangId == gangId;
      navigationList.emplace_back(city->PosX, city->Posy, ours ? kGuildCity : kOtherCity);
    }
  }
  for (const Ptr<SC_SmallMapAtt>& attacker : listAttData) {
    navigationList.emplace_back(attacker->Posx, attacker->Posy, kAttacker);
  }
  if (player) navigationList.emplace_back(player->X, player->Y, kOwnCity);
  if (navigationGrid) navigationGrid->UpdateList(navigationList);
}

void WorldMapUIWindow::OnClick_BackCity() {
  // The camera goes no further than the map's edge: with the home beyond it, the nearest tile on the map is as near
  // as the view gets, and from there the button leaves the map, or the player could never go back to the city.
  bool nearest = distance < kLeaveDistance;
  const Ptr<PlayerData> player = OwnPlayer();
  const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager();
  if (!nearest && player && map) {
    const int last = std::max(0, map->dataCount - 1);
    nearest = WorldMapTool::MapDistance(std::clamp(player->X, 0, last), std::clamp(player->Y, 0, last), showPosition.x,
                                        showPosition.y) < kLeaveDistance;
  }
  if (nearest) {
    WorldMapControl::Instance().ExitWorldMap();
  } else {
    WorldMapControl::Instance().BackMyCity();
  }
}

void WorldMapUIWindow::OnClick_BackSelfCity() { WorldMapControl::Instance().BackMyCity(); }

void WorldMapUIWindow::OnClick_OpenCollection() { UIManager::Instance().OpenWindow<WorldMapFavoriteWindow>(kOverMap); }

void WorldMapUIWindow::OnClick_OpenOccupy() { UIUtils::ShowOwnCity(); }

void WorldMapUIWindow::OnClick_OpenGoto() {
  const int x = oldPosX, y = oldPosY;
  UIManager::Instance().OpenWindow<WorldMapGotoWindow>([x, y](const Ref<WorldMapGotoWindow>& go) { go->Show(x, y); },
                                                       kOverMap);
}

void WorldMapUIWindow::OnClick_OpenMiniMap() {
  if (!UIManager::Instance().OpenWindowReturnWin<MiniMapWindow>({.hideTop = true})) return;
  if (const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>()) hud->ScaleWindow(0);
  if (const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager()) map->_mapDrag->RemoveListener();
}

void WorldMapUIWindow::OnClick_OpenSearch() {
  UIManager::Instance().OpenWindow<WorldMapSearchWindow>({.loadMaskLayer = true});
}

void WorldMapUIWindow::OnClick_SwitchState() {
  if (animation) {
    if (switchFlag) {
      animation->PlayBackwards();
    } else {
      animation->PlayForward();
    }
  }
  switchFlag = !switchFlag;
}

void WorldMapUIWindow::OnAnimationComplete() {
  if (btnTf) btnTf->SetLocalRotation(btnTf->LocalRotation() * TransfUtils::ToQuaterZ(180, true));
}

}  // namespace game
