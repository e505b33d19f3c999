/*
 * Extends an `Animator` with a queue of animations, clips composed from several others, and a tint
 * for the nodes below. Immediate and queued animations both begin in `Start`, which composes an
 * unknown name before it cross-fades. The tint is multiplied into colors that are collected once.
 */
#include "engine/anim/JointedFigure.h"

#include <sstream>

#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(JointedFigure, Animator, FIELDS(color_, mix), OPTIONAL(tinted_));

void JointedFigure::SetAnimation(const std::string& name, bool loop) {
  queue_.clear();
  Start(name, loop, 0);
}

void JointedFigure::QueueAnimation(const std::string& name, bool loop, float delay) {
  // With nothing playing there is nothing to wait for, so the delay is dropped.
  if (State().empty()) return SetAnimation(name, loop);
  queue_.push_back({name, loop, delay});
}

void JointedFigure::Advance(float seconds) {
  Animator::Advance(seconds);
  sinceStart_ += seconds * speed;
  // A delay above 0 counts scaled seconds from the present animation's start; otherwise the entry
  // waits for the clip's end, or a looping clip's first full round.
  if (queue_.empty() || (queue_.front().delay > 0 ? sinceStart_ < queue_.front().delay : !Player().HasEnded())) return;
  const Queued next = std::move(queue_.front());
  queue_.pop_front();
  Start(next.name, next.loop, mix);
}

void JointedFigure::Start(const std::string& name, bool loop, float fade) {
  if (!FindClip(name)) Compose(name);
  CrossFade(name, fade);
  // An unknown name is only logged, and the old animation must then keep its loop setting and
  // time.
  if (State() != name) return;
  // Set after the cross-fade, since playing resets it to the clip's own setting.
  Player().loop = loop;
  sinceStart_ = 0;
}

void JointedFigure::Compose(const std::string& name) {
  const auto whole = New<AnimationClip>();
  whole->name = name;
  std::istringstream pieces(name);
  // "walk_aim" joins the clips "walk" and "aim". Where both drive a field, the later piece wins,
  // as its tracks are sampled last. If a piece is unknown nothing is added, and `CrossFade` logs
  // the name.
  for (std::string pieceName; std::getline(pieces, pieceName, '_');) {
    const Ptr<const AnimationClip> piece = FindClip(pieceName);
    if (!piece) return;
    for (const ClipTrack& track : piece->Tracks()) whole->AddTrack(track);
    for (const ClipEvent& event : piece->Events()) whole->AddEvent(event);
    whole->length = std::max(whole->length, piece->length);
  }
  AddClip(whole);
}

void JointedFigure::SetColor(Color color) {
  color_ = color;
  OnFieldsChanged();
}

void JointedFigure::OnFieldsChanged() {
  // The parts' own colors are read only once, so a new tint replaces the old one: 0.5 tinted by
  // 0.5 is 0.25, and a tint of 1 brings back 0.5.
  if (parts_.empty()) {
    if (tinted_.empty()) CollectParts(*node, true);
    for (const Ref<Node>& part : tinted_) CollectParts(*part, false);
  }
  for (const auto& [field, own] : parts_) {
    field.Write({own[0] * color_.r, own[1] * color_.g, own[2] * color_.b, own[3] * color_.a});
  }
}

void JointedFigure::CollectParts(Node& part, bool descend) {
  for (const auto& component : part.RawComponents()) {
    if (component.get() == this) continue;
    // Only the first component with a color is tinted on each node.
    if (const auto color = AnimatedField::Find(*component, "color")) {
      parts_.push_back({*color, color->Read()});
      break;
    }
  }
  if (!descend) return;
  for (const auto& child : part.RawChildren()) CollectParts(*child, true);
}

void JointedFigure::OnCreate() {
  if (color_ != kWhite) OnFieldsChanged();
}

// Unlike an animator it keeps its animation, and goes on with it when shown again.
void JointedFigure::OnDisable() {}

}  // namespace engine
