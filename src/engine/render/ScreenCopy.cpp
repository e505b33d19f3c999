/*
 * Owns the half-size texture that the camera copies into and publishes it through the shader
 * globals. Both Prepare and OnEnable publish, because the texture can be made before or after the
 * component starts running.
 */
#include "engine/render/ScreenCopy.h"

#include "engine/render/Shader.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(ScreenCopy, Component);

const RenderTexture& ScreenCopy::Prepare(Vec2Int pictureSize) {
  // Halving rounds down, so a side of 1 would become 0 without this floor.
  const Vec2Int size = glm::max(pictureSize / 2, Vec2Int(1));
  if (!texture_ || texture_->Width() != size.x || texture_->Height() != size.y) {
    texture_ = RenderTexture::Create(size.x, size.y, 16);
    texture_->halfFloat = true;
    if (IsRunning()) Shader::Globals().SetTexture(kScreenCopyTexture, texture_);
  }
  return *texture_;
}

void ScreenCopy::OnEnable() {
  Shader::Globals().EnableKeyword(kDistortionEnable);
  if (texture_) Shader::Globals().SetTexture(kScreenCopyTexture, texture_);
}

void ScreenCopy::OnDisable() {
  Shader::Globals().DisableKeyword(kDistortionEnable);
  Shader::Globals().SetTexture(kScreenCopyTexture, nullptr);
}

}  // namespace engine
