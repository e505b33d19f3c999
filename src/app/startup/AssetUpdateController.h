#pragma once

#include "app/GameController.h"
#include "app/patching/VersionFlow.h"

namespace engine {
class Text;
}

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

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  class View;
  Task<bool> RunTasks(List<StartupTask> tasks);
  List<std::string> loadingWords_;
};

}  // namespace game
