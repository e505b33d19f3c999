#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

/// Put with the button of a window that spends gold, goods or items. Once a press of it has sent a request, it takes
/// no other press until the reply has come and the window has stood a moment since, as the price it shows again needs
/// to be seen: so every price taken is one the player saw, and a quick second tap buys nothing twice. It looks as it
/// does meanwhile; the waiting view says why when the reply is slow. Every request ends, by its reply, its failure or
/// its time-out, so the hold always ends.
class PayingButton : public Component, public PressHandler {
  REFLECTED;

  /// How long after the reply it still holds: the time a player needs to see what the window shows now.
  static constexpr float kSettleSeconds = 0.5f;

  void OnPointerDown(PointerEvent& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClicked();
  Task<> Hold(uint64_t made, int generation);
  void Release();

  Ref<Button> button_;
  std::optional<uint64_t> madeAtPress_;
  int generation_ = 0;
};

}  // namespace game
