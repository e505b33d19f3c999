#pragma once

#include "common/text/TextId.h"
#include "platform/minors/AntiAddictController.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class InputField;
}  // namespace engine

namespace game {

/// The game's dialogs for the limits for minors. The binding window and the flow meet through `HasAntiAddictInput`
/// and `Result`, polled once a frame.
class AntiAddictHandler : public Object, public IAntiAddictHandler {
 public:
  /// The handler that the login manager installed, if it is this kind.
  static Ptr<AntiAddictHandler> Installed();

  bool HasAntiAddictInput = false;
  BindIdCardResult Result;

  Task<BindIdCardResult> StartBindIdCard() override;
  void ShowBindCardTip(const EmptyOutput& reply) override;
  Task<> ShowAntiAddictTouristBox() override;
  Task<> ShowAntiAddictEffectBox() override;

 private:
  Task<> ConfirmBox(TextId text);
};

/// Asks for the legal name and identity-card number. It stays open until the binding succeeds or the player cancels.
class AntiAddictWindow : public WindowBase {
  REFLECTED;

  Ref<InputField> IdInput, RealNameInput;

  void OnBind();
  void OnCancel();
};

/// A logo that shows only while the limits are on, as they were when it was created.
class AntiAddictLogo : public Component {
  REFLECTED;

 protected:
  void OnCreate() override;
};

}  // namespace game
