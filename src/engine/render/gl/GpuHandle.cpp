/*
 * Owns driver objects by name and puts off their deletion. Each handle remembers the number of the
 * context that made its object; releasing one only queues the name, and DeleteReleased makes the
 * driver calls later, with that context current. ForgetAll drops the queue and moves to the next
 * number, which empties every earlier handle at once.
 */
#include "engine/render/GpuHandle.h"

#include <GLES3/gl3.h>

#include <vector>

namespace engine {
namespace {

struct Released {
  GpuKind kind;
  GLuint id;
};

uint32_t currentContext = 1;

// Never freed, since handles in statics are released during exit.
std::vector<Released>& ReleasedObjects() {
  static auto* released = new std::vector<Released>;
  return *released;
}

}  // namespace

// Takes nothing from the right-hand side: the handle gives up its own object and ends up empty, so
// assignment never leaves two owners of one name.
GpuHandle& GpuHandle::operator=(const GpuHandle&) {
  Release();
  return *this;
}

// A handle made under context 1 reads as 0 once ForgetAll has raised the number to 2.
uint32_t GpuHandle::Id() const { return context_ == currentContext ? id_ : 0; }

uint32_t GpuHandle::Create(GpuKind kind) {
  Release();
  switch (kind) {
    case GpuKind::Texture: glGenTextures(1, &id_); break;
    case GpuKind::Buffer: glGenBuffers(1, &id_); break;
    case GpuKind::VertexArray: glGenVertexArrays(1, &id_); break;
    case GpuKind::Framebuffer: glGenFramebuffers(1, &id_); break;
    case GpuKind::Renderbuffer: glGenRenderbuffers(1, &id_); break;
    case GpuKind::Program: id_ = glCreateProgram(); break;
  }
  kind_ = kind;
  context_ = currentContext;
  return id_;
}

void GpuHandle::Release() {
  // A name from a forgotten context is not queued, since the new context may use the same number
  // for another object.
  if (Id()) ReleasedObjects().push_back({kind_, id_});
  id_ = 0;
}

void GpuHandle::DeleteReleased() {
  for (auto [kind, id] : ReleasedObjects()) {
    switch (kind) {
      case GpuKind::Texture: glDeleteTextures(1, &id); break;
      case GpuKind::Buffer: glDeleteBuffers(1, &id); break;
      case GpuKind::VertexArray: glDeleteVertexArrays(1, &id); break;
      case GpuKind::Framebuffer: glDeleteFramebuffers(1, &id); break;
      case GpuKind::Renderbuffer: glDeleteRenderbuffers(1, &id); break;
      case GpuKind::Program: glDeleteProgram(id); break;
    }
  }
  ReleasedObjects().clear();
}

void GpuHandle::ForgetAll() {
  ReleasedObjects().clear();
  ++currentContext;
}

}  // namespace engine
