#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace game {

class UIAnimationEvent;

/// The promotion effect: the new rank's name in large characters, one per element, above the player's name; the edict
/// reuses it. The close button wakes at the animation's first event, and the second one ends the effect.
class OfficialWinObj : public Component {
  REFLECTED;

 public:
  List<Ref<Text>> texts, textsKorean;
  Ref<Text> nameTxt, nameTxtKorean;
  Ref<UIAnimationEvent> AnimationEvent;
  Ref<Button> closeBtn;
  Ref<Animator> animator;
  Callback<void()> onCloseAction;

  void Show(const GuanZhiDefine& define);
  /// The edict: the characters stay as they are.
  void ShowShengzhi();
  void Close();
  void AnimationOneComplete(std::string s);
  void AnimationTwoComplete(std::string s);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Open();
};

}  // namespace game
