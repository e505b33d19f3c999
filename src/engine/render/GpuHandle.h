#pragma once

#include <cstdint>

namespace engine {

enum class GpuKind : uint8_t { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

// Owns one driver object, made on first use. It reads as empty once its context is gone, and so does a copy, so
// whatever holds one needs no context to be built, copied or destroyed.
class GpuHandle {
 public:
  GpuHandle() = default;
  GpuHandle(const GpuHandle&) {}
  GpuHandle& operator=(const GpuHandle&);
  ~GpuHandle() { Release(); }

  uint32_t Id() const;
  explicit operator bool() const { return Id() != 0; }
  // Needs a current context.
  uint32_t Create(GpuKind kind);
  void Release();

  // Deletes what was released since the last call. Needs a current context.
  static void DeleteReleased();
  // Empties every handle, since the context is going away.
  static void ForgetAll();

 private:
  uint32_t id_ = 0;
  uint32_t context_ = 0;
  GpuKind kind_ = GpuKind::Texture;
};

struct GpuMesh {
  GpuHandle layout, vertices, indices;
  bool stale = true;
  uint64_t contents = 0;  // a hash of the triangles last sent
};

}  // namespace engine
