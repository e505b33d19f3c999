/*
 * Bakes a model's rigid parts into one mesh, and the motion of its parts into textures with a row
 * for each frame. `Sample` sorts the parts by path, marks each vertex with its part's place in
 * that order, then poses the model frame by frame and writes the transforms as 16-bit numbers.
 * `Bake` first asks it for the mesh and the clips' frame counts alone, and cuts a packed texture
 * into clips when the size agrees. The order of places, `FrameCount` and `Encode` are shared with
 * the packed layout, so a change to one of them makes existing packed textures unreadable.
 */
#include "engine/anim/AnimMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Keyframes.h"
#include "engine/core/Log.h"
#include "engine/render/Color32.h"
#include "engine/render/Model.h"

namespace engine {
namespace {

// A part's transform relative to its parent, before it is multiplied into the figure's space.
struct PartPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// Each part's transform into the figure's space at one time of a clip; parts come after their parents.
void Pose(const Model& model, const std::vector<std::vector<const ClipTrack*>>& tracks, float time,
          std::vector<Mat4>& into) {
  into.resize(model.parts.size());
  for (size_t i = 0; i < model.parts.size(); ++i) {
    const Model::Part& part = model.parts[i];
    // Starts from the model's own values, so a field that no track moves stays at rest.
    PartPose pose{part.position, part.rotation, part.scale};
    for (const ClipTrack* track : tracks[i]) {
      const KeyValue v = SampleKeys(track->keys, time, track->blending);
      if (track->field == "localPosition") pose.position = Vec3(v[0], v[1], v[2]);
      // The keys hold x, y, z, w, while the constructor takes w first. Normalizing matters because
      // a value sampled between two keys need not have unit length.
      if (track->field == "orientation") pose.rotation = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
      if (track->field == "scale") pose.scale = Vec3(v[0], v[1], v[2]);
    }
    const Mat4 local =
        glm::translate(Mat4(1.f), pose.position) * glm::mat4_cast(pose.rotation) * glm::scale(Mat4(1.f), pose.scale);
    // Reads the parent's finished matrix, which is why parents have to come before their children
    // in `parts`.
    into[i] = part.parent < 0 ? local : into[part.parent] * local;
  }
}

// Gives names such as "Body/Arm/Hand", built from the parent's path and so bound to the same
// parents-first order.
std::vector<std::string> PathsOf(const Model& model) {
  std::vector<std::string> paths;
  for (const Model::Part& part : model.parts) {
    paths.push_back(part.parent < 0 ? part.name : paths[part.parent] + "/" + part.name);
  }
  return paths;
}

}  // namespace

// Counts both ends: one second gives 30 steps and 31 frames. The small subtraction keeps a product
// that lands a hair above a whole number from adding a frame. The minimum of two keeps the
// division by `frames - 1` in `Sample` away from zero.
int BakedFigure::FrameCount(float duration) {
  return std::max(2, static_cast<int>(std::ceil(duration * kFramesPerSecond - 1e-3f)) + 1);
}

// Maps -4..4 onto 0..65535 and clamps what lies outside. For example, 1 becomes 0.625 and then
// 40959, the bytes 159 and 255, which `Decode` turns back into about 0.99995. One step is about
// 0.00012.
uint16_t BakedFigure::Encode(float value) {
  const float unit = std::clamp(value / kRange * 0.5f + 0.5f, 0.f, 1.f);
  return static_cast<uint16_t>(std::lround(unit * 65535.f));
}

float BakedFigure::Decode(uint8_t high, uint8_t low) {
  return (static_cast<float>(high * 256 + low) / 65535.f * 2 - 1) * kRange;
}

Ptr<BakedFigure> BakedFigure::Bake(const Model& model) {
  Ptr<BakedFigure> figure = Sample(model, false);
  const Ref<Texture> packed = FindAsset<Texture>(model.name + "_AnimMap");
  int rows = 0;
  for (const AnimMapClip& clip : figure->clips) rows += clip.frames;
  // The height must be the sum of the clips' rows: clips of one and two seconds need 31 + 61 = 92.
  if (!packed || packed->Width() != model.parts.Count() * kTexelsPerPart || packed->Height() != rows) {
    if (packed) Log::Warning("the packed clips of \"{}\" do not fit its model; they are sampled again", model.name);
    return Sample(model);
  }
  // Each clip's rows become a texture of its own.
  const int width = packed->Width();
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  int first = 0;
  for (AnimMapClip& clip : figure->clips) {
    clip.animMap = New<Texture>(width, clip.frames, TextureFormat::Rgba32);
    // Filtering between texels would mix the high and low bytes of different numbers.
    clip.animMap->filter = FilterMode::Point;
    for (int frame = 0; frame < clip.frames; ++frame) {
      for (int x = 0; x < width; ++x) {
        const Color32 texel = ToColor32(packed->GetPixel(x, first + frame));
        std::memcpy(&row[static_cast<size_t>(x) * 4], &texel, 4);
      }
      clip.animMap->Write(0, frame, width, 1, row.data(), static_cast<int>(row.size()));
    }
    // The next clip starts right below this one, so `clips` must be in the order in which the rows
    // were packed.
    first += clip.frames;
  }
  figure->packed = true;
  return figure;
}

Ptr<BakedFigure> BakedFigure::Sample(const Model& model, bool withClips) {
  const int partCount = model.parts.Count();
  // A vertex keeps its part's place in one byte, which can tell 256 places apart.
  if (partCount > 256) throw ArgumentError(fmt::format("the model \"{}\" has more than 256 parts", model.name));
  auto figure = New<BakedFigure>();
  figure->name = model.name;

  // The layout's order of the parts: by their paths.
  const std::vector<std::string> paths = PathsOf(model);
  std::vector<int> order(static_cast<size_t>(partCount));
  std::iota(order.begin(), order.end(), 0);
  // `order` leads from place to part and `placeOf` from part to place. Parts with the paths "C",
  // "A", "B" give `order` {1, 2, 0} and `placeOf` {2, 0, 1}.
  std::ranges::sort(order, {}, [&](int part) { return paths[static_cast<size_t>(part)]; });
  std::vector<int> placeOf(static_cast<size_t>(partCount));
  for (int place = 0; place < partCount; ++place) placeOf[static_cast<size_t>(order[place])] = place;

  // The parts' triangles, each in its own space and marked with its place; colours take their material's tint.
  auto mesh = New<Mesh>();
  for (int i = 0; i < partCount; ++i) {
    const Model::Part& part = model.parts[i];
    // A part skipped here still keeps its place and its texels, because the layout counts all
    // parts.
    if (!part.mesh || !part.bones.empty()) continue;
    // The part's indices count from its own first vertex, so they are shifted by the vertices
    // already in the mesh.
    const auto first = static_cast<uint32_t>(mesh->vertices.size());
    for (MeshVertex vertex : part.mesh->vertices) {
      if (!part.materials.empty() && part.materials[0]) {
        vertex.color = ToColor32(ToColor(vertex.color) * part.materials[0]->GetColor(kTint));
      }
      vertex.joints = {static_cast<uint8_t>(placeOf[static_cast<size_t>(i)]), 0, 0, 0};
      vertex.weights = {1, 0, 0, 0};
      mesh->vertices.push_back(vertex);
    }
    for (const uint32_t index : part.mesh->indices) mesh->indices.push_back(first + index);
  }
  if (mesh->indices.empty()) throw ArgumentError(fmt::format("the model \"{}\" has no rigid part to bake", model.name));
  figure->mesh = mesh;

  std::unordered_map<std::string, int> partOfPath;
  for (int i = 0; i < partCount; ++i) partOfPath[paths[static_cast<size_t>(i)]] = i;
  const int width = partCount * kTexelsPerPart;
  std::vector<Mat4> pose;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  for (const Ptr<const AnimationClip>& clip : model.clips) {
    if (!withClips) {
      // Keeps the frame count without a texture; `Bake` needs it to check the packed height and to
      // cut the rows.
      figure->clips.push_back(AnimMapClip{clip->name, nullptr, clip->length, clip->loop, FrameCount(clip->length)});
      continue;
    }
    std::vector<std::vector<const ClipTrack*>> tracks(model.parts.size());
    for (const ClipTrack& track : clip->Tracks()) {
      // Tracks for paths that the model lacks are dropped, and so are tracks without keys, so
      // `Pose` samples only tracks that have some.
      if (const auto found = partOfPath.find(track.path); found != partOfPath.end() && !track.keys.empty()) {
        tracks[static_cast<size_t>(found->second)].push_back(&track);
      }
    }
    const int frames = FrameCount(clip->length);
    auto texture = New<Texture>(width, frames, TextureFormat::Rgba32);
    texture->filter = FilterMode::Point;
    for (int frame = 0; frame < frames; ++frame) {
      // Spreads the frames evenly over the clip, with the first at 0 and the last exactly at its
      // length.
      Pose(model, tracks, clip->length * static_cast<float>(frame) / static_cast<float>(frames - 1), pose);
      // The 24 bytes of a part fill the red, green and blue of its eight texels, so only alpha
      // keeps this 255.
      std::ranges::fill(row, uint8_t{255});
      for (int place = 0; place < partCount; ++place) {
        const Mat4& m = pose[static_cast<size_t>(order[place])];
        uint8_t* texels = &row[static_cast<size_t>(place * kTexelsPerPart * 4)];
        // Row r of the transform is (m[0][r], m[1][r], m[2][r], m[3][r]); byte b sits in texel b / 3, channel b % 3.
        for (int value = 0; value < 12; ++value) {
          // Value 5 is `m[1][1]`; its bytes 10 and 11 go to texel 3, into green and blue.
          const uint16_t q = Encode(m[value % 4][value / 4]);
          for (const int byte : {value * 2, value * 2 + 1}) {
            texels[(byte / 3) * 4 + byte % 3] = static_cast<uint8_t>(byte % 2 == 0 ? q >> 8 : q & 0xff);
          }
        }
      }
      texture->Write(0, frame, width, 1, row.data(), static_cast<int>(row.size()));
    }
    figure->clips.push_back(AnimMapClip{clip->name, texture, clip->length, clip->loop, frames});
  }
  return figure;
}

// Returns a pointer into `clips` itself; when names repeat, the first entry wins.
const AnimMapClip* BakedFigure::Find(std::string_view clip) const {
  for (const AnimMapClip& entry : clips) {
    if (entry.name == clip) return &entry;
  }
  return nullptr;
}

}  // namespace engine
