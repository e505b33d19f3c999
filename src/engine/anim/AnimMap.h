#pragma once

#include <string>
#include <string_view>

#include "engine/core/List.h"
#include "engine/core/Ptr.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Model;

/// One clip of a figure, baked: each row of `animMap` is one frame.
struct AnimMapClip {
  std::string name;
  Ptr<Texture> animMap;
  float duration = 0;
  bool loop = false;
  int frames = 0;
};

/// A figure of rigid parts whose clips are baked into textures, so that a shader moves its parts by itself and any
/// number of copies playing one clip take one draw call.
///
/// The layout, which the packer writes too: the model's clips one after another, each `FrameCount` rows of frames
/// from its start to its end; in a row, each part by the order of its path takes `kTexelsPerPart` texels, holding in
/// their red, green and blue bytes the three rows of the part's transform into the figure's space, every number in two
/// bytes (high first) from -kRange to kRange. The packed texture is named "<model>_AnimMap".
class BakedFigure {
 public:
  static constexpr int kTexelsPerPart = 8;
  static constexpr float kRange = 4;
  static constexpr float kFramesPerSecond = 30;

  static int FrameCount(float duration);
  /// Two bytes for one number of a transform.
  static uint16_t Encode(float value);
  static float Decode(uint8_t high, uint8_t low);

  /// Takes the model's packed texture when its bundle has one that fits, and samples the clips itself otherwise.
  /// Skinned parts are left out; throws `ArgumentError` when the model has no rigid part or more than 256.
  static Ptr<BakedFigure> Bake(const Model& model);
  /// Samples the clips, whatever is packed; without `withClips` it leaves their textures out.
  static Ptr<BakedFigure> Sample(const Model& model, bool withClips = true);

  /// None when there is no such clip.
  const AnimMapClip* Find(std::string_view clip) const;

  std::string name;
  /// Every part's triangles in the part's own space; the first joint of a vertex names its place in the layout.
  Ptr<Mesh> mesh;
  List<AnimMapClip> clips;
  /// Whether the clips came from the packed texture.
  bool packed = false;
};

}  // namespace engine
