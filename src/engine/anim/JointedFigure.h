#pragma once

#include <deque>

#include "engine/anim/Animator.h"

namespace engine {

/// A flat figure: a tree of images, each pivoting on its joint, moved by named clips.
///
/// An animation whose name has no clip is put together from the clips named by its "_"-separated pieces, so ten
/// cloths and twenty emblems need thirty clips and not two hundred.
class JointedFigure : public Animator {
  REFLECTED;

  /// Plays it now and drops what was queued.
  void SetAnimation(const std::string& name, bool loop);
  /// Plays it `delay` seconds after the one before it started, or with 0 when that ends.
  void QueueAnimation(const std::string& name, bool loop, float delay = 0);

  /// Multiplies the colours that the template gave its `tinted` parts: all its images, unless it lists some.
  Color GetColor() const { return color_; }
  void SetColor(Color color);

  void Advance(float seconds) override;
  void OnFieldsChanged() override;

  /// Seconds of blending into a queued animation.
  float mix = 0.15f;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  struct Queued {
    std::string name;
    bool loop;
    float delay;
  };
  struct TintedPart {
    AnimatedField color;
    KeyValue own;
  };

  void Start(const std::string& name, bool loop, float fade);
  void Compose(const std::string& name);
  void CollectParts(Node& part, bool descend);

  Color color_;
  List<Ref<Node>> tinted_;
  std::vector<TintedPart> parts_;
  std::deque<Queued> queue_;
  float sinceStart_ = 0;
};

}  // namespace engine
