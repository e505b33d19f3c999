/*
 * Makes the ready-made tweens. A factory that animates a value hands TweenState::Create a function
 * that reads the start value at the first step and returns another that writes the value for a
 * given progress. Property does this through a getter and setter of Node, Field through an
 * AnimatedField, and Swing through a list of keys that Punch and ShakePosition lay out.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/anim/AnimatedField.h"
#include "engine/anim/TweenState.h"
#include "engine/scene/Component.h"

namespace engine::Tweens {
namespace {

constexpr int kMostSwings = 1000;

template <class T>
Tween Property(Ref<Node> node, T (Node::*get)() const, void (Node::*set)(T), T to, float seconds) {
  // The node is dereferenced during the call, so that none is reported to the caller and not at
  // some later step.
  return Tween(TweenState::Create(&*node, seconds, [=] {
    // `from` is captured when the outer function runs, so a move appended to a sequence starts
    // where the one before it left the node.
    return [=, from = ((*node).*get)()](float t) { ((*node).*set)(glm::mix(from, to, t)); };
  }));
}

Tween Field(const AnimatedField& field, KeyValue to, float seconds) {
  return Tween(TweenState::Create(field.Target(), seconds, [=] {
    return [=, from = field.Read()](float t) { field.Write(Blend(from, to, t, Blending::Linear)); };
  }));
}

// The number goes into all four parts, whichever of them the field uses.
Tween Field(const AnimatedField& field, float to, float seconds) { return Field(field, {to, to, to, to}, seconds); }

int SwingCount(float seconds, int vibrato) {
  // Half a second at 10 gives 5 swings. The lower bound of 2 leaves at least one offset once the
  // callers take 1 off, and bounding before the cast keeps huge products within an int.
  return static_cast<int>(std::fmin(std::fmax(seconds * static_cast<float>(vibrato), 2), kMostSwings));
}

// Passes through each of `offsets` from the present value, and returns to it.
Tween Swing(const AnimatedField& field, const std::vector<Vec3>& offsets, float seconds) {
  const auto begin = [=] {
    const KeyValue rest = field.Read();
    std::vector<Keyframe> keys{{0, rest}};
    for (const Vec3& offset : offsets) {
      // Spaces the keys evenly, with room for the return: 4 offsets fall at 0.2, 0.4, 0.6 and 0.8,
      // and the rest value at 1.
      const float time = static_cast<float>(keys.size()) / static_cast<float>(offsets.size() + 1);
      keys.push_back({time, {rest[0] + offset.x, rest[1] + offset.y, rest[2] + offset.z}, Ease::OutQuad});
    }
    keys.push_back({1, rest, Ease::OutQuad});
    return [=](float t) { field.Write(SampleKeys(keys, t, Blending::Linear)); };
  };
  // The keys ease their own stretches; the default OutQuad on top would crowd the swings towards
  // the beginning.
  return Tween(TweenState::Create(field.Target(), seconds, begin)).SetEase(Ease::Linear);
}

Tween Punch(const AnimatedField& field, Vec3 punch, float seconds, int vibrato) {
  std::vector<Vec3> offsets;
  // Alternates the side and shrinks in even steps: 5 swings give 4 offsets, at 1, -0.75, 0.5 and
  // -0.25 times `punch`, before the return.
  for (int swings = SwingCount(seconds, vibrato) - 1, left = swings; left > 0; --left, punch = -punch) {
    offsets.push_back(punch * (static_cast<float>(left) / static_cast<float>(swings)));
  }
  return Swing(field, offsets, seconds);
}

}  // namespace

Tween Value(Owner target, float from, float to, float seconds, Callback<void(float)> apply) {
  return Tween(TweenState::Create(target, seconds, [=] { return [=](float t) { apply(std::lerp(from, to, t)); }; }));
}

Tween Value(float from, float to, float seconds, Callback<void(float)> apply) {
  const auto tween =
      TweenState::Create(kNoOwner, seconds, [=] { return [=](float t) { apply(std::lerp(from, to, t)); }; });
  // Ties the tween to the owner of the callback, so that it ends when that owner does.
  tween->life = apply.OwnerLife();
  return Tween(tween);
}

Tween DelayedCall(float seconds, Action action) {
  const auto tween = TweenState::Create(kNoOwner, seconds);
  // An empty action has no owner to follow; the tween then just runs out its time.
  if (action) tween->life = action.OwnerLife();
  return Tween(tween).OnComplete(action);
}

Tween Move(Ref<Node> node, Vec3 to, float seconds) {
  return Property(node, &Node::Position, &Node::SetPosition, to, seconds);
}

Tween LocalMove(Ref<Node> node, Vec3 to, float seconds) {
  return Property(node, &Node::LocalPosition, &Node::SetLocalPosition, to, seconds);
}

Tween LocalMoveX(Ref<Node> node, float to, float seconds) {
  return Field(AnimatedField::Bind(*node, "localPosition.x"), to, seconds);
}

Tween LocalMoveY(Ref<Node> node, float to, float seconds) {
  return Field(AnimatedField::Bind(*node, "localPosition.y"), to, seconds);
}

Tween AnchoredMove(Ref<Node> node, Vec2 to, float seconds) {
  return Property(node, &Node::AnchoredPosition, &Node::SetAnchoredPosition, to, seconds);
}

Tween Resize(Ref<Node> node, Vec2 sizeDelta, float seconds) {
  return Property(node, &Node::SizeDelta, &Node::SetSizeDelta, sizeDelta, seconds);
}

Tween Scale(Ref<Node> node, Vec3 to, float seconds) {
  return Property<Vec3>(node, &Node::LocalScale, &Node::SetLocalScale, to, seconds);
}

Tween Scale(Ref<Node> node, float to, float seconds) { return Scale(node, Vec3(to), seconds); }

Tween Rotate(Ref<Node> node, Vec3 to, float seconds) {
  return Tween(TweenState::Create(&*node, seconds, [=] {
    const Vec3 from = node->LocalEuler();
    Vec3 turn;
    // Brings the turn within 180 degrees either way: from 350 to 10 is -340, which becomes 20.
    for (int axis = 0; axis < 3; ++axis) turn[axis] = std::remainder(to[axis] - from[axis], 360.f);
    return [=](float t) { node->SetLocalEuler(from + turn * t); };
  }));
}

Tween RotateBy(Ref<Node> node, Vec3 degrees, float seconds) {
  return Tween(TweenState::Create(&*node, seconds, [=] {
    // The angles are scaled before they become a rotation, so 720 degrees turns twice, although
    // its end looks the same as its start.
    return [=, from = node->LocalRotation()](float t) { node->SetLocalRotation(from * FromEuler(degrees * t)); };
  }));
}

Tween Fade(Ref<Component> component, float to, float seconds) {
  // A component with its own "alpha" is faded by that; otherwise the alpha of its colour is used.
  const auto alpha = AnimatedField::Find(*component, "alpha");
  return Field(alpha ? *alpha : AnimatedField::Bind(*component, "color.a"), to, seconds);
}

Tween FadeGroup(Ref<Node> node, float to, float seconds) {
  return Field(AnimatedField::Bind(*node, "alpha"), to, seconds);
}

Tween Tint(Ref<Component> component, Color to, float seconds) {
  return Field(AnimatedField::Bind(*component, "color"), {to.r, to.g, to.b, to.a}, seconds);
}

Tween PunchScale(Ref<Node> node, Vec3 punch, float seconds, int vibrato) {
  return Punch(AnimatedField::Bind(*node, "scale"), punch, seconds, vibrato);
}

Tween PunchPosition(Ref<Node> node, Vec3 punch, float seconds, int vibrato) {
  return Punch(AnimatedField::Bind(*node, "pos"), punch, seconds, vibrato);
}

Tween ShakePosition(Ref<Node> node, Vec3 strength, float seconds, int vibrato, float randomness, bool fadeOut) {
  // Kept between calls, so that one shake differs from the next. With its default seed it draws
  // the same series in each run of the program.
  static std::minstd_rand random;
  std::uniform_real_distribution<float> spread(-1, 1);
  std::vector<Vec3> offsets;
  float angle = spread(random) * 180;
  for (int swings = SwingCount(seconds, vibrato) - 1, left = swings; left > 0; --left) {
    // With a randomness of 90 the next direction lies 90 to 270 degrees on from the last; with 0
    // it is exactly opposite.
    angle += 180 + spread(random) * randomness;
    const Vec3 direction = FromEuler({0, spread(random) * randomness, angle}) * Vec3(1, 0, 0);
    // `strength` scales by axis, so a 0 in z keeps the shake flat in spite of the random tilt.
    // Fading runs from full strength down to one part in `swings`.
    offsets.push_back(direction * strength * (fadeOut ? static_cast<float>(left) / static_cast<float>(swings) : 1));
  }
  return Swing(AnimatedField::Bind(*node, "pos"), offsets, seconds);
}

}  // namespace engine::Tweens
