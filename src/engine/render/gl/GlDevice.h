#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderTexture;
class Shader;
struct ShaderProgram;
struct ShaderVariant;

// The only code that draws through the driver. Everything but Attach, Detach and Require needs a context.
class GlDevice {
 public:
  static GlDevice& Instance();

  // Adopts the context that is current, whose default framebuffer is the window.
  void Attach();
  void Detach();
  // Makes an off-screen context when there is none.
  void Require();
  bool HasWindow() const { return hasWindow_; }

  // Null is the window. `smooth` draws with several samples a pixel where that is affordable.
  void BeginTarget(const RenderTexture* target, bool smooth = false);
  // Makes what was drawn readable.
  void EndTarget();
  void SetView(const View& view);
  // Always clears the stencil.
  void Clear(std::optional<Color> color, bool depth);
  void Draw(const Batch& batch, int pass = 0);
  // The current target, as stored: premultiplied.
  Bitmap Read();
  // After each frame drawn on the window. Pictures that it can make again from their source and that no frame has drawn
  // for a while give back the driver's copy, which a software rasteriser keeps in main memory; they are sent again when
  // next drawn.
  void EndFrame();
  // Every picture that it can make again from its source gives back the driver's copy now, as when the scene changes
  // and what the last one drew is not drawn again. On the window, the copies are deleted at once.
  void ReleaseFromSource();

 private:
  void Adopt(bool hasWindow);
  void ReleaseFromSource(const std::function<bool(const Texture&)>& release);
  // Deletes what was given back since the last time, and hands the freed pages back to the system.
  void DeleteReleased();
  void AllocateTarget(const RenderTexture& target);
  void AllocateSamples(const RenderTexture& target);
  void BindTexture(const Texture& texture, int unit);
  void Upload(const Texture& texture);
  size_t BindVertices(const Batch& batch);
  const ShaderProgram* Program(const Shader& shader, const ShaderVariant& variant);
  void SetProperties(const ShaderProgram& program, const Material& material, const Batch& batch);
  void SetState(const Material& material, const Batch& batch);
  void SetClip(const Batch& batch);

  bool hasContext_ = false;
  bool hasWindow_ = false;
  bool canSmooth_ = false;
  int maxTextureSize_ = 0;
  const RenderTexture* target_ = nullptr;
  bool smooth_ = false;
  int width_ = 0, height_ = 0;
  View view_;
  GpuHandle bones_;
  GpuHandle instances_;
  // The depth and stencil of the targets that share theirs, for their size.
  GpuHandle sharedDepth_;
  int sharedWidth_ = 0, sharedHeight_ = 0;
  uint32_t frames_ = 0;
  std::vector<Ref<Texture>> fromSource_;  // sent to the driver, and able to be made again
  bool trimPending_ = false;              // driver copies were given back since the heap was last trimmed
};

}  // namespace engine
