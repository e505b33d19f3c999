#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatedField.h"
#include "engine/scene/Asset.h"

namespace engine {

struct Markup;

struct ClipTrack {
  std::string path;  ///< From the node that plays the clip; empty for that node.
  std::string
      field;  ///< As `AnimatedField` names it. A model's channels are "localPosition", "orientation" and "scale".
  std::vector<Keyframe> keys;
  Blending blending = Blending::Linear;
  AnimatedField::Parts parts = AnimatedField::kAllParts;
  bool relative = false;  ///< The keys are added to the value that the field had before any clip.
};

struct ClipEvent {
  float time = 0;
  std::string call;  ///< An action of a component on the playing node, or on the nearest node above that has it.
  std::string argument;
};

/// Keyed changes to the fields of a tree of nodes. Players share a clip, so it does not change once it is played.
///
///     <clip name="pop" loop="false">
///       <track path="icon" field="scale" keys="0: 0; 0.3 OutBack: 1"/>
///       <track path="icon" field="pos.y" relative="true" ease="InOutSine" keys="0: 0; 0.5: 12; 1: 0"/>
///       <track field="color" keys="0: gold/0; 0.2: gold"/>
///       <event time="0.3" call="OnLanded" argument="1"/>
///     </clip>
///
/// A key's ease shapes the way to it. The clip lasts until its last key or event, unless `length` says otherwise.
class AnimationClip : public Asset {
 public:
  static constexpr std::string_view kTypeName = "AnimationClip";

  /// Throws `FormatError`.
  static Ptr<AnimationClip> Parse(const Markup& element);

  /// These lengthen the clip to hold what is added. A track's keys are in time order.
  void AddTrack(ClipTrack track);
  void AddEvent(ClipEvent event);

  const std::vector<ClipTrack>& Tracks() const { return tracks_; }
  /// In time order.
  const std::vector<ClipEvent>& Events() const { return events_; }

  float length = 0;
  bool loop = false;

 private:
  std::vector<ClipTrack> tracks_;
  std::vector<ClipEvent> events_;
};

}  // namespace engine
