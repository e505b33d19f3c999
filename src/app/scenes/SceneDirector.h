#pragma once

#include <functional>
#include <map>

#include "assets/AC_Scenes.h"
#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// What the loading screen of a scene switch offers.
class ILoadingView {
 public:
  virtual ~ILoadingView() = default;
  virtual void SetProgress(float progress) = 0;
  virtual void SetComplete() = 0;
};

/// Work that a scene switch waits for before its loading screen closes.
class ISceneLoadingHandler {
 public:
  virtual ~ISceneLoadingHandler() = default;
  /// The share of the loading bar that this work stands for.
  virtual float HandlePercent() const = 0;
  /// The view may be none.
  virtual Task<> StartSceneLoadingHandle(Ptr<ILoadingView> loadingView) = 0;
};

/// The one component that changes scenes. Switches run one at a time; each runs the exit action of the scene that is
/// left and the enter action of the scene that is entered. It lives on the application root.
class SceneDirector : public Component {
  REFLECTED;
  using SceneItem = AC_Scenes::Items;

  static constexpr std::string_view GameplaySceneKeyword = "Gameplay";
  static constexpr std::string_view CitySceneKeyword = "MyCity";
  static constexpr std::string_view WorldMapSceneKeyword = "WorldMap";

  SceneItem CurrentScene = SceneItem::buzhenBG2;
  SceneItem SceneBeforeBattle = SceneItem::buzhenBG2;
  /// A switch is under way.
  bool IsLoading = false;
  Action OnBackSceneBeforeBattle;

  Event<> OnEnterCitySceneEvent, OnExitCitySceneEvent, OnEnterMapSceneEvent, OnExitMapSceneEvent,
      OnEnterBattleSceneEvent, OnExitBattleSceneEvent;

  /// The handler may be none. A failure ends the switch and reaches whoever awaits it; the current scene stays.
  Task<> EnterScene(SceneItem scene, bool showLoading, Ptr<ISceneLoadingHandler> loadingHandler);
  /// Awaits `waitForCloseLoad` after the enter action, before the loading view closes.
  Task<> EnterSceneWithWait(SceneItem scene, std::function<Task<>()> waitForCloseLoad, bool showLoading,
                            Ptr<ISceneLoadingHandler> loadingHandler);
  /// By the scene's catalog name; fails for a name that is not there before anything happens.
  Task<> EnterScene(std::string scene, bool showLoading);
  /// Loads it at once, without actions or loading view. Only for the login scene before patching.
  void EnterSceneBeforeAssetUpdated(SceneItem scene);
  Task<> BackSceneBeforeBattle();
  Task<> BackSceneBeforeBattleWithWait();
  Task<> WaitForBattle();
  void EnteredSceneBeforeBattle();

  /// The running game's director; none before the game starts and after it ends.
  static Ref<SceneDirector> Current();
  /// A switch of the running game is under way.
  static bool IsSwitching();
  /// The role's own data has come from the server since the last sign-in.
  static bool RoleSignedIn();

  bool IsInGameplayScene() const { return IsGameplayScene(CurrentScene); }
  bool IsInCityScene() const { return IsCityScene(CurrentScene); }
  bool IsInWorldMapScene() const { return IsWorldMapScene(CurrentScene); }
  static bool IsGameplayScene(SceneItem scene);
  static bool IsCityScene(SceneItem scene);
  static bool IsWorldMapScene(SceneItem scene);

  Task<> OnEnterGameStartScene();
  Task<> OnExitGameStartScene();
  Task<> OnEnterLoginScene();
  Task<> OnExitLoginScene();
  Task<> OnEnterBattleScene();
  Task<> OnExitBattleScene();
  Task<> OnEnterWorldMapScene();
  Task<> OnExitWorldMapScene();
  Task<> OnEnterGuideMapScene();
  Task<> OnExitGuideMapScene();
  Task<> OnEnterCityScene();
  Task<> OnExitCityScene();

  void SetEnemyReconnect();
  void SetGodsWarReconnect();

  /// The root canvas's loading view, once its cover is in.
  static Task<Ptr<ILoadingView>> ShowLoadingView();
  static void StopTips();

 protected:
  void OnCreate() override;

 private:
  using SceneAction = Task<> (SceneDirector::*)();
  Task<> Switch(SceneItem scene, std::function<Task<>()> waitForCloseLoad, bool showLoading,
                Ptr<ISceneLoadingHandler> loadingHandler);

  std::map<SceneItem, SceneAction> _sceneEnterAction, _sceneExitAction;
};

}  // namespace game
