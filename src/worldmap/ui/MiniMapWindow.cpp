/*
 * Shows the whole world map as a small picture with markers for cities, guild members and the
 * player, and sends the main view to the place that is tapped. OnAwake derives the scale per tile
 * and shares it through MiniMapPos, which places the markers; LocalToTile goes the other way, from
 * a tapped point to a tile. City and member data come through MiniMapManager, whose answers arrive
 * in callbacks that refresh the markers. However the window closes, RestoreMap gives the map its
 * drag listener and the main city window its scale back, once per opening.
 */
#include "worldmap/ui/MiniMapWindow.h"

#include "city/hud/MainCityWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Scouting.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"

namespace game {

RECORD(MiniMapCityListItem::UI, FIELDS(window, name, iconType1, iconType2, iconType3, nameObj),
       OPTIONAL(gangName, gangObj), OPTIONAL(cityType, cityNameId, cityPosition));
COMPONENT(MiniMapCityListItem, EasyGridItem, FIELDS(ui), ACTIONS(OnClick_GotoPosition));
COMPONENT(MiniMapGangListItem, EasyGridItem);
COMPONENT(MiniMapCloud, Component, FIELDS(target, self));
RECORD(MiniMapWindow::UI, FIELDS(map, resource, member, myPosition, cityPos, gangPos));
COMPONENT(MiniMapWindow, WindowBase, FIELDS(ui, width, height),
          ACTIONS(OnClick_ResourceSwitch, OnClick_CitySwitch, OnClick_MemberSwitch, OnClick_GotoPosition,
                  OnClick_Back));

namespace {

// Multiplied by the picture's width and height, this gives the size of one tile on the picture.
constexpr float kPerTile = 1.f / MiniMapWindow::kMapSide;
constexpr float kCloudEnd = 500;
constexpr TextId kHeldBy{19413}, kUnheld{19414};

Ptr<PlayerData> OwnPlayer() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
}

}  // namespace

// ---- A city marker

void MiniMapCityListItem::OnFirstFrame() {
  EasyGridItem::OnFirstFrame();
  if (ui.name) ui.name->SetText(ToLanguage(ui.cityNameId));
  SetIcon(static_cast<int32_t>(ui.cityType));
}

// At most one icon is active; a type matching none of the three hides them all. County towns
// (XianCheng) also lose their name here, which ShowCity may switch on again.
void MiniMapCityListItem::SetIcon(int32_t type) {
  if (ui.iconType1) ui.iconType1->SetActive(type == static_cast<int32_t>(CityType::HuangCheng));
  if (ui.iconType2) ui.iconType2->SetActive(type == static_cast<int32_t>(CityType::ZhouFu));
  if (ui.iconType3) ui.iconType3->SetActive(type == static_cast<int32_t>(CityType::XianCheng));
  if (ui.nameObj) ui.nameObj->SetActive(type != static_cast<int32_t>(CityType::XianCheng));
}

// With the great cities' switch on every city is listed, the county towns with their names, and the great ones say
// who holds them; off, the great cities alone show their names.
void MiniMapCityListItem::ShowCity(const MiniMapManager::MiniMapCity* record) {
  // Resets the name to its default for the type first; the next line then only has to switch it on
  // for a listed city. In the reverse order SetIcon would hide a listed county town's name again.
  SetIcon(static_cast<int32_t>(ui.cityType));
  if (record && ui.nameObj) ui.nameObj->SetActive(true);
  const bool holder = record && record->isShowGang;
  if (ui.gangObj) ui.gangObj->SetActive(holder);
  if (holder && ui.gangName) {
    // An empty guild name means that nobody holds the city, which has a text of its own.
    ui.gangName->SetText(record->gangName.empty() ? ToLanguage(kUnheld)
                                                  : FormatText(kHeldBy, UIUtils::PlayerTextInRich(record->gangName)));
  }
}

void MiniMapCityListItem::OnClick_GotoPosition() {
  if (ui.window) ui.window->GotoCity(ui.cityPosition);
}

