#include "engine/anim/AnimMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Keyframes.h"
#include "engine/render/Color32.h"
#include "engine/render/Model.h"

namespace engine {
namespace {

struct PartPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

uint16_t Encode(float value, float range) {
  const float unit = std::clamp(value / range * 0.5f + 0.5f, 0.f, 1.f);
  return static_cast<uint16_t>(std::lround(unit * 65535.f));
}

// Each part's transform into the figure's space at one time of a clip; parts come after their parents.
void Pose(const Model& model, const std::vector<std::vector<const ClipTrack*>>& tracks, float time,
          std::vector<Mat4>& into) {
  into.resize(model.parts.size());
  for (size_t i = 0; i < model.parts.size(); ++i) {
    const Model::Part& part = model.parts[i];
    PartPose pose{part.position, part.rotation, part.scale};
    for (const ClipTrack* track : tracks[i]) {
      const KeyValue v = SampleKeys(track->keys, time, track->blending);
      if (track->field == "localPosition") pose.position = Vec3(v[0], v[1], v[2]);
      if (track->field == "orientation") pose.rotation = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
      if (track->field == "scale") pose.scale = Vec3(v[0], v[1], v[2]);
    }
    const Mat4 local =
        glm::translate(Mat4(1.f), pose.position) * glm::mat4_cast(pose.rotation) * glm::scale(Mat4(1.f), pose.scale);
    into[i] = part.parent < 0 ? local : into[part.parent] * local;
  }
}

}  // namespace

Ptr<BakedFigure> BakedFigure::Bake(const Model& model, float framesPerSecond) {
  const int partCount = model.parts.Count();
  if (partCount > 256) throw ArgumentError(fmt::format("the model \"{}\" has more than 256 parts", model.name));
  auto figure = New<BakedFigure>();
  figure->name = model.name;

  // The parts' triangles, each in its own space and marked with its part; colours take their material's tint.
  auto mesh = New<Mesh>();
  std::unordered_map<std::string, int> partOfPath;
  std::vector<std::string> paths;
  for (int i = 0; i < partCount; ++i) {
    const Model::Part& part = model.parts[i];
    paths.push_back(part.parent < 0 ? part.name : paths[part.parent] + "/" + part.name);
    partOfPath[paths.back()] = i;
    if (!part.mesh || !part.bones.empty()) continue;
    const auto first = static_cast<uint32_t>(mesh->vertices.size());
    const Mesh& own = *part.mesh;
    for (size_t v = 0; v < own.vertices.size(); ++v) {
      MeshVertex vertex = own.vertices[v];
      if (!part.materials.empty() && part.materials[0]) {
        vertex.color = ToColor32(ToColor(vertex.color) * part.materials[0]->GetColor(kTint));
      }
      vertex.joints = {static_cast<uint8_t>(i), 0, 0, 0};
      vertex.weights = {1, 0, 0, 0};
      mesh->vertices.push_back(vertex);
    }
    for (const uint32_t index : own.indices) mesh->indices.push_back(first + index);
  }
  if (mesh->indices.empty()) throw ArgumentError(fmt::format("the model \"{}\" has no rigid part to bake", model.name));
  figure->mesh = mesh;

  // Every pose of every clip first, so that one range serves them all.
  struct Baked {
    const AnimationClip* clip;
    int frames;
    std::vector<Mat4> poses;  // by frame, then part
  };
  std::vector<Baked> baked;
  std::vector<Mat4> pose;
  float range = 1;
  for (const Ptr<const AnimationClip>& clip : model.clips) {
    std::vector<std::vector<const ClipTrack*>> tracks(model.parts.size());
    for (const ClipTrack& track : clip->Tracks()) {
      if (const auto found = partOfPath.find(track.path); found != partOfPath.end() && !track.keys.empty()) {
        tracks[found->second].push_back(&track);
      }
    }
    const int frames = std::max(2, static_cast<int>(std::ceil(clip->length * framesPerSecond)) + 1);
    Baked& entry = baked.emplace_back(Baked{clip.Get(), frames, {}});
    for (int frame = 0; frame < frames; ++frame) {
      Pose(model, tracks, clip->length * static_cast<float>(frame) / static_cast<float>(frames - 1), pose);
      for (const Mat4& m : pose) {
        for (int c = 0; c < 4; ++c) {
          for (int r = 0; r < 3; ++r) range = std::max(range, std::abs(m[c][r]));
        }
      }
      entry.poses.insert(entry.poses.end(), pose.begin(), pose.end());
    }
  }
  figure->range = range;

  for (const Baked& entry : baked) {
    const int width = partCount * kTexelsPerPart;
    auto texture = New<Texture>(width, entry.frames, TextureFormat::Rgba32);
    texture->filter = FilterMode::Point;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (int frame = 0; frame < entry.frames; ++frame) {
      for (int part = 0; part < partCount; ++part) {
        const Mat4& m = entry.poses[static_cast<size_t>(frame * partCount + part)];
        // Row r of the transform is (m[0][r], m[1][r], m[2][r], m[3][r]).
        for (int value = 0; value < 12; ++value) {
          const uint16_t q = Encode(m[value % 4][value / 4], range);
          uint8_t* at = &row[static_cast<size_t>(part * kTexelsPerPart * 4 + value * 2)];
          at[0] = static_cast<uint8_t>(q >> 8);
          at[1] = static_cast<uint8_t>(q & 0xff);
        }
      }
      texture->Write(0, frame, width, 1, row.data(), static_cast<int>(row.size()));
    }
    figure->clips.push_back(AnimMapClip{entry.clip->name, texture, entry.clip->length, entry.clip->loop, entry.frames});
  }
  return figure;
}

const AnimMapClip* BakedFigure::Find(std::string_view clip) const {
  for (const AnimMapClip& entry : clips) {
    if (entry.name == clip) return &entry;
  }
  return nullptr;
}

}  // namespace engine
