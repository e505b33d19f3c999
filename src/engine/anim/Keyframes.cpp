/*
 * Gives an animated value at a moment: SampleKeys finds the keys on both sides of the time, eases
 * the way between them and leaves the mixing to Blend.
 */
#include "engine/anim/Keyframes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

KeyValue Blend(const KeyValue& from, const KeyValue& to, float t, Blending blending) {
  if (blending == Blending::Step) return t < 1 ? from : to;
  if (blending == Blending::Quaternion) {
    const glm::quat turned =
        glm::slerp(glm::quat(from[3], from[0], from[1], from[2]), glm::quat(to[3], to[0], to[1], to[2]), t);
    return {turned.x, turned.y, turned.z, turned.w};
  }
  KeyValue result;
  for (size_t i = 0; i < result.size(); ++i) result[i] = std::lerp(from[i], to[i], t);
  return result;
}

KeyValue SampleKeys(const std::vector<Keyframe>& keys, float time, Blending blending) {
  // Passes over keys at exactly `time`, so of several keys at one time the last one counts, and
  // the division below is never by 0.
  const auto to = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
  if (to == keys.begin()) return keys.at(0).value;
  const Keyframe& from = to[-1];
  if (to == keys.end()) return from.value;
  return Blend(from.value, to->value, Eased(to->ease, (time - from.time) / (to->time - from.time)), blending);
}

}  // namespace engine
