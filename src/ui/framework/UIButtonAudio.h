#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace game {

/// Plays a sound when the button of its node is clicked or its toggle turned on.
class UIButtonAudio : public Component {
  REFLECTED;

  Ref<Button> btn;
  Ref<Toggle> tog;
  std::string audioItem = "dianji";

  void PlaySound();
  void PlaySound(bool b);
  void SetBtns();

 private:
  void OnFirstFrame() override;
};

class OnEnablePlaySound : public Component {
  REFLECTED;

  std::string SoundName;

 private:
  void OnEnable() override;
};

}  // namespace game
