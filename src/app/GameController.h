#pragma once

#include <functional>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class VideoClip;
}

namespace game {

class ProgressiveUpdater;
class SceneDirector;
class SimpleDialog;
enum class ServerState;

/// One named step of the start-up.
struct StartupTask {
  std::string name;
  std::function<void()> action;
};

/// The application root: it lives from the first scene to the end of the run, starts the client and then offers the
/// critical tip, the introduction film and the in-game version check to everyone.
class GameController : public Component {
  REFLECTED;
  static constexpr std::string_view CGPlayedKey = "k47_cg";

  /// None before the first scene.
  static Ref<GameController> Instance();

  Ref<game::SceneDirector> SceneDirector;
  Ref<ProgressiveUpdater> CopyrightUpdater;
  Ref<Node> CriticalCanvans;
  Ref<SimpleDialog> CriticalDialog;
  /// Loaded only while the film is due.
  Ref<VideoClip> CGClip;

  Task<> GameInit();
  void SDKInit();
  /// The hot-fix layer replaces it with one that answers true.
  bool HotFixTest();
  void OnServerStateChanged(ServerState state);
  void StartCheckingNewVersion();
  static Task<> CheckVersion();
  /// Completes when the player pressed OK; time stands still meanwhile.
  Task<> ShowCriticalTips(std::string text);
  Task<> ShowCopyRightSplash();
  bool NeedToPlayCG();
  Task<> PlayCG();
  bool UseGuide();
  static void Guide();
  void AddQuit();

  /// The eighteen steps, in order.
  List<StartupTask> StartupTasks();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  Task<> Start();
};

/// The back key asks whether to quit.
class GameQuit : public Component {
  REFLECTED;

 protected:
  void OnUpdate() override;
};

/// Values set in the scene for patch code; nothing of the client reads them.
class HotNum : public Component {
  REFLECTED;
  int intNum = 0;
  float floatNum = 0;
  List<int> intNums;
  List<float> floatNums;
};

class HotGameObjects : public Component {
  REFLECTED;
  List<Ref<Node>> objs;
};

}  // namespace game
