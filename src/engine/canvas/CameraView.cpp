/*
 * Measures the node's raw image on screen in each late update and keeps a render texture of that
 * size, which the image shows and the camera draws into.
 */
#include "engine/canvas/CameraView.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(CameraView, Component, FIELDS(camera));
static const ImpliedComponent implied("CameraView", {"camera"});

namespace {

constexpr int kLargestSide = 2048;

}  // namespace

void CameraView::OnLateUpdate() {
  const Ref<RawImage> image = node->Get<RawImage>();
  if (!image || !camera) return;
  const Vec2 size = glm::round(CanvasSpace::ScreenRect(node).Size());
  // Before layout the image may have no area, and a texture needs at least one pixel.
  if (size.x < 1 || size.y < 1) return;
  const int width = std::min(static_cast<int>(size.x), kLargestSide);
  const int height = std::min(static_cast<int>(size.y), kLargestSide);
  if (!texture_ || texture_->Width() != width || texture_->Height() != height) {
    texture_ = RenderTexture::Create(width, height);
    texture_->name = node->Name();
    image->SetTexture(texture_);
  }
  // Checked apart from the size, so a camera assigned later gets the existing texture.
  if (camera->targetTexture.Get() != texture_.Get()) camera->targetTexture = texture_;
}

void CameraView::OnDestroy() {
  // A target that someone else has set meanwhile is left alone.
  if (camera && texture_ && camera->targetTexture.Get() == texture_.Get()) camera->targetTexture = nullptr;
}

}  // namespace engine
