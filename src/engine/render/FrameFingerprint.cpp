/*
 * Every Add function feeds plain words to Mix, which keeps one running hash, so the order of calls
 * is part of the result. AddPass takes the view, the camera's own settings and then the draw calls
 * in list order, and AddBatch goes down from each call to its triangles, material and textures.
 * Objects are told apart by address, with their changeable values mixed in beside it. The settled
 * flag can only fall from true to false.
 */
#include "engine/render/FrameFingerprint.h"

#include <bit>

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

template <class V>
uint64_t Contents(const GpuMesh& gpu, const std::vector<V>& vertices, const std::vector<uint32_t>& indices) {
  // The device's stored hash describes what was last sent, so it serves only while that is
  // current; otherwise the lists are hashed here.
  return gpu.stale || !gpu.layout ? HashTriangles(vertices, indices) : gpu.contents;
}

uint64_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

}  // namespace

void FrameFingerprint::Mix(uint64_t word) { hash_ = (std::rotl(hash_, 5) ^ word) * 0x100000001b3ull; }

void FrameFingerprint::AddScreen(int width, int height) {
  // The height is made unsigned first, so that a negative one cannot spread its sign bits over the
  // width.
  Mix(static_cast<uint64_t>(width) << 32 | static_cast<uint32_t>(height));
  AddValues(Shader::Globals());
}

void FrameFingerprint::AddPass(const Camera* camera, const DrawList& list) {
  Mix(Address(camera));
  const View& view = list.GetView();
  MixBytes(view.viewProjection);
  MixBytes(view.eye);
  MixBytes(view.lighting);
  if (camera) {
    Mix(static_cast<uint64_t>(camera->clearFlags));
    MixBytes(camera->backgroundColor);
    MixBytes(camera->PixelSize());
    Mix(Address(camera->targetTexture.Get()));
    for (const auto& component : camera->node->RawComponents()) {
      const auto* effect = dynamic_cast<const ImageEffect*>(component.get());
      if (effect && effect->IsRunning() && effect->IsWanted()) settled_ = false;
    }
  }
  // The count marks where a pass ends, so a call that moves from one pass to the next changes the
  // number.
  Mix(list.Calls().size());
  for (const Batch& batch : list.Calls()) AddBatch(batch);
}

void FrameFingerprint::AddBatch(const Batch& batch) {
  if (batch.geometry) {
    Mix(Address(batch.geometry));
    Mix(Contents(batch.geometry->gpu, batch.geometry->vertices, batch.geometry->indices));
  }
  if (batch.mesh) {
    Mix(Address(batch.mesh));
    Mix(Contents(batch.mesh->gpu, batch.mesh->vertices, batch.mesh->indices));
  }
  Mix(static_cast<uint64_t>(batch.firstIndex) << 32 | batch.indexCount);
  MixBytes(batch.transform);
  AddTexture(batch.texture);
  // A batch without a material counts as one with the default interface material.
  AddMaterial(batch.material ? *batch.material : *Material::DefaultUi());
  if (batch.properties) AddValues(*batch.properties);
  if (batch.clip) MixBytes(*batch.clip);
  // The last bit records whether there is a clip, since the clip's bytes are mixed in only when it
  // exists.
  Mix(static_cast<uint64_t>(batch.stencil) << 16 | static_cast<uint64_t>(batch.stencilDepth) << 8 |
      static_cast<uint64_t>(batch.writeColor) << 1 | static_cast<uint64_t>(batch.clip.has_value()));
  MixSpan(batch.bones);
}

void FrameFingerprint::AddTexture(const Texture* texture) {
  Mix(Address(texture));
  if (!texture) return;
  // The version makes new contents at the same address count as a change.
  Mix(static_cast<uint64_t>(texture->Version()) << 24 | static_cast<uint64_t>(texture->filter) << 16 |
      static_cast<uint64_t>(texture->wrap) << 8 | static_cast<uint64_t>(texture->mipmaps));
}

void FrameFingerprint::AddValues(const MaterialPropertyBlock& block) {
  Mix(block.Values().size());
  for (const PropertyValue& value : block.Values()) {
    Mix(Address(&value.id.Name()));
    MixBytes(value.vector);
    AddTexture(value.texture.Get());
  }
}

void FrameFingerprint::AddMaterial(const Material& material) {
  const Shader& shader = material.ActiveShader();
  Mix(Address(&material));
  Mix(Address(&shader));
  if (shader.ReadsTime()) settled_ = false;
  const RenderState state = material.State();
  Mix(static_cast<uint64_t>(state.blend) << 16 | static_cast<uint64_t>(state.depth) << 8 |
      static_cast<uint64_t>(state.cull));
  MixBytes(material.alphaCutoff);
  AddValues(material);
}

}  // namespace engine
