/*
 * Plays the furnace window's three effects. The window's actions each pass one effect to the
 * FurnaceAnimationCtrl on the same node, which switches on the effect's node and starts its
 * particles. The tips under tipGrid follow along: the start effect rewinds them and the confirm
 * effect restarts them.
 */
#include "city/hud/FurnaceAnimationCtrl.h"

#include "common/flow/ViewWaits.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflect.h"
#include "ui/helpers/Layout.h"

namespace game {
namespace {

constexpr float kItemEffectDelay = 0.25f;

}  // namespace

COMPONENT(FurnaceWindow, WindowBase, ACTIONS(OnFeed, OnStoke, OnBank));

void FurnaceWindow::OnFeed() { Play(FurnaceEffect::ItemEffect); }
void FurnaceWindow::OnStoke() { Play(FurnaceEffect::StartEffect); }
void FurnaceWindow::OnBank() { Play(FurnaceEffect::ConfirmEffect); }

void FurnaceWindow::Play(FurnaceEffect effect) {
  // Without the component on this node, the tap does nothing.
  if (const auto effects = node->Get<FurnaceAnimationCtrl>()) effects->PlayEffect(effect);
}

COMPONENT(FurnaceAnimationCtrl, Component,
          FIELDS(itemEffect, startEffect, confirmEffect, itemAnimation, tipGrid, itemBg1, itemBg2),
          OPTIONAL(startAnimation));

void FurnaceAnimationCtrl::PlayEffect(FurnaceEffect effect) {
  switch (effect) {
    case FurnaceEffect::ItemEffect: PlayItemEffect(); break;
    case FurnaceEffect::StartEffect: PlayStartEffect(); break;
    case FurnaceEffect::ConfirmEffect: PlayConfirmEffect(); break;
    default: break;
  }
}

// The item's tween restarts one update after the call, and the particles follow 0.25 seconds
// later, so the effect lands while or after the item moves.
Task<> FurnaceAnimationCtrl::PlayItemEffect() {
  co_await WaitForUpdate(this);
  itemAnimation->Restart();
  co_await WaitForSeconds(this, kItemEffectDelay);
  Play(itemEffect);
}

Task<> FurnaceAnimationCtrl::PlayStartEffect() {
  Play(startEffect);
  for (const Ref<TweenAnimation>& animation : TipAnimations()) animation->Rewind();
  co_return;
}

Task<> FurnaceAnimationCtrl::PlayConfirmEffect() {
  for (const Ref<TweenAnimation>& animation : TipAnimations()) animation->Restart();
  Play(confirmEffect);
  co_return;
}

// Switches the tweens of both backgrounds together; their nodes stay as they are.
void FurnaceAnimationCtrl::SetAnimationState(bool flag) {
  itemBg1->SetEnabled(flag);
  itemBg2->SetEnabled(flag);
}

// Play leaves an effect's node active, and this is where it is switched off again. Otherwise an
// effect once played would still be active when the window is next enabled.
void FurnaceAnimationCtrl::OnDisable() {
  for (const Ref<Node>& effect : {itemEffect, startEffect, confirmEffect}) {
    if (effect) effect->SetActive(false);
  }
}

// Playing again restarts the particles.
void FurnaceAnimationCtrl::Play(Ref<Node> effect) {
  // The node must be active before its particle systems are told to play.
  effect->SetActive(true);
  UIUtils::ForEachTransform(effect, [](Ref<Node> each) {
    if (const auto particles = each->Get<ParticleSystem>()) particles->Play(false);
  });
}

// The list is gathered anew on each call, so tips added to or removed from the grid since the last
// effect are taken into account. Children without a tween are skipped.
List<Ref<TweenAnimation>> FurnaceAnimationCtrl::TipAnimations() const {
  List<Ref<TweenAnimation>> animations;
  for (const Ref<Node>& child : tipGrid->Children()) {
    if (const auto animation = child->Get<TweenAnimation>()) animations.push_back(animation);
  }
  return animations;
}

}  // namespace game
