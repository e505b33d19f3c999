#include "app/scenes/SceneDirector.h"

#include "campaign/GodsWarManager.h"
#include "campaign/war/WarMapWindow.h"
#include "protocol/campaign/GodsWar.h"

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "app/scenes/SceneLoadingView.h"
#include "assets/AssetBundleManager.h"
#include "assets/AudioManagerExtension.h"
#include "battle/view/GameplayController.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "common/audio/AudioManager.h"
#include "common/value/CommonUtils.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "guide/controller/GuideController.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "pve/arena/PvpManager.h"
#include "pve/invasion/ForeignMnager.h"
#include "pve/stages/BreakThroughManager.h"
#include "ui/framework/BackgroundDrag.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Navigation.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {

COMPONENT(SceneDirector, Component);

namespace {

// The steps of the loading's share of the bar: the old scene's exit, the bundle, the new scene.
constexpr int kLoadingSteps = 3;

bool NameContains(AC_Scenes::Items scene, std::string_view keyword) {
  return AC_Scenes::ToStringQuick(scene).find(keyword) != std::string_view::npos;
}

}  // namespace

void SceneDirector::OnCreate() {
  CurrentScene = AC_Scenes::TryParse(Scenes::Active()->Name()).value_or(SceneItem{});
  _sceneEnterAction = {{SceneItem::GameStart, &SceneDirector::OnEnterGameStartScene},
                       {SceneItem::WorldMap, &SceneDirector::OnEnterWorldMapScene},
                       {SceneItem::MyCity, &SceneDirector::OnEnterCityScene},
                       {SceneItem::Login, &SceneDirector::OnEnterLoginScene},
                       {SceneItem::GuideMap, &SceneDirector::OnEnterGuideMapScene}};
  _sceneExitAction = {{SceneItem::GameStart, &SceneDirector::OnExitGameStartScene},
                      {SceneItem::WorldMap, &SceneDirector::OnExitWorldMapScene},
                      {SceneItem::MyCity, &SceneDirector::OnExitCityScene},
                      {SceneItem::Login, &SceneDirector::OnExitLoginScene},
                      {SceneItem::GuideMap, &SceneDirector::OnExitGuideMapScene}};
  for (const SceneItem scene : AC_Scenes::AllItems()) {
    if (!IsGameplayScene(scene)) continue;
    _sceneEnterAction[scene] = &SceneDirector::OnEnterBattleScene;
    _sceneExitAction[scene] = &SceneDirector::OnExitBattleScene;
  }
}

Ref<SceneDirector> SceneDirector::Current() {
  const Ref<GameController> game = GameController::Instance();
  return game ? game->SceneDirector : Ref<SceneDirector>{};
}

bool SceneDirector::IsSwitching() {
  const Ref<SceneDirector> director = Current();
  return director && director->IsLoading;
}

bool SceneDirector::RoleSignedIn() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager && document->PlayerManager->InitCompleted();
}

bool SceneDirector::IsGameplayScene(SceneItem scene) { return NameContains(scene, GameplaySceneKeyword); }
bool SceneDirector::IsCityScene(SceneItem scene) { return NameContains(scene, CitySceneKeyword); }
bool SceneDirector::IsWorldMapScene(SceneItem scene) { return NameContains(scene, WorldMapSceneKeyword); }

Task<> SceneDirector::EnterScene(SceneItem scene, bool showLoading, Ptr<ISceneLoadingHandler> loadingHandler) {
  co_await Switch(scene, {}, showLoading, std::move(loadingHandler));
}

Task<> SceneDirector::EnterSceneWithWait(SceneItem scene, std::function<Task<>()> waitForCloseLoad, bool showLoading,
                                         Ptr<ISceneLoadingHandler> loadingHandler) {
  co_await Switch(scene, std::move(waitForCloseLoad), showLoading, std::move(loadingHandler));
}

Task<> SceneDirector::EnterScene(std::string scene, bool showLoading) {
  const SceneItem item = AC_Scenes::ParseToScenesItemQuick(scene);
  co_await EnterScene(item, showLoading, nullptr);
}

