#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;

// Reworks the picture of the camera on its node. Several run in the order of the node's components.
class ImageEffect : public Component {
  REFLECTED;

  // While none of its effects is wanted, a camera draws straight into its target.
  virtual bool IsWanted() const { return true; }
  // Fills `destination` through Rendering::Blit. Called only when a picture is really drawn.
  virtual void OnRenderImage(const RenderTexture& source, const RenderTexture& destination) = 0;
};

}  // namespace engine
