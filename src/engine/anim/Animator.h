#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays named clips on the nodes under its own. Each clip is a state; transitions between them are optional.
///
///     <Animator play="closed">
///       <clip name="closed"/>
///       <clip name="open"><track path="lid" field="rotation" keys="0: 0; 0.4 OutBack: 70"/></clip>
///       <transition from="closed" to="open" when="play"/>
///       <transition from="open" to="closed" when="!play" fade="0.2"/>
///     </Animator>
///
/// `when` names a flag or trigger; without it the transition is taken at the clip's end. Without `from` it is taken
/// from any other state. Each time the animator is enabled it starts in the state `play`, if there is one.
class Animator : public Component {
  REFLECTED;

  /// Each child element adds one.
  struct Clips {
    std::vector<Ptr<const AnimationClip>> all;
  };
  struct Transition {
    std::string from, to, parameter;
    bool expected = true;
    float fade = 0;
  };
  struct Transitions {
    std::vector<Transition> all;
  };

  std::string play;
  float speed = 1;
  bool unscaled = false;
  /// A clip that does not loop has reached its end; gives its name.
  Event<std::string> onFinished;

  /// Replaces a clip of the same name.
  void AddClip(Ptr<const AnimationClip> clip);
  /// None for an unknown name.
  Ptr<const AnimationClip> FindClip(std::string_view name) const;

  /// From the state's start, also when it is playing. An unknown state is logged and changes nothing.
  void Play(const std::string& state);
  void CrossFade(const std::string& state, float seconds);
  /// Leaves the pose as it is.
  void Stop();
  /// Empty when stopped.
  std::string_view State() const;
  bool IsPlaying() const;
  float StateTime() const { return player_.Time(); }
  void Seek(float time);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  /// Stays set until a transition uses it or the animator is disabled.
  void SetTrigger(const std::string& name);

  /// The frame step calls it. To run on another clock, disable the component and call it yourself.
  virtual void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  ClipPlayer& Player();

 private:
  void OnUpdate() override;
  void FollowTransition();
  void CallAction(const ClipEvent& event);

  Clips clips_;
  Transitions transitions_;
  std::set<std::string> flags_, triggers_;
  ClipPlayer player_;
};

void ParseField(const Markup& element, Animator::Clips& clips);
void ParseField(const Markup& element, Animator::Transitions& transitions);

}  // namespace engine
