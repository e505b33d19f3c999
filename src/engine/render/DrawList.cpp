#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// A source that leaves is nulled until the next frame, so that it may leave during a walk.
std::vector<DrawSource*>& Sources() {
  static auto* sources = new std::vector<DrawSource*>;
  return *sources;
}

// Things in one plane must tie although rounding gives them slightly different depths.
constexpr float kDepthSteps = 1024;

// Moving a mesh's vertices on the CPU pays only for small ones, such as the parts of a figure.
constexpr uint32_t kMaxMergedIndices = 3072;

bool LookAlike(const Batch& a, const Batch& b) {
  const bool noProperties = (!a.properties || a.properties->IsEmpty()) && (!b.properties || b.properties->IsEmpty());
  return a.material->DrawsLike(*b.material) && a.texture == b.texture && (a.properties == b.properties || noProperties);
}

// Solid, depth-writing calls may swap places without changing the picture, and a shader that moves vertices or
// reads their own space must see them as they come.
bool Mergeable(const Batch& batch) {
  if (!batch.mesh || !batch.bones.empty() || !batch.instances.empty() || batch.clip ||
      batch.stencil != StencilMode::Off || !batch.writeColor || !batch.material || batch.indexCount > kMaxMergedIndices)
    return false;
  const RenderState state = batch.material->State();
  const Shader& shader = batch.material->ActiveShader();
  return state.blend == BlendMode::Off && state.depth == DepthMode::Write && shader.VertexCode().empty() &&
         shader.FragmentCode().find("vLocal") == std::string_view::npos;
}

}  // namespace

DrawSource::~DrawSource() { SetDrawn(false); }

void DrawSource::SetDrawn(bool drawn) {
  if (drawn == (slot_ >= 0)) return;
  std::vector<DrawSource*>& sources = Sources();
  if (drawn) {
    slot_ = static_cast<int>(sources.size());
    sources.push_back(this);
  } else {
    sources[slot_] = nullptr;
    slot_ = -1;
    while (!sources.empty() && !sources.back()) sources.pop_back();
  }
}

void DrawSources::Prepare() {
  std::vector<DrawSource*>& sources = Sources();
  std::erase(sources, nullptr);
  for (size_t i = 0; i < sources.size(); ++i) sources[i]->slot_ = static_cast<int>(i);
  for (size_t i = 0; i < sources.size(); ++i)
    if (sources[i]) Guard("preparing to draw", [&] { sources[i]->PrepareDraw(); });
}

void DrawSources::Submit(DrawList& list) {
  const std::vector<DrawSource*>& sources = Sources();
  for (size_t i = 0; i < sources.size(); ++i)
    if (sources[i]) Guard("drawing", [&] { sources[i]->Submit(list); });
}

bool DrawList::Sees(int nodeLayer) const { return camera_ && camera_->cullingMask.Has(nodeLayer); }

bool DrawList::Sees(const BoundingSphere& bounds) const {
  const Vec4 center(bounds.center, 1);
  return std::ranges::all_of(frustum_, [&](const Vec4& plane) { return glm::dot(plane, center) >= -bounds.radius; });
}

void DrawList::Reset(const Camera* camera, const View& view) {
  camera_ = camera;
  view_ = view;
  const Mat4 rows = glm::transpose(view.viewProjection);
  for (int i = 0; i < 6; ++i) {
    const Vec4 plane = rows[3] + rows[i / 2] * (i % 2 ? -1.f : 1.f);
    frustum_[i] = plane / glm::length(Vec3(plane));
  }
  ranks_.clear();
  groups_.clear();
  batches_.clear();
  calls_.clear();
  stream_.Clear();
}

void DrawList::Begin(const SortKey& key) { Begin({&key, 1}); }

void DrawList::Begin(std::span<const SortKey> path) {
  groups_.push_back({static_cast<uint32_t>(ranks_.size()), static_cast<uint32_t>(path.size()),
                     static_cast<uint32_t>(batches_.size()), 0});
  for (const SortKey& key : path) {
    float depth = camera_ ? std::round(glm::dot(key.position, view_.forward) * kDepthSteps) : 0;
    if (std::isnan(depth)) depth = 0;
    // Solid things go near to far instead, which spares shading what they hide.
    ranks_.push_back({key.layer, key.order, !key.solid, key.solid ? depth : -depth, key.tieBreak});
  }
}

