#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class TweenAnimation;
}

namespace game {

enum class FurnaceEffect { ItemEffect = 1, StartEffect = 2, ConfirmEffect = 3 };

/// The furnace window's effects and its turning backgrounds. The window's own logic calls these.
class FurnaceAnimationCtrl : public Component {
  REFLECTED;

  Ref<Node> itemEffect, startEffect, confirmEffect;
  Ref<TweenAnimation> itemAnimation, startAnimation;
  /// Children with a tween animation replay it on confirmation.
  Ref<Node> tipGrid;
  Ref<TweenAnimation> itemBg1, itemBg2;

  /// Starts the effect and returns at once; other values do nothing.
  void PlayEffect(FurnaceEffect effect);
  Task<> PlayItemEffect();
  Task<> PlayStartEffect();
  Task<> PlayConfirmEffect();
  void SetAnimationState(bool flag);

 protected:
  void OnDisable() override;

 private:
  static void Play(Ref<Node> effect);
  List<Ref<TweenAnimation>> TipAnimations() const;
};

/// The furnace window: its controls play the template's effects, and nothing more; it sends and grants nothing.
class FurnaceWindow : public WindowBase {
  REFLECTED;

 public:
  /// A tap on the flame.
  void OnFeed();
  void OnStoke();
  void OnBank();

 private:
  void Play(FurnaceEffect effect);
};

}  // namespace game
