/*
 * Stages the introduction's war on a world map, with records made up on the spot instead of
 * received: constant tables become SC_ViewMoveOne and SC_PushArmyOne objects that the map's own
 * city and march code displays. GuideMapCtrl registers itself with the GuideMap singleton when
 * created and loads the map on its first frame. Play then places the cities and starts PlayScene2
 * beside the story dialogs, so armies march and fight while the lines are told. PlayScene2 repeats
 * itself until enough rounds are counted, then PlayScene3 hands the captured cities to their new
 * owners.
 */
#include "guide/map/GuideMap.h"

#include "assets/AC_WorldMap.h"
#include "battle/logic/ActionConfigs.h"
#include "city/hud/MainCityWindow.h"
#include "devtools/DebugConsole.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/Error.h"
#include "engine/core/Reset.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/tiles/WorldMapGrid.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

// The staged cities: contested cities (type 11, a sub-type with the fallback picture) and player cities (type 10),
// those below the fire threshold burning.
struct StagedCity {
  // Rows below are filled in this order. The first one is city 1 on tile (46, 69), with 15849 as
  // the text id of its name; jifeizhi goes unchanged into the city's ViewPlayer.
  int sceneType, sub, id, x, y, name, jifeizhi;
};
constexpr int kContested = 11, kPlayerCity = 10, kNoKnownCity = 999;
// Most player cities share id 5, so the tile tells them apart, not the id. InitCity uses the id of
// the first row for MapItem, so that row's place matters.
constexpr StagedCity kCities[] = {
    {kContested, kNoKnownCity, 1, 46, 69, 15849, 100},
    {kContested, kNoKnownCity, 2, 44, 69, 15850, 100},
    {kContested, kNoKnownCity, 3, 46, 71, 15851, 100},
    {kPlayerCity, 0, 4, 47, 66, 15852, 1},
    {kPlayerCity, 0, 5, 49, 69, 15852, 1},
    {kPlayerCity, 0, 5, 52, 70, 15852, 100},
    {kPlayerCity, 0, 5, 43, 71, 15852, 1},
    {kPlayerCity, 0, 5, 46, 74, 15852, 100},
    {kPlayerCity, 0, 5, 41, 68, 15852, 100},
    {kPlayerCity, 0, 5, 44, 64, 15852, 1},
    {kPlayerCity, 0, 5, 45, 61, 15853, 100},
};
// The cities that the first three marches take, named after those who took them.
constexpr StagedCity kCaptured[] = {{kPlayerCity, 0, 5, 49, 69, 671, 100},
                                    {kPlayerCity, 0, 5, 41, 68, 741, 100},
                                    {kPlayerCity, 0, 5, 46, 74, 703, 100}};

struct StagedMarch {
  // type picks the army template, 1 to 3, and roleName is a text id. The first row marches from
  // (46, 69), a contested city, to (49, 69), a player city that is later captured.
  int type, sx, sy, ex, ey, allTime, colour, roleName;
};
constexpr StagedMarch kMarches[] = {
    {1, 46, 69, 49, 69, 12000, 0, 15848}, {2, 44, 69, 41, 68, 12000, 0, 741}, {3, 46, 71, 46, 74, 12000, 0, 703},
    {3, 52, 70, 49, 69, 8000, 2, 4016},   {3, 41, 68, 43, 71, 8000, 2, 4016}, {3, 44, 64, 45, 61, 8000, 2, 4016},
};
// Who leads marches 1 to 3 into battle: the allied host and two commanders of the realm.
constexpr std::string_view kBattleNames[] = {"联军", "Bran Holloway", "Edric Stane"};
constexpr int kMarching = 1, kInBattle = 8, kTroopType = 9, kBattlePercent = 11000, kBattleAllTime = 12000;
// Where the armies are made; their march lines place themselves on the map's tiles wherever the army stands.
constexpr Vec2 kArmyStart{89, -1.5f};
// kArmies must match the number of rows in kMarches, and kBattles must not exceed the names in
// kBattleNames, since PlayScene2 indexes both tables with these counts.
constexpr int kArmies = 6, kBattles = 3, kRunsBeforeCapture = 2;

struct Line {
  int id;
  float wait;
};
constexpr Line kStory[] = {{3121, 6}, {3122, 3}, {3123, 2}, {3124, 6}, {3125, 2}, {3126, 6}, {3127, 2}};
constexpr int kOpeningDialog = 3001;

