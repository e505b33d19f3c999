#pragma once

#include "engine/render/Texture.h"

namespace engine {

// A texture that cameras and blits draw into. It is clear until they have.
class RenderTexture : public Texture {
 public:
  // With any depth bits it has a depth buffer and a stencil.
  static Ptr<RenderTexture> Create(int width, int height, int depthBits = 24);
  // Like Create, but takes a released texture of that shape when there is one, with whatever it last held.
  static Ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(Ref<RenderTexture> texture);
  // Once a frame: lets go of released textures that nobody has asked for lately.
  static void TrimTemporaries();

  RenderTexture(int width, int height, int depthBits);

  int DepthBits() const { return depthBits_; }
  // Set before it is first drawn: keeps its colour in half floats where the device can draw so, else in bytes.
  bool halfFloat = false;
  // Set before it is first drawn: its depth buffer and stencil are one that all such textures of its size share, so
  // that it keeps only its colour. For pictures drawn whole, one at a time, whose depth nothing reads afterwards.
  bool sharesDepth = false;
  bool IsTarget() const override { return true; }
  // What was last drawn into it. Makes an off-screen context when there is none.
  Bitmap ReadPixels() const;

 private:
  friend class GlDevice;

  int depthBits_;
  mutable GpuHandle framebuffer_, depth_;
  mutable GpuHandle sampledFramebuffer_, sampledColor_, sampledDepth_;
};

}  // namespace engine
