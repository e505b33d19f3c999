#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Camera;

// A hash of the bytes of triangles, as the device keeps it for what it last sent.
template <class V>
uint64_t HashTriangles(const std::vector<V>& vertices, const std::vector<uint32_t>& indices) {
  const auto bytes = [](const auto& list) {
    return std::string_view(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(list[0]));
  };
  return std::hash<std::string_view>{}(bytes(vertices)) * 31 + std::hash<std::string_view>{}(bytes(indices));
}

// Folds all that a frame hands the driver into one number: two frames with the same number draw the same picture.
// Something that changes on its own, whatever the lists say (a shader that reads the clock, an image effect), makes
// the frame unsettled, and such a frame is always drawn.
class FrameFingerprint {
 public:
  // Also takes in the values that every draw may read.
  void AddScreen(int width, int height);
  // A camera's pass; none for the overlay.
  void AddPass(const Camera* camera, const DrawList& list);
  void Add(const FrameFingerprint& part) {
    Mix(part.hash_);
    settled_ = settled_ && part.settled_;
  }

  uint64_t Value() const { return hash_; }
  bool Settled() const { return settled_; }

 private:
  void Mix(uint64_t word);
  template <class T>
  void MixBytes(const T& value) {
    MixSpan(std::span(&value, 1));
  }
  template <class T>
  void MixSpan(std::span<const T> values) {
    Mix(std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(values.data()), values.size_bytes())));
  }
  void AddBatch(const Batch& batch);
  void AddTexture(const Texture* texture);
  void AddValues(const MaterialPropertyBlock& block);
  void AddMaterial(const Material& material);

  uint64_t hash_ = 0xcbf29ce484222325;
  bool settled_ = true;
};

}  // namespace engine