Resettable<GuideMap> instance;

Ref<ArmyItinerary> MarchOf(const Ref<Node>& army) {
  // A missing army or one without an arrow gives null, and PlayScene2 then leaves that march out.
  const Ref<Node> arrow = army ? army->Find(GuideMapArmyItem::kArrow) : Ref<Node>();
  return arrow ? arrow->Get<ArmyItinerary>() : Ref<ArmyItinerary>();
}

Ptr<SC_PushArmyOne> March(const StagedMarch& march, int percent, int allTime, int state, std::string roleName) {
  const auto record = New<SC_PushArmyOne>();
  record->Startx = march.sx;
  record->Starty = march.sy;
  record->Endx = march.ex;
  record->Endy = march.ey;
  // Both ends count as player cities whatever stands there; marches 1 to 3 in fact start on
  // contested ones.
  record->StartType = kPlayerCity;
  record->EndType = kPlayerCity;
  record->Percent = percent;
  record->AllTime = allTime;
  record->State = state;
  record->Colour = march.colour;
  record->RoleName = std::move(roleName);
  record->TroopType = kTroopType;
  return record;
}

// Makes the record that shows a city on its tile. The name is translated now, so the record holds
// the finished text.
Ptr<SC_ViewMoveOne> City(const StagedCity& city, int level) {
  return New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = city.sceneType,
                                            .SceneTypeSub = city.sub,
                                            .Id = city.id,
                                            .X = city.x,
                                            .Y = city.y,
                                            .Level = level,
                                            .Name = ToLanguage(city.name),
                                            .Player = New<ViewPlayer>(ViewPlayer{.Jifeizhi = city.jifeizhi})});
}

}  // namespace

GuideMap& GuideMap::Instance() { return *instance; }

// ---- Armies

RECORD(GuideMapArmyItem::UI, FIELDS(generalModel), OPTIONAL(soldierModel));
COMPONENT(GuideMapArmyItem, Component, FIELDS(ui));

void GuideMapArmyItem::OnCreate() {
  // An army copied from one that already has its arrow brings the arrow along, and must not get a
  // second.
  if (node->Find(kArrow)) return;
  // MarchOf finds the itinerary by this name alone.
  ArmyItinerary::Create(node)->node->SetName(kArrow);
}

void GuideMapArmyItem::Init(std::string_view modelName1, std::string_view /*modelName2*/) {
  ui.generalModel->ModelName = std::string(modelName1);
}

// The introduction keeps the templates' own figures; these are here for a patch to give them others.
void GuideMapArmyItem::UpdateGeneralModel(std::string_view /*modelName*/) {}
void GuideMapArmyItem::UpdateSoldierModel(std::string_view /*modelName*/) {}

// ---- Controller

RECORD(GuideMapCtrl::UI, FIELDS(mapManager, model, army, army1, army2, roleArmy, cameraAnimation));
COMPONENT(GuideMapCtrl, Component, FIELDS(ui, viewPoint));

void GuideMapCtrl::OnCreate() { GuideMap::Instance().GuideMapCtrl = Ref<GuideMapCtrl>(this); }

void GuideMapCtrl::OnFirstFrame() {
  const Ptr<WorldMapManager> manager = ui.mapManager->Manager();
  // Without map data the remaining set-up is skipped: the manager is not marked as ready here and
  // WorldMapControl does not receive it.
  if (!manager->LoadMapData(AC_WorldMap::ToStringQuick(AC_WorldMap::Items::famous_map_5))) return;
  manager->InitCameraRange();
  manager->GotoTargetPosition(viewPoint.x, viewPoint.y);
  // The camera follows the player's drags from now on, as on the world map.
  manager->Inited = true;
  // The shared control works on this map from now on; OnDestroy takes the manager back.
  WorldMapControl::Instance().UseMapManager(manager);
}

void GuideMapCtrl::OnUpdate() {
  // Replays for whoever works on the introduction, with the developer console only.
  if (!QxCommon::DebugConsole::IsInstalled() || !QxCommon::DebugConsole::GetInstance().HasSetup()) return;
  if (Input::WasPressed(Key::Digit1)) Play(PlayScene::Scene1);
  if (Input::WasPressed(Key::Digit2)) Play(PlayScene::Scene2);
  if (Input::WasPressed(Key::Digit3)) Play(PlayScene::Scene3);
}

