#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/anim/Ease.h"

namespace engine {

// A number, a vector, a colour or a quaternion (x, y, z, w); the parts that it does not have are 0.
using KeyValue = std::array<float, 4>;

enum class Blending {
  Linear,
  Step,        // Holds each value until the next key.
  Quaternion,  // Turns the shorter way.
};

struct Keyframe {
  float time = 0;
  KeyValue value{};
  Ease ease = Ease::Linear;  // Of the way from the previous key to this one.
};

KeyValue Blend(const KeyValue& from, const KeyValue& to, float t, Blending blending);

// `keys` are in time order, and there is at least one. Outside them the end values hold.
KeyValue SampleKeys(const std::vector<Keyframe>& keys, float time, Blending blending);

}  // namespace engine
