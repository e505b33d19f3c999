/*
 * Runs a state machine whose states are clip names, on top of one `ClipPlayer`. Each update gives
 * `Advance` the frame's time; it takes at most one transition, moves the player on and then
 * reports a clip that has just ended. Events of the playing clip come back through `CallAction`,
 * which searches this node and those above it for the action.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/ElementReader.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Keeps names unique, which `FindClip` relies on. A player that is on the replaced clip goes on
// with it, since it holds its own pointer.
void Add(Animator::Clips& clips, Ptr<const AnimationClip> clip) {
  std::erase_if(clips.all, [&](const auto& each) { return each->name == clip->name; });
  clips.all.push_back(std::move(clip));
}

}  // namespace

COMPONENT(Animator, Component, FIELDS(play, speed, unscaled, onFinished), FIELD_AS("clip", clips_),
          FIELD_AS("transition", transitions_), ACTIONS(Play, Stop, SetTrigger));

void ParseField(const Markup& element, Animator::Clips& clips) { Add(clips, AnimationClip::Parse(element)); }

void ParseField(const Markup& element, Animator::Transitions& transitions) {
  const ElementReader reader(element, {"from", "to", "when", "fade"});
  const std::string_view when = element.Value("when");
  // "!play" becomes the parameter "play" with `expected` false. An empty text leaves the parameter
  // empty, which `FollowTransition` takes as waiting for the clip's end.
  const bool negated = when.starts_with('!');
  transitions.all.push_back({.from = std::string(element.Value("from")),
                             .to = reader.Required("to"),
                             .parameter = std::string(when.substr(negated ? 1 : 0)),
                             .expected = !negated,
                             .fade = reader.Optional("fade", 0.f)});
}

void Animator::AddClip(Ptr<const AnimationClip> clip) { Add(clips_, std::move(clip)); }

Ptr<const AnimationClip> Animator::FindClip(std::string_view name) const {
  const auto found = std::ranges::find_if(clips_.all, [name](const auto& clip) { return clip->name == name; });
  return found == clips_.all.end() ? nullptr : *found;
}

void Animator::Play(const std::string& state) { CrossFade(state, 0); }

void Animator::CrossFade(const std::string& state, float seconds) {
  const Ptr<const AnimationClip> clip = FindClip(state);
  if (!clip) return Log::Error("\"{}\" has no animation \"{}\"", node->Path(), state);
  Player().Play(clip, seconds);
}

void Animator::Stop() { player_.Stop(); }

std::string_view Animator::State() const { return player_.Clip() ? player_.Clip()->name : std::string_view(); }

// A clip that has ended stays the player's clip, so `State` still names it while this is false.
bool Animator::IsPlaying() const { return player_.Clip() && (player_.loop || !player_.HasEnded()); }

void Animator::Seek(float time) { player_.Seek(time); }

void Animator::SetBool(const std::string& name, bool value) {
  if (value) {
    flags_.insert(name);
  } else {
    flags_.erase(name);
  }
}

bool Animator::GetBool(const std::string& name) const { return flags_.contains(name); }

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }

void Animator::Advance(float seconds) {
  FollowTransition();
  // Taken after the transition, so that a clip started there counts too. Comparing both sides of
  // the step raises `onFinished` once per ending, and the check for a clip leaves out one that an
  // event handler stopped.
  const bool wasPlaying = IsPlaying();
  player_.Advance(seconds * speed);
  if (wasPlaying && !IsPlaying() && player_.Clip()) onFinished.Raise(std::string(State()));
}

void Animator::OnEnable() {
  // A clip that was played before the node became active is kept.
  if (!player_.Clip() && !play.empty()) Play(play);
}

void Animator::OnDisable() {
  // Disabling just the component keeps the clip, so that a caller can go on advancing it by hand.
  // An inactive node drops it, and `OnEnable` then starts `play` afresh. Flags outlast both cases.
  if (!node->ActiveInHierarchy()) Stop();
  triggers_.clear();
}

void Animator::OnUpdate() { Advance(unscaled ? Time::UnscaledDelta() : Time::Delta()); }

// Made at first use, since a clip may be played before the node was ever active.
ClipPlayer& Animator::Player() {
  // An unset callback means that the player has not been made yet. Making it again would lose its
  // bound clips and the rest values of its channels.
  if (!player_.onEvent) {
    player_ = ClipPlayer(node);
    player_.onEvent = {this, &Animator::CallAction};
  }
  return player_;
}

void Animator::FollowTransition() {
  for (const Transition& transition : transitions_.all) {
    // The first transition that fits wins. One without `from` is passed over in its own target
    // state; otherwise it would restart that state at every step while its condition holds.
    if (transition.from.empty() ? transition.to == State() : transition.from != State()) continue;
    const std::string& parameter = transition.parameter;
    if (parameter.empty() ? !player_.HasEnded()
                          : (flags_.contains(parameter) || triggers_.contains(parameter)) != transition.expected) {
      continue;
    }
    // Uses up a trigger; a flag of the same name stays set.
    triggers_.erase(parameter);
    return CrossFade(transition.to, transition.fade);
  }
}

void Animator::CallAction(const ClipEvent& event) {
  // The nearest node wins, and on one node the first component that has the action; the search
  // ends there.
  for (Node* owner = node.Get(); owner; owner = owner->RawParent()) {
    for (const auto& component : owner->RawComponents()) {
      if (const ActionEntry* action = component->Type().FindAction(event.call)) {
        return action->call(*component, {.literal = &event.argument});
      }
    }
  }
  Log::Error("Nothing at or above \"{}\" has the action \"{}\" that its clip calls", node->Path(), event.call);
}

}  // namespace engine