// ---- A guild member

void MiniMapGangListItem::SetData(const std::any& entry) {
  // The pointer form of any_cast yields null for an entry of another type instead of throwing, so
  // such an entry leaves the marker where it was.
  if (const auto* member = std::any_cast<Ptr<WorldGangInfo>>(&entry); member && *member) {
    node->SetLocalPosition(Vec3(MiniMapPos::GetMiniPos((*member)->X, (*member)->Y), 0));
  }
}

// ---- Clouds

void MiniMapCloud::OnUpdate() {
  // Follows the target at half its offset: a target at (200, 80) puts this node at (100, 40).
  if (target && self) self->SetLocalPosition(target->LocalPosition() / 2.f);
}

// ---- The window

Ref<MiniMapManager> MiniMapWindow::Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->MiniMapManager : Ref<MiniMapManager>();
}

void MiniMapWindow::OnAwake() {
  WindowBase::OnAwake();
  w = static_cast<float>(width) * kPerTile;
  h = static_cast<float>(height) * kPerTile;
  // Has to come before markers are placed, since GetMiniPos serves the player, the members and
  // their positions from this shared scale.
  MiniMapPos::Instance().Init(w, h);
}

void MiniMapWindow::OnStart() {
  WindowBase::OnStart();
  const Ref<MiniMapManager> manager = Manager();
  if (!manager) return;
  manager->InitData();
  AsksOnOpening({this, &MiniMapWindow::AskForTheCities});
  AskForTheCities();
}

void MiniMapWindow::AskForTheCities() {
  if (const Ref<MiniMapManager> manager = Manager()) {
    manager->Send_RequestCityData({this, [this] {
                                     // The manager is fetched again when the answer arrives, as it
                                     // may be gone by then. The argument 1 is the same list that
                                     // OnClick_CitySwitch asks for when the switch is off.
                                     if (const Ref<MiniMapManager> current = Manager())
                                       RefreshCityPos(current->ShowCity(1));
                                   }});
  }
}

void MiniMapWindow::DoEnable() {
  WindowBase::DoEnable();
  // Arms RestoreMap for this opening; left true from the last one, it would keep the map without
  // its drag listener.
  restored_ = false;
  RefreshMyPos();
}

void MiniMapWindow::FinishWindow() {
  WindowBase::FinishWindow();
  RestoreMap();
}

void MiniMapWindow::OnDestroy() {
  // Covers a window destroyed without passing through FinishWindow; after a normal close the flag
  // makes this a no-op.
  RestoreMap();
  WindowBase::OnDestroy();
}

void MiniMapWindow::RestoreMap() {
  // Closing by the back button comes through here twice, from OnClick_Back and from FinishWindow.
  // The flag keeps the drag listener from being added a second time.
  if (restored_) return;
  restored_ = true;
  if (const Ptr<WorldMapManager> map = WorldMapControl::Instance().MapManager()) map->_mapDrag->AddListener();
  if (const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>()) hud->ScaleWindow(1);
}

void MiniMapWindow::RefreshMyPos() {
  const Ptr<PlayerData> player = OwnPlayer();
  if (player && ui.myPosition) ui.myPosition->SetLocalPosition(Vec3(MiniMapPos::GetMiniPos(player->X, player->Y), 0));
}

void MiniMapWindow::RefreshCityPos(const List<Ptr<MiniMapManager::MiniMapCity>>* list) {
  if (!list || !ui.cityPos) return;
  for (const Ref<MiniMapCityListItem>& marker : ui.cityPos->node->GetAllInChildren<MiniMapCityListItem>(true)) {
    // Stays null when no record has exactly the marker's coordinates, and ShowCity then falls back
    // to the plain look. If two records share a tile, the later one counts.
    const MiniMapManager::MiniMapCity* record = nullptr;
    for (const Ptr<MiniMapManager::MiniMapCity>& city : *list) {
      if (city && city->x == marker->ui.cityPosition.x && city->y == marker->ui.cityPosition.y) record = city.Get();
    }
    marker->ShowCity(record);
  }
}

