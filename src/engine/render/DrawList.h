#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/render/Geometry.h"

namespace engine {

struct BoundingSphere;
class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class Texture;

// Shaped masks nest by counting in the stencil buffer. Every mode draws only where the count equals `stencilDepth`.
enum class StencilMode : uint8_t {
  Off,
  Test,  // content under `stencilDepth` masks
  Push,  // a mask's shape; `stencilDepth` is the number of masks around it, and its opaque pixels count one up
  Pop,   // the same shape after its content; `stencilDepth` includes the mask, and its pixels count one down
};

// One draw call. The pointers need only last until the frame is drawn.
struct Batch {
  const Geometry* geometry = nullptr;  // exactly one of `geometry` and `mesh`
  const Mesh* mesh = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Mat4 transform{1.f};                 // vertex space to world; in the overlay pass, to screen pixels
  const Texture* texture = nullptr;    // stands in for the material's "_MainTex"; with neither, plain white
  const Material* material = nullptr;  // none: Material::DefaultUi()
  const MaterialPropertyBlock* properties = nullptr;
  std::optional<Rect> clip;  // in vertex space
  StencilMode stencil = StencilMode::Off;
  uint8_t stencilDepth = 0;
  bool writeColor = true;  // false for a mask whose own picture is hidden
  std::span<const Mat4> bones;
  // Draws the triangles once for each copy; four vectors a copy: the three rows of its transform, which follows
  // `transform`, then a vector that the shader reads as `aInstance3`.
  std::span<const Vec4> instances;
};

// Groups are drawn by rising layer, then order; within those, solid before translucent, and far before near.
// Full ties keep the order of submission.
struct SortKey {
  int layer = 0;
  int order = 0;
  Vec3 position{0.f};  // in the world
  bool solid = false;
  int tieBreak = 0;  // keeps the members of two sorting groups in the same place apart
};

// The matrices and light that a pass draws with.
struct View {
  Mat4 viewProjection{1.f};
  Vec4 eye{0.f, 0.f, -1.f, 0.f};  // a point (w = 1), or the direction towards an orthographic camera (w = 0)
  Vec3 right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f}, forward{0.f, 0.f, 1.f};
  std::array<Vec3, 4> lighting{};  // towards the light, its colour, the sky, the ground
};

// What one camera, or the overlay pass, draws in one frame. Filled without touching the driver.
class DrawList {
 public:
  // The camera being drawn; null in the overlay pass, which comes last and works in screen pixels.
  const Camera* ForCamera() const { return camera_; }
  // Whether this is a camera's pass and its culling mask includes the scene layer.
  bool Sees(int nodeLayer) const;
  // Whether any of a sphere in the world may be in view.
  bool Sees(const BoundingSphere& bounds) const;
  const View& GetView() const { return view_; }

  // Starts a group: what is added next stays together and in order.
  void Begin(const SortKey& key);
  // The same inside sorting groups: their keys from the outermost inwards, then its own.
  void Begin(std::span<const SortKey> path);
  void Add(const Batch& batch);
  // For small things made afresh each frame: append triangles in world space to the result, before any other call.
  // Those that look alike and sort next to each other share a draw call.
  Geometry& Stream(const Texture* texture, const Material* material, const MaterialPropertyBlock* properties = nullptr);

  // The frame's side: Reset, let the sources submit, Finish, then draw the calls in order. Finish draws small solid
  // meshes that sort next to each other and look alike in one call, moved into the world on the CPU.
  void Reset(const Camera* camera, const View& view);
  void Finish();
  std::span<const Batch> Calls() const { return calls_; }

 private:
  struct Rank {
    int layer, order;
    bool translucent;
    float depthOrder;
    int tieBreak;
    auto operator<=>(const Rank&) const = default;
  };
  struct Group {
    uint32_t firstRank, rankCount, firstBatch, batchCount;
  };

  void EndStream();
  void MergeMeshes();
  void KeepRoom();

  const Camera* camera_ = nullptr;
  View view_;
  std::array<Vec4, 6> frustum_{};
  std::vector<Rank> ranks_;
  std::vector<Group> groups_;
  std::vector<Batch> batches_, calls_, unmerged_;
  size_t batchRoom_ = 0;  // The batches' room as `KeepRoom` left it.
  Geometry stream_;
  std::vector<uint32_t> unsortedIndices_;
  // A merged call's member, as it was when merged: a call whose members are all as they were keeps its triangles.
  struct MergedFrom {
    const Mesh* mesh;
    uint64_t revision;
    uint32_t firstIndex, indexCount;
    Mat4 transform;
    bool operator==(const MergedFrom&) const = default;
  };
  // The world-space triangles of one merged call, and what they were made of.
  struct Merged {
    Ptr<Mesh> mesh;
    std::vector<MergedFrom> members;
  };
  void AppendMerged(Mesh& into, const MergedFrom& member);

  std::vector<uint8_t> taken_;
  std::vector<Merged> merged_;  // for each merged call of the frame, in order; kept for the frames after
  std::vector<MergedFrom> members_;
};

// Anything that draws: canvases, renderers, the console. It is asked once per camera, then once for the overlay.
class DrawSource {
 public:
  // Called once per drawn frame, before any pass: the place to rebuild what changed.
  virtual void PrepareDraw() {}
  virtual void Submit(DrawList& list) = 0;

 protected:
  DrawSource() = default;
  DrawSource(const DrawSource&) = delete;
  virtual ~DrawSource();
  // Joins or leaves the set of sources; components call it from OnEnable and OnDisable.
  void SetDrawn(bool drawn);

 private:
  friend class DrawSources;
  int slot_ = -1;
};

// The sources that are drawn, in the order they joined. A failing one is logged and the others go on.
class DrawSources {
 public:
  static void Prepare();
  static void Submit(DrawList& list);
};

}  // namespace engine
