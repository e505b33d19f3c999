#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class GuideGroup;

/// Watches a guide group each frame while a step waits on something else, such as a dialog, and calls back once the
/// group is no longer needed. It lives in the scene, so a scene change takes it away; the next use makes another.
class GuideUpdate : public Component {
  REFLECTED;

  static Ref<GuideUpdate> Instance();

  /// `watched` is kept alive by the step that runs inside it.
  void StartUpdate(GuideGroup* watched, Action onComplete);
  void StopUpdate();

  GuideGroup* group = nullptr;
  bool isStart = false;
  Action OnComplete;

 private:
  void OnUpdate() override;
};

}  // namespace game
