/*
 * Turns clip markup into an `AnimationClip` and keeps its tracks and events in the order that
 * playing needs. Asset bytes go through `DecodeClip` to `Parse`, which hands each track to
 * `ParseTrack` and `AddKey` and stores the outcome through `AddTrack` and `AddEvent`. Both of
 * these stretch `length`, so the attribute that may override it is read last.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "engine/anim/ElementReader.h"

namespace engine {
namespace {

// "0.3 OutBack: 1 1"
void AddKey(ClipTrack& track, const std::string& text, Ease ease) {
  const size_t colon = text.find(':');
  std::istringstream head(text.substr(0, colon));
  Keyframe key{.ease = ease};
  // Without a colon `find` gives `npos` and `head` holds the whole text, so the colon must be
  // checked here, before `colon + 1` is used below.
  if (colon == text.npos || !(head >> key.time)) throw FormatError(fmt::format("\"{}\" is no key (time: value)", text));
  if (std::string name; head >> name) {
    const auto named = FindEase(name);
    if (!named) throw FormatError(fmt::format("there is no ease \"{}\"", name));
    key.ease = *named;
  }
  // Equal times pass. The order lets `AddTrack` take the last key's time as the latest one.
  if (!track.keys.empty() && key.time < track.keys.back().time) {
    throw FormatError(fmt::format("the key \"{}\" goes back in time", text));
  }
  const std::string_view value = std::string_view(text).substr(colon + 1);
  const WrittenValue written = WrittenValue::Parse(value, track.field);
  key.value = written.value;
  // A part stays in the track only if every key writes it.
  track.parts &= written.parts;
  if (value.contains("true") || value.contains("false")) track.blending = Blending::Step;
  track.keys.push_back(key);
}

ClipTrack ParseTrack(const Markup& element) {
  const ElementReader reader(element, {"path", "field", "keys", "ease", "step", "relative"});
  ClipTrack track;
  track.path = element.Value("path");
  track.field = reader.Required("field");
  track.relative = reader.Optional("relative", false);
  if (track.field == "orientation") track.blending = Blending::Quaternion;
  // Read after the field's own choice, so that an explicit step also wins over quaternion
  // blending.
  if (reader.Optional("step", false)) track.blending = Blending::Step;
  const Ease ease = reader.Optional("ease", Ease::Linear);
  std::istringstream keys(reader.Required("keys"));
  // `std::ws` drops the blanks and line breaks before each key, so "0: 0; 0.3 OutBack: 1" gives
  // "0: 0" and "0.3 OutBack: 1". A semicolon after the last key adds no empty one.
  for (std::string key; std::getline(keys >> std::ws, key, ';');) AddKey(track, key, ease);
  return track;
}

Ptr<Asset> DecodeClip(const AssetData& data) { return AnimationClip::Parse(Markup::Parse(data.bytes, data.path)); }

const AssetDecoder decoder(AnimationClip::kTypeName, &DecodeClip);

}  // namespace

Ptr<AnimationClip> AnimationClip::Parse(const Markup& element) {
  const ElementReader reader(element, {"name", "loop", "length"});
  const auto clip = New<AnimationClip>();
  clip->name = reader.Required("name");
  clip->loop = reader.Optional("loop", false);
  for (const Markup& child : element.children) {
    try {
      if (child.name == "track") {
        clip->AddTrack(ParseTrack(child));
      } else if (child.name == "event") {
        const ElementReader event(child, {"time", "call", "argument"});
        clip->AddEvent({event.Optional("time", 0.f), event.Required("call"), std::string(child.Value("argument"))});
      } else {
        throw FormatError("a clip holds only <track> and <event>");
      }
    } catch (const Error& error) {
      throw FormatError(fmt::format("<{}> at {}: {}", child.name, child.source.ToString(), error.what()));
    }
  }
  // With a last key at 0.3 and an event at 0.5 the default is 0.5. The attribute may also make the
  // clip shorter than its keys.
  clip->length = reader.Optional("length", clip->length);
  return clip;
}

void AnimationClip::AddTrack(ClipTrack track) {
  if (track.keys.empty()) throw ArgumentError(fmt::format("the track of \"{}\" has no keys", track.field));
  length = std::max(length, track.keys.back().time);
  tracks_.push_back(std::move(track));
}

void AnimationClip::AddEvent(ClipEvent event) {
  length = std::max(length, event.time);
  // The upper bound puts an event behind those of equal time, so simultaneous events are raised in
  // the order they were added.
  const auto place = std::ranges::upper_bound(events_, event.time, {}, &ClipEvent::time);
  events_.insert(place, std::move(event));
}

}  // namespace engine