void DrawList::Add(const Batch& batch) {
  if (!batch.geometry == !batch.mesh) throw ArgumentError("a batch needs either geometry or a mesh");
  if (groups_.empty()) Begin(SortKey{});
  EndStream();
  batches_.push_back(batch);
  ++groups_.back().batchCount;
}

Geometry& DrawList::Stream(const Texture* texture, const Material* material, const MaterialPropertyBlock* properties) {
  Batch batch;
  batch.geometry = &stream_;
  batch.firstIndex = static_cast<uint32_t>(stream_.indices.size());
  batch.texture = texture;
  batch.material = material;
  batch.properties = properties;
  Add(batch);
  return stream_;
}

void DrawList::EndStream() {
  if (!batches_.empty() && batches_.back().geometry == &stream_)
    batches_.back().indexCount = static_cast<uint32_t>(stream_.indices.size()) - batches_.back().firstIndex;
}

void DrawList::Finish() {
  EndStream();
  // Ranks are stored in the order of submission, which makes the sort stable without its scratch memory.
  std::ranges::sort(groups_, [ranks = ranks_.data()](const Group& a, const Group& b) {
    const auto order = std::lexicographical_compare_three_way(ranks + a.firstRank, ranks + a.firstRank + a.rankCount,
                                                              ranks + b.firstRank, ranks + b.firstRank + b.rankCount);
    return order != 0 ? order < 0 : a.firstRank < b.firstRank;
  });

  unsortedIndices_ = stream_.indices;
  stream_.indices.clear();
  for (const Group& group : groups_) {
    for (const Batch& batch : std::span(batches_).subspan(group.firstBatch, group.batchCount)) {
      if (batch.indexCount == 0) continue;
      if (batch.geometry != &stream_) {
        calls_.push_back(batch);
        continue;
      }
      const Batch* last = calls_.empty() ? nullptr : &calls_.back();
      if (last && last->geometry == &stream_ && last->texture == batch.texture && last->material == batch.material &&
          last->properties == batch.properties) {
        calls_.back().indexCount += batch.indexCount;
      } else {
        calls_.emplace_back(batch).firstIndex = static_cast<uint32_t>(stream_.indices.size());
      }
      const auto first = unsortedIndices_.begin() + batch.firstIndex;
      stream_.indices.insert(stream_.indices.end(), first, first + batch.indexCount);
    }
  }
  MergeMeshes();
  KeepRoom();
}

// A frame has no more calls than batches. Once the batches' list has had to grow (and in the first frame), the three
// lists get room for twice as many and a few more, so that a frame that shows a little more than any before (a button
// coming up, a new name) draws without growing them.
void DrawList::KeepRoom() {
  constexpr size_t kSpareBatches = 32;
  if (batches_.capacity() == batchRoom_) return;
  const size_t room = batches_.size() * 2 + kSpareBatches;
  for (std::vector<Batch>* list : {&batches_, &calls_, &unmerged_}) list->reserve(room);
  batchRoom_ = batches_.capacity();
}

