/*
 * Draws batches with OpenGL ES into the window or a render texture, creating driver objects when
 * they are first needed. A context comes from Attach or Require; BeginTarget and SetView then set
 * what the following Draw calls use, and EndTarget resolves a smoothed target. Draw picks a shader
 * variant, sets uniforms, textures and fixed state, and binds the vertices, uploading what has
 * changed on the way. EndFrame counts frames and lets go of textures that have long been idle and
 * can be made again from their source.
 */
#include "engine/render/gl/GlDevice.h"

#include <malloc.h>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/render/FrameFingerprint.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

constexpr int kSamples = 4;
// Deeper levels would mix an atlas's neighbours; repeating textures are no atlases and get the whole chain.
constexpr int kAtlasMipLevels = 3;
// About five seconds at the window's frame rate, looked at once a second.
constexpr uint32_t kIdleFramesBeforeRelease = 150;
// A texture goes at the first sweep that finds it idle for 150 frames, so between 150 and 179
// frames after it was last drawn.
constexpr uint32_t kFramesBetweenSweeps = 30;
// Enough to leave out the clear pixels of a mask's picture.
constexpr float kMaskCutoff = 0.3f;

// glGetString gives null on an error, from which a std::string must not be made.
std::string DriverText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

void Toggle(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

// Records into the bound vertex array and takes its data from the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound first. The offset travels as a pointer because the GL call
// is declared that way.
void Describe(Attribute slot, int count, GLenum type, bool normalised, size_t stride, size_t offset) {
  glEnableVertexAttribArray(slot);
  glVertexAttribPointer(slot, count, type, normalised, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
}

// Sends new contents into the bound buffer, in place while they fit: a new store would have the driver free one and map
// another, which a software rasteriser does in main memory, each time a large mesh changes. A store that the contents
// would fill less than half of is made again at their size, so that a mesh which shrank gives the memory back.
void Fill(GLenum target, std::span<const std::byte> contents) {
  GLint capacity = 0;
  glGetBufferParameteriv(target, GL_BUFFER_SIZE, &capacity);
  const auto size = static_cast<GLsizeiptr>(contents.size());
  // With a store of 1000 bytes, 600 are written in place, while 400 fill less than half and get a
  // new store. A new buffer has a capacity of 0, so its first contents always go to glBufferData.
  if (size <= capacity && size * 2 >= capacity) {
    if (size > 0) glBufferSubData(target, 0, size, contents.data());
    return;
  }
  glBufferData(target, size, contents.data(), GL_DYNAMIC_DRAW);
}

// Leaves the mesh's vertex array bound for the draw call. The layout is recorded once for each
// vertex array; after that an unchanged mesh costs a single bind.
template <class V>
void BindBuffers(GpuMesh& gpu, const std::vector<V>& vertices, const std::vector<uint32_t>& indices) {
  if (gpu.layout) {
    glBindVertexArray(gpu.layout.Id());
  } else {
    // The vertex array has to be bound first, since it is what remembers the index buffer and the
    // attributes set below.
    glBindVertexArray(gpu.layout.Create(GpuKind::VertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Create(GpuKind::Buffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Create(GpuKind::Buffer));
    Describe(kPosition, 3, GL_FLOAT, false, sizeof(V), offsetof(V, position));
    // Normalised, so a byte of 255 reaches the shader as 1. Joints below are not: byte 3 arrives
    // as 3, ready to be used as an index.
    Describe(kColor, 4, GL_UNSIGNED_BYTE, true, sizeof(V), offsetof(V, color));
    Describe(kUv, 2, GL_FLOAT, false, sizeof(V), offsetof(V, uv));
    if constexpr (std::is_same_v<V, Vertex>) {
      Describe(kUv1, 2, GL_FLOAT, false, sizeof(V), offsetof(V, uv1));
      Describe(kUv2, 2, GL_FLOAT, false, sizeof(V), offsetof(V, uv2));
    } else {
      Describe(kNormal, 3, GL_FLOAT, false, sizeof(V), offsetof(V, normal));
      Describe(kJoints, 4, GL_UNSIGNED_BYTE, false, sizeof(V), offsetof(V, joints));
      Describe(kWeights, 4, GL_FLOAT, false, sizeof(V), offsetof(V, weights));
    }
    // New buffers are empty, whatever the mesh said about its contents before.
    gpu.stale = true;
  }
  if (!gpu.stale) return;
  // The driver would otherwise be asked to read past the vertices. With 4 vertices the highest
  // index allowed is 3. As stale stays set, the same mesh throws again at the next draw.
  if (std::ranges::any_of(indices, [&](uint32_t index) { return index >= vertices.size(); }))
    throw Error("a triangle names a vertex that does not exist");
  // Unlike the index buffer, this binding is not part of the vertex array, so on a later upload
  // another mesh's buffer may still be bound here.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Id());
  Fill(GL_ARRAY_BUFFER, std::as_bytes(std::span(vertices)));
  Fill(GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(std::span(indices)));
  gpu.stale = false;
  gpu.contents = HashTriangles(vertices, indices);
}

// Works on the framebuffer bound now. A sample count of 0 gives ordinary storage.
void AttachStorage(GpuHandle& buffer, GLenum attachment, GLenum format, int samples, const Texture& size) {
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.Create(GpuKind::Renderbuffer));
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.Width(), size.Height());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Id());
}

// Also wipes the new target, whose memory may hold anything.
void FinishFramebuffer(const Texture& target) {
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw Error(fmt::format("cannot draw into a texture of {} x {}", target.Width(), target.Height()));
  // Clear acts on whatever framebuffer is bound, so callers must still have the new one bound.
  GlDevice::Instance().Clear(Color(0, 0, 0, 0), true);
}

}  // namespace