void GuideMapCtrl::OnDestroy() {
  if (materialPool_) materialPool_->Clear();
  // Another controller may have registered itself in the meantime, so only this one's own entry is
  // removed.
  if (GuideMap::Instance().GuideMapCtrl.Get() == this) GuideMap::Instance().GuideMapCtrl = {};
  WorldMapControl& control = WorldMapControl::Instance();
  // Likewise, the control is cleared only while it still uses this map's manager.
  if (ui.mapManager && control.MapManager() == ui.mapManager->Manager()) control.UseMapManager(nullptr);
}

MaterialPool& GuideMapCtrl::GetMaterialPool() {
  // Created on first use, so OnDestroy has to allow for a pool that never existed.
  if (!materialPool_) materialPool_ = std::make_unique<MaterialPool>();
  return *materialPool_;
}

Task<> GuideMapCtrl::Play(PlayScene scene) {
  if (scene != PlayScene::Scene1) co_return;
  ShowMainCityMask(true);
  WorldMapGrid& grid = *ui.mapManager->Manager()->_grid;
  grid.distanceLeft = 20;
  grid.distanceRight = 20;
  grid.distanceTop = 25;
  grid.distanceBottom = 15;
  // Comes after the four distances, so that the refresh works with the new values.
  grid.RefreshBaseMapData();
  InitCity(1);
  // Deliberately not awaited: the marches run on by themselves while the story lines below follow
  // one another. Awaiting it would hold back the first line until the first round is over.
  PlayScene2();
  ShowMainCityMask(true);
  for (const Line& line : kStory) co_await GuideDialog(line.id, line.wait);
  ShowMainCityMask(true);
  ui.cameraAnimation->PlayForward();
  co_await WaitSeconds(1, this);
  if (const Ref<UICanvasRoot> root = UICanvasRoot::Instance()) root->ShowCloud();
  co_await WaitSeconds(0.5f, this);
}

void GuideMapCtrl::ShowMainCityMask(bool show) {
  // Does nothing when the main city window is not found.
  if (const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>()) hud->ShowEventMask(show);
}

void GuideMapCtrl::InitCity(int level) {
  const Ptr<WorldMapManager> manager = ui.mapManager->Manager();
  for (const StagedCity& city : kCities) manager->RefreshView(City(city, level));
  // Looked up after the loop, because the item can only be found once the city's view has been
  // refreshed.
  GuideMap::Instance().MapItem = ui.mapManager->GetMapItem(kCities[0].id);
}

Task<> GuideMapCtrl::PlayScene1() {
  constexpr std::string_view kLowModels[] = {"Hero10027_low", "Hero10054_low", "Hero10072_low"};
  constexpr Vec2 kPlaces[] = {{89, -1.8f}, {89.2f, -2.2f}, {89, -2.5f}};
  // Walks both arrays with one index, so they need the same length.
  for (size_t i = 0; i < std::size(kLowModels); ++i) co_await InitModel(std::string(kLowModels[i]), kPlaces[i]);
  const Ref<Node> army = co_await InitRoleArmy({88.65f, -2.65f});
  co_await GuideDialog(kOpeningDialog, 0);
  co_await PlayAnimation(army, static_cast<int>(ActionEnum::Attack));
  co_await WaitSeconds(0.8f);
  co_await PlayAnimation(army, static_cast<int>(ActionEnum::Idle));
}

// One round takes about 15 seconds: 2 before the armies set out, 11 on the march and 2 in battle.
// Each round makes its own six armies.
Task<> GuideMapCtrl::PlayScene2() {
  List<Ref<Node>> armies;
  for (const StagedMarch& march : kMarches) armies.push_back(co_await InitArmy(march.type, kArmyStart));
  co_await WaitSeconds(2, this);
  for (int i = 0; i < kArmies; ++i) {
    const StagedMarch& march = kMarches[i];
    if (const Ref<ArmyItinerary> line = MarchOf(armies[i])) {
      // Starts the march at 0 percent with the translated name of its leader.
      line->Init(March(march, 0, march.allTime, kMarching, ToLanguage(march.roleName)));
    }
  }
  for (const Ref<Node>& army : armies) co_await PlayAnimation(army, static_cast<int>(ActionEnum::Run));
  co_await WaitSeconds(11, this);
  for (int i = 0; i < kBattles; ++i) {
    if (const Ref<ArmyItinerary> line = MarchOf(armies[i])) {
      // The same itinerary is set up again, now in the battle state and under the name from
      // kBattleNames. Marches 4 to 6 are left as they were.
      line->Init(March(kMarches[i], kBattlePercent, kBattleAllTime, kInBattle, std::string(kBattleNames[i])));
    }
  }
  co_await WaitSeconds(2, this);
  // A count that starts at 0 reaches 2 at the end of the second round. The next step is started
  // without being awaited, so this round ends instead of staying open around it.
  if (++playCount >= kRunsBeforeCapture) {
    PlayScene3();
  } else {
    PlayScene2();
  }
}

