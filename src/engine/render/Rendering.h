#pragma once

#include <cstdint>
#include <optional>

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
  // Whether DrawFrame drew it: it leaves out a frame that would show the window's picture again.
  bool drawn = false;
};

// A frame is the cameras that have a target texture, then the others, each by depth, then the overlay.
namespace Rendering {

// The window calls these once its GL ES 3 context is current (with depth and stencil), and before deleting it.
void AttachContext();
void DetachContext();

// Gathers, culls, sorts and batches the frame. Needs no context.
FrameStats BuildFrame();
// Builds the frame and, when there is a window, draws it there unless the window shows that picture already.
FrameStats DrawFrame();
// The window's picture was lost (the window was uncovered, or the context changed): the next frame is drawn.
void Invalidate();
// Of the last frame built.
FrameStats Stats();
// Of the last frame built: the same for two frames that draw the same picture, and none while the picture changes
// by itself (a shader that reads the clock, an image effect).
std::optional<uint64_t> Fingerprint();

// The rest make an off-screen context when there is none, and throw when that fails.

// Draws the frame as it stands into a picture of the screen's size. `asOnTheWindow` draws it as the window does:
// one sample a pixel, and each pass that is the same as when it was last drawn so laid from its kept picture.
Bitmap Capture(bool asOnTheWindow = false);
void DrawCamera(Camera& camera);
// Covers `destination` with `source` as the material's "_MainTex". Without a material it is a plain copy.
void Blit(const Texture* source, const RenderTexture& destination, const Material* material = nullptr, int pass = 0);

}  // namespace Rendering
}  // namespace engine