// Never deleted, so no destructor makes GL calls at exit, when the context may be gone.
GlDevice& GlDevice::Instance() {
  static auto* device = new GlDevice;
  return *device;
}

void GlDevice::Attach() { Adopt(true); }

void GlDevice::Detach() {
  GpuHandle::ForgetAll();
  hasContext_ = hasWindow_ = false;
}

// Makes sure that some context is there before GL is used, falling back to an off-screen one.
// Released handles are deleted on each call, including those let go while no context was current.
void GlDevice::Require() {
  if (!hasContext_) {
    MakeOffscreenContextCurrent();
    Adopt(false);
  }
  GpuHandle::DeleteReleased();
}

void GlDevice::Adopt(bool hasWindow) {
  // Object names mean something only in the context that made them, so those of the last one are
  // dropped before anything is created here.
  GpuHandle::ForgetAll();
  hasContext_ = true;
  hasWindow_ = hasWindow;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  // A software rasteriser has time for smooth edges in a still picture, but not at a window's frame rate.
  canSmooth_ = !hasWindow || !DriverText(GL_RENDERER).contains("llvmpipe");
  // Texture rows have no padding. With GL's default of 4, a coverage texture 5 wide would be read
  // in steps of 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Vertex has no normals and BindBuffers enables none for it; its shaders then read this constant
  // instead.
  glVertexAttrib3f(kNormal, 0, 0, -1);
  // Equal depth passes, so a later pass or batch over the same surface is not rejected.
  glDepthFunc(GL_LEQUAL);
}

void GlDevice::AllocateTarget(const RenderTexture& target) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target.gpu_.Create(GpuKind::Texture));
  // The extensions are asked for only when half floats are wanted. Without either of the two, the
  // target quietly falls back to 8 bits a channel.
  const std::string extensions = target.halfFloat ? DriverText(GL_EXTENSIONS) : std::string();
  const bool half =
      extensions.contains("GL_EXT_color_buffer_half_float") || extensions.contains("GL_EXT_color_buffer_float");
  glTexStorage2D(GL_TEXTURE_2D, 1, half ? GL_RGBA16F : GL_RGBA8, target.Width(), target.Height());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer_.Create(GpuKind::Framebuffer));
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.gpu_.Id(), 0);
  // Any depth above 0 gets the same format, 24 bits plus the stencil that masks need. Targets that
  // share the buffer also share its contents: drawing into one overwrites the other's depth, and
  // allocating one wipes it.
  if (target.DepthBits() > 0 && target.sharesDepth) {
    // A new size makes a new buffer; targets of the old size keep the old one while they live.
    if (!sharedDepth_ || sharedWidth_ != target.Width() || sharedHeight_ != target.Height()) {
      sharedDepth_.Release();
      AttachStorage(sharedDepth_, GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, 0, target);
      sharedWidth_ = target.Width();
      sharedHeight_ = target.Height();
    } else {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sharedDepth_.Id());
    }
  } else if (target.DepthBits() > 0) {
    AttachStorage(target.depth_, GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, 0, target);
  }
  FinishFramebuffer(target);
}

