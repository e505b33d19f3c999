#pragma once

#include "engine/core/Math.h"

// The surface that the game draws on, in pixels from its bottom-left corner. 1280 x 720 until it is told otherwise.
namespace engine::Screen {

int Width();
int Height();
Vec2 Size();
// The window calls this when it opens or is resized. Each side is at least 1.
void SetSize(int width, int height);

// Whether the display stays awake while the game runs (the screen saver and the display's sleep held off); false
// until told otherwise. The window follows it.
void SetNeverSleep(bool neverSleep);
bool NeverSleeps();

}  // namespace engine::Screen