Task<> SceneDirector::Switch(SceneItem scene, std::function<Task<>()> waitForCloseLoad, bool showLoading,
                             Ptr<ISceneLoadingHandler> loadingHandler) {
  StopTips();
  while (IsLoading) co_await NextFrame(this);
  if (CurrentScene == scene) co_return;
  // From the sign-in only a signed-in role goes on: a battle offered before a sign-out, or a link followed at the
  // sign-in, would otherwise show a city or battle with nobody's data in it.
  if (CurrentScene == SceneItem::Login && !RoleSignedIn()) {
    Log::Warning("SceneDirector: no role is signed in; {} is not entered from the sign-in",
                 AC_Scenes::ToStringQuick(scene));
    co_return;
  }

  const std::string name(AC_Scenes::ToStringQuick(scene));
  Log::Info("SceneDirector Start Enter -> {}", name);
  IsLoading = true;
  Ptr<ILoadingView> view;
  // A failed switch lets the next one run, and takes its cover down.
  std::exception_ptr failure;
  bool loaded = false;
  try {
    if (showLoading) view = co_await ShowLoadingView();
    const float share = loadingHandler ? 1 - loadingHandler->HandlePercent() : 1;
    // The engine loads a scene within one frame, so the loading's share of the bar follows its steps: the old scene
    // left, the bundle in memory, the new scene built. A step that takes long on a busy machine is shown as the one
    // under way, not as nothing done.
    const auto stepDone = [&](int step) {
      if (view) view->SetProgress(share * static_cast<float>(step) / kLoadingSteps);
    };
    if (const auto exit = _sceneExitAction.find(CurrentScene); exit != _sceneExitAction.end()) {
      Log::Info("SceneDirector OnExitAction() -> {}", AC_Scenes::ToStringQuick(CurrentScene));
      co_await (this->*exit->second)();
    }
    stepDone(1);
    Log::Info("SceneDirector Start Loading -> {}", name);
    co_await AssetBundleManager::CacheAssetBundleAsync(AC_Scenes::Container().GetBundleName(name));
    stepDone(2);
    co_await Scenes::LoadAsync(name);
    loaded = true;
    stepDone(kLoadingSteps);
    Log::Info("SceneDirector Scene Loading End -> {}", name);
    if (loadingHandler) {
      const ISceneLoadingHandler& handler = *loadingHandler;
      Log::Info("SceneDirector Start loadingHandler -> {} -> {}", name, typeid(handler).name());
      co_await loadingHandler->StartSceneLoadingHandle(view);
      // The handler's share is done, whether or not it showed its own progress.
      if (view) view->SetProgress(1);
    }
    if (const auto enter = _sceneEnterAction.find(scene); enter != _sceneEnterAction.end()) {
      Log::Info("SceneDirector OnEnterAction() -> {}", name);
      co_await (this->*enter->second)();
    }
    CurrentScene = scene;
    if (waitForCloseLoad) co_await waitForCloseLoad();
  } catch (...) {
    failure = std::current_exception();
    // The new scene stands even where setting it up failed: the next switch must leave it, not take it for the old,
    // and a battle's way back must still lead to where the player came from.
    if (loaded) {
      if (IsGameplayScene(scene) && !IsGameplayScene(CurrentScene)) SceneBeforeBattle = CurrentScene;
      CurrentScene = scene;
    }
  }
  if (view) view->SetComplete();
  IsLoading = false;
  if (failure) std::rethrow_exception(failure);
  Log::Info("SceneDirector Enter Done -> {}", name);
}

void SceneDirector::EnterSceneBeforeAssetUpdated(SceneItem scene) {
  Scenes::Load(AC_Scenes::ToStringQuick(scene));
  CurrentScene = scene;
}

Task<> SceneDirector::BackSceneBeforeBattle() {
  co_await EnterScene(SceneBeforeBattle, true, nullptr);
  EnteredSceneBeforeBattle();
}

Task<> SceneDirector::BackSceneBeforeBattleWithWait() {
  co_await EnterSceneWithWait(SceneBeforeBattle, [this] { return WaitForBattle(); }, true, nullptr);
}

Task<> SceneDirector::WaitForBattle() {
  // The stage and arena windows come back before the loading view closes.
  if (const auto document = GameDocument::Instance()) {
    if (const auto stages = document->BreakThroughManager) co_await stages->OnSceneIn(false);
    if (const auto arena = document->PvpManager) co_await arena->OnSceneIn(false);
  }
  if (OnBackSceneBeforeBattle) {
    OnBackSceneBeforeBattle();
    co_await NextFrame(this);
  }
}

void SceneDirector::EnteredSceneBeforeBattle() {}

Task<Ptr<ILoadingView>> SceneDirector::ShowLoadingView() {
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (!canvas || !canvas->SceneLoading) throw StateError("the root canvas has no scene loading view");
  const Ref<SceneLoadingView> view = canvas->SceneLoading->Get<SceneLoadingView>();
  co_await view->Open();
  co_return New<SceneLoadingViewHandle>(view);
}

void SceneDirector::StopTips() {
  UIUtils::StopItemTips();
  UIUtils::StopTips();
}

Task<> SceneDirector::OnEnterGameStartScene() { co_return; }

Task<> SceneDirector::OnExitGameStartScene() {
  UIManager::Instance().FinishAllWindow();
  co_return;
}

Task<> SceneDirector::OnEnterLoginScene() {
  AudioManagerExtension::PlayBgm(AC_Audio::Items::login01);
  if (const Ref<GuideController> guide = GuideController::Instance()) guide->Logout();
  BtnUnlockController::Instance()->Release();
  UIManager::Instance().FinishAllWindow();
  UIManager::Instance().ClearAllCachedWindow();
  if (const Ref<LoginManager> login = GameDocument::Instance()->LoginManager) login->StartLogin();
  co_return;
}

Task<> SceneDirector::OnExitLoginScene() {
  UIManager::Instance().FinishAllWindow();
  BtnUnlockController::Instance()->StartBtn();
  co_return;
}