// Colour and depth must have the same number of samples, or the framebuffer is not complete.
void GlDevice::AllocateSamples(const RenderTexture& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.sampledFramebuffer_.Create(GpuKind::Framebuffer));
  AttachStorage(target.sampledColor_, GL_COLOR_ATTACHMENT0, GL_RGBA8, kSamples, target);
  AttachStorage(target.sampledDepth_, GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, kSamples, target);
  FinishFramebuffer(target);
}

void GlDevice::BeginTarget(const RenderTexture* target, bool smooth) {
  target_ = target;
  // Implies a target, which is why EndTarget can use target_ without a check. The window itself is
  // never smoothed here.
  smooth_ = smooth && canSmooth_ && target;
  width_ = target ? target->Width() : Screen::Width();
  height_ = target ? target->Height() : Screen::Height();
  // Needed for smooth drawing too, as EndTarget copies the samples into this framebuffer.
  if (target && !target->framebuffer_) AllocateTarget(*target);
  if (smooth_ && !target->sampledFramebuffer_) AllocateSamples(*target);
  glBindFramebuffer(GL_FRAMEBUFFER, !target ? 0 : (smooth_ ? target->sampledFramebuffer_ : target->framebuffer_).Id());
  glViewport(0, 0, width_, height_);
}

// Averages the samples into the target's own texture, so it must be called before that texture is
// sampled or read. Without smoothing the drawing is already there.
void GlDevice::EndTarget() {
  if (!smooth_) return;
  // The scissor left by the last batch would cut the copy as well.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_->framebuffer_.Id());
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  BeginTarget(target_);
}

void GlDevice::SetView(const View& view) { view_ = view; }

