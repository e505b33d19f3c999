#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace engine {

/// Shows what a camera sees in the raw image of its node: `<RawImage camera="portraitCamera"/>`. The camera draws into
/// a texture of the image's size in pixels, which is made again only when that size changes.
class CameraView : public Component {
  REFLECTED;

  Ref<Camera> camera;

  /// None until the image has been laid out.
  Ref<RenderTexture> Texture() const { return texture_; }

 protected:
  void OnDestroy() override;

 private:
  void OnLateUpdate() override;

  Ptr<RenderTexture> texture_;
};

}  // namespace engine