Task<> GuideMapCtrl::PlayScene3() {
  const Ptr<WorldMapManager> manager = ui.mapManager->Manager();
  // These rows repeat tiles and ids from kCities, so they update cities already on the map: the
  // one on (49, 69) goes from name 15852 and value 1 to name 671 and value 100.
  for (const StagedCity& city : kCaptured) manager->RefreshView(City(city, 1));
  co_return;
}

Task<> GuideMapCtrl::GuideDialog(int id, float waitTime) { co_await UIUtils::ShowDialog(id, waitTime); }

Task<> GuideMapCtrl::GetHero(int heroId) {
  // Held by the callback as well as by this coroutine, so the window can still set it after the
  // controller and its waits are gone.
  auto finished = New<bool>(false);
  UIUtils::OpenHeroGainWindow(heroId, {kNoOwner, [finished] { *finished = true; }}, false);
  // Checked once a frame, so this ends on the first frame after the window has finished.
  do {
    co_await NextFrame(this);
  } while (!*finished);
}

// The copy becomes a child of this controller, so the point is relative to it; InitArmy makes
// roots of the scene instead.
Ref<Node> GuideMapCtrl::Copy(const Ref<Node>& prototype, Vec2 point) {
  const Ref<Node> copy = prototype->Instantiate(node);
  copy->SetActive(true);
  copy->SetLocalPosition(Vec3(point, 0));
  return copy;
}

Task<> GuideMapCtrl::InitModel(std::string name, Vec2 point) {
  const Ref<Node> copy = Copy(ui.model, point);
  copy->Get<CharacterContainer>()->ModelName = std::move(name);
  // Scales the figure's first child and leaves the copy's own transform alone, so the model
  // template needs at least one child.
  copy->Child(0)->SetLocalScale(0.7f);
  co_return;
}

Task<Ref<Node>> GuideMapCtrl::InitArmy(int type, Vec2 startPoint) {
  const Ref<GuideMapArmyItem> prototypes[] = {ui.army, ui.army1, ui.army2};
  // Types count from 1 and the array from 0: type 3 picks army2. Any other type throws before the
  // array is read.
  if (type < 1 || type > 3) throw ArgumentError(Format("There is no army template of type {0}", type));
  // A root of the scene, which goes with it.
  const Ref<Node> copy = prototypes[type - 1]->node->Instantiate();
  copy->SetActive(true);
  copy->SetLocalPosition(Vec3(startPoint, 0));
  co_return copy;
}

Task<Ref<Node>> GuideMapCtrl::InitRoleArmy(Vec2 point) { co_return Copy(ui.roleArmy, point); }

Task<> GuideMapCtrl::InitArmyModel(Ref<GuideMapArmyItem> army, std::string generalModelName,
                                   std::string soldierModelName) {
  army->Init(generalModelName, soldierModelName);
  co_return;
}

// Gives the action to each figure in the army, so general and soldiers change together. It does
// not wait for the animation to finish.
Task<> GuideMapCtrl::PlayAnimation(Ref<Node> army, int actionEnum) {
  if (!army) co_return;
  for (const Ref<CharacterContainer>& figure : army->GetAllInChildren<CharacterContainer>(true)) {
    figure->ChangeAction(actionEnum);
  }
}

Task<> GuideMapCtrl::StartMoveArmy(Ref<Node> army, Vec2 endPoint, float time) {
  // The tween runs on by itself, so awaiting this method does not wait for the army to arrive.
  Tweens::Move(army, Vec3(endPoint, 0), time);
  co_return;
}

}  // namespace game