// Clearing obeys the scissor and the write masks, so what the last batch left is undone first. The
// stencil is wiped on every call, whichever parts are asked for.
void GlDevice::Clear(std::optional<Color> color, bool depth) {
  glDisable(GL_SCISSOR_TEST);
  glColorMask(true, true, true, true);
  glDepthMask(true);
  // Targets hold premultiplied colours: (1, 0.5, 0, 0.5) is cleared to (0.5, 0.25, 0, 0.5).
  if (color) glClearColor(color->r * color->a, color->g * color->a, color->b * color->a, color->a);
  glClear(GL_STENCIL_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

// Reads the target begun last, bottom row first. GL cannot read a multisampled framebuffer this
// way, so a smooth target needs EndTarget before it.
Bitmap GlDevice::Read() {
  Bitmap bitmap(width_, height_);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
  return bitmap;
}

void GlDevice::Upload(const Texture& texture) {
  const bool coverage = texture.Format() == TextureFormat::Alpha8;
  const GLenum layout = coverage ? GL_RED : GL_RGBA;
  const bool fresh = !texture.gpu_;
  // Checked before Pixels(), so a picture that cannot be used is not decoded, and before a handle
  // is created.
  if (std::max(texture.Width(), texture.Height()) > maxTextureSize_)
    throw Error(fmt::format("a texture of {} x {} is too large for this device", texture.Width(), texture.Height()));
  const uint8_t* pixels = texture.Pixels().data();
  const bool mipmaps = texture.mipmaps && texture.filter != FilterMode::Point;
  // 16 is no real limit: the largest side, 16384, has only 14 levels below the full picture.
  const int maxLevel = !mipmaps ? 0 : (texture.wrap == WrapMode::Repeat ? 16 : kAtlasMipLevels);
  glBindTexture(GL_TEXTURE_2D, fresh ? texture.gpu_.Create(GpuKind::Texture) : texture.gpu_.Id());
  if (fresh) {
    // Room for every level at once: the driver then never makes a second copy of a large picture to add its mipmaps.
    const auto largestSide = static_cast<unsigned>(std::max(texture.Width(), texture.Height()));
    // A 256 x 64 atlas has room for min(3, 8) + 1 = 4 levels, and a 2 x 2 one for min(3, 1) + 1 =
    // 2.
    const int levels = std::min(maxLevel, static_cast<int>(std::bit_width(largestSide)) - 1) + 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, coverage ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), layout, GL_UNSIGNED_BYTE, pixels);
    // Coverage is stored in red alone. Reading it as all four channels gives premultiplied white,
    // which shaders handle like any other picture.
    if (coverage)
      for (GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  } else {
    // Sends whole rows: a range from 5 to 12 is 7 rows, beginning 5 * RowBytes() into the pixels.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.dirtyFrom_, texture.Width(), texture.dirtyTo_ - texture.dirtyFrom_,
                    layout, GL_UNSIGNED_BYTE, pixels + texture.dirtyFrom_ * texture.RowBytes());
  }
  // Only a fresh upload enters the list, so later edits add no second entry.
  if (fresh && texture.source_) fromSource_.emplace_back(const_cast<Texture*>(&texture));
  // A picture made from its source lets go of its pixels before the driver makes the smaller levels.
  texture.OnUploaded();
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlDevice::EndFrame() {
  ++frames_;
  if (frames_ % kFramesBetweenSweeps == 0) {
    ReleaseFromSource([&](const Texture& texture) { return frames_ - texture.lastDrawn_ >= kIdleFramesBeforeRelease; });
  }
  DeleteReleased();
}

void GlDevice::DeleteReleased() {
  // Only ReleaseFromSource sets the flag, so ordinary frames skip both the deletion and the costly
  // trim. Handles released elsewhere wait for this or for Require.
  if (!trimPending_) return;
  trimPending_ = false;
  GpuHandle::DeleteReleased();
#if defined(__GLIBC__)
  // The driver frees them into the heap, which keeps them unless asked to hand free pages back.
  malloc_trim(0);
#endif
}

void GlDevice::ReleaseFromSource() {
  ReleaseFromSource([](const Texture&) { return true; });
  // A new scene loads its art straight after; the old copies must be gone by then, not at the next frame's end. The
  // window's context stays current; an off-screen one is made current again before it next draws, and deletes then.
  if (hasWindow_) DeleteReleased();
}

// Forgets entries whose texture or driver copy is already gone. One that has lost its source
// through a Write is kept as it is. After a release, the next BindTexture finds no handle, uploads
// afresh and lists the texture again.
void GlDevice::ReleaseFromSource(const std::function<bool(const Texture&)>& release) {
  std::erase_if(fromSource_, [&](const Ref<Texture>& texture) {
    if (!texture || !texture->gpu_) return true;
    if (!texture->source_ || !release(*texture)) return false;
    texture->gpu_.Release();
    trimPending_ = true;
    return true;
  });
}

void GlDevice::BindTexture(const Texture& texture, int unit) {
  // Must come first, since Upload binds to the active unit too.
  glActiveTexture(GL_TEXTURE0 + unit);
  // A target that nothing has drawn into is clear, and one being drawn into cannot be read.
  if (texture.IsTarget() && (!texture.gpu_ || &texture == target_)) return BindTexture(*Texture::Transparent(), unit);
  // The second test is never true for a render texture, as Write throws for one and so marks no
  // rows dirty.
  if (!texture.gpu_ || texture.dirtyTo_ > texture.dirtyFrom_) Upload(texture);
  texture.lastDrawn_ = frames_;
  glBindTexture(GL_TEXTURE_2D, texture.gpu_.Id());
  const bool point = texture.filter == FilterMode::Point;
  const GLint wrap = texture.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST : (texture.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Returns how many indices there are, which Draw needs for its range check. A batch without a mesh
// must have geometry.
size_t GlDevice::BindVertices(const Batch& batch) {
  if (batch.mesh) {
    BindBuffers(batch.mesh->gpu, batch.mesh->vertices, batch.mesh->indices);
    return batch.mesh->indices.size();
  }
  BindBuffers(batch.geometry->gpu, batch.geometry->vertices, batch.geometry->indices);
  return batch.geometry->indices.size();
}

// A shader that does not compile is reported once and then draws nothing.
const ShaderProgram* GlDevice::Program(const Shader& shader, const ShaderVariant& variant) {
  auto found = std::ranges::find(shader.programs_, variant, &ShaderProgram::variant);
  ShaderProgram& program = found != shader.programs_.end() ? *found : shader.programs_.emplace_back();
  if (!program.failed && !program.handle) {
    program.variant = variant;
    // Set before compiling, so that an exception from Compile leaves the mark behind. The first
    // call passes the exception on; later ones return null without trying again.
    program.failed = true;
    program.Compile(shader);
    program.failed = false;
  }
  return program.failed ? nullptr : &program;
}

void GlDevice::SetProperties(const ShaderProgram& program, const Material& material, const Batch& batch) {
  const auto& properties = material.ActiveShader().Properties();
  int unit = 0;
  for (size_t i = 0; i < properties.size(); ++i) {
    const GLint location = program.properties[i];
    // The location is negative when this variant has no such uniform. Skipping it also saves a
    // texture unit.
    if (location < 0) continue;
    const ShaderProperty& property = properties[i];
    // The nearest value wins: the batch's, then the material's, then the global one, then the
    // shader's initial value.
    const PropertyValue* set = batch.properties ? batch.properties->Find(property.id) : nullptr;
    if (!set) set = material.Find(property.id);
    if (!set) set = Shader::Globals().Find(property.id);
    const Vec4 value = set ? set->vector : property.initial;
    switch (property.type) {
      case PropertyType::Bool: glUniform1i(location, value.x != 0); break;
      case PropertyType::Float: glUniform1f(location, value.x); break;
      case PropertyType::Vec2: glUniform2fv(location, 1, &value.x); break;
      case PropertyType::Vec3: glUniform3fv(location, 1, &value.x); break;
      case PropertyType::Vec4: glUniform4fv(location, 1, &value.x); break;
      case PropertyType::Texture: {
        // The batch's own texture goes before any set by property. Where nothing is set, white
        // stands in, which leaves a colour multiplied by it unchanged.
        const Texture* texture = property.id == kMainTex ? batch.texture : nullptr;
        if (!texture && set) texture = set->texture.Get();
        BindTexture(texture ? *texture : *Texture::White(), unit);
        glUniform1i(location, unit++);
      }
    }
  }
}

// Sets each of these states for every batch, so none carries over from the one before.
void GlDevice::SetState(const Material& material, const Batch& batch) {
  const RenderState state = material.State();
  Toggle(GL_BLEND, state.blend != BlendMode::Off);
  // The source factor is one because colours already contain their alpha; multiplying again would
  // darken soft edges.
  if (state.blend == BlendMode::Alpha) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The alpha factors keep the target's own alpha, so added light does not make it more opaque.
  // Multiply does the same.
  if (state.blend == BlendMode::Add) glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  // Half-opaque grey 0.5 is stored as 0.25. Over 0.8 it gives 0.25 * 0.8 + 0.8 * 0.5 = 0.6,
  // halfway between 0.8 and the full product of 0.4.
  if (state.blend == BlendMode::Multiply) glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  Toggle(GL_DEPTH_TEST, state.depth != DepthMode::Off);
  glDepthMask(state.depth == DepthMode::Write);
  Toggle(GL_CULL_FACE, state.cull != CullMode::Off);
  glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
  const Mat4 placed = batch.bones.empty() ? batch.transform : batch.transform * batch.bones[0];
  // A mirroring transform reverses the winding, so the front side is swapped to match. The first
  // bone stands for all, which holds while none of them mirrors differently.
  glFrontFace(glm::determinant(glm::mat3(placed)) < 0 ? GL_CCW : GL_CW);
  glColorMask(batch.writeColor, batch.writeColor, batch.writeColor, batch.writeColor);
  Toggle(GL_STENCIL_TEST, batch.stencil != StencilMode::Off);
  // Draws only where the stencil equals the batch's depth. A Push at 1 raises those pixels to 2,
  // contents at 2 then show only there, and a Pop at 2 lowers them to 1 again.
  glStencilFunc(GL_EQUAL, batch.stencilDepth, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP,
              batch.stencil == StencilMode::Push ? GL_INCR : (batch.stencil == StencilMode::Pop ? GL_DECR : GL_KEEP));
}

void GlDevice::SetClip(const Batch& batch) {
  Toggle(GL_SCISSOR_TEST, batch.clip.has_value());
  if (!batch.clip) return;
  const Rect& clip = *batch.clip;
  // Written as a negation so that a NaN size counts as empty too. An empty clip hides the batch,
  // whereas no clip at all leaves it whole.
  if (!(clip.width > 0 && clip.height > 0)) return glScissor(0, 0, 0, 0);
  const Mat4 toClipSpace = view_.viewProjection * batch.transform;
  const Vec2 size(width_, height_);
  Vec2 low = size, high(0.f);
  for (Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
    const Vec4 p = toClipSpace * Vec4(clip.x + clip.width * corner.x, clip.y + clip.height * corner.y, 0, 1);
    // Maps -1..1 to pixels: 0.5 on a target 800 wide is (0.25 + 0.5) * 800 = 600. The scissor is
    // the upright box around all four corners, so a turned rectangle clips more loosely than its
    // own edges.
    const Vec2 pixel = glm::round((Vec2(p) / p.w * 0.5f + 0.5f) * size);
    // fmin and fmax also absorb the NaN of an endless rectangle.
    low = {std::fmax(0.f, std::fmin(low.x, pixel.x)), std::fmax(0.f, std::fmin(low.y, pixel.y))};
    high = {std::fmin(size.x, std::fmax(high.x, pixel.x)), std::fmin(size.y, std::fmax(high.y, pixel.y))};
  }
  // A negative extent would be a GL error and leave the previous scissor in force.
  const glm::ivec2 origin(low), extent(glm::max(high - low, 0.f));
  glScissor(origin.x, origin.y, extent.x, extent.y);
}

void GlDevice::Draw(const Batch& batch, int pass) {
  const Material& material = batch.material ? *batch.material : *Material::DefaultUi();
  const bool masks = batch.stencil == StencilMode::Push || batch.stencil == StencilMode::Pop;
  // Both ends of a mask use the same cutoff, so Pop lowers just the pixels that Push raised.
  const float cutoff = masks ? kMaskCutoff : material.alphaCutoff;
  const bool instanced = !batch.instances.empty();
  const ShaderProgram* program = Program(material.ActiveShader(), {pass, !batch.bones.empty(), cutoff > 0, instanced});
  if (!program) return;

  glUseProgram(program->handle.Id());
  glUniformMatrix4fv(program->model, 1, false, &batch.transform[0][0]);
  glUniformMatrix4fv(program->viewProjection, 1, false, &view_.viewProjection[0][0]);
  glUniform4fv(program->eye, 1, &view_.eye.x);
  glUniform3fv(program->lighting, 4, &view_.lighting[0].x);
  glUniform1f(program->time, static_cast<float>(Time::Now()));
  glUniform1f(program->cutoff, cutoff);
  if (!batch.bones.empty()) {
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, bones_ ? bones_.Id() : bones_.Create(GpuKind::Buffer));
    // A new store for each draw, so the driver need not wait for an earlier one still reading the
    // old bones. It has the full size whatever the count; bones past the limit are dropped.
    glBufferData(GL_UNIFORM_BUFFER, Mesh::kMaxBones * sizeof(Mat4), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, std::min(batch.bones.size(), Mesh::kMaxBones) * sizeof(Mat4),
                    batch.bones.data());
  }
  SetProperties(*program, material, batch);
  SetState(material, batch);
  SetClip(batch);
  // Widened before adding, so the sum is not cut to 32 bits. With 36 indices, 6 from 30 on are
  // allowed and 7 are not.
  if (size_t{batch.firstIndex} + batch.indexCount > BindVertices(batch))
    throw Error("a batch reaches past the end of its triangles");
  // A byte offset into the bound index buffer: index 30 starts at 120.
  const void* first = reinterpret_cast<void*>(batch.firstIndex * sizeof(uint32_t));
  if (!instanced) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT, first);
    return;
  }
  // The copies' vectors are streamed into one buffer and read once per copy.
  glBindBuffer(GL_ARRAY_BUFFER, instances_ ? instances_.Id() : instances_.Create(GpuKind::Buffer));
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size_bytes()), batch.instances.data(),
               GL_STREAM_DRAW);
  // Each copy takes four vectors, 64 bytes, so 12 vectors draw 3 copies. The divisor of 1 moves on
  // once per copy rather than per vertex.
  for (uint32_t row = 0; row < 4; ++row) {
    Describe(static_cast<Attribute>(kInstance + row), 4, GL_FLOAT, false, 4 * sizeof(Vec4), row * sizeof(Vec4));
    glVertexAttribDivisor(kInstance + row, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT, first,
                          static_cast<GLsizei>(batch.instances.size() / 4));
  // These settings live in the mesh's vertex array, so a later plain draw of the same mesh would
  // still fetch from the instance buffer.
  for (uint32_t row = 0; row < 4; ++row) {
    glVertexAttribDivisor(kInstance + row, 0);
    glDisableVertexAttribArray(kInstance + row);
  }
}

}  // namespace engine