// Takes the player's own entry out of the caller's list, as myPosition already marks that place.
// The entry is recognised by its coordinates, and only the first match is removed.
void MiniMapWindow::RefreshGangPos(List<Ptr<WorldGangInfo>>& list) {
  if (const Ptr<PlayerData> player = OwnPlayer()) {
    const int own = list.IndexWhere(
        [&](const Ptr<WorldGangInfo>& member) { return member && member->X == player->X && member->Y == player->Y; });
    if (own >= 0) list.RemoveAt(own);
  }
  if (ui.gangPos) ui.gangPos->UpdateList(list);
}

void MiniMapWindow::OnClick_ResourceSwitch(bool isOn) {
  if (ui.resource) ui.resource->SetActive(isOn);
}

void MiniMapWindow::OnClick_CitySwitch(bool isOn) {
  if (const Ref<MiniMapManager> manager = Manager()) RefreshCityPos(manager->ShowCity(isOn ? 0 : 1));
}

void MiniMapWindow::OnClick_MemberSwitch(bool isOn) {
  if (isOn) {
    if (const Ref<MiniMapManager> manager = Manager()) {
      // Asked anew each time the switch goes on. The member layer is shown right away below, so it
      // can hold earlier positions until the answer comes.
      manager->Send_RequestGangData({this, [this](List<Ptr<WorldGangInfo>>& list) { RefreshGangPos(list); }});
    }
  }
  if (ui.member) ui.member->SetActive(isOn);
}

void MiniMapWindow::OnClick_GotoPosition() {
  // The pointer that tapped: a finger, or a mouse, which has no touch of its own by the time the tap is handled.
  GotoTarget(Input::MousePosition());
}

// Undoes the diamond layout of the picture, where the tile axes run diagonally. With w = 2 and h =
// 1, the point (70, 4) gives a = 10 and b = 4, hence the tile (half + 14, half + 6); the point
// (50, 0) is the middle tile.
Vec2Int MiniMapWindow::LocalToTile(Vec2 local) const {
  // Guards the divisions below when the picture has no size, and answers with the middle of the
  // map.
  if (w == 0 || h == 0) return {static_cast<int>(kMapSide) / 2, static_cast<int>(kMapSide) / 2};
  const int a = static_cast<int>((local.x - 50.f) / w);
  const int b = static_cast<int>(local.y / h);
  const int half = static_cast<int>(kMapSide) / 2;
  return {a + b + half, a - b + half};
}

void MiniMapWindow::GotoTarget(Vec2 screenPoint) {
  if (!ui.map) return;
  const std::optional<Vec2> local = CanvasSpace::ScreenToLocal(ui.map, screenPoint);
  // A point that cannot be projected onto the picture leaves the window open and the map where it
  // is.
  if (!local) return;
  pos = *local;
  const Vec2Int tile = LocalToTile(pos);
  // A corner of the picture lies off the map: the map stops at its edge.
  WorldMapControl::Instance().GotoTarget(tile.x, tile.y);
  OnClick_Back();
}

void MiniMapWindow::GotoCity(Vec2Int position) {
  WorldMapControl::Instance().GotoTarget(position.x, position.y);
  OnClick_Back();
}

void MiniMapWindow::OnClick_Back() {
  RestoreMap();
  FinishWindow();
}

void MiniMapWindow::CloudMove(Ref<Node> rect, float speed) {
  if (!rect) return;
  const Vec3 at = rect->LocalPosition();
  // Covers the fraction speed of the remaining way on each call, so the steps shrink: from x = 100
  // with speed 0.1 it goes to 140, then 176. The height stays, and z tends to 0.
  rect->SetLocalPosition(glm::mix(at, Vec3(kCloudEnd, at.y, 0), speed));
}

}  // namespace game
