#pragma once

#include "engine/render/Bitmap.h"

namespace engine {

class Camera;
class Material;
class RenderTexture;
class Texture;

struct FrameStats {
  int draws = 0;  // image effects not counted
  int triangles = 0;
  int cameras = 0;
};

// A frame is the cameras that have a target texture, then the others, each by depth, then the overlay.
namespace Rendering {

// The window calls these once its GL ES 3 context is current (with depth and stencil), and before deleting it.
void AttachContext();
void DetachContext();

// Gathers, culls, sorts and batches the frame. Needs no context.
FrameStats BuildFrame();
// Builds the frame and, when there is a window, draws it there.
FrameStats DrawFrame();
// Of the last frame built.
FrameStats Stats();

// The rest make an off-screen context when there is none, and throw when that fails.

// Draws the frame as it stands into a picture of the screen's size.
Bitmap Capture();
void DrawCamera(Camera& camera);
// Covers `destination` with `source` as the material's "_MainTex". Without a material it is a plain copy.
void Blit(const Texture* source, const RenderTexture& destination, const Material* material = nullptr, int pass = 0);

}  // namespace Rendering
}  // namespace engine
