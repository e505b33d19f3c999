#pragma once

#include <string>
#include <string_view>

#include "engine/core/List.h"
#include "engine/core/Ptr.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Model;

/// One clip of a figure, baked: each row of `animMap` is one frame, and each part takes six texels of it, the three
/// rows of its transform into the figure's space with every number in two bytes, from -range to range.
struct AnimMapClip {
  std::string name;
  Ptr<Texture> animMap;
  float duration = 0;
  bool loop = false;
  int frames = 0;
};

/// A figure of rigid parts whose clips are baked into textures, so that a shader moves its parts by itself and any
/// number of copies playing one clip take one draw call.
class BakedFigure {
 public:
  static constexpr int kTexelsPerPart = 6;

  /// Samples every clip of the model `framesPerSecond` times a second. Skinned parts are left out; throws
  /// `ArgumentError` when the model has no rigid part or more than 256.
  static Ptr<BakedFigure> Bake(const Model& model, float framesPerSecond = 30);

  /// None when there is no such clip.
  const AnimMapClip* Find(std::string_view clip) const;

  std::string name;
  /// Every part's triangles in the part's own space; the first joint of a vertex names its part.
  Ptr<Mesh> mesh;
  List<AnimMapClip> clips;
  /// The largest magnitude of any baked number.
  float range = 1;
};

}  // namespace engine