void DrawList::MergeMeshes() {
  if (!camera_) return;
  std::swap(calls_, unmerged_);
  calls_.clear();
  // The two lists trade places every frame: each has room for all the calls from the first frame on.
  calls_.reserve(unmerged_.size());
  size_t mergedCalls = 0;
  for (size_t start = 0; start < unmerged_.size();) {
    size_t end = start;
    while (end < unmerged_.size() && Mergeable(unmerged_[end])) ++end;
    if (end - start < 2) {
      calls_.push_back(unmerged_[start]);
      start = std::max(end, start + 1);
      continue;
    }
    // Within a run of solid calls, each look is drawn once, where it first appears.
    enum : uint8_t { kFree, kInThisCall, kDone };
    taken_.assign(end - start, kFree);
    for (size_t i = start; i < end; ++i) {
      if (taken_[i - start]) continue;
      const Batch& first = unmerged_[i];
      Batch& call = calls_.emplace_back(first);
      members_.clear();
      for (size_t j = i; j < end; ++j) {
        if (taken_[j - start] || !LookAlike(first, unmerged_[j])) continue;
        taken_[j - start] = kInThisCall;
        const Batch& member = unmerged_[j];
        members_.push_back(
            {member.mesh, member.mesh->Revision(), member.firstIndex, member.indexCount, member.transform});
      }
      if (members_.size() == 1) {
        taken_[i - start] = kDone;
        continue;
      }
      for (size_t j = i; j < end; ++j) {
        if (taken_[j - start] == kInThisCall) taken_[j - start] = kDone;
      }
      // Most calls of a still scene merge the same meshes where they were: their triangles are already made.
      if (merged_.size() <= mergedCalls) merged_.push_back({New<Mesh>(), {}});
      Merged& kept = merged_[mergedCalls++];
      Mesh& mesh = *kept.mesh;
      const bool sent = mesh.gpu.layout && !mesh.gpu.stale;
      if (kept.members != members_ || (mesh.vertices.empty() && !sent)) {
        // Copied, not swapped: both lists keep their room for the frames after.
        kept.members = members_;
        kept.mesh->vertices.clear();
        kept.mesh->indices.clear();
        // Room for all at once: grown by doubling, a large merge would hold its last two buffers together.
        size_t vertexRoom = 0, indexRoom = 0;
        for (const MergedFrom& member : kept.members) {
          vertexRoom += std::min<size_t>(member.mesh->vertices.size(), member.indexCount);
          indexRoom += member.indexCount;
        }
        kept.mesh->vertices.reserve(vertexRoom);
        kept.mesh->indices.reserve(indexRoom);
        for (const MergedFrom& member : kept.members) {
          // A damaged mesh is left out and reported, as the device does with a call of its own.
          Guard("merging meshes", [&] { AppendMerged(*kept.mesh, member); });
        }
        // One that held far more before, such as the city's before a battle, gives back what it no longer needs.
        if (kept.mesh->vertices.capacity() > 2 * kept.mesh->vertices.size() + 1024) {
          kept.mesh->vertices.shrink_to_fit();
          kept.mesh->indices.shrink_to_fit();
        }
        kept.mesh->MarkChanged();
      } else if (sent && !mesh.vertices.empty()) {
        // The driver holds the triangles, and a software rasteriser keeps them in main memory too: the copy here is
        // made again should the driver lose its own. The indices stay, which the device checks its calls against.
        std::vector<MeshVertex>().swap(mesh.vertices);
      }
      call.mesh = kept.mesh.Get();
      call.transform = Mat4(1.f);
      call.firstIndex = 0;
      call.indexCount = static_cast<uint32_t>(kept.mesh->indices.size());
    }
    start = end;
  }
  // The meshes of merged calls that this frame no longer has go with their buffers.
  if (merged_.size() > mergedCalls) merged_.resize(mergedCalls);
}

void DrawList::AppendMerged(Mesh& into, const MergedFrom& batch) {
  const Mesh& mesh = *batch.mesh;
  if (size_t{batch.firstIndex} + batch.indexCount > mesh.indices.size())
    throw Error("a batch reaches past the end of its triangles");
  const auto indices = std::span(mesh.indices).subspan(batch.firstIndex, batch.indexCount);
  if (indices.empty()) return;
  const auto [low, high] = std::ranges::minmax(indices);
  if (high >= mesh.vertices.size()) throw Error("a triangle names a vertex that does not exist");

  // Normals turn as the shader turns them: by the cofactors, which keep them upright under uneven scale.
  const Mat4& transform = batch.transform;
  const Vec3 x(transform[0]), y(transform[1]), z(transform[2]);
  const float handedness = glm::dot(glm::cross(x, y), z) < 0 ? -1.f : 1.f;
  const glm::mat3 normals(glm::cross(y, z) * handedness, glm::cross(z, x) * handedness, glm::cross(x, y) * handedness);
  std::vector<MeshVertex>& vertices = into.vertices;
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.resize(base + (high - low + 1));
  MeshVertex* moved = vertices.data() + base;
  for (uint32_t i = low; i <= high; ++i, ++moved) {
    const MeshVertex& from = mesh.vertices[i];
    *moved = from;
    moved->position = Vec3(transform * Vec4(from.position, 1.f));
    moved->normal = normals * from.normal;
  }
  // A mirroring transform turns the winding around, which the device otherwise mends for the whole call.
  const size_t second = handedness < 0 ? 2 : 1, third = 3 - second;
  std::vector<uint32_t>& merged = into.indices;
  const size_t first = merged.size(), triangles = indices.size() / 3;
  merged.resize(first + triangles * 3);
  uint32_t* out = merged.data() + first;
  const uint32_t shift = base - low;
  for (size_t i = 0; i < triangles * 3; i += 3, out += 3) {
    out[0] = indices[i] + shift;
    out[1] = indices[i + second] + shift;
    out[2] = indices[i + third] + shift;
  }
}

}  // namespace engine
