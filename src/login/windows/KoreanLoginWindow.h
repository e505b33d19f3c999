#pragma once

#include "ui/framework/WindowBase.h"

namespace game {

/// Where the player picks how to sign in; the choice goes to the login manager, which the channel waits on.
class KoreanLoginWindow : public WindowBase {
  REFLECTED;
  Ref<Node> AndriodView, AppleView;
  Ref<Node> AppleButton;

  void OnAwake() override;
  void OnClick_Apple();
  void OnClick_Google();
  void OnClick_Facebook();
  void OnClick_Guest();
};

}  // namespace game
