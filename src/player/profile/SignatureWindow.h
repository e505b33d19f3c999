#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class InputField;
}

namespace game {

/// A plain editor of the player's signature, without a pattern.
class SignatureWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<engine::InputField> input;
  };
  UI ui;

  void Init();
  Task<> OnConfirm();
  /// True only when the server accepted the signature.
  Task<bool> Send_ChangeSignature(std::string text);
  void OnClose();

 protected:
  void DoEnable() override;
};

}  // namespace game