namespace {

// On the world map the root canvas's background takes the drags and taps that no window takes, and the map's own
// listener hears the sound; elsewhere both go back.
void TakeBackgroundDrags(bool onMap) {
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->BackgroundDrag)
    canvas->BackgroundDrag->SetActive(onMap);
}

void ListenOnTheMap(bool onMap, const Ptr<WorldMapManager>& map) {
  if (AudioManager::IsInited()) {
    if (const Ref<AudioListener> shared = AudioManager::GetAudioListener()) shared->SetEnabled(!onMap);
  }
  if (map && map->_listener) map->_listener->SetEnabled(onMap);
}

}  // namespace

Task<> SceneDirector::OnEnterCityScene() {
  AudioManagerExtension::PlayBgm(AC_Audio::Items::city01);
  UIManager::Instance().OpenWindow<MainCityWindow>([](const Ref<MainCityWindow>& hud) { hud->InitButtonState(true); },
                                                   {.hideTop = true});
  SetEnemyReconnect();
  SetGodsWarReconnect();
  if (const Ref<GuideController> guide = GuideController::Instance()) guide->EnterCity();
  OnEnterCitySceneEvent.Raise();
  co_return;
}

Task<> SceneDirector::OnExitCityScene() {
  UIManager::Instance().FinishAllWindow();
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance()) canvas->ClearFrontUI();
  OnExitCitySceneEvent.Raise();
  co_return;
}

Task<> SceneDirector::OnEnterWorldMapScene() {
  UIManager::Instance().OpenWindow<WorldMapUIWindow>([](const Ref<WorldMapUIWindow>& hud) { hud->CreateUI(); }, {});
  UIManager::Instance().OpenWindow<MainCityWindow>([](const Ref<MainCityWindow>& hud) { hud->InitButtonState(false); },
                                                   {.hideTop = false});
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  const Ptr<WorldMapManager> map = stage ? stage->Manager() : Ptr<WorldMapManager>();
  WorldMapControl::Instance().LoadWorldMap(map);
  TakeBackgroundDrags(true);
  AudioManagerExtension::PlayBgm(AC_Audio::Items::world01);
  ListenOnTheMap(true, map);
  OnEnterMapSceneEvent.Raise();
  co_return;
}

Task<> SceneDirector::OnExitWorldMapScene() {
  // Nothing reaches the map from now on; the windows close while the map they may show is still there.
  TakeBackgroundDrags(false);
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  const Ptr<WorldMapManager> map = stage ? stage->Manager() : Ptr<WorldMapManager>();
  if (const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance()) hud->DestroyUI();
  UIManager::Instance().FinishAllWindow();
  WorldMapControl::Instance().UnloadWorldMap();
  ListenOnTheMap(false, map);
  OnExitMapSceneEvent.Raise();
  co_return;
}

Task<> SceneDirector::OnEnterGuideMapScene() {
  AudioManagerExtension::PlayBgm(AC_Audio::Items::battle01);
  // The heads-up windows of the world map, over a map that the tutorial fills itself.
  UIManager::Instance().OpenWindow<WorldMapUIWindow>([](const Ref<WorldMapUIWindow>& hud) { hud->CreateUI(); }, {});
  UIManager::Instance().OpenWindow<MainCityWindow>([](const Ref<MainCityWindow>& hud) { hud->InitButtonState(false); },
                                                   {.hideTop = false});
  co_return;
}

Task<> SceneDirector::OnExitGuideMapScene() {
  if (const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance()) hud->DestroyUI();
  UIManager::Instance().FinishAllWindow();
  co_return;
}

Task<> SceneDirector::OnEnterBattleScene() {
  SceneBeforeBattle = CurrentScene;
  if (const Ref<GuideController> guide = GuideController::Instance()) guide->EnterBattle();
  AppSettings::BattleContainerSetting();
  // The scene's controller sets the battle scene up on its first frame; the enter action waits for it.
  while (!GameplayController::IsInBattle()) co_await NextFrame(this);
  co_await GameplayController::Instance()->OnEnterScene();
  OnEnterBattleSceneEvent.Raise();
  co_return;
}

Task<> SceneDirector::OnExitBattleScene() {
  Time::SetTargetFrameRate(AppSettings::Value()->DefaultFps);
  if (const Ref<GameplayController> controller = GameplayController::Instance()) co_await controller->OnExitScene();
  AppSettings::CityContainerSetting();
  OnExitBattleSceneEvent.Raise();
  co_return;
}

void SceneDirector::SetEnemyReconnect() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->ForeignMnager || !document->ForeignMnager->needReconnect) return;
  document->ForeignMnager->needReconnect = false;
  UIUtils::BackToEnemyMapWindow(true);
}

void SceneDirector::SetGodsWarReconnect() {
  const Ref<GodsWarManager> war = GameDocument::Instance()->GodsWarManager;
  if (war && war->NeedReconnect()) UIUtils::ReconnectToGodsWarMapWindow(war->ReconnectData->InsId);
}

}  // namespace game
