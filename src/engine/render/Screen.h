#pragma once

#include "engine/core/Math.h"

// The surface that the game draws on, in pixels from its bottom-left corner. 1280 x 720 until it is told otherwise.
namespace engine::Screen {

int Width();
int Height();
Vec2 Size();
// The window calls this when it opens or is resized. Each side is at least 1.
void SetSize(int width, int height);

}  // namespace engine::Screen
