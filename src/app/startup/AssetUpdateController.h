#pragma once

#include "app/GameController.h"
#include "app/patching/VersionFlow.h"

namespace engine {
class SpriteAtlas;
class Text;
}  // namespace engine

namespace game {

class KoreanProto;
class ProgressBar;
class SimpleDialog;

/// The loading screen of the login scene, and the start-up sequence behind it: network and platform checks, terms,
/// version check and patches, asset set-up, settings, preloading and the start-up tasks, one a frame.
class AssetUpdateController : public Component {
  REFLECTED;
  static constexpr std::string_view PendingVersionKey = "IsPendingVersion", KoreanProtoKey = "k47_korean_proto";
  /// The only bundles that may be open before patching.
  static const List<std::string>& ConstBundleList();

  /// None while the login scene's screen does not exist.
  static Ref<AssetUpdateController> Instance();
  /// The log-in screen's sprites, loaded before the log-in scene; none before that or when the pack lacks them.
  static Ref<SpriteAtlas> LoginAtlas();
  /// Loads the login scene and runs the sequence; true when everything ran.
  static Task<bool> Init(List<StartupTask> tasks);

  Ref<Node> ProgressRoot;
  /// Set in the scene for patch code; nothing here uses it.
  Ref<Node> SpineRoot;
  Ref<game::ProgressBar> ProgressBar;
  Ref<Text> ProgressTxt, VersionTxt;
  Ref<SimpleDialog> LoginUpdateDialog;
  List<int> LoadingWordId;
  Ref<KoreanProto> koreanProto;
  float preloadAssetPercent = 0.9f;

  Task<bool> Init(List<StartupTask> tasks, List<std::string> loginBundles);

  static bool IsPendingVersion();
  static bool NeedFirstProto();
  static void SetNeedFirstProto(bool need);

  void UpdateLoadingPercent(float percent);
  void UpdateVersionTxt();
  void SetupAssetContainers();
  Task<> PreloadAssets();
  Task<> CheckCurBundleList(List<std::string> loginBundles);
  /// Shows the text with OK only, then quits.
  Task<> FailAndQuit(std::string text);
  /// One task a frame while the bar moves from the preloading's end to full; a task that throws anything ends the
  /// start with its name and reason on screen, and false.
  Task<bool> RunTasks(List<StartupTask> tasks);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  class View;
  List<std::string> loadingWords_;
};

}  // namespace game
