#pragma once

#include "app/scenes/SceneDirector.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class ProgressBar;
class ProgressiveUpdater;

/// The cover over a scene switch, on the root canvas. Its bar and text show once the cover is in.
class SceneLoadingView : public Component {
  REFLECTED;
  Ref<Text> ProgressTxt;
  Ref<game::ProgressBar> ProgressBar;
  Ref<Node> Indicators;
  /// Drives the cover-in; complete within 0.001 of its target.
  Ref<ProgressiveUpdater> Updater;

  /// Covers the screen with the bar empty and no percentage printed until the first share comes.
  Task<> Open();
  /// "00%": 0.05 shows as 05%.
  void SetProgress(float progress);
  void SetComplete();
};

/// Hands a loading view to a switch without giving it the component's life.
class SceneLoadingViewHandle : public ILoadingView {
 public:
  explicit SceneLoadingViewHandle(Ref<SceneLoadingView> view) : view_(std::move(view)) {}
  void SetProgress(float progress) override;
  void SetComplete() override;

 private:
  Ref<SceneLoadingView> view_;
};

/// The two cloud layers of a cover, played forwards or backwards.
class SceneLoadingCloudAnimation : public Component {
  REFLECTED;
  Ref<Animator> animator1, animator2;
  bool IsComplete = false;

  void Paly(bool reverse);

 protected:
  void OnUpdate() override;
};

}  // namespace game
