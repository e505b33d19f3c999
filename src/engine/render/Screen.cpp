/*
 * Keeps the surface's size and its wish to stay awake in one resettable record that the setters
 * write and the getters read; sizes are clamped on the way in, so readers need no check for zero.
 */
#include "engine/render/Screen.h"

#include "engine/core/Reset.h"

namespace engine::Screen {
namespace {

struct Surface {
  Vec2Int size{1280, 720};
  bool neverSleep = false;
};
Resettable<Surface> surface;

}  // namespace

int Width() { return surface->size.x; }
int Height() { return surface->size.y; }
Vec2 Size() { return surface->size; }
void SetSize(int width, int height) { surface->size = glm::max(Vec2Int(width, height), 1); }
void SetNeverSleep(bool neverSleep) { surface->neverSleep = neverSleep; }
bool NeverSleeps() { return surface->neverSleep; }

}  // namespace engine::Screen
